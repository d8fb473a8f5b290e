// The `Conversion` of a projected or non-earth system: the projection method, the parameters that its slots use and
// the constants that its flags select.
#include <common/Ascii.h>
#include <geodexa/Helper.h>
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <terravex/projection/ProjectionTable.h>

#include <algorithm>
#include <cmath>

#include "module/Text.h"
#include "xml/KindsXml.h"
#include "xml/XmlElements.h"
#include "xml/XmlNames.h"

namespace Geodexa::xml {
namespace {

// A constant that a projection carries unless its flags say otherwise. Written and read in this order, with slot 0.
struct Constant {
    std::uint32_t bit;
    bool carriedWhenSet;
    std::uint32_t code;
    ParameterKind kind;
    double cs_Csdef_::*field;
    bool inSystemUnit;
};

constexpr std::uint32_t kNoFalseOrigin = 1u << 24;
constexpr std::uint32_t kScaleReduction = 1u << 25;
constexpr std::uint32_t kNoOriginLatitude = 1u << 26;
constexpr std::uint32_t kNoOriginLongitude = 1u << 27;

constexpr Constant kConstants[] = {
    {kNoOriginLongitude, false, kParameterLongitudeOfFalseOrigin, ParameterKind::Longitude, &cs_Csdef_::originLongitude,
     false},
    {kNoOriginLatitude, false, kParameterLatitudeOfFalseOrigin, ParameterKind::Latitude, &cs_Csdef_::originLatitude,
     false},
    {kScaleReduction, true, kParameterScalingFactorForCoordDifferences, ParameterKind::ScaleFactor,
     &cs_Csdef_::scaleReduction, false},
    {kNoFalseOrigin, false, kParameterFalseEasting, ParameterKind::Coordinate, &cs_Csdef_::falseEasting, true},
    {kNoFalseOrigin, false, kParameterFalseNorthing, ParameterKind::Coordinate, &cs_Csdef_::falseNorthing, true},
};

bool isCarried(const Constant& constant, std::uint32_t flags) {
    return ((flags & constant.bit) != 0) == constant.carriedWhenSet;
}

std::uint32_t flagsOf(std::uint32_t code) {
    std::uint32_t flags = 0;
    Helper::getProjectionFlags(static_cast<ProjectionCode>(code), flags);
    return flags;
}

// The slot's parameter code and kind row, when the projection uses it.
bool usedSlot(std::uint32_t projectionCode, int slot, cs_PrjParmInfo_& info) {
    return CS_prjParmInfo(&info, static_cast<::ProjectionCode>(projectionCode), slot) == 1;
}

// Whether a value that a text gives is one that a definition can hold at all. What the projection asks of it beyond
// that, and of the values a text leaves out, is checked when the definition is stored or set up. Longitudes are left
// to that check: the ends of a lobe carry a code beyond the range of a longitude.
bool isInRange(ParameterKind kind, double value) {
    constexpr double kLargest = 1e11;  // as the definition check
    switch (kind) {
        case ParameterKind::Latitude: return std::fabs(value) <= 90;
        case ParameterKind::Azimuth:
        case ParameterKind::ArcDistance: return std::fabs(value) <= 360;
        case ParameterKind::ScaleFactor: return value > 0 && value <= kLargest;
        default: return std::fabs(value) <= kLargest;
    }
}

constexpr XmlRefusal kBeyondRange{"a parameter is beyond the range of its kind"};
constexpr XmlRefusal kUnknownParameter{
    "a parameter that the method does not take stands where one that it takes is "
    "missing"};
constexpr XmlRefusal kTwoValues{"a parameter is given two values"};

// A zone, a region or a hemisphere is one of the numbers of its row.
bool isCounted(const cs_PrjParmInfo_& info, double value) {
    if (info.kind != ParameterKind::Zone && info.kind != ParameterKind::Hemisphere) return true;
    return value >= info.minimum && value <= info.maximum;
}

}  // namespace

void writeConversionXml(TiXmlElement& system, const cs_Csdef_& definition, std::uint32_t projectionCode) {
    TiXmlElement& conversion = *addXmlChild(system, "Conversion", {}, true);
    TiXmlElement& projection = *addXmlChild(conversion, "Projection", {}, true);
    addXmlChild(projection, "OperationMethodId", projectionMethodName(fieldView(definition.projection)), true);
    const std::string_view unit = fieldView(definition.unit);
    for (int slot = 0; slot < 24; ++slot) {
        cs_PrjParmInfo_ info;
        if (!usedSlot(projectionCode, slot, info)) continue;
        const auto code =
            static_cast<std::uint32_t>(Helper::getParameterCode(static_cast<ProjectionCode>(projectionCode), slot));
        writeParameterValueXml(projection, code, info.kind, CS_csParmValue(definition, slot + 1), unit, slot + 1);
    }
    const std::uint32_t flags = flagsOf(projectionCode);
    for (const Constant& constant : kConstants) {
        if (isCarried(constant, flags))
            writeParameterValueXml(projection, constant.code, constant.kind, definition.*constant.field,
                                   constant.inSystemUnit ? unit : std::string_view(), 0);
    }
}

HvResult readConversionXml(const XmlElement& system, cs_Csdef_& definition) {
    const XmlElement* conversion = findXmlChild(system, "Conversion");
    const XmlElement* projection = conversion ? findXmlChild(*conversion, "Projection") : nullptr;
    if (!projection) return eNotApplicable;
    const XmlElement* method = findXmlChild(*projection, "OperationMethodId");
    if (!method) method = findXmlChild(*projection, "OperationMethodEpsgId");
    if (!method) return eNotApplicable;

    const std::uint32_t projectionCode = projectionCodeOfMethodName(textOf(method->text()));
    HvString key;
    Helper::getProjectionCodeName(static_cast<ProjectionCode>(projectionCode), key);
    if (readTextXml(narrowed(key),
                    field(definition.projection, &HvCoordinateReferenceSystemDefinition::isLegalProjection)) != eOk)
        return eNotApplicable;

    const ParameterValues values(*projection);
    if (values.isContradictory()) throw kTwoValues;
    const std::string_view unit = fieldView(definition.unit);
    // What the method takes, by folded name, and whether one of them is missing: a name that it does not take is then
    // a misspelling or another parameter, not one to pass over.
    std::vector<std::string> taken;
    bool isMissing = false;
    for (int slot = 0; slot < 24; ++slot) {
        cs_PrjParmInfo_ info;
        if (!usedSlot(projectionCode, slot, info)) continue;
        const auto code =
            static_cast<std::uint32_t>(Helper::getParameterCode(static_cast<ProjectionCode>(projectionCode), slot));
        taken.push_back(common::lowered(parameterName(code, slot + 1)));
        double& value = definition.parameters[slot];
        if (readParameterValueXml(values, code, slot + 1, value, storedUnitOf(info.kind, unit)) != eOk) {
            value = info.defaultValue;
            isMissing = true;
        } else if (!isInRange(info.kind, value) || !isCounted(info, value)) {
            throw kBeyondRange;
        }
    }
    const std::uint32_t flags = flagsOf(projectionCode);
    for (const Constant& constant : kConstants) {
        double value = 0;
        if (!isCarried(constant, flags)) continue;
        taken.push_back(common::lowered(parameterName(constant.code, 0)));
        if (readParameterValueXml(values, constant.code, 0, value, storedUnitOf(constant.kind, unit)) != eOk) {
            isMissing = true;
            continue;
        }
        if (!isInRange(constant.kind, value)) throw kBeyondRange;
        definition.*constant.field = value;
    }
    const auto isTaken = [&taken](const std::string& name) { return std::ranges::find(taken, name) != taken.end(); };
    if (isMissing && !std::ranges::all_of(values.names(), isTaken)) throw kUnknownParameter;
    return eOk;
}

}  // namespace Geodexa::xml
