#pragma once

#include <lustrine/package/SchemeIterator.h>

#include <set>

#include "package/sections/DataReader.h"
#include "package/sections/SharedTexts.h"

namespace lustrine {

constexpr wchar_t kCommonSchemaFile[] = L"CommonSchema.xml";

// Reads a section in the order of a schema's elements, and collects what a schema and its bases describe.
class DataReaderXML : public DataReader {
public:
    // The folder in which base schemas are sought.
    void setPath(const HvString& folder);

    // Starts on the schema at that path, or of that name in the folder, and queues its base.
    bool setupSchema(const HvString& file);
    bool step(bool definition) { return m_schema.step(definition); }
    bool rewind() { return m_schema.rewind(); }
    bool isEndOfScheme() const { return m_schema.isDone(); }
    void push2Queue(const HvString& file) { m_schema.push2Queue(file); }
    std::size_t schemeQueueSize() const { return m_schema.schemeQueueSize(); }
    HvString searchAttrValueByIdAttr(const char* tag, const char* id, const char* attribute) const {
        return m_schema.searchAttrValueByIdAttr(tag, id, attribute);
    }

    // Reads the next property that has a value type, and steps past it.
    std::pair<HvString, DefinitionValue> rdValue(bool definition);

    // The instance properties from the cursor on and of every queued schema, still without their stored values.
    InstanceValues rdXmlSort();

    bool isAllowMultipleValues() const override { return m_schema.isAllowMultipleValues(); }
    ConnectedAssetsEnum allowConnectedAssets() const override { return m_schema.allowConnectedAssets(); }
    UnitEnum unit() const override { return m_schema.unit(); }

private:
    HvString pathInFolder(const HvString& name) const;
    void describeProperty(InstanceValues& properties) const;
    const HvString& idOfProperty();

    HvString m_folder;
    SharedTexts m_ids;  // every section repeats the names of its schema
    std::set<HvString, HvString::lesscase> m_folderListing;
    SchemeIterator m_schema;
};

}  // namespace lustrine
