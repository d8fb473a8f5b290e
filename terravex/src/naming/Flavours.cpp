/*
 * Turns name flavours into their text and back, and pairs them with the flavours of WKT, by short
 * linear scans of two constant tables.
 */
#include <common/Ascii.h>
#include <terravex/naming/Flavours.h>

#include <utility>

namespace {

// In the order of the codes.
constexpr std::wstring_view kFlavourNames[] = {
    L"",       L"EPSG",     L"ESRI",   L"Oracle", L"Native",  L"Bentley",  L"Safe",    L"MapInfo",
    L"Ctmx",   L"Terravex", L"OGC",    L"OCR",    L"GeoTiff", L"GeoTools", L"Oracle9", L"IBM",
    L"OEM",    L"Anon01",   L"Anon02", L"Anon03", L"Anon04",  L"Anon05",   L"Anon06",  L"Anon07",
    L"Anon08", L"Anon09",   L"Anon10", L"Anon11", L"Anon12",  L"Anon13",   L"User",    L"Legacy"};
// A code serves as an index into the names, so a flavour added without a name must not compile.
static_assert(std::size(kFlavourNames) == static_cast<std::size_t>(NameFlavour::Unknown));

// No flavour stands twice on either side, so both conversions can scan one list. Ogc goes to Ocr
// and Ocr comes back as Ogc, while NameFlavour::Ogc has no pair.
constexpr std::pair<WktFlavor, NameFlavour> kCounterparts[] = {
    {WktFlavor::None, NameFlavour::None},       {WktFlavor::Ogc, NameFlavour::Ocr},
    {WktFlavor::GeoTiff, NameFlavour::GeoTiff}, {WktFlavor::Esri, NameFlavour::Esri},
    {WktFlavor::Oracle, NameFlavour::Oracle},   {WktFlavor::GeoTools, NameFlavour::GeoTools},
    {WktFlavor::Epsg, NameFlavour::Epsg},       {WktFlavor::Oracle9, NameFlavour::Oracle9},
    {WktFlavor::Native, NameFlavour::Native},   {WktFlavor::Legacy, NameFlavour::Legacy}};

}  // namespace

NameFlavour flavourByName(std::wstring_view name) {
    NameFlavour flavour = NameFlavour::None;
    // Without a match the walk ends at Unknown, which is thus the answer for a foreign name.
    while (flavour != NameFlavour::Unknown && !common::equalsNoCase(flavourNameOf(flavour), name))
        flavour = nextFlavour(flavour);
    return flavour;
}

std::wstring_view flavourNameOf(NameFlavour flavour) {
    return flavour < NameFlavour::Unknown ? kFlavourNames[static_cast<std::size_t>(flavour)] : L"";
}

NameFlavour WktFlavourToNameFlavour(WktFlavor flavour) {
    for (const auto& [wkt, names] : kCounterparts) {
        if (wkt == flavour) return names;
    }
    return NameFlavour::Unknown;
}

WktFlavor NameFlavourToWktFlavour(NameFlavour flavour) {
    for (const auto& [wkt, names] : kCounterparts) {
        if (names == flavour) return wkt;
    }
    // A flavour without a counterpart, such as MapInfo, gives None here, though the other
    // direction gives Unknown.
    return WktFlavor::None;
}
