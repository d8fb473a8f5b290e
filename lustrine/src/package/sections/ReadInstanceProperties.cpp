#include "package/sections/ReadInstanceProperties.h"

#include <root/HvError.h>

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
    m_reader.nextSection();
    m_hasCommonProperty = m_reader.step(false);
    return m_hasCommonProperty ? eOk : eEndOfData;
}

std::pair<HvString, HvString> ReadInstanceProperties::readHead(bool extraHead) {
    HvString schema = m_reader.rdString();
    if (extraHead) m_reader.rdString();
    return {std::move(schema), m_reader.rdString()};
}

HvResult ReadInstanceProperties::read(InstanceValues& values, HvString& schemaFile, HvString& head, bool extraHead) {
    std::tie(schemaFile, head) = readHead(extraHead);
    schemaFile += L".xml";
    values = std::move(DataReaderArray(describe(schemaFile), m_reader).getCommonObjectMap());
    return eOk;
}

const InstanceValues& ReadInstanceProperties::describe(const HvString& schemaFile) {
    if (const auto known = m_described.find(schemaFile); known != m_described.end()) return known->second;
    const HvString path = findSchemeFile(m_root, m_files, schemaFile);
    if (path.empty()) throw HvError(eSchemaNotFound);
    m_reader.setupSchema(m_commonSchema);
    m_reader.step(false);
    m_reader.push2Queue(path);
    return m_described.emplace(schemaFile, m_reader.rdXmlSort()).first->second;
}

}  // namespace lustrine
