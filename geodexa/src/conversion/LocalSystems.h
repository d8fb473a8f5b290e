// The dictionary's local (non-earth) systems, one for each linear unit that a local WKT text may name.
#pragma once

#include <string_view>

namespace Geodexa {

// The code of the "XY-" system in that unit, whose name is compared without case; null when there is none.
const wchar_t* localSystemCodeForUnit(std::wstring_view unit);

}  // namespace Geodexa
