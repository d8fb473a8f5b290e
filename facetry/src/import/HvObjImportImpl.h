#pragma once

#include <facetry/HvObjImport.h>

#include "database/HvObjDbImpl.h"
#include "import/CornerReader.h"
#include "import/FreeFormReader.h"
#include "text/FilePath.h"

#include <optional>
#include <set>

namespace Facetry {

class HvObjImportImpl : public HvObjImport {
public:
    HVRX_DECLARE_MEMBERS(HvObjImportImpl);

    HvResult importStream(HvStreamBuf* stream, const HvObjImportOptions* options) override;
    HvResult importFile(const HvString& path, const HvObjImportOptions* options) override;
    HvObjDbPtr objDb() const override { return m_database; }
    HvString fileName() const override { return m_path.fileName; }

private:
    // False when the import cannot go on.
    bool readStatement(std::string_view keyword, std::string_view arguments);

    void readElement(eOBJEntType kind, Tokens tokens);

    void readMaterialFiles(Tokens tokens);
    void useMaterial(std::string_view name);

    HvObjDbImplPtr m_database = HvObjDbImpl::createObject();
    CornerReader m_corners{m_database->vertexData()};
    FreeFormReader m_freeForm{*m_database};
    FilePath m_path;
    std::uint32_t m_line = 0;                         // of the statement being read
    std::set<std::string> m_materialFiles;            // the files named by the text being read
    std::optional<std::size_t> m_longestMaterialKey;  // of the library, while it is unchanged
};

}  // namespace Facetry
