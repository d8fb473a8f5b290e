/*
 * Reads instances, each from a section whose head names its schema. init must come first: it opens
 * the file and loads the common schema. For each section, read takes the head, gets the schema's
 * description from describe, and lets a DataReaderArray fill a copy of it from the remaining
 * bytes. Descriptions are cached by schema file, so a schema is walked once however many instances
 * use it.
 */
#include "package/sections/ReadInstanceProperties.h"

#include <root/HvError.h>

#include "package/archive/PackageRead.h"
#include "package/sections/DataReaderArray.h"

namespace lustrine {
namespace {

// A described property in the map of an instance, about.
constexpr std::uint64_t kHeldPerProperty = 160;

}  // namespace

HvResult ReadInstanceProperties::init(PackageFiles& files) {
    m_files = &files;
    PackageFiles::Found commonSchema = files.find(kCommonSchemaFile);
    m_commonSchema = std::move(commonSchema.path);
    if (!m_reader.setupSchema(m_commonSchema)) throw HvError(HvString(L"Can't open ") + m_commonSchema);
    m_reader.setFiles(files, commonSchema.entry);

    const HvResult opened = m_reader.init(files.findPath(L"InstanceProperties.bin"));
    if (opened != eOk) return opened;
    m_readOnlyAllowance = files.size();
    m_reader.nextSection();
    m_hasCommonProperty = m_reader.step(false);
    return m_hasCommonProperty ? eOk : eEndOfData;
}

std::pair<HvString, HvString> ReadInstanceProperties::readHead(bool extraHead) {
    HvString schema = m_schemaNames.of(m_reader.rdBytes());
    // The extra string is read only to get past it; the head string comes after it.
    if (extraHead) m_reader.rdBytes();
    return {std::move(schema), m_reader.rdString()};
}

HvResult ReadInstanceProperties::read(InstanceValues& values, HvString& schemaFile, HvString& head, bool extraHead) {
    HvString schema;
    std::tie(schema, head) = readHead(extraHead);
    auto file = m_schemaFiles.find(schema);
    if (file == m_schemaFiles.end()) file = m_schemaFiles.emplace(schema, schema + L".xml").first;
    schemaFile = file->second;
    const Description& description = describe(schemaFile);
    // The allowance is shared by all instances. From 1000, a schema with 300 read-only values
    // passes three times and leaves 100, so the fourth instance throws.
    if (description.readOnlyCount > m_readOnlyAllowance) {
        throw HvError(L"Too many read-only values", HvError(eOutOfRange));
    }
    m_readOnlyAllowance -= description.readOnlyCount;
    PackageRead::hold(kHeldPerProperty * description.properties.size());
    // The array works on its own copy of the properties, so the cached description stays without
    // stored values. The map is moved out before the temporary reader that owns it is destroyed.
    values = std::move(DataReaderArray(description.properties, m_reader).getCommonObjectMap());
    return eOk;
}

const ReadInstanceProperties::Description& ReadInstanceProperties::describe(const HvString& schemaFile) {
    if (const auto known = m_described.find(schemaFile); known != m_described.end()) return known->second;
    const HvString path = m_files->findPath(schemaFile);
    if (path.empty()) throw HvError(eSchemaNotFound);
    // Only the schema cursor moves here, not the section, so this can run between reading the head
    // and the values. The common schema is set up again because the previous walk left the reader
    // on another one.
    m_reader.setupSchema(m_commonSchema);
    m_reader.step(false);
    m_reader.push2Queue(path);
    Description description{m_reader.rdXmlSort()};
    description.readOnlyCount =
        std::ranges::count_if(description.properties, [](const auto& entry) { return entry.second.readOnly; });
    return m_described.emplace(schemaFile, std::move(description)).first->second;
}

}  // namespace lustrine
