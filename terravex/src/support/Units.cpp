/*
 * Keeps one process-wide table of linear and angular units and answers lookups by name,
 * abbreviation, size, factor or position. Every function works on that same array, so a unit added
 * or deleted is at once seen by the lookups and enumerations. The array never grows: adding fills
 * a row marked Free, and deleting only marks a row so. Names are handed out as views or pointers
 * into the rows, not as copies, so they show new text once a freed row is filled again.
 */
#include <terravex/support/Angles.h>
#include <terravex/support/Error.h>
#include <terravex/support/Text.h>
#include <terravex/support/Units.h>

#include <common/NumberText.h>

#include <cmath>

namespace {

using enum UnitType;

// The type Free is what marks a row as available; the texts are only placeholders, and adding a
// unit overwrites them.
constexpr cs_UnitRow_ kFreeRow{Free, " <user>", " <user>", " z", kNoUnitSystem, 0.0, 0};

// A factor is metres per unit for Linear and degrees per unit for Angular. Row order matters,
// because searches stop at the first match: the abbreviation "InY" stands in four rows and finds
// IndianYard, and "GR" finds Grad, not Grade. The same name may occur once under each type, as
// "Mil" does with 2.54e-05 metres and 0.05625 degrees. The eight free rows at the end are the room
// for added units, besides rows that deletion frees.
cs_UnitRow_ g_units[] = {{Linear, "Meter", "Meters", "M", kMetric, 1.0, 9001},
                         {Linear, "Foot", "U.S.Survey Feet", "FT", kNonMetric, 0.3048006096012192, 9003},
                         {Linear, "Inch", "U.S.Survey Inches", "IN", kNonMetric, 0.0254000508001016, 0},
                         {Linear, "IFoot", "IFeet", "IFT", kNonMetric, 0.3048, 9002},
                         {Linear, "ClarkeFoot", "ClarkeFeet", "CF", kNonMetric, 0.3047972651151, 9005},
                         {Linear, "SearsFoot", "SearsFeet", "SF", kNonMetric, 0.30479947153867626, 9041},
                         {Linear, "GoldCoastFoot", "GoldCoastFeet", "GCF", kNonMetric, 0.3047997101815088, 9094},
                         {Linear, "IInch", "IInches", "IIN", kNonMetric, 0.0254, 0},
                         {Linear, "MicroInch", "MicroInches", "uI", kNonMetric, 2.54e-08, 0},
                         {Linear, "Mil", "Mils", "ML", kNonMetric, 2.54e-05, 0},
                         {Linear, "Centimeter", "Centimeters", "CM", kMetric, 0.01, 0},
                         {Linear, "Kilometer", "Kilometers", "KM", kMetric, 1000.0, 9036},
                         {Linear, "Yard", "U.S.Survey Yards", "YD", kNonMetric, 0.9144018288036576, 0},
                         {Linear, "SearsYard", "SearsYards", "SY", kNonMetric, 0.914398414616029, 9040},
                         {Linear, "IndianYard", "IndianYards", "InY", kNonMetric, 0.9143985307444408, 9084},
                         {Linear, "IndianYd37", "IndianYds37", "InY", kNonMetric, 0.91439523, 9085},
                         {Linear, "IndianYd62", "IndianYds62", "InY", kNonMetric, 0.9143988, 9086},
                         {Linear, "IndianYd75", "IndianYds75", "InY", kNonMetric, 0.9143985, 9087},
                         {Linear, "IndianFoot", "IndianFeet", "InFt", kNonMetric, 0.30479951, 9080},
                         {Linear, "IndianFt37", "IndianFt37", "InFt37", kNonMetric, 0.30479841, 9081},
                         {Linear, "IndianFt62", "IndianFt62", "InFt62", kNonMetric, 0.3047996, 9082},
                         {Linear, "IndianFt75", "IndianFt75", "InFt75", kNonMetric, 0.3047995, 9083},
                         {Linear, "Mile", "U.S.Survey Miles", "MI", kNonMetric, 1609.3472186944373, 0},
                         {Linear, "IYard", "IYards", "IYD", kNonMetric, 0.9144, 9096},
                         {Linear, "IMile", "IMiles", "IMI", kNonMetric, 1609.344, 9093},
                         {Linear, "Knot", "Knots", "KT", kNonMetric, 1852.0, 9030},
                         {Linear, "NautM", "NautMs", "NM", kNonMetric, 1852.0, 9030},
                         {Linear, "Lat-66", "Lat-66s", "L66", kNoUnitSystem, 110943.31648893273, 0},
                         {Linear, "Lat-83", "Lat-83s", "L83", kNoUnitSystem, 110946.25736872235, 0},
                         {Linear, "Decimeter", "Decimeters", "DM", kMetric, 0.1, 0},
                         {Linear, "Millimeter", "Millimeters", "MM", kMetric, 0.001, 0},
                         {Linear, "Dekameter", "Dekameters", "DK", kMetric, 10.0, 0},
                         {Linear, "Decameter", "Decameters", "DAM", kMetric, 10.0, 0},
                         {Linear, "Hectometer", "Hectometers", "HM", kMetric, 100.0, 0},
                         {Linear, "GermanMeter", "GermanMeters", "GM", kMetric, 1.0000135965, 9031},
                         {Linear, "CaGrid", "CaGrids", "CG", kNonMetric, 0.999738, 0},
                         {Linear, "ClarkeChain", "ClarkeChains", "CC", kNonMetric, 20.1166194976, 9038},
                         {Linear, "GunterChain", "GunterChains", "GC", kNonMetric, 20.11684023368047, 9033},
                         {Linear, "BenoitChain", "BenoitChains", "BC", kNonMetric, 20.116782494375872, 9062},
                         {Linear, "SearsChain", "SearsChains", "SC", kNonMetric, 20.11676512155, 9042},
                         {Linear, "ClarkeLink", "ClarkeLinks", "CL", kNonMetric, 0.201166194976, 9039},
                         {Linear, "GunterLink", "GunterLinks", "GL", kNonMetric, 0.2011684023368047, 9034},
                         {Linear, "BenoitLink", "BenoitLinks", "BL", kNonMetric, 0.20116782494375873, 9063},
                         {Linear, "SearsLink", "SearsLinks", "SL", kNonMetric, 0.2011676512155, 9043},
                         {Linear, "Rod", "Rods", "RD", kNonMetric, 5.02921005842012, 0},
                         {Linear, "IntnlChain", "IntnlChains", "IChn", kNonMetric, 20.1168, 9097},
                         {Linear, "IntnlLink", "IntnlLinks", "ILnk", kNonMetric, 0.201168, 9098},
                         {Linear, "Perch", "Perches", "PE", kNonMetric, 5.02921005842012, 0},
                         {Linear, "Pole", "Poles", "PO", kNonMetric, 5.02921005842012, 0},
                         {Linear, "Furlong", "Furlongs", "FU", kNonMetric, 201.1684023368046, 0},
                         {Linear, "Rood", "Roods", "RO", kNonMetric, 3.778266898, 0},
                         {Linear, "CapeFoot", "CapeFeet", "CA", kNonMetric, 0.3047972615, 0},
                         {Linear, "Brealey", "Brealeys", "BR", kNonMetric, 375.0, 0},
                         {Linear, "ModAmFt", "ModAmFeet", "MdAmFt", kNonMetric, 0.304812252984506, 0},
                         {Linear, "Fathom", "Fathoms", "Fthm", kNonMetric, 1.8288, 0},
                         {Linear, "NautM-UK", "NautMs-UK", "NM/UK", kNonMetric, 1853.184, 0},
                         {Linear, "50kilometers", "50Kilometers", "50Km", kNonMetric, 50000.0, 0},
                         {Linear, "150kilometers", "150Kilometers", "150Km", kNonMetric, 150000.0, 0},
                         {Linear, "BrFootTrunc", "BrFeetTrunc", "BrFt", kNonMetric, 0.3047993333333333, 9300},
                         {Linear, "BrChainTrunc", "BrCHainTrunc", "BrChn", kNonMetric, 20.116756, 9301},
                         {Linear, "BrLinkTrunc", "BrLinkTrunc", "BrLnk", kNonMetric, 0.20116756, 9302},
                         {Angular, "Degree", "Degrees", "DG", kNoUnitSystem, 1.0, 9102},
                         {Angular, "Grad", "Grads", "GR", kNoUnitSystem, 0.9, 9105},
                         {Angular, "Grade", "Grades", "GR", kNoUnitSystem, 0.9, 9105},
                         {Angular, "MapInfo", "MapInfos", "MA", kNoUnitSystem, 1e-06, 0},
                         {Angular, "Mil", "Mils", "MIL", kNoUnitSystem, 0.05625, 9114},
                         {Angular, "Minute", "Minutes", "MN", kNoUnitSystem, 0.016666666666666666, 9103},
                         {Angular, "Radian", "Radians", "RA", kNoUnitSystem, 57.29577951308232, 9101},
                         {Angular, "Second", "Seconds", "SE", kNoUnitSystem, 0.0002777777777777778, 9104},
                         {Angular, "Decisec", "Decisecs", "DS", kNoUnitSystem, 2.777777777777777e-05, 0},
                         {Angular, "Centisec", "Centisecs", "CS", kNoUnitSystem, 2.77777777777777e-06, 0},
                         {Angular, "Millisec", "Millisecs", "MS", kNoUnitSystem, 2.7777777777777e-07, 0},
                         kFreeRow,
                         kFreeRow,
                         kFreeRow,
                         kFreeRow,
                         kFreeRow,
                         kFreeRow,
                         kFreeRow,
                         kFreeRow};

bool isValid(UnitType type) { return type == Linear || type == Angular; }

// `field` is a pointer to the member to compare, so one loop serves both names and abbreviations.
// The type is part of the key, and the row comes back writable because deletion changes it in
// place.
template <class Field>
cs_UnitRow_* findUnit(UnitType type, std::string_view text, Field field) {
    for (cs_UnitRow_& unit : g_units) {
        if (unit.type == type && equalsNoCase(unit.*field, text)) return &unit;
    }
    return nullptr;
}

// `take` receives the row, when there is one.
template <class Take>
int enumerate(int index, UnitType type, const char* caller, Take take) {
    // A negative index is reported ahead of a bad type when both are wrong. These cases return the
    // negated error, whereas running past the last unit returns 0 and posts nothing here, so a
    // caller can count up until it gets 0.
    if (index < 0 || !isValid(type)) {
        fail(index < 0 ? Error::EnumerationIndex : Error::UnitType, caller);
        return negatedLastError();
    }
    for (const cs_UnitRow_& unit : g_units) {
        // The index goes down only on rows of the wanted type, because && skips the decrement on
        // others. Angular with index 1 passes all the linear rows, uses up Degree and stops at
        // Grad.
        if (unit.type == type && index-- == 0) return take(unit);
    }
    return 0;
}

// A unit that a text brought is named by its size, "1.00005 m" or "0.0175 deg": that name stands for that size in any
// process, so a system stored with it loads where the text was never read.
double sizeNamed(UnitType type, std::string_view name) {
    // A leading point is what tells a size in radians from one in degrees, so this must be settled
    // before a suffix is chosen.
    const bool isInRadians = type == UnitType::Angular && name.starts_with('.') && name.ends_with(kSizedRadianUnit);
    const std::string_view suffix = isInRadians                 ? kSizedRadianUnit
                                    : type == UnitType::Angular ? kSizedAngularUnit
                                                                : kSizedLinearUnit;
    // Zero means that the name is not a size; it can't be mistaken for one, since only sizes above
    // zero are accepted below.
    if (!name.ends_with(suffix)) return 0;
    const std::optional<double> size = common::parseDouble(name.substr(0, name.size() - suffix.size()));
    if (!size || !std::isfinite(*size) || !(*size > 0)) return 0;
    // Table factors for angles are in degrees, so a size in radians is converted to match them.
    return isInRadians ? *size * kRadian : *size;
}

}  // namespace

// The span covers the whole array, free rows included, so a reader must look at each row's type.
std::span<const cs_UnitRow_> UnitsTable() { return g_units; }

// Tries names, then abbreviations, then a size written as a name, and so an abbreviation can't
// hide another unit's full name. "[ft]" under Linear loses its brackets, matches no name, then
// matches the abbreviation FT and gives 0.3048006096012192. A bad type returns the negated error,
// while an unknown unit returns 0.
double CS_unitFactor(UnitType type, std::string_view name) {
    if (!isValid(type)) {
        fail(Error::UnitType);
        return negatedLastError();
    }
    const std::string_view bare = bareName(name, 23);
    // An empty text must not reach the table, where it would match a unit that was added without
    // an abbreviation.
    const cs_UnitRow_* unit = bare.empty() ? nullptr : findUnit(type, bare, &cs_UnitRow_::name);
    if (!unit && !bare.empty()) unit = findUnit(type, bare, &cs_UnitRow_::abbreviation);
    if (unit) return unit->factor;
    if (const double size = sizeNamed(type, bare); size != 0) return size;
    // The error carries the name as the caller gave it, not the trimmed form.
    fail(Error::UnknownUnit, name);
    return 0.0;
}

// Finds the unit whose factor is nearest by absolute difference, or null when none lies within
// 1.0. A linear 0.3048 gives IFoot, while 20000 gives null because the nearest factors are
// thousands of metres away.
const char* CS_unitBestMatch(UnitType type, double factor) {
    const char* best = nullptr;
    double least = 1.0;
    for (const cs_UnitRow_& unit : g_units) {
        // The strict comparison keeps the earlier row on a tie, so 1852 gives Knot and not NautM.
        // Its negated form also passes over a NaN difference.
        if (unit.type != type || !(std::fabs(unit.factor - factor) < least)) continue;
        least = std::fabs(unit.factor - factor);
        best = unit.name;
    }
    return best;
}

// All checks come before the first write, so a refused unit leaves the table as it was. Only the
// name must be new within its type; a plural or abbreviation may repeat one already there, and
// lookups then find the earlier row.
int CS_unitsTableAdd(const cs_UnitRow_& unit) {
    const std::string_view name = textOf(unit.name);
    if (!isValid(unit.type)) return fail(Error::NewUnitType, name);
    if (findUnit(unit.type, name, &cs_UnitRow_::name)) return fail(Error::NewUnitExists, name);
    // Takes the first free row from the top, which may be one that a deletion left among the
    // built-in units. If Foot is deleted, the next unit added stands second in the table, ahead of
    // Inch, and is enumerated there.
    const auto row = std::ranges::find(g_units, Free, &cs_UnitRow_::type);
    if (row == std::end(g_units)) return fail(Error::UnitsTableFull, name);
    *row = {unit.type, "", "", "", unit.system, unit.factor, 0};
    // The texts are set one by one after the row has been given its type, system and factor.
    setText(row->name, name);
    setText(row->plural, textOf(unit.plural));
    setText(row->abbreviation, textOf(unit.abbreviation));
    return 0;
}

// Takes the full name only, in any case of letters; brackets and abbreviations are not resolved as
// in CS_unitFactor. Built-in units can be deleted as well as added ones.
int CS_unitsTableDelete(UnitType type, std::string_view name) {
    cs_UnitRow_* unit = findUnit(type, name, &cs_UnitRow_::name);
    if (!unit) return fail(Error::NoUnitToDelete, name);
    // The texts stay until the row is used again, but searches for either unit type now pass it
    // by. Later units of the same type move down one place in the enumeration.
    unit->type = Free;
    return 0;
}

int CS_unEnum(int index, UnitType type, std::string_view& name) {
    // Cleared first, so that an error or the end of the list leaves an empty name and not the
    // previous one.
    name = {};
    // The comma expression stores the view and then returns 1, which tells the caller that a unit
    // was found.
    return enumerate(index, type, "CS_unEnum", [&](const cs_UnitRow_& unit) { return name = unit.name, 1; });
}

int CS_unEnumPlural(int index, UnitType type, std::string_view& plural) {
    plural = {};
    return enumerate(index, type, "CS_unEnumPlural", [&](const cs_UnitRow_& unit) { return plural = unit.plural, 1; });
}

int CS_unEnumSystem(int index, UnitType type) {
    // The row's unit system is returned here in place of the 1 that the other two enumerations
    // give.
    return enumerate(index, type, "", [](const cs_UnitRow_& unit) { return unit.system; });
}
