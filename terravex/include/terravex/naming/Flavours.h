// A flavour is one authority's or product's convention for naming and numbering geodetic objects.
#pragma once

#include <cstdint>
#include <string_view>

enum class NameFlavour : std::uint32_t {
    None = 0,
    Epsg = 1,
    Esri = 2,
    Oracle = 3,
    Native = 4,  // the key names of the dictionaries, and the names of the units table
    Bentley = 5,
    Safe = 6,
    MapInfo = 7,
    Ctmx = 8,
    Terravex = 9,  // the engine's projection keys and parameter numbers
    Ogc = 10,
    Ocr = 11,  // the names of Well-Known Text in the OGC spelling
    GeoTiff = 12,
    GeoTools = 13,
    Oracle9 = 14,
    Ibm = 15,
    Oem = 16,  // thirteen anonymous flavours follow
    User = 30,
    Legacy = 31,
    Unknown = 32,
};

constexpr NameFlavour kFirstFlavour = NameFlavour::Epsg;

// Stops at Unknown.
constexpr NameFlavour nextFlavour(NameFlavour flavour) {
    return flavour < NameFlavour::Unknown ? NameFlavour{static_cast<std::uint32_t>(flavour) + 1} : NameFlavour::Unknown;
}

// Ignores case. The empty name is None's, and the name of what is no flavour is empty.
NameFlavour flavourByName(std::wstring_view name);
std::wstring_view flavourNameOf(NameFlavour flavour);

using FlavourSet = std::uint32_t;

// Empty for None and Unknown.
constexpr FlavourSet flavourBit(NameFlavour flavour) {
    return flavour >= kFirstFlavour && flavour < NameFlavour::Unknown ? 1U << (static_cast<std::uint32_t>(flavour) - 1)
                                                                      : 0;
}

// Whose names and habits a Well-Known Text follows.
enum class WktFlavor : std::int32_t {
    None = 0,  // the reader detects one; the writers use Esri
    Ogc = 1,
    GeoTiff = 2,
    Esri = 3,
    Oracle = 4,
    GeoTools = 5,
    Epsg = 6,
    Oracle9 = 7,
    Native = 8,
    Undetermined = 9,
    Legacy = 12,
};

// A flavour without a counterpart gives NameFlavour::Unknown and WktFlavor::None.
NameFlavour WktFlavourToNameFlavour(WktFlavor flavour);
WktFlavor NameFlavourToWktFlavour(NameFlavour flavour);
