#include "package/sections/ReadInstanceProperties.h"

#include <root/HvError.h>

#include <filesystem>

#include "package/archive/PackagePaths.h"
#include "package/sections/DataReaderArray.h"

namespace lustrine {

HvResult ReadInstanceProperties::init(const HvString& root, const ExtractedFiles& files) {
    m_root = root;
    m_files = files;
    m_commonSchema = findSchemeFile(root, files, kCommonSchemaFile);
    if (!m_reader.setupSchema(m_commonSchema)) throw HvError(HvString(L"Can't open ") + m_commonSchema);

    // A schema with a long path lies in the root, under another name.
    const std::size_t folderLength = m_commonSchema.find(kCommonSchemaFile, root.length());
    m_reader.setPath(folderLength == HvString::npos ? root : m_commonSchema.left(folderLength));

    const HvResult opened = m_reader.init(findSchemeFile(root, files, L"InstanceProperties.bin"));
    if (opened != eOk) return opened;
    for (const auto& [entry, stored] : files) {
        std::error_code failed;
        const std::uintmax_t size = std::filesystem::file_size((root + stored).utf8(), failed);
        if (!failed) m_readOnlyAllowance += size;
    }
    m_reader.nextSection();
    m_hasCommonProperty = m_reader.step(false);
    return m_hasCommonProperty ? eOk : eEndOfData;
}

std::pair<HvString, HvString> ReadInstanceProperties::readHead(bool extraHead) {
    HvString schema = m_schemaNames.of(m_reader.rdBytes());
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
    if (description.readOnlyCount > m_readOnlyAllowance) throw HvError(eEndOfData);
    m_readOnlyAllowance -= description.readOnlyCount;
    values = std::move(DataReaderArray(description.properties, m_reader).getCommonObjectMap());
    return eOk;
}

const ReadInstanceProperties::Description& ReadInstanceProperties::describe(const HvString& schemaFile) {
    if (const auto known = m_described.find(schemaFile); known != m_described.end()) return known->second;
    const HvString path = findSchemeFile(m_root, m_files, schemaFile);
    if (path.empty()) throw HvError(eSchemaNotFound);
    m_reader.setupSchema(m_commonSchema);
    m_reader.step(false);
    m_reader.push2Queue(path);
    Description description{m_reader.rdXmlSort()};
    description.readOnlyCount =
        std::ranges::count_if(description.properties, [](const auto& entry) { return entry.second.readOnly; });
    return m_described.emplace(schemaFile, std::move(description)).first->second;
}

}  // namespace lustrine
