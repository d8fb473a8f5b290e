// The element operations of the XML dictionary format, and the elements that several kinds of definition share.
//
// Texts cross to and from TinyXML as UTF-8. Numbers are written and read without the locale: the decimal mark is
// always '.'. A child found by name must match exactly; names met while walking children, parameter names, `uom`
// values and fixed words compare without case (ASCII).
#pragma once

#include <root/HvResult.h>
#include <root/HvString.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Units.h>
#include <tinyxml.h>

#include "xml/XmlTree.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Geodexa::xml {

// A text of TinyXML, null or not, as a view.
inline std::string_view textOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

bool equalsNoCase(std::string_view a, std::string_view b);

// The element's name equals `name` without case.
bool isNamed(const XmlElement& element, std::string_view name);

// Adds a child of that name as the parent's last child, with the text as its only child. An empty text adds nothing
// unless `always` is set; then it adds an element without text.
TiXmlElement* addXmlChild(TiXmlNode& parent, const char* name, std::string_view text, bool always);

// Nothing for an empty value.
void setXmlAttribute(TiXmlElement& element, const char* name, std::string_view value);

const XmlElement* findXmlChild(const XmlElement& parent, const char* name);

// The text of the first child of that exact name; empty when there is none or it has no text.
std::string_view childText(const XmlElement& parent, const char* name);

// What the reader throws for a text that the format does not hold there, and the writer for a value that the format
// has no text for. The document's entry points give eNotApplicable for it.
struct XmlRefusal {
    const char* reason = "a value is not one that the format holds there";
};

// The shortest text that reads back as the same double. Throws XmlRefusal for a value that is not finite.
std::string formatXmlNumber(double value);

// The number that the text is, white space around it aside: a sign, digits with a point, an exponent, and nothing
// else. Denormals read as themselves. Throws XmlRefusal for any other text and for a number beyond the range of double.
double readXmlNumber(const char* text);

// The whole number, base 10, that the text is, white space around it aside; throws XmlRefusal for any other text.
std::int64_t readXmlInteger(const char* text);

// eOk when the element's `uom` equals the unit without case; eNotApplicable when it differs or is missing.
HvResult checkXmlUom(const XmlElement& element, std::string_view unit);

// A fixed text field of a record and the legality test of the definition class for it.
struct TextField {
    std::span<char> bytes;
    bool (*isLegal)(const HvString&);
};

template <std::size_t N>
TextField field(char (&bytes)[N], bool (*isLegal)(const HvString&)) {
    return {bytes, isLegal};
}

// Copies a read text into the field: eNotApplicable unless the class accepts it and it fits with its terminator.
HvResult readTextXml(std::string_view text, const TextField& field);

// A required child, read into the field.
HvResult readRequiredTextXml(const XmlElement& parent, const char* name, const TextField& field);

// `id`, `Name`, `Description` and `Authority`, which start every definition element.
struct DefinitionHeader {
    TextField key, description, source;
};

// The text of a field, which may lack its terminator.
template <std::size_t N>
std::string_view fieldView(const char (&bytes)[N]) {
    return {bytes, strnlen(bytes, N)};
}

// The definition element, always made, as the dictionary's last child, with its header.
TiXmlElement& writeHeaderXml(TiXmlElement& dictionary, const char* elementName, std::string_view key,
                             std::string_view description, std::string_view source);

// `id` is required, `Description` and `Authority` optional; `Name` is not read.
HvResult readHeaderXml(const XmlElement& element, const DefinitionHeader& header);

// What a definition's EPSG code stands for in an `Alias`.
inline constexpr const char* kAliasCoordinateSystem = "CoordinateSystem";
inline constexpr const char* kAliasDatum = "Datum";
inline constexpr const char* kAliasEllipsoid = "Ellipsoid";
inline constexpr const char* kAliasTransformation = "Transformation";
inline constexpr const char* kAliasTransformationPath = "TransformationPath";

// Nothing for a code of 0 or less.
void writeAliasXml(TiXmlElement& dictionary, int code, const char* type, std::string_view objectId);

// An item of `AdditionalInformation`: its `Key` and one value element.
void writeParameterItemXml(TiXmlElement& parent, std::string_view key, const char* valueElement,
                           std::string_view value);

// Calls `visit(key, item)` for each `ParameterItem` child that has a `Key`, in document order.
template <class Visit>
void forEachParameterItemXml(const XmlElement& parent, Visit&& visit) {
    for (const XmlElement* item = parent.firstChild(); item; item = item->nextSibling()) {
        if (!isNamed(*item, "ParameterItem")) continue;
        const XmlElement* key = findXmlChild(*item, "Key");
        if (key) visit(textOf(key->text()), *item);
    }
}

void writeCoordinateSystemAxisXml(TiXmlElement& parent, std::string_view order, std::string_view name,
                                  std::string_view abbreviation, std::string_view direction);

// The bounds of a domain of validity: degrees, and a box in the system's unit.
struct Domain {
    double west = 0, east = 0, south = 0, north = 0;
    double minimalWest = 0, maximalEast = 0, minimalSouth = 0, maximalNorth = 0;
};

// Writes each box whose south-north range is valid; nothing when neither is.
void writeDomainOfValidityXml(TiXmlElement& parent, const Domain& domain);

// Limits that are not there read as 0.
Domain readDomainOfValidityXml(const XmlElement& parent);

// A `ParameterValue` of the parameter code's name (for the slot, 1 to 24, or 0 for none). The kind of its value
// decides the value element and its `uom`.
void writeParameterValueXml(TiXmlElement& parent, std::uint32_t code, ParameterKind kind, double value,
                            std::string_view unit, std::uint32_t slot);

void writeNamedParameterValueXml(TiXmlElement& parent, std::string_view name, ParameterKind kind, double value,
                                 std::string_view unit);

// A `ParameterValue` with a `Value` of that `uom`.
void writeParameterValueWithUomXml(TiXmlElement& parent, std::string_view name, double value, std::string_view uom);

// The parameter name of a code and slot, as the helper gives it.
std::string parameterName(std::uint32_t code, std::uint32_t slot);

// The `ParameterValue` children of one element, indexed once by name. A look-up answers as a walk from the first
// child would: the first one of the name that has a `Value` or an `IntegerValue`, unless a `ParameterValue` without an
// identifier comes before it.
class ParameterValues {
public:
    explicit ParameterValues(const XmlElement& parent);

    // The `ParameterValue` of that folded name that has a value; null when there is none.
    const XmlElement* find(std::string_view name) const;

    // Whether the walk met a `ParameterValue` without an identifier.
    bool stopped() const { return m_stopped; }

    // The folded names of those that have a value, each once.
    std::vector<std::string> names() const;

    // Whether one of them gives two values, in two `ParameterValue` of one name or in one.
    bool isContradictory() const { return m_isContradictory; }

private:
    std::unordered_map<std::string, const XmlElement*> m_byName;  // folded names
    bool m_stopped = false;
    bool m_isContradictory = false;
};

// The unit in which a record stores a value, by the name that the writer gives it. A value read in another unit of the
// same type is converted to it; a `Free` unit has no other.
struct StoredUnit {
    std::string_view name;
    ::UnitType type = ::UnitType::Free;
};

inline constexpr StoredUnit kDegrees{"degree", ::UnitType::Angular};
inline constexpr StoredUnit kMetres{"meter", ::UnitType::Linear};
inline constexpr StoredUnit kUnity{"unity", ::UnitType::Free};
inline constexpr StoredUnit kCoefficient{"coefficient", ::UnitType::Free};

// The unit of a value of that kind, for a system in `systemUnit`.
StoredUnit storedUnitOf(ParameterKind kind, std::string_view systemUnit);

// The value of a `Value` element in the stored unit: as it stands without a `uom` or with the stored unit's name,
// converted from another unit of the engine's table of the same type. Throws XmlRefusal for any other `uom`.
double inStoredUnit(const XmlElement& element, double value, const StoredUnit& unit);

// eOk with the value, in the stored unit; eKeyNotFound (value 0) when none has the name; eNotApplicable when the walk
// met a `ParameterValue` without an identifier first. An `IntegerValue` has no unit.
HvResult readNamedParameterValueXml(const ParameterValues& values, std::string_view name, double& value,
                                    const StoredUnit& unit);
HvResult readParameterValueXml(const ParameterValues& values, std::uint32_t code, std::uint32_t slot, double& value,
                               const StoredUnit& unit);

// Index 0 is named "<letter>0", index i from 1 to 103 "<letter>u<i/10>v<i%10>". A coefficient not found is 0;
// index 104 is not touched.
void readRegressionCoefficientsXml(const ParameterValues& values, std::span<double, 105> coefficients, char letter);

// The name of a regression coefficient.
std::string coefficientName(char letter, int index);

}  // namespace Geodexa::xml
