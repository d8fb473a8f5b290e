/*
 * Finds the code of a local system from the name of its linear unit, by a search through a fixed
 * table that ignores case.
 */
#include "conversion/LocalSystems.h"

#include <common/Ascii.h>

#include <algorithm>

namespace Geodexa {
namespace {

// Both texts are string literals, so a code handed out from a row stays valid for the whole run
// and nobody has to free it.
struct LocalSystem {
    const wchar_t* code;
    const wchar_t* unit;
};

// The first row of a unit is the one that counts.
// clang-format off
constexpr LocalSystem kLocalSystems[] = {
    {L"XY-M", L"Meter"}, {L"XY-FT", L"Foot"}, {L"XY-IN", L"Inch"}, {L"XY-IFT", L"IFoot"},
    {L"XY-CF", L"ClarkeFoot"}, {L"XY-IIN", L"IInch"}, {L"XY-UI", L"MicroInch"}, {L"XY-ML", L"Mil"},
    {L"XY-CM", L"Centimeter"}, {L"XY-KM", L"Kilometer"}, {L"XY-YD", L"Yard"}, {L"XY-SY", L"SearsYard"},
    {L"XY-MI", L"Mile"}, {L"XY-IYD", L"IYard"}, {L"XY-IMI", L"IMile"}, {L"XY-KT", L"Knot"},
    {L"XY-NM", L"NautM"}, {L"XY-DM", L"Decimeter"}, {L"XY-MM", L"Millimeter"}, {L"XY-DAM", L"Decameter"},
    {L"XY-DK", L"Dekameter"}, {L"XY-HM", L"Hectometer"}, {L"XY-GM", L"GermanMeter"}, {L"XY-CG", L"CaGrid"},
    {L"XY-GC", L"GunterChain"}, {L"XY-CC", L"ClarkeChain"}, {L"XY-BC", L"BenoitChain"}, {L"XY-SC", L"SearsChain"},
    {L"XY-GL", L"GunterLink"}, {L"XY-CL", L"ClarkeLink"}, {L"XY-BL", L"BenoitLink"}, {L"XY-SL", L"SearsLink"},
    {L"XY-RD", L"Rod"}, {L"XY-PE", L"Perch"}, {L"XY-PO", L"Pole"}, {L"XY-FU", L"Furlong"},
    {L"XY-RO", L"Rood"}, {L"XY-CA", L"CapeFoot"}, {L"XY-BR", L"Brealey"},
};
// clang-format on
static_assert(std::size(kLocalSystems) == 39);

bool equalNoCase(std::wstring_view a, std::wstring_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a holds,
    // and would run past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return common::toLower<wchar_t>(x) == common::toLower<wchar_t>(y);
           });
}

}  // namespace

const wchar_t* localSystemCodeForUnit(std::wstring_view unit) {
    // "dekameter" stops at its own row and gives XY-DK, while "decameter" matches a different row
    // and gives XY-DAM.
    const auto* row = std::find_if(std::begin(kLocalSystems), std::end(kLocalSystems),
                                   [&](const LocalSystem& system) { return equalNoCase(system.unit, unit); });
    // An empty name ends up as null too, since no row has an empty unit.
    return row == std::end(kLocalSystems) ? nullptr : row->code;
}

}  // namespace Geodexa
