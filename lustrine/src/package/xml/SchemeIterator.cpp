/*
 * Steps through the elements directly under a schema's root and turns the tags and attributes of
 * the current one into values. setupSchema picks the document and puts the cursor on its first
 * element, and step moves on from there. A null cursor means that there is no current element, and
 * the attribute readers answer it with null or false. The searches start from the root each time
 * and leave the cursor where it is.
 */
#include <lustrine/package/SchemeIterator.h>

#include <root/HvError.h>

#include <optional>
#include <span>

#include "package/xml/XmlFile.h"

namespace {

// Each list is in the order of its enumeration's numbers, from 1.
constexpr std::string_view kValueTypes[] = {"String", "URL",    "Reference", "Boolean", "Integer",  "TextureURI",
                                            "Float",  "Choice", "Uuid",      "Color",   "Distance", "Vector3"};
constexpr std::string_view kConnectionKinds[] = {"single", "multiple"};
constexpr std::string_view kUnits[] = {"Inch",
                                       "MilliMeter",
                                       "CentiMeter",
                                       "Lux_I",
                                       "CandelasPerSquareMeter",
                                       "KilogramPerCubicMeter",
                                       "Kilopascal",
                                       "JoulePerGramCelsius",
                                       "WattPerMeterKelvin",
                                       "MicrometerPerMeterCelsius",
                                       "InvCelsius",
                                       "Pascal",
                                       "Degree",
                                       "OhmMeter",
                                       "NanogramPerPascalSecondSquareMeter",
                                       "Centipoise",
                                       "JoulePerGram",
                                       "Unitless"};

// eNone for null, and nothing for a name that is not in the list.
template <class Enum>
std::optional<Enum> named(std::span<const std::string_view> names, const char* name) {
    if (!name) return Enum::eNone;
    // The comparison is exact, so "inch" is not found.
    const auto found = std::ranges::find(names, std::string_view(name));
    if (found == names.end()) return std::nullopt;
    // "MilliMeter" has index 1 in kUnits and so becomes 2. Inserting a name into a list shifts the
    // numbers of those after it.
    return static_cast<Enum>(found - names.begin() + 1);
}

// Elements with these three tags are passed over by step.
bool isPropertyTag(std::string_view tag) { return tag != "Base" && tag != "type" && tag != "UID"; }

}  // namespace

bool SchemeIterator::setupSchema(const HvString& path) {
    const auto [entry, isNew] = m_documents.try_emplace(path);
    // Runs once for each path. A null document stays in the map as well, so a file that could not
    // be loaded is not tried again.
    if (isNew) entry->second = lustrine::loadXml(path);
    m_current = entry->second;
    return rewind();
}

bool SchemeIterator::rewind() {
    // Takes the first element whatever its tag; the filter for property tags applies only in step.
    m_cursor = m_current ? m_current->RootElement()->FirstChildElement() : nullptr;
    return !isDone();
}

bool SchemeIterator::step(bool definition) {
    // Moves before it tests, so the element that was current is not returned again. At the end the
    // cursor is null, and further calls return false.
    while (m_cursor && (m_cursor = m_cursor->NextSiblingElement())) {
        if (isPropertyTag(m_cursor->ValueStr()) && isDefinitionIteratorData() == definition) return true;
    }
    return false;
}

const char* SchemeIterator::getAttributeValue(const char* name) const {
    return m_cursor ? m_cursor->Attribute(name) : nullptr;
}

bool SchemeIterator::attributeEqual(const char* name, std::string_view value) const {
    return m_cursor && lustrine::hasAttribute(*m_cursor, name, value);
}

const char* SchemeIterator::getValueTypeCStr() const { return m_cursor ? m_cursor->Value() : nullptr; }

XmlVariableTypeEnum SchemeIterator::getValueType() const {
    // A tag outside the list reads as eNone here, whereas unit and allowConnectedAssets throw for
    // an unknown name.
    return named<XmlVariableTypeEnum>(kValueTypes, getValueTypeCStr()).value_or(XmlVariableTypeEnum::eNone);
}

UnitEnum SchemeIterator::unit() const {
    // A missing attribute gives eNone, as does a null cursor; only a name that is present but
    // unknown reaches the throw.
    if (const auto known = named<UnitEnum>(kUnits, getAttributeValue("unit"))) return *known;
    throw HvError(L"unit type not defined");
}

ConnectedAssetsEnum SchemeIterator::allowConnectedAssets() const {
    // "single" gives 1 and "multiple" gives 2.
    if (const auto known = named<ConnectedAssetsEnum>(kConnectionKinds, getAttributeValue("allowconnectedassets"))) {
        return *known;
    }
    throw HvError(L"allowConnectedAssets type not defined");
}

HvString SchemeIterator::searchAttrValue(const char* tag, Attributes pairs, const char* attribute) const {
    const TiXmlElement* element = m_current ? m_current->RootElement()->FirstChildElement(tag) : nullptr;
    for (; element; element = element->NextSiblingElement(tag)) {
        const auto isMet = [&](const auto& pair) { return lustrine::hasAttribute(*element, pair.first, pair.second); };
        // The first element that meets all pairs decides. If it lacks the wanted attribute the
        // result is empty, and later matches are not tried. An empty list of pairs is met by the
        // first element with the tag.
        if (std::ranges::all_of(pairs, isMet)) return lustrine::fromXml(element->Attribute(attribute));
    }
    return {};
}

HvString SchemeIterator::searchAttrValueByIdAttr(const char* tag, const char* id, const char* attribute) const {
    return searchAttrValue(tag, {{"id", id}}, attribute);
}

HvString SchemeIterator::schemeQueueStep() {
    // An empty text tells the caller that the queue has run out.
    if (m_queue.empty()) return {};
    HvString file = std::move(m_queue.front());
    m_queue.pop_front();
    return file;
}
