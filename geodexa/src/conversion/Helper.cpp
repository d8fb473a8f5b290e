/*
 * Translates units, projections and projection parameters between their numeric codes and their
 * names, and tells the kind and factor of a unit. Units and parameter descriptions come from two
 * constant tables here, while projections come from the engine's ProjectionTable, so no state is
 * kept between calls. The unit tables lead on to the engine: a code is turned into its name first,
 * and that name is what the engine is asked about. For parameters, getParameterCode gives the type
 * held in a projection's slot, and getParameterDescription turns a type into text. Functions that
 * return an HvResult begin with beginCall; the others report a miss through their return value
 * alone.
 */
#include <geodexa/Helper.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Units.h>

#include <algorithm>

#include "module/EngineLock.h"
#include "module/Text.h"

namespace Geodexa::Helper {
namespace {

// The name serves twice: it is matched against the caller's text and handed to CS_unitFactor, so a
// changed spelling can also change which factor is found.
struct UnitRow {
    std::int32_t code;
    const wchar_t* name;
};

// The type is the key of the search; its position in the table means nothing.
struct ParameterRow {
    std::int32_t type;
    const wchar_t* description;
};

// In the order in which they are searched.
// clang-format off
constexpr UnitRow UnitNames[] = {
    {1, L"Meter"},
    {2, L"Foot"},
    {3, L"Inch"},
    {4, L"IFoot"},
    {5, L"ClarkeFoot"},
    {39, L"SearsFoot"},
    {40, L"GoldCoastFoot"},
    {6, L"IInch"},
    {41, L"MicroInch"},
    {7, L"Centimeter"},
    {8, L"Kilometer"},
    {9, L"Yard"},
    {10, L"SearsYard"},
    {42, L"IndianYard"},
    {43, L"IndianFoot"},
    {44, L"IndianFt37"},
    {45, L"IndianFt62"},
    {46, L"IndianFt75"},
    {47, L"IndianYd37"},
    {11, L"Mile"},
    {12, L"IYard"},
    {13, L"IMile"},
    {14, L"Knot"},
    {15, L"NautM"},
    {16, L"Lat-66"},
    {17, L"Lat-83"},
    {18, L"Decimeter"},
    {19, L"Millimeter"},
    {20, L"Dekameter"},
    {48, L"Decameter"},
    {21, L"Hectometer"},
    {22, L"GermanMeter"},
    {23, L"CaGrid"},
    {24, L"ClarkeChain"},
    {25, L"GunterChain"},
    {26, L"BenoitChain"},
    {27, L"SearsChain"},
    {28, L"ClarkeLink"},
    {29, L"GunterLink"},
    {30, L"BenoitLink"},
    {31, L"SearsLink"},
    {32, L"Rod"},
    {33, L"Perch"},
    {34, L"Pole"},
    {35, L"Furlong"},
    {36, L"Rood"},
    {37, L"CapeFoot"},
    {49, L"IntnlChain"},
    {50, L"IntnlLink"},
    {51, L"BrFootTrunc"},
    {52, L"BrChainTrunc"},
    {53, L"BrLinkTrunc"},
    {38, L"Brealey"},
    {1001, L"Degree"},
    {1002, L"Grad"},
    {1003, L"Grade"},
    {1004, L"MapInfo"},
    {1005, L"Mil"},
    {1006, L"Minute"},
    {1007, L"Radian"},
    {1008, L"Second"},
    {1009, L"Decisec"},
    {1010, L"Centisec"},
    {1011, L"Millisec"},
};

// The numbers have gaps, such as 22 to 25 and 48 to 101, so a row is found by its type and never
// by index. The two complex series coefficients have no row, since their text carries a number.
constexpr ParameterRow ParameterNames[] = {
    {1, L"Longitude of natural origin"},
    {2, L"Latitude of 1st standard parallel"},
    {3, L"Latitude of 2nd standard parallel"},
    {4, L"Standard Parallel"},
    {5, L"First Point Longitude"},
    {6, L"First Point Latitude"},
    {7, L"Second Point Longitude"},
    {8, L"Second Point Latitude"},
    {9, L"Longitude of projection center"},
    {10, L"Latitude of projection center"},
    {11, L"Azimuth of initial line"},
    {12, L"Y Axis Azimuth"},
    {13, L"Eastern Standard Meridian"},
    {14, L"Northern Parallel"},
    {15, L"Southern Parallel"},
    {16, L"First Pole Longitude"},
    {17, L"First Pole Latitude"},
    {18, L"Second Pole Longitude"},
    {19, L"Second Pole Latitude"},
    {20, L"Distance Between Poles"},
    {21, L"Distance to First Standard Parallel"},
    {22, L"Distance to Second Standard Parallel"},
    {25, L"Western End of Longitude Range"},
    {26, L"Eastern End of Longitude Range"},
    {27, L"UTM Zone Number"},
    {28, L"Hemisphere, North or South"},
    {29, L"Average Geoid Height"},
    {30, L"Average Elevation"},
    {31, L"Oblique Pole Longitude"},
    {32, L"Oblique Pole Latitude"},
    {33, L"Latitude of pseudo standard parallel"},
    {34, L"Latitude of standard parallel"},
    {35, L"Affine Transformation A0 Coefficient"},
    {36, L"Affine Transformation B0 Coefficient"},
    {37, L"Affine Transformation A1 Coefficient"},
    {38, L"Affine Transformation A2 Coefficient"},
    {39, L"Affine Transformation B1 Coefficient"},
    {40, L"Affine Transformation B2 Coefficient"},
    {41, L"Normal Parallel"},
    {42, L"Danish Region"},
    {43, L"Angle from Rectified to Skew Grid"},
    {44, L"X Coordinate of Scale/Rotate Origin"},
    {45, L"Y Coordinate of Scale/Rotate Origin"},
    {46, L"Cartesian Scale Factor"},
    {47, L"Cartesian Rotation Angle"},
    {48, L"Ellipsoid scaling factor"},
    {101, L"False easting"},
    {102, L"False northing"},
    {103, L"Longitude of false origin"},
    {104, L"Latitude of false origin"},
    {105, L"Scaling factor for coord differences"},
    {151, L"X-axis translation"},
    {152, L"Y-axis translation"},
    {153, L"Z-axis translation"},
    {154, L"X-axis rotation"},
    {155, L"Y-axis rotation"},
    {156, L"Z-axis rotation"},
    {157, L"Scale difference"},
};
// clang-format on

const cs_ProjectionRow_* projectionRow(ProjectionCode code) {
    // The range is tested before the cast, so 0, negative numbers and 65536 give null without a
    // look-up.
    if (code <= 0 || code > 0xFFFF) return nullptr;
    const cs_ProjectionRow_* row = findProjection(static_cast<::ProjectionCode>(code));
    // A row without a key counts as no row, so callers need only one null test.
    return row && !row->key.empty() ? row : nullptr;
}

}  // namespace

// Case does not matter and the first match wins. Two spellings of a unit can have codes of their
// own: "dekameter" gives 20 and "Decameter" gives 48, and each code reads back as its own
// spelling.
HvResult getUnitCode(const HvString& name, UnitCode& code) {
    beginCall();
    const auto* row = std::find_if(std::begin(UnitNames), std::end(UnitNames),
                                   [&](const UnitRow& unit) { return name.equalsNoCase(unit.name); });
    // A miss still writes the output, as kUnitNone, so no earlier value survives in it.
    code = row == std::end(UnitNames) ? kUnitNone : static_cast<UnitCode>(row->code);
    return row == std::end(UnitNames) ? refuse(eKeyNotFound, Error::UnknownUnit, narrowed(name)) : eOk;
}

// An unknown code empties the name and returns eKeyNotFound without going through refuse, unlike
// getUnitCode.
HvResult getUnitCodeName(UnitCode code, HvString& name) {
    beginCall();
    const auto* row = std::find_if(std::begin(UnitNames), std::end(UnitNames),
                                   [&](const UnitRow& unit) { return unit.code == code; });
    name = row == std::end(UnitNames) ? HvString() : HvString(row->name);
    return row == std::end(UnitNames) ? eKeyNotFound : eOk;
}

HvResult getUnitCodeInformation(UnitCode code, UnitType& type, double& factor) {
    beginCall();
    HvString name;
    // On this return type and factor are left as the caller passed them.
    if (const HvResult result = getUnitCodeName(code, name); result != eOk) return result;
    const std::string text = narrowed(name);
    type = kUnitTypeNone;
    // An unknown name posts an error, which belongs to the thread that holds the lock.
    const EngineGuard guard;
    // The kind is not stored in the table but found by trial: a factor other than 0 under the
    // linear kind settles it, and the angular kind is asked only after that.
    factor = CS_unitFactor(::UnitType::Linear, text);
    if (factor != 0) {
        type = kLinearUnit;
        return eOk;
    }
    factor = CS_unitFactor(::UnitType::Angular, text);
    if (factor != 0) {
        type = kAngularUnit;
        return eOk;
    }
    // Here the type is kUnitTypeNone and the factor is 0, from the second trial.
    return eNotApplicable;
}

// The key is compared exactly, so case counts here, unlike in getUnitCode.
HvResult getProjectionCode(const HvString& key, ProjectionCode& code) {
    beginCall();
    const std::string text = narrowed(key);
    for (const cs_ProjectionRow_& row : ProjectionTable()) {
        // The row with code None ends the table; rows behind it would not be found.
        if (row.code == ::ProjectionCode::None) break;
        if (row.key == text) {
            code = static_cast<ProjectionCode>(row.code);
            return eOk;
        }
    }
    code = kProjectionNone;
    return refuse(eKeyNotFound, Error::UnknownProjection, text);
}

HvResult getProjectionCodeName(ProjectionCode code, HvString& key) {
    beginCall();
    const cs_ProjectionRow_* row = projectionRow(code);
    key = row ? widened(row->key) : HvString();
    return row ? eOk : eKeyNotFound;
}

HvResult getProjectionFlags(ProjectionCode code, std::uint32_t& flags) {
    beginCall();
    const cs_ProjectionRow_* row = projectionRow(code);
    // Flags of 0 can come from a miss, so the result tells whether the code was known.
    flags = row ? row->flags : 0;
    return row ? eOk : eKeyNotFound;
}

CoordinateReferenceSystemType getCoordinateSystemType(ProjectionCode code) {
    switch (code) {
        case kProjectionNone: return kNoCoordinateReferenceSystem;
        case kProjectionNerth:
        case kProjectionNerthSrt: return kNonEarth;
        case kProjectionLl: return kGeographic;
        // The table is not consulted, so a number that has no projection row also counts as
        // projected.
        default: return kProjected;
    }
}

// The slot is an index from 0, and a slot past the end gives kParameterNone just as an unknown
// projection does.
ParameterType getParameterCode(ProjectionCode code, std::uint32_t slot) {
    const cs_ProjectionRow_* row = projectionRow(code);
    if (!row || slot >= row->parameterKinds.size()) return kParameterNone;
    return static_cast<ParameterType>(row->parameterKinds[slot]);
}

// The number counts from 1 and matters only for the two complex series types. Slot number 3 gives
// (3 - 1) / 2 + 1 = 2, and so does 4, since 3 / 2 rounds down to 1.
HvString getParameterDescription(std::uint32_t type, std::uint32_t number) {
    // Slots 1 and 2 hold the first pair, 3 and 4 the second, and so on.
    const std::uint32_t pair = (number - 1) / 2 + 1;
    if (type == kParameterComplexSeriesCoefficientA) return HvString::format(L"Complex Series Coefficient A%u", pair);
    if (type == kParameterComplexSeriesCoefficientB) return HvString::format(L"Complex Series Coefficient B%u", pair);
    // Both sides are compared as 64-bit signed values, so a large unsigned type cannot match a row
    // by wrapping to a negative number.
    const auto* row = std::find_if(std::begin(ParameterNames), std::end(ParameterNames),
                                   [&](const ParameterRow& parameter) { return parameter.type == std::int64_t(type); });
    // An empty string is the only sign that the type has no description.
    return row == std::end(ParameterNames) ? HvString() : HvString(row->description);
}

}  // namespace Geodexa::Helper
