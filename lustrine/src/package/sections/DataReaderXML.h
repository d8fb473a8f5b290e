#pragma once

#include <lustrine/package/SchemeIterator.h>

#include "package/archive/PackageFiles.h"
#include "package/sections/DataReader.h"
#include "package/sections/SharedTexts.h"

namespace lustrine {

constexpr wchar_t kCommonSchemaFile[] = L"CommonSchema.xml";

// Reads a section in the order of a schema's elements, and collects what a schema and its bases describe.
class DataReaderXML : public DataReader {
public:
    // Base schemas are the files of the package in the folder of the entry `commonSchema`.
    void setFiles(PackageFiles& files, const HvString& commonSchema);

    // Starts on the schema at that path, and queues its base. False when there is no such file, or it cannot be parsed.
    bool setupSchema(const HvString& path);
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

    // The instance properties from the cursor on and of every queued schema, still without their stored values. Throws
    // HvError when a queued schema cannot be parsed, or more than kMaxBases nest.
    InstanceValues rdXmlSort();

    // Real schemas have a base or two.
    static constexpr std::size_t kMaxBases = 64;

    bool isAllowMultipleValues() const override { return m_schema.isAllowMultipleValues(); }
    ConnectedAssetsEnum allowConnectedAssets() const override { return m_schema.allowConnectedAssets(); }
    UnitEnum unit() const override { return m_schema.unit(); }

private:
    HvString basePath(const HvString& name) const;
    void describeProperty(InstanceValues& properties) const;
    const HvString& idOfProperty();

    PackageFiles* m_files = nullptr;
    HvString m_folder;                     // of the entry of the common schema
    SharedTexts m_ids;                     // every section repeats the names of its schema
    std::map<HvString, HvString> m_bases;  // the path of each schema's base, empty without one
    SchemeIterator m_schema;
};

}  // namespace lustrine
