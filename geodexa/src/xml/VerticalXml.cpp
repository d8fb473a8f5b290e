// VerticalCoordinateSystem and VerticalDatum. Vertical transformations have no element.
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvVerticalDatumDefinition.h>
#include <terravex/support/Units.h>

#include <algorithm>

#include "module/EngineLock.h"
#include "module/Text.h"
#include "xml/KindsXml.h"
#include "xml/XmlElements.h"

namespace Geodexa::xml {
namespace {

// One row ties the number that a record stores to its spelling in the format. The writer searches
// a table by number and the reader by text, so one row serves both directions.
struct Word {
    std::int16_t value;
    const char* text;
};

// "Down" is the spelling of stored documents. Any other direction is written as "Unknown", which reads as 0.
constexpr Word kDirections[] = {{kAxisUp, "up"}, {kAxisDown, "Down"}, {kAxisUnset, "Unknown"}};

// "NotSpecified" is written for any other type, and refused on reading.
constexpr Word kDatumTypes[] = {{kGravityRelated, "GeoidModelDerived"}, {kEllipsoidal, "Ellipsoidal"}};
constexpr const char* kUnspecifiedType = "NotSpecified";

// Takes the first row that has the value, and the caller's fallback when there is none, so the
// writer always has a text to put down.
template <std::size_t N>
const char* textOfValue(const Word (&words)[N], std::int16_t value, const char* other) {
    const auto* word =
        std::find_if(std::begin(words), std::end(words), [&](const Word& w) { return w.value == value; });
    return word == std::end(words) ? other : word->text;
}

// Null when no row matches. Case does not count, so "down" and "DOWN" both find the "Down" row. An
// empty text matches nothing, as no row has an empty spelling.
template <std::size_t N>
const Word* wordOf(const Word (&words)[N], std::string_view text) {
    const auto* word =
        std::find_if(std::begin(words), std::end(words), [&](const Word& w) { return equalsNoCase(w.text, text); });
    return word == std::end(words) ? nullptr : word;
}

using SystemClass = HvCoordinateReferenceSystemDefinition;

// The fields are spans over the record's own buffers, so readHeaderXml writes straight into the
// definition, which must outlive the returned header.
DefinitionHeader header(cs_Vcsdef_& definition) {
    return {field(definition.key, &SystemClass::isLegalCode),
            field(definition.description, &SystemClass::isLegalDescription),
            field(definition.source, &SystemClass::isLegalSource)};
}

// Same binding for a datum, but with the legality tests of the datum class.
DefinitionHeader header(cs_Vdtdef_& definition) {
    return {field(definition.key, &HvDatumDefinition::isLegalCode),
            field(definition.description, &HvDatumDefinition::isLegalDescription),
            field(definition.source, &HvDatumDefinition::isLegalSource)};
}

// The strict comparison leaves a byte for the terminator: a 24-byte field would take at most 23
// bytes. Both places that store a unit test it here first, so setField gets a name that is not
// empty and fits.
bool isUnitName(std::string_view unit) { return !unit.empty() && unit.size() < sizeof cs_Vcsdef_::unit; }

}  // namespace

HvResult writeVerticalCoordinateSystemXml(TiXmlElement& dictionary, const cs_Vcsdef_& definition) {
    TiXmlElement& system = writeHeaderXml(dictionary, "VerticalCoordinateSystem", fieldView(definition.key),
                                          fieldView(definition.description), fieldView(definition.source));
    // Only the four geographic limits are given. The Cartesian ones stay 0, which is no valid
    // range, so no Cartesian box is written.
    writeDomainOfValidityXml(system, {definition.west, definition.east, definition.south, definition.north});
    const std::string_view unit = fieldView(definition.unit);
    // The header and the domain are already in the tree here, so a caller that gets this result
    // holds a dictionary with an unfinished element.
    if (unit.empty()) return eNotApplicable;
    TiXmlElement& axis = *addXmlChild(system, "Axis", {}, true);
    // The unit goes out twice, here and as `UnitId` below, because the reader refuses a system
    // that lacks either one.
    setXmlAttribute(axis, "uom", unit);
    writeCoordinateSystemAxisXml(axis, "1", "Height", "H",
                                 textOfValue(kDirections, definition.axisDirection, "Unknown"));
    TiXmlElement& vertical = *addXmlChild(system, "Vertical", {}, true);
    // An empty datum name adds no element, and readVerticalXml refuses a system without `DatumId`.
    addXmlChild(vertical, "DatumId", fieldView(definition.datum), false);
    addXmlChild(vertical, "UnitId", unit, false);
    addXmlChild(vertical, "Type", textOfValue(kDatumTypes, definition.datumType, kUnspecifiedType), true);
    // The alias is put after the system, as its sibling in the dictionary, and refers to it by
    // key.
    writeAliasXml(dictionary, static_cast<std::int16_t>(definition.epsgCode), kAliasCoordinateSystem,
                  fieldView(definition.key));
    return eOk;
}

namespace {

// `Axis`: the unit and the one height axis, with its direction.
HvResult readHeightAxisXml(const XmlElement& element, cs_Vcsdef_& definition) {
    const XmlElement* axisGroup = findXmlChild(element, "Axis");
    // A missing `uom` comes through textOf as an empty text, which isUnitName refuses like a name
    // that is too long.
    if (!axisGroup || !isUnitName(textOf(axisGroup->attribute("uom")))) return eNotApplicable;
    setField(definition.unit, axisGroup->attribute("uom"));
    const XmlElement* axis = findXmlChild(*axisGroup, "CoordinateSystemAxis");
    if (!axis) return eNotApplicable;
    // These are the fixed words that the writer gives its single axis. They describe nothing that
    // the record can hold, so any other order, name or abbreviation is refused rather than
    // dropped. Case is ignored: "height" passes.
    for (const auto& [name, expected] :
         {std::pair{"AxisOrder", "1"}, std::pair{"AxisName", "Height"}, std::pair{"AxisAbbreviation", "H"}}) {
        const XmlElement* child = findXmlChild(*axis, name);
        if (!child || !equalsNoCase(textOf(child->text()), expected)) return eNotApplicable;
    }
    const XmlElement* direction = findXmlChild(*axis, "AxisDirection");
    // A missing element and an unlisted word both end as null and are refused, whereas "Unknown"
    // has a row and is accepted.
    const Word* directionWord = direction ? wordOf(kDirections, textOf(direction->text())) : nullptr;
    if (!directionWord) return eNotApplicable;
    definition.axisDirection = directionWord->value;
    return eOk;
}

// `Vertical`: the datum, the unit that replaces that of `Axis`, and the kind of datum.
HvResult readVerticalXml(const XmlElement& element, cs_Vcsdef_& definition) {
    const XmlElement* vertical = findXmlChild(element, "Vertical");
    if (!vertical) return eNotApplicable;
    if (readRequiredTextXml(*vertical, "DatumId", field(definition.datum, &HvDatumDefinition::isLegalCode)) != eOk)
        return eNotApplicable;
    const XmlElement* unit = findXmlChild(*vertical, "UnitId");
    if (!unit || !isUnitName(textOf(unit->text()))) return eNotApplicable;
    // Overwrites what readHeightAxisXml stored, so this unit is the one that the record keeps when
    // the two differ.
    setField(definition.unit, unit->text());
    const XmlElement* type = findXmlChild(*vertical, "Type");
    const Word* typeWord = type ? wordOf(kDatumTypes, textOf(type->text())) : nullptr;
    if (!typeWord) return eNotApplicable;
    definition.datumType = typeWord->value;
    return eOk;
}

}  // namespace

HvResult readVerticalCoordinateSystemXml(const XmlElement& element, cs_Vcsdef_& definition) {
    // Cleared before the first test, so a refused element also leaves the caller's record reset.
    // The optional header texts depend on this too, since readHeaderXml does not touch a field
    // whose element is absent.
    definition = cs_Vcsdef_{};
    definition.unitFactor = 1.0;
    if (!isNamed(element, "VerticalCoordinateSystem")) return eNotApplicable;
    if (const HvResult result = readHeaderXml(element, header(definition)); result != eOk) return result;
    // A Cartesian box is parsed as well, though its limits are not kept, so a malformed number in
    // it still throws XmlRefusal.
    const Domain domain = readDomainOfValidityXml(element);
    definition.west = domain.west;
    definition.east = domain.east;
    definition.south = domain.south;
    definition.north = domain.north;
    if (const HvResult result = readHeightAxisXml(element, definition); result != eOk) return result;
    // Has to follow readHeightAxisXml, since the unit stored last is the one whose factor is
    // looked up below.
    if (const HvResult result = readVerticalXml(element, definition); result != eOk) return result;

    // The unit's factor, so that heights come back in the unit they were written in.
    double factor = 0;
    {
        // The block ends the guard's life right after the engine call.
        const EngineGuard guard;
        factor = CS_unitFactor(::UnitType::Linear, definition.unit);
    }
    // A factor of 0 or less leaves the 1.0 set at the start, so the record never takes a factor
    // that is not positive.
    if (factor > 0) definition.unitFactor = factor;
    return eOk;
}

HvResult writeVerticalDatumXml(TiXmlElement& dictionary, const cs_Vdtdef_& definition) {
    writeHeaderXml(dictionary, "VerticalDatum", fieldView(definition.key), fieldView(definition.description),
                   fieldView(definition.source));
    writeAliasXml(dictionary, static_cast<std::int16_t>(definition.epsgCode), kAliasDatum, fieldView(definition.key));
    return eOk;
}

// A datum consists of its header alone. As with the system, the record is cleared before the name
// is tested.
HvResult readVerticalDatumXml(const XmlElement& element, cs_Vdtdef_& definition) {
    definition = cs_Vdtdef_{};
    if (!isNamed(element, "VerticalDatum")) return eNotApplicable;
    return readHeaderXml(element, header(definition));
}

}  // namespace Geodexa::xml
