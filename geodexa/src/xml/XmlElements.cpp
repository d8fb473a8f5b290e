/*
 * Writes record fields and numbers as elements of a TinyXML tree, and reads them back from
 * XmlElement nodes. Text for the tree passes through addXmlChild or setXmlAttribute, which convert
 * it to UTF-8 and throw XmlRefusal for a character that XML forbids. On the way back, a missing or
 * illegal text gives a result code, while a malformed number or an unknown unit throws. Parameter
 * values take two steps: ParameterValues indexes the children of an element by name, then the read
 * functions look a name up and convert its number to the unit that the record stores.
 */
#include "xml/XmlElements.h"

#include <common/Ascii.h>
#include <common/Format.h>
#include <common/NumberText.h>
#include <common/Utf8.h>
#include <geodexa/Helper.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "module/EngineLock.h"
#include "module/Text.h"

namespace Geodexa::xml {
namespace {

struct ValueElement {
    const char* element;
    const char* uom;  // null: none; kCallersUnit: the unit the caller gives
};

// A mark known by its address, not by its text: writeNamedParameterValueXml compares pointers, so
// a row has to name this constant and not repeat its literal.
constexpr const char* kCallersUnit = "";

// By the kind of value, from ParameterKind::Longitude on.
constexpr ValueElement kValueElements[] = {
    {"Value", "degree"},     {"Value", "degree"},       {"Value", "degree"},       {"Value", "degree"},
    {"Value", "unity"},      {"IntegerValue", nullptr}, {"IntegerValue", nullptr}, {"Value", "meter"},
    {"Value", kCallersUnit}, {"Value", "unity"},        {"Value", kCallersUnit},   {"Value", "unity"},
};

// With twelve rows, ScaleFactor must be 12, as the look-up takes row kind - 1. A kind added before
// it that shifts its number stops the build until the table has a row for it; a kind added after
// it does not, and is written as unrecognized.
static_assert(std::size(kValueElements) == static_cast<std::size_t>(ParameterKind::ScaleFactor));

// The reader counts only `Value` and `IntegerValue` as values, so a parameter written with this
// element is passed over on reading.
constexpr ValueElement kUnrecognized = {"UNRECOGNIZED_VALUE_TYPE", nullptr};

// The number is formatted after the `ParameterValue` has joined the tree, so a value that is not
// finite throws with the parent already changed.
void writeValueXml(TiXmlElement& parent, std::string_view name, const char* element, double value,
                   std::string_view uom) {
    TiXmlElement* parameter = addXmlChild(parent, "ParameterValue", {}, true);
    addXmlChild(*parameter, "OperationParameterId", name, true);
    TiXmlElement* valueElement = addXmlChild(*parameter, element, formatXmlNumber(value), true);
    setXmlAttribute(*valueElement, "uom", uom);
}

// A record's 8-bit text as UTF-8, read as the engine reads it: UTF-8, or Latin-1 where it is not valid. A character
// that XML 1.0 forbids has no text in the format.
std::string xmlText(std::string_view text) {
    const std::wstring wide = common::widen(text);
    const auto isAllowed = [](wchar_t c) {
        // Below U+0020 only tab, line feed and carriage return pass. Surrogates, U+FFFE and U+FFFF
        // do not.
        return c == L'\t' || c == L'\n' || c == L'\r' || (c >= 0x20 && c < 0xD800) || (c > 0xDFFF && c < 0xFFFE) ||
               (c > 0xFFFF && c <= 0x10FFFF);
    };
    if (!std::all_of(wide.begin(), wide.end(), isAllowed))
        throw XmlRefusal{"a text holds a character that XML forbids"};
    return HvString(wide).utf8();
}

}  // namespace

bool equalsNoCase(std::string_view a, std::string_view b) { return common::equalsNoCase(a, b); }

bool isNamed(const XmlElement& element, std::string_view name) { return equalsNoCase(element.name(), name); }

// The parent owns the new element and the caller only borrows the pointer. It is null for an empty
// text without `always`, so callers that go on to use the result pass true.
TiXmlElement* addXmlChild(TiXmlNode& parent, const char* name, std::string_view text, bool always) {
    if (text.empty() && !always) return nullptr;
    auto* element = new TiXmlElement(name);
    // Linked before its text is made: xmlText may throw, and by then the parent already owns the
    // element.
    parent.LinkEndChild(element);
    if (!text.empty()) element->LinkEndChild(new TiXmlText(xmlText(text)));
    return element;
}

void setXmlAttribute(TiXmlElement& element, const char* name, std::string_view value) {
    if (!value.empty()) element.SetAttribute(name, xmlText(value));
}

const XmlElement* findXmlChild(const XmlElement& parent, const char* name) { return parent.firstChild(name); }

std::string_view childText(const XmlElement& parent, const char* name) {
    const XmlElement* child = findXmlChild(parent, name);
    return child ? textOf(child->text()) : std::string_view();
}

std::string formatXmlNumber(double value) {
    if (!std::isfinite(value)) throw XmlRefusal{"a number is not finite"};
    return common::shortestText(value);
}

// "inf", "nan" and numbers beyond the range of double read as what is not finite.
double readXmlNumber(const char* text) {
    const std::optional<double> value = common::parseDouble(textOf(text));
    if (!value || !std::isfinite(*value)) throw XmlRefusal{"a number is not a finite decimal"};
    return *value;
}

std::int64_t readXmlInteger(const char* text) {
    const std::string_view whole = common::trimmed(textOf(text));
    const common::Prefix<std::int64_t> number = common::integerPrefix(whole);
    // A value at either limit counts as clamped from a larger number, so the two limits themselves
    // are refused as well.
    const bool isSaturated = number.value == std::numeric_limits<std::int64_t>::max() ||
                             number.value == std::numeric_limits<std::int64_t>::min();
    // The number must use up the whole trimmed text: in "12.5" the prefix "12" covers 2 of 4
    // characters, so it is refused instead of being cut to 12.
    if (whole.empty() || number.length != whole.size() || isSaturated)
        throw XmlRefusal{"an integer is not a whole decimal number"};
    return number.value;
}

HvResult checkXmlUom(const XmlElement& element, std::string_view unit) {
    const char* uom = element.attribute("uom");
    return uom && equalsNoCase(uom, unit) ? eOk : eNotApplicable;
}

HvResult readTextXml(std::string_view text, const TextField& field) {
    const HvString wide = HvString::fromUtf8(text);
    const std::string stored = narrowed(wide);
    // Legality is judged on the wide text, but the length on the narrowed bytes that the record
    // will hold. Both tests come before the first write, so a refused text leaves the field as it
    // was.
    if (!field.isLegal(wide) || stored.size() >= field.bytes.size()) return eNotApplicable;
    // The whole field is cleared first, which supplies the terminator and leaves nothing of a
    // longer earlier text behind the new one.
    std::fill(field.bytes.begin(), field.bytes.end(), '\0');
    std::copy(stored.begin(), stored.end(), field.bytes.begin());
    return eOk;
}

// A missing child and a refused text give the same result. A child without text is read as an
// empty one, and the legality test decides on it.
HvResult readRequiredTextXml(const XmlElement& parent, const char* name, const TextField& field) {
    const XmlElement* child = findXmlChild(parent, name);
    return child ? readTextXml(textOf(child->text()), field) : eNotApplicable;
}

TiXmlElement& writeHeaderXml(TiXmlElement& dictionary, const char* elementName, std::string_view key,
                             std::string_view description, std::string_view source) {
    TiXmlElement& element = *addXmlChild(dictionary, elementName, {}, true);
    // An empty key adds no `id`, and readHeaderXml refuses an element without one.
    setXmlAttribute(element, "id", key);
    addXmlChild(element, "Name", key, false);
    addXmlChild(element, "Description", description, false);
    addXmlChild(element, "Authority", source, false);
    return element;
}

// Stops at the first refused text, with the fields before it already written. An absent
// `Description` or `Authority` leaves its field untouched, so the caller clears the record
// beforehand.
HvResult readHeaderXml(const XmlElement& element, const DefinitionHeader& header) {
    const char* id = element.attribute("id");
    if (!id) return eNotApplicable;
    if (const HvResult result = readTextXml(id, header.key); result != eOk) return result;
    if (const XmlElement* description = findXmlChild(element, "Description")) {
        if (const HvResult result = readTextXml(textOf(description->text()), header.description); result != eOk)
            return result;
    }
    if (const XmlElement* source = findXmlChild(element, "Authority")) {
        if (const HvResult result = readTextXml(textOf(source->text()), header.source); result != eOk) return result;
    }
    return eOk;
}

void writeAliasXml(TiXmlElement& dictionary, int code, const char* type, std::string_view objectId) {
    if (code <= 0) return;
    TiXmlElement* alias = addXmlChild(dictionary, "Alias", {}, true);
    alias->SetAttribute("id", code);
    alias->SetAttribute("type", type);
    addXmlChild(*alias, "ObjectId", objectId, true);
    addXmlChild(*alias, "Namespace", "EPSG Code", true);
}

void writeParameterItemXml(TiXmlElement& parent, std::string_view key, const char* valueElement,
                           std::string_view value) {
    TiXmlElement* item = addXmlChild(parent, "ParameterItem", {}, true);
    item->SetAttribute("type", "Terravex");
    addXmlChild(*item, "Key", key, true);
    addXmlChild(*item, valueElement, value, true);
}

void writeCoordinateSystemAxisXml(TiXmlElement& parent, std::string_view order, std::string_view name,
                                  std::string_view abbreviation, std::string_view direction) {
    TiXmlElement* axis = addXmlChild(parent, "CoordinateSystemAxis", {}, true);
    addXmlChild(*axis, "AxisOrder", order, true);
    addXmlChild(*axis, "AxisName", name, true);
    addXmlChild(*axis, "AxisAbbreviation", abbreviation, true);
    addXmlChild(*axis, "AxisDirection", direction, true);
}

namespace {

// The four bounds of a box.
struct BoxNames {
    const char* element;
    const char* box;
    // Names and members run in the same order: west, east, south, north. hasValidRange counts on
    // south at 2 and north at 3.
    const char* bounds[4];
    double Domain::*values[4];
};

constexpr BoxNames kGeographicBox = {
    "GeographicElement",
    "GeographicBoundingBox",
    {"WestBoundLongitude", "EastBoundLongitude", "SouthBoundLatitude", "NorthBoundLatitude"},
    {&Domain::west, &Domain::east, &Domain::south, &Domain::north}};

constexpr BoxNames kCartesianBox = {
    "CartesianElement",
    "CartesianBoundingBox",
    {"MinimalBoundWest", "MaximalBoundEast", "MinimalBoundSouth", "MaximalBoundNorth"},
    {&Domain::minimalWest, &Domain::maximalEast, &Domain::minimalSouth, &Domain::maximalNorth}};

// A NaN compares false, so it makes no valid range.
bool hasValidRange(const Domain& domain, const BoxNames& names) {
    // Only south and north are compared, so a box across the 180th meridian, west 170 and east
    // -170, is still written. Equal limits are no range, which makes a domain of zeros count as
    // absent.
    return domain.*names.values[3] > domain.*names.values[2];
}

void writeBox(TiXmlElement& extent, const Domain& domain, const BoxNames& names) {
    TiXmlElement* element = addXmlChild(extent, names.element, {}, true);
    TiXmlElement* box = addXmlChild(*element, names.box, {}, true);
    for (int i = 0; i < 4; ++i) addXmlChild(*box, names.bounds[i], formatXmlNumber(domain.*names.values[i]), true);
}

void readBox(const XmlElement& extent, Domain& domain, const BoxNames& names) {
    const XmlElement* element = findXmlChild(extent, names.element);
    const XmlElement* box = element ? findXmlChild(*element, names.box) : nullptr;
    if (!box) return;
    for (int i = 0; i < 4; ++i) {
        // An absent bound keeps the value that the domain had, 0 from a fresh Domain, but a bound
        // that is there with a malformed number throws.
        if (const XmlElement* bound = findXmlChild(*box, names.bounds[i]))
            domain.*names.values[i] = readXmlNumber(bound->text());
    }
}

}  // namespace

void writeDomainOfValidityXml(TiXmlElement& parent, const Domain& domain) {
    const bool geographic = hasValidRange(domain, kGeographicBox);
    const bool cartesian = hasValidRange(domain, kCartesianBox);
    // Settled before anything is added, so that no empty `DomainOfValidity` gets into the tree.
    if (!geographic && !cartesian) return;
    TiXmlElement* validity = addXmlChild(parent, "DomainOfValidity", {}, true);
    TiXmlElement* extent = addXmlChild(*validity, "Extent", {}, true);
    if (geographic) writeBox(*extent, domain, kGeographicBox);
    if (cartesian) writeBox(*extent, domain, kCartesianBox);
}

Domain readDomainOfValidityXml(const XmlElement& parent) {
    Domain domain;
    const XmlElement* validity = findXmlChild(parent, "DomainOfValidity");
    const XmlElement* extent = validity ? findXmlChild(*validity, "Extent") : nullptr;
    if (extent) {
        readBox(*extent, domain, kGeographicBox);
        readBox(*extent, domain, kCartesianBox);
    }
    return domain;
}

// The writer and the reader both take the name from here, so a value is looked up under the text
// it was written with.
std::string parameterName(std::uint32_t code, std::uint32_t slot) {
    return narrowed(Helper::getParameterDescription(code, slot));
}

void writeParameterValueXml(TiXmlElement& parent, std::uint32_t code, ParameterKind kind, double value,
                            std::string_view unit, std::uint32_t slot) {
    writeNamedParameterValueXml(parent, parameterName(code, slot), kind, value, unit);
}

void writeNamedParameterValueXml(TiXmlElement& parent, std::string_view name, ParameterKind kind, double value,
                                 std::string_view unit) {
    const auto row = static_cast<std::size_t>(kind);
    // Kinds count from 1 and rows from 0: kind 8 takes row 7, a `Value` in "meter". The test comes
    // before the subtraction, since kind 0 would otherwise wrap around to a huge index.
    const bool known = row >= 1 && row <= std::size(kValueElements);
    const ValueElement& element = known ? kValueElements[row - 1] : kUnrecognized;
    const std::string_view uom = !element.uom ? std::string_view() : element.uom == kCallersUnit ? unit : element.uom;
    writeValueXml(parent, name, element.element, value, uom);
}

void writeParameterValueWithUomXml(TiXmlElement& parent, std::string_view name, double value, std::string_view uom) {
    writeValueXml(parent, name, "Value", value, uom);
}

namespace {

// The values that a `ParameterValue` gives, as their text and unit.
std::vector<std::pair<std::string_view, std::string_view>> givenValues(const XmlElement& parameter) {
    // The views point into the element's own text and last no longer than the tree.
    std::vector<std::pair<std::string_view, std::string_view>> values;
    for (const XmlElement* child = parameter.firstChild(); child; child = child->nextSibling()) {
        // Compared exactly, as findXmlChild does in readNamedParameterValueXml. A looser test here
        // would index a parameter whose value element the reader then cannot find.
        if (child->name() == "Value" || child->name() == "IntegerValue")
            values.emplace_back(textOf(child->text()), textOf(child->attribute("uom")));
    }
    return values;
}

}  // namespace

// The index keeps pointers to the children, so the tree must outlive this object.
ParameterValues::ParameterValues(const XmlElement& parent) {
    for (const XmlElement* child = parent.firstChild(); child; child = child->nextSibling()) {
        if (!isNamed(*child, "ParameterValue")) continue;
        const XmlElement* id = findXmlChild(*child, "OperationParameterId");
        if (!id) id = findXmlChild(*child, "OperationParameterEpsgId");
        if (!id) {
            // Parameters met before this one can still be found. Later ones are never seen, and
            // stopped() lets a failed look-up be told from a plain missing name.
            m_stopped = true;
            return;
        }
        const auto values = givenValues(*child);
        // Skipped before the name is entered, so a later parameter of the same name that has a
        // value can take the place.
        if (values.empty()) continue;
        // The first element of a name stays in the map; a repeated one is only compared with it.
        const auto [known, isNew] = m_byName.try_emplace(common::lowered(textOf(id->text())), child);
        // Text and unit are compared as written, not as numbers: "1" and "1.0" contradict each
        // other, while "1.0" given twice does not.
        const bool isOneValue = std::ranges::all_of(values, [&](const auto& value) { return value == values[0]; });
        if (!isOneValue || (!isNew && givenValues(*known->second) != values)) m_isContradictory = true;
    }
}

// The order is that of the hash map, so it is not the order of the document.
std::vector<std::string> ParameterValues::names() const {
    std::vector<std::string> names;
    for (const auto& [name, element] : m_byName) names.push_back(name);
    return names;
}

const XmlElement* ParameterValues::find(std::string_view name) const {
    const auto found = m_byName.find(common::lowered(name));
    return found == m_byName.end() ? nullptr : found->second;
}

// For an elevation or a coordinate the result holds a view of `systemUnit`, whose text must live
// as long as the result is used. Kinds without a case of their own count as unity, which admits no
// conversion.
StoredUnit storedUnitOf(ParameterKind kind, std::string_view systemUnit) {
    switch (kind) {
        case ParameterKind::Longitude:
        case ParameterKind::Latitude:
        case ParameterKind::Azimuth:
        case ParameterKind::ArcDistance: return kDegrees;
        case ParameterKind::GeoidHeight: return kMetres;
        case ParameterKind::Elevation:
        case ParameterKind::Coordinate: return {systemUnit, ::UnitType::Linear};
        default: return kUnity;
    }
}

namespace {

// Degrees or metres per unit, by the name of a row of the table or by the size that names a unit a text brought; 0
// for any other name.
double unitFactor(::UnitType type, std::string_view name) {
    // Held over both the walk through the table and the call into the engine below.
    const EngineGuard guard;
    for (const cs_UnitRow_& row : UnitsTable()) {
        // The type has to match as well as the name, so a linear unit cannot pass for an angle.
        if (row.type == type && equalsNoCase(fieldView(row.name), name)) return row.factor;
    }
    const std::string_view sized = type == ::UnitType::Angular ? kSizedAngularUnit : kSizedLinearUnit;
    // A negative answer from the engine becomes 0, the one sign of an unknown unit that
    // inStoredUnit tests for.
    return name.ends_with(sized) ? std::max(CS_unitFactor(type, name), 0.0) : 0;
}

}  // namespace

double inStoredUnit(const XmlElement& element, double value, const StoredUnit& unit) {
    const std::string_view uom = textOf(element.attribute("uom"));
    if (uom.empty() || equalsNoCase(uom, unit.name)) return value;
    constexpr XmlRefusal kUnknownUnit{"a value's uom is not a unit of its kind"};
    // A `Free` unit has nothing to convert from, so any `uom` but its own name is refused.
    if (unit.type == ::UnitType::Free) throw kUnknownUnit;
    const double from = unitFactor(unit.type, uom);
    const double to = unitFactor(unit.type, unit.name);
    // Tested before the division. A stored unit that the engine does not know is refused here too,
    // but only when the `uom` differs from it.
    if (from == 0 || to == 0) throw kUnknownUnit;
    // Goes through degrees or metres: 100 in a unit of 0.3048 metres, stored in a unit of factor
    // 1, gives 30.48. The result can overflow although both factors are finite, hence the test
    // that follows.
    const double converted = value * from / to;
    if (!std::isfinite(converted)) throw XmlRefusal{"a number is not finite"};
    return converted;
}

HvResult readNamedParameterValueXml(const ParameterValues& values, std::string_view name, double& value,
                                    const StoredUnit& unit) {
    // Set first, so that the caller has a defined number whatever the result.
    value = 0;
    const XmlElement* parameter = values.find(name);
    // A stopped walk matters only when the name was not found: the missing parameter may stand
    // behind the point where the walk ended.
    if (!parameter) return values.stopped() ? eNotApplicable : eKeyNotFound;
    // `Value` wins when a parameter has both elements.
    if (const XmlElement* number = findXmlChild(*parameter, "Value")) {
        value = inStoredUnit(*number, readXmlNumber(number->text()), unit);
    } else {
        // The pointer needs no test: the index holds only parameters with a `Value` or an
        // `IntegerValue`, and the first was just ruled out.
        value = static_cast<double>(readXmlInteger(findXmlChild(*parameter, "IntegerValue")->text()));
    }
    return eOk;
}

HvResult readParameterValueXml(const ParameterValues& values, std::uint32_t code, std::uint32_t slot, double& value,
                               const StoredUnit& unit) {
    return readNamedParameterValueXml(values, parameterName(code, slot), value, unit);
}

std::string coefficientName(char letter, int index) {
    // With the letter A, index 0 gives "A0", 7 gives "Au0v7" and 37 gives "Au3v7".
    return index == 0 ? common::format("%c0", letter) : common::format("%cu%dv%d", letter, index / 10, index % 10);
}

void readRegressionCoefficientsXml(const ParameterValues& values, std::span<double, 105> coefficients, char letter) {
    // The results are dropped, since a name not found leaves 0. A stopped walk leaves 0 as well,
    // so a caller that needs to know asks stopped(). A `uom` other than "coefficient" throws, that
    // unit being `Free`.
    for (int i = 0; i < 104; ++i)
        readNamedParameterValueXml(values, coefficientName(letter, i), coefficients[i], kCoefficient);
}

}  // namespace Geodexa::xml
