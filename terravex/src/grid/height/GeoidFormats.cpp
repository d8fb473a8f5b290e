/*
 * Ties each vertical format's code to its init and its quick check. The table is constant, so the
 * rows that findVerticalGridFormat hands out stay valid for the whole run.
 */
#include "grid/height/GeoidFormats.h"

#include "gridfile/InputFile.h"

namespace {

// Neither format has a signature.
void checkGeoidFile(const std::string& path, ErrorList& errors) {
    // The size is looked at only when the file could be read, so a missing file gets one error and
    // not two.
    constexpr std::size_t kShortest = 16;
    const auto start = peekFile(path, kShortest);
    if (errors.require(start.has_value(), Error::GridFileMissing))
        errors.require(start->size() == kShortest, Error::VxGridFormat);
}

constexpr VerticalGridFormatRow kVerticalGridFormats[] = {
    {"EGM2008", CS_vgridEgm2008Init, checkGeoidFile, VerticalGridFormat::Egm2008,
     "Ellipsoidal height to gravitiy-related height (EGM2008)"},
    {"GEOID", CS_vgridGeoidInit, checkGeoidFile, VerticalGridFormat::Geoid,
     "Ellipsoidal height to gravitiy-related height (GEOID)"},
};

}  // namespace

const VerticalGridFormatRow* findVerticalGridFormat(VerticalGridFormat code) {
    const auto* row = std::ranges::find(kVerticalGridFormats, code, &VerticalGridFormatRow::code);
    return row == std::end(kVerticalGridFormats) ? nullptr : row;
}
