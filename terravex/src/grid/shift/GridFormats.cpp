#include "grid/shift/GridFormats.h"

#include "gridfile/GridText.h"

namespace {

// NTv1 and OSTN97 have codes, which definitions may hold, but no readers.
int refuseFormat(cs_GridFileObject_&) { return fail(Error::UnsupportedShift); }
void acceptAnyFile(const std::string&, ErrorList&) {}

constexpr auto CS_gridNtv1Init = refuseFormat, CS_gridOstn97Init = refuseFormat;
constexpr auto CS_gridNtv1Check = acceptAnyFile, CS_gridOstn97Check = acceptAnyFile;

// A grid file is read when it is set up and only looked up afterwards, or, for NTv2, read once for all threads when
// first needed; so every format that has a reader may run without the engine lock, NTv2, ATS77, OSTN and GEOCON
// included.
constexpr cs_GridFormatRow_ kGridFormats[] = {
    {"NTv1", CS_gridNtv1Init, CS_gridNtv1Check, GridFormat::Ntv1, false, 9614,
     "Canadian National Transformation, Version 1"},
    {"NTv2", CS_gridNtv2Init, CS_gridNtv2Check, GridFormat::Ntv2, true, 9615,
     "Canadian National Transformation, Version 2"},
    {"NADCON", CS_gridNadconInit, CS_gridNadconCheck, GridFormat::Nadcon, true, 9613, "US NADCON (i.e. las/los pair)"},
    {"FRGEO", CS_gridFrgeoInit, CS_gridFrgeoCheck, GridFormat::French, true, 9655, "French Geocentric Interpolation"},
    {"JPPAR", CS_gridJpparInit, CS_gridJpparCheck, GridFormat::Japanese, true, 0,
     "Japanese Grid Mesh Interpolation (i.e. .par)"},
    {"ATS77", CS_gridAts77Init, CS_gridAts77Check, GridFormat::Ats77, true, 9634,
     "Maritime Provinces Polynomial Interpolation"},
    {"OSTN97", CS_gridOstn97Init, CS_gridOstn97Check, GridFormat::Ostn97, false, 0,
     "Ordnance Survey National Transformation ala 1997"},
    {"OSTN02", CS_gridOstn02Init, CS_gridOstn02Check, GridFormat::Ostn02, true, 9633,
     "Ordnance Survey National Transformation ala 2002"},
    {"OSTN15", CS_gridOstn15Init, CS_gridOstn15Check, GridFormat::Ostn15, true, 9633,
     "Ordnance Survey National Transformation ala 2015"},
    {"GEOCON", CS_gridGeoconInit, CS_gridGeoconCheck, GridFormat::Geocon, true, 0,
     "US NAD83(2007/2011) (del??.b pair (+ dev?.b)"},
};

}  // namespace

const cs_GridFormatRow_* findGridFormat(GridFormat code) {
    const auto* row = std::ranges::find(kGridFormats, code, &cs_GridFormatRow_::code);
    return row == std::end(kGridFormats) ? nullptr : row;
}

void checkSignature(ErrorList& errors, const std::string& path, std::size_t size, std::string_view signature,
                    LetterCase letterCase) {
    const auto start = peekFile(path, size);
    if (!errors.require(start.has_value(), Error::GridFileMissing)) return;
    const bool matches =
        letterCase == LetterCase::Ignored ? startsWithNoCase(*start, signature) : start->starts_with(signature);
    errors.require(start->size() == size && matches, Error::GridFileFormat);
}
