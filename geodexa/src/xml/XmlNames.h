// The names under which the XML dictionary format writes what the engine keeps as numbers: projection methods, grid
// file formats and transformation methods. Parameter and unit names are the helper's (geodexa/Helper.h).
//
// A look-up by code gives the first row of that code, or the table's answer for an unknown code; a look-up by name
// compares without case and gives 0 (for a format, None) for an unknown name.
#pragma once

#include <terravex/dictionary/Records.h>

#include <cstdint>
#include <string_view>

namespace Geodexa::xml {

// Empty for a key that is not the engine's.
std::string_view projectionMethodName(std::string_view projectionKey);
std::uint32_t projectionCodeOfMethodName(std::string_view name);

// "Grid file unspecified" for a format without a row, None included.
std::string_view gridMethodName(GridFormat format);
GridFormat gridFormatOfMethodName(std::string_view name);

// Empty for a method without a row; grid interpolation (0x3000) has none.
std::string_view transformationMethodName(GxMethod method);
GxMethod transformationMethodOfName(std::string_view name);

}  // namespace Geodexa::xml
