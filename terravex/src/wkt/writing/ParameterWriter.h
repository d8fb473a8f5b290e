#pragma once

#include <terravex/projection/ProjectionTable.h>

#include "wkt/writing/Elements.h"

// The PROJECTION element of a projected system and its PARAMETER elements. A flavour that has no name for the
// projection may get an equivalent one.
WktText projectionElements(const WktStyle& style, const cs_ProjectionRow_& row, const cs_Csdef_& cs,
                           const cs_Eldef_& el);

// Appends a comma and a PARAMETER; false for a number that is no parameter's. `isUtm` writes a zone's constants
// briefly; `unitFactor`, the system's metres per unit, gives a false origin its decimals.
bool paramToWkt(std::string& list, NameFlavour flavour, std::uint32_t number, double value, bool isUtm,
                double unitFactor = 1);

// The flavour's name for a parameter, else the engine's; nothing for a number that is no parameter's.
std::optional<std::string> paramWktName(NameFlavour flavour, std::uint32_t number);
