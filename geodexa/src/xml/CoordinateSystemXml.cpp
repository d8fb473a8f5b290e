// GeographicCoordinateSystem, ProjectedCoordinateSystem and ArbitraryCoordinateSystem: one horizontal system each.
#include <common/Format.h>
#include <geodexa/Helper.h>
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <terravex/support/Units.h>

#include <cmath>
#include <cstring>

#include <terravex/coordsys/DefinitionCheck.h>
#include "module/EngineLock.h"
#include "module/Text.h"

#include "xml/KindsXml.h"
#include "xml/XmlElements.h"

namespace Geodexa::xml {
namespace {

using Definition = HvCoordinateReferenceSystemDefinition;

// Used both ways: writing looks up the element by kind, reading the kind by element. A kind
// without a row cannot be written, and an element without one cannot be read.
struct KindName {
    CoordinateReferenceSystemType kind;
    const char* element;
};

constexpr KindName kKindNames[] = {
    {kNonEarth, "ArbitraryCoordinateSystem"},
    {kGeographic, "GeographicCoordinateSystem"},
    {kProjected, "ProjectedCoordinateSystem"},
};

// The values are indexes into `kAxisWords`, and `readAxes` turns a row's index back into a
// Direction, so the two orders must stay the same.
enum Direction { kEast, kNorth, kWest, kSouth };

// The direction word is written and read back; the names and abbreviations are only written.
// Geographic systems take the first pair of them, the other kinds the grid pair.
struct AxisWords {
    const char* direction;
    const char* geographicAbbreviation;
    const char* geographicName;
    const char* gridAbbreviation;
    const char* gridName;
};

// By Direction.
constexpr AxisWords kAxisWords[] = {
    {"east", "Long", "Geodetic longitude", "E", "Easting"},
    {"north", "Lat", "Geodetic latitude", "N", "Northing"},
    {"west", "Long", "Geodetic longitude", "W", "Westing"},
    {"south", "Lat", "Geodetic latitude", "S", "Southing"},
};

// One value of `axisOrientation` and what it stands for: `first` is the axis of order 1, `second`
// that of order 2.
struct Orientation {
    int code;
    Direction first, second;
};

// Positive codes put the east-west axis first. Reading takes the first row of a pair, but for code 0, and -4 for any
// pair that is not in the table.
constexpr Orientation kOrientations[] = {
    {0, kEast, kNorth},  {1, kEast, kNorth},  {2, kWest, kNorth},  {3, kWest, kSouth},  {4, kEast, kSouth},
    {-1, kNorth, kEast}, {-2, kNorth, kWest}, {-3, kSouth, kWest}, {-4, kSouth, kEast},
};

constexpr const char* kQuadrantKey = "CSQuadrantSimplified";
constexpr const char* kMapScaleKey = "MapScale";
// A prefix: the slot's number, counted from 1, follows it, so `parameters[0]` is
// "ProjectionParameter1".
constexpr const char* kProjectionParameterKey = "ProjectionParameter";

// The longitude items of a geographic system's additional information.
struct LongitudeItem {
    bool isRange;  // the two ends go together
    const char* key;
    double (*get)(const cs_Csdef_&);
    void (*set)(cs_Csdef_&, double);
};

// In a geographic system the first two parameters are the ends of the longitude range. In the
// other kinds the same slots belong to the projection, so these rows must not be applied there.
constexpr LongitudeItem kLongitudeItems[] = {
    {true, "Geographic CSR Western End of Longitude Range", [](const cs_Csdef_& d) { return d.parameters[0]; },
     [](cs_Csdef_& d, double v) { d.parameters[0] = v; }},
    {true, "Geographic CSR Eastern End of Longitude Range", [](const cs_Csdef_& d) { return d.parameters[1]; },
     [](cs_Csdef_& d, double v) { d.parameters[1] = v; }},
    {false, "Geographic CSR Longitude of false origin", [](const cs_Csdef_& d) { return d.originLongitude; },
     [](cs_Csdef_& d, double v) { d.originLongitude = v; }},
};

// The interrupted projections keep their lobes in parameters that the conversion does not carry.
bool hasLobes(std::uint32_t projectionCode) {
    return projectionCode == kProjectionSinus || projectionCode == kProjectionMollweid ||
           projectionCode == kProjectionGoode;
}

// A NaN is not 0.
bool isNonZero(double value) { return !(value == 0); }

DefinitionHeader header(cs_Csdef_& definition) {
    return {field(definition.key, &Definition::isLegalCode),
            field(definition.description, &Definition::isLegalDescription),
            field(definition.source, &Definition::isLegalSource)};
}

// Called only after `readConversionXml` has succeeded and so stored the projection's name.
std::uint32_t projectionCodeOf(const cs_Csdef_& definition) {
    ProjectionCode code = kProjectionNone;
    Helper::getProjectionCode(fieldText(definition.projection), code);
    return static_cast<std::uint32_t>(code);
}

void writeAdditionalInformation(TiXmlElement& system, const cs_Csdef_& definition, CoordinateReferenceSystemType kind,
                                std::uint32_t projectionCode) {
    TiXmlElement& information = *addXmlChild(system, "AdditionalInformation", {}, true);
    // Written whatever its value, even 0, so a text made here gives its quadrant explicitly and
    // reading does not derive it from the axes.
    writeParameterItemXml(information, kQuadrantKey, "IntegerValue", std::to_string(definition.quadrant));
    if (kind == kGeographic) {
        // One end other than 0 is enough to write both: a range from 0 to 360 has a first end of 0
        // that would otherwise be lost from the text. The false origin goes by its own value.
        const bool range = isNonZero(definition.parameters[0]) || isNonZero(definition.parameters[1]);
        for (const LongitudeItem& item : kLongitudeItems) {
            const bool written = item.isRange ? range : isNonZero(definition.originLongitude);
            if (written)
                writeParameterItemXml(information, item.key, "NumericValue", formatXmlNumber(item.get(definition)));
        }
    }
    // A map scale of 1 is left out because reading starts from 1. One of 0 is left out too.
    if (isNonZero(definition.mapScale) && definition.mapScale != 1)
        writeParameterItemXml(information, kMapScaleKey, "NumericValue", formatXmlNumber(definition.mapScale));
    if (hasLobes(projectionCode)) {
        // Slots that hold 0 are skipped, and the number in the key keeps the others in place: a
        // value in `parameters[8]` is written as "ProjectionParameter9" whatever comes before it.
        for (int i = 0; i < 24; ++i) {
            if (isNonZero(definition.parameters[i]))
                writeParameterItemXml(information, common::format("%s%d", kProjectionParameterKey, i + 1),
                                      "NumericValue", formatXmlNumber(definition.parameters[i]));
        }
    }
}

// A `Domain` lists its sides as west, east, south, north, first for the geographic range and then
// for the grid, while a `Box` holds two corners. Longitude and easting are x, latitude and
// northing y.
Domain domainOf(const cs_Csdef_& definition) {
    const Box& geographic = definition.geographicRange;
    const Box& grid = definition.gridRange;
    return {geographic.min.x, geographic.max.x, geographic.min.y, geographic.max.y,
            grid.min.x,       grid.max.x,       grid.min.y,       grid.max.y};
}

// The reverse of `domainOf`: west and south make the lower corner, east and north the upper. The
// sides are not put in order here.
void setDomain(cs_Csdef_& definition, const Domain& domain) {
    definition.geographicRange = {{domain.west, domain.south}, {domain.east, domain.north}};
    definition.gridRange = {{domain.minimalWest, domain.minimalSouth}, {domain.maximalEast, domain.maximalNorth}};
}

// Turns an orientation code into two axis elements. Code -3, for example, gives south as axis 1
// and west as axis 2, named "Southing" and "Westing" on a grid. A code without a row in the table
// gives eNotApplicable and writes no axis.
HvResult writeAxes(TiXmlElement& axis, int code, CoordinateReferenceSystemType kind) {
    const auto* row = std::find_if(std::begin(kOrientations), std::end(kOrientations),
                                   [&](const Orientation& o) { return o.code == code; });
    if (row == std::end(kOrientations)) return eNotApplicable;
    const char* order = "1";
    for (const Direction direction : {row->first, row->second}) {
        const AxisWords& words = kAxisWords[direction];
        if (kind == kGeographic) {
            writeCoordinateSystemAxisXml(axis, order, words.geographicName, words.geographicAbbreviation,
                                         words.direction);
        } else {
            writeCoordinateSystemAxisXml(axis, order, words.gridName, words.gridAbbreviation, words.direction);
        }
        order = "2";
    }
    return eOk;
}

// Reads quadrant, longitude items and map scale; the lobes wait until the projection is known. Whether the quadrant
// was given.
bool readAdditionalInformation(const XmlElement& system, cs_Csdef_& definition, CoordinateReferenceSystemType kind) {
    const XmlElement* information = findXmlChild(system, "AdditionalInformation");
    if (!information) return false;
    bool hasQuadrant = false;
    // Items may come in any order, and keys that match nothing are passed over. The quadrant is
    // looked for under "IntegerValue", the rest under "NumericValue"; an item without its value
    // element leaves the definition as it was.
    forEachParameterItemXml(*information, [&](std::string_view key, const XmlElement& item) {
        if (equalsNoCase(key, kQuadrantKey)) {
            if (const XmlElement* value = findXmlChild(item, "IntegerValue")) {
                definition.quadrant = static_cast<std::int16_t>(readXmlInteger(value->text()));
                hasQuadrant = true;
            }
            return;
        }
        const XmlElement* value = findXmlChild(item, "NumericValue");
        if (!value) return;
        if (equalsNoCase(key, kMapScaleKey)) {
            definition.mapScale = readXmlNumber(value->text());
            return;
        }
        // Elsewhere the first two parameters are projection slots that `readConversionXml` fills.
        if (kind != kGeographic) return;
        for (const LongitudeItem& longitude : kLongitudeItems) {
            if (equalsNoCase(key, longitude.key)) longitude.set(definition, readXmlNumber(value->text()));
        }
    });
    return hasQuadrant;
}

// Must run after `readConversionXml`, which supplies the projection that decides whether there are
// lobes. Where both give the same slot, the value read here replaces the earlier one.
void readLobes(const XmlElement& system, cs_Csdef_& definition) {
    const XmlElement* information = findXmlChild(system, "AdditionalInformation");
    if (!information) return;
    forEachParameterItemXml(*information, [&](std::string_view key, const XmlElement& item) {
        const std::string_view prefix = kProjectionParameterKey;
        // The key must be longer than the prefix, so at least one character is left to be the
        // number.
        if (key.size() <= prefix.size() || !equalsNoCase(key.substr(0, prefix.size()), prefix)) return;
        const std::string_view digits = key.substr(prefix.size());
        // One or two decimal digits, which `std::stoi` can neither reject nor overflow on.
        if (digits.size() > 2 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        const int number = std::stoi(std::string(digits));
        const XmlElement* value = findXmlChild(item, "NumericValue");
        // "ProjectionParameter12" sets `parameters[11]`; the numbers 0 and 25 to 99 match no slot
        // and are passed over.
        if (number >= 1 && number <= 24 && value) definition.parameters[number - 1] = readXmlNumber(value->text());
    });
}

// One axis per order, its direction one of the four words.
HvResult readAxes(const XmlElement& axis, cs_Csdef_& definition) {
    std::string_view directions[2];
    // Tells a second axis of the same order from the first, whatever its direction says.
    bool seen[2] = {false, false};
    for (const XmlElement* child = axis.firstChild(); child; child = child->nextSibling()) {
        if (!isNamed(*child, "CoordinateSystemAxis")) continue;
        const XmlElement* order = findXmlChild(*child, "AxisOrder");
        if (!order) return eNotApplicable;
        const std::int64_t number = readXmlInteger(order->text());
        // Tested before it is used as an index: order 1 goes to element 0, order 2 to element 1.
        // The axes may therefore stand in the text in either order.
        if (number != 1 && number != 2) return eNotApplicable;
        if (seen[number - 1]) return eNotApplicable;
        seen[number - 1] = true;
        const XmlElement* direction = findXmlChild(*child, "AxisDirection");
        if (!direction) return eNotApplicable;
        directions[number - 1] = textOf(direction->text());
    }
    Direction pair[2];
    // An axis that the text left out still has an empty direction here, which equals none of the
    // four words, so a missing axis is refused along with a misspelt one.
    for (int i = 0; i < 2; ++i) {
        const auto* words = std::find_if(std::begin(kAxisWords), std::end(kAxisWords),
                                         [&](const AxisWords& w) { return equalsNoCase(w.direction, directions[i]); });
        if (words == std::end(kAxisWords)) return eNotApplicable;
        pair[i] = static_cast<Direction>(words - std::begin(kAxisWords));
    }
    // The search starts after the row of code 0, which has the same pair as code 1, so east and
    // north read as 1. North and west read as -2. An orientation of 0 that was written thus comes
    // back as 1.
    const auto* row = std::find_if(std::begin(kOrientations) + 1, std::end(kOrientations),
                                   [&](const Orientation& o) { return o.first == pair[0] && o.second == pair[1]; });
    // Reached when both words are known but do not make a pair, such as east with west or north
    // twice.
    if (row == std::end(kOrientations)) throw XmlRefusal{"the axes are no pair of east or west and north or south"};
    definition.axisOrientation = static_cast<std::int16_t>(row->code);
    return eOk;
}

// The axes turn the grid as the quadrant does. Without the engine's own quadrant item they give it; with it, axes other
// than east and north must say the same (the engine writes east and north for a definition that was never read).
void takeQuadrantOfAxes(cs_Csdef_& definition, bool hasQuadrant) {
    const int axes = definition.axisOrientation;
    // A quadrant of 0 counts as 1, for the comparison only; the definition keeps its 0.
    const int quadrant = definition.quadrant == 0 ? 1 : definition.quadrant;
    if (!hasQuadrant) {
        definition.quadrant = static_cast<std::int16_t>(axes);
    } else if (axes != 1 && axes != quadrant) {
        throw XmlRefusal{"the axes and the quadrant turn the grid two ways"};
    }
}

// The unit scale of a known unit, and the scale that follows from it and the map scale.
void completeScales(cs_Csdef_& definition, CoordinateReferenceSystemType kind) {
    // Stays 0 when no unit was read, which leaves the unit scale at the value it came with.
    double factor = 0;
    if (definition.unit[0] != '\0') {
        // The engine lock is held for the lookup alone.
        const EngineGuard guard;
        // The kind decides which sort of unit the name is looked up as: angular for a geographic
        // system, linear for the others.
        factor = CS_unitFactor(kind == kGeographic ? ::UnitType::Angular : ::UnitType::Linear, definition.unit);
    }
    if (factor > 0) definition.unitScale = factor;
    // A unit scale of 0.5 and a map scale of 4 give a product of 2 and a scale of 0.5. A product
    // that is 0 or not finite has no usable inverse, so the scale is left as it was.
    const double product = definition.unitScale * definition.mapScale;
    if (product != 0 && std::isfinite(product)) definition.scale = 1 / product;
}

// The definition check's refusals of values that a text gives and no later change makes right: a false origin that no
// conversion can carry, a map scale below 1, a quadrant beyond 4. What else the check asks for (a unit, a datum,
// parameters, both limits of a range) a text may leave out; that is checked when the definition is stored or set up,
// as with one made through the API. The ranges are set aside, since the check gives a range the wrong way round the
// same error as the false origin.
bool hasLegalValues(const cs_Csdef_& definition) {
    // A copy, so that clearing the ranges for the check does not take them from the caller's
    // definition.
    cs_Csdef_ values = definition;
    values.geographicRange = {};
    values.gridRange = {};
    const EngineGuard guard;
    return std::ranges::none_of(CS_csDefCheck(values, 0).errors(), [](Error error) {
        return error == Error::InvalidGridRange || error == Error::InvalidMapScale || error == Error::InvalidQuadrant;
    });
}

}  // namespace

// Adds one system element to the dictionary and, after it, the alias for its EPSG code. An unknown
// projection or a kind without an element name gives eInvalidInput before anything is added. An
// unknown axis orientation is found only later, and ends the writing before the conversion and the
// alias.
HvResult writeCoordinateSystemXml(TiXmlElement& dictionary, const cs_Csdef_& definition) {
    ProjectionCode code = kProjectionNone;
    if (Helper::getProjectionCode(fieldText(definition.projection), code) != eOk) return eInvalidInput;
    const CoordinateReferenceSystemType kind = Helper::getCoordinateSystemType(code);
    const auto* name =
        std::find_if(std::begin(kKindNames), std::end(kKindNames), [&](const KindName& k) { return k.kind == kind; });
    if (name == std::end(kKindNames)) return eInvalidInput;

    TiXmlElement& system = writeHeaderXml(dictionary, name->element, fieldView(definition.key),
                                          fieldView(definition.description), fieldView(definition.source));
    writeAdditionalInformation(system, definition, kind, code);
    writeDomainOfValidityXml(system, domainOf(definition));
    if (kind != kNonEarth) {
        // The datum goes first and the ellipsoid is named only when there is none, the same
        // preference as in reading. A non-earth system names neither.
        if (definition.datum[0] != '\0') {
            addXmlChild(system, "DatumId", fieldView(definition.datum), false);
        } else {
            addXmlChild(system, "EllipsoidId", fieldView(definition.ellipsoid), false);
        }
    }
    // An `Axis` needs its unit: a system without one is written, and read, without its axes.
    if (!fieldView(definition.unit).empty()) {
        TiXmlElement& axis = *addXmlChild(system, "Axis", {}, true);
        setXmlAttribute(axis, "uom", fieldView(definition.unit));
        if (const HvResult result = writeAxes(axis, definition.axisOrientation, kind); result != eOk) return result;
    }
    // A geographic system has no conversion: its longitudes went into the additional information,
    // and reading supplies the projection name itself.
    if (kind != kGeographic) writeConversionXml(system, definition, code);
    writeAliasXml(dictionary, static_cast<std::int16_t>(definition.epsgCode), kAliasCoordinateSystem,
                  fieldView(definition.key));
    return eOk;
}

// Fills the definition from one system element. It is reset first, so after a failure it holds
// defaults and whatever was read until then, not its former content. Failure comes in two forms: a
// returned result, or a thrown `XmlRefusal` for values that can be read but contradict each other
// or lie beyond their range. A caller must handle both.
HvResult readCoordinateSystemXml(const XmlElement& element, cs_Csdef_& definition) {
    definition = cs_Csdef_{};
    // The reset gives 0, but these are factors: a text may leave out the map scale, and an absent
    // or unknown unit leaves the unit scale as set here.
    definition.scaleReduction = definition.unitScale = definition.mapScale = definition.scale = 1.0;
    const auto* name = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                    [&](const KindName& k) { return isNamed(element, k.element); });
    if (name == std::end(kKindNames)) return eNotApplicable;
    const CoordinateReferenceSystemType kind = name->kind;

    if (const HvResult result = readHeaderXml(element, header(definition)); result != eOk) return result;
    // Read before the axes, because `takeQuadrantOfAxes` needs to know whether the quadrant was
    // given or must be derived.
    const bool hasQuadrant = readAdditionalInformation(element, definition, kind);
    setDomain(definition, readDomainOfValidityXml(element));
    if (kind != kNonEarth) {
        // When a datum is named, an ellipsoid beside it is not looked at. A text that names
        // neither is accepted here.
        if (const XmlElement* datum = findXmlChild(element, "DatumId")) {
            if (readTextXml(textOf(datum->text()), field(definition.datum, &HvDatumDefinition::isLegalCode)) != eOk)
                return eNotApplicable;
        } else if (const XmlElement* ellipsoid = findXmlChild(element, "EllipsoidId")) {
            if (readTextXml(textOf(ellipsoid->text()),
                            field(definition.ellipsoid, &HvEllipsoidDefinition::isLegalCode)) != eOk)
                return eNotApplicable;
        }
    }
    // Without this element the unit stays empty, the orientation 0 and the quadrant as the
    // additional information left it.
    if (const XmlElement* axis = findXmlChild(element, "Axis")) {
        const std::string_view uom = textOf(axis->attribute("uom"));
        // A name as long as the field is refused, since no room would be left for the terminating
        // zero.
        if (uom.empty() || uom.size() >= sizeof definition.unit) return eNotApplicable;
        // The unit must be in place before `readConversionXml`, which takes it from the definition
        // to read the parameters.
        setField(definition.unit, uom);
        if (const HvResult result = readAxes(*axis, definition); result != eOk) return result;
        takeQuadrantOfAxes(definition, hasQuadrant);
    }
    if (kind == kGeographic) {
        setField(definition.projection, "LL");
    } else {
        if (const HvResult result = readConversionXml(element, definition); result != eOk) return result;
        if (hasLobes(projectionCodeOf(definition))) readLobes(element, definition);
    }
    // Needs both the unit and the map scale, so it comes after the axis and the additional
    // information.
    completeScales(definition, kind);
    // Comes last, when the false origin, the map scale and a quadrant taken from the axes all have
    // their final values.
    if (!hasLegalValues(definition)) throw XmlRefusal{"a false origin, map scale or quadrant is beyond its range"};
    return eOk;
}

}  // namespace Geodexa::xml
