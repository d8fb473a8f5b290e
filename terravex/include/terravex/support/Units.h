// The linear and angular units that definitions name. "Foot", "Inch", "Yard" and "Mile" are the US survey units.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class UnitType : std::int16_t { Linear = 'L', Angular = 'R', Free = 'z' };
enum UnitSystem : std::int16_t { kNoUnitSystem, kMetric, kNonMetric };

struct cs_UnitRow_ {
    UnitType type;
    char name[32];
    char plural[48];
    char abbreviation[8];
    std::int16_t system;
    double factor;  // metres or degrees
    std::int32_t epsgCode;
};

// Every search takes the first row that matches.
std::span<const cs_UnitRow_> UnitsTable();

// By name, else by abbreviation, ignoring case, outer blanks and brackets. An unknown name posts its error and gives
// 0; a bad type gives that error's number, negated.
// A unit that no row holds may be named by its size and one of these, "1.00005 m": it has that size. An angle too
// finely given for its size in degrees to fit a name may be named by its size in radians, without the leading 0, and
// the last: ".0174532925199r".
inline constexpr std::string_view kSizedLinearUnit = " m";
inline constexpr std::string_view kSizedAngularUnit = " deg";
inline constexpr std::string_view kSizedRadianUnit = "r";

double CS_unitFactor(UnitType type, std::string_view name);
inline double CS_linearUnitFactor(std::string_view name) { return CS_unitFactor(UnitType::Linear, name); }

// The name of the unit nearest to `factor` and within 1.0 of it, or null.
const char* CS_unitBestMatch(UnitType type, double factor);

// Both change this process's table only, which has room for eight more units. 0, or -1 with an error posted.
int CS_unitsTableAdd(const cs_UnitRow_& unit);
int CS_unitsTableDelete(UnitType type, std::string_view name);

// The unit of that type with that index: 1 with its name or plural, or its system; 0 past the end; or the negated
// error.
int CS_unEnum(int index, UnitType type, std::string_view& name);
int CS_unEnumPlural(int index, UnitType type, std::string_view& plural);
int CS_unEnumSystem(int index, UnitType type);
