#pragma once

#include <lustrine/package/RawValues.h>

#include <deque>

class TiXmlDocument;
class TiXmlElement;

// A cursor over the property elements of a schema file, and a queue of the files still to be walked. Each file is
// parsed once. On a finished walk the queries answer null, false or eNone.
struct LUSTRINE_EXPORT SchemeIterator {
    using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

    // Both put the cursor on the root's first child, whatever that is; false when there is none.
    bool setupSchema(const HvString& path);
    bool rewind();

    // Moves on to the next definition property, or the next instance property; false at the end.
    bool step(bool definition);
    bool isDone() const { return !m_cursor; }

    // Whether the last set-up found a file that parses.
    bool isLoaded() const { return m_current != nullptr; }

    // Null for a missing attribute.
    const char* getAttributeValue(const char* name) const;
    bool attributeEqual(const char* name, std::string_view value) const;

    const char* getValueTypeCStr() const;
    XmlVariableTypeEnum getValueType() const;
    bool isDefinitionIteratorData() const { return attributeEqual("definitionIteratorData", "true"); }
    bool isAllowMultipleValues() const { return attributeEqual("allowmultiplevalues", "true"); }
    bool isReadOnly() const { return attributeEqual("readonly", "true"); }

    // Both throw HvError for a name that they do not know.
    UnitEnum unit() const;
    ConnectedAssetsEnum allowConnectedAssets() const;

    // An attribute of the root's first child with that tag and those attributes; empty when there is none.
    HvString searchAttrValue(const char* tag, Attributes pairs, const char* attribute) const;
    HvString searchAttrValueByIdAttr(const char* tag, const char* id, const char* attribute) const;

    void push2Queue(const HvString& file) { m_queue.push_back(file); }
    std::size_t schemeQueueSize() const { return m_queue.size(); }

    // Takes the first file off the queue; empty when there is none.
    HvString schemeQueueStep();

private:
    using Document = std::shared_ptr<const TiXmlDocument>;

    std::deque<HvString> m_queue;
    std::map<HvString, Document> m_documents;  // null for a file that failed
    Document m_current;
    const TiXmlElement* m_cursor = nullptr;
};
