#pragma once

#include <facetry/HvObjExport.h>

#include "database/HvObjDbImpl.h"
#include "text/FilePath.h"
#include "text/PendingFile.h"
#include "text/TextWriter.h"

namespace Facetry {

class HvObjExportImpl : public HvObjExport {
public:
    HVRX_DECLARE_MEMBERS(HvObjExportImpl);

    void setObjDb(HvObjDbPtr database) override;
    HvObjDbPtr objDb() const override { return m_database; }
    HvResult exportStream(const HvStreamBufPtr& stream, const HvString& comment) override;
    HvResult exportFile(const HvString& path, const HvString& comment) override;

private:
    bool hasEntities() const { return m_database && !m_database->isEmpty(); }
    // The materials' file beside the OBJ file, with the result of writing it.
    struct MaterialFile {
        // The result, or that of putting the file in place.
        HvResult commit() const;

        HvResult result = eOk;
        std::unique_ptr<PendingFile> file;
    };

    // The result of writing the OBJ text.
    HvResult writeModel(const HvStreamBufPtr& stream, const HvString& comment, MaterialFile& materials);
    HvResult exportMaterials(TextWriter& out, const HvString& comment, std::unique_ptr<PendingFile>& file) const;
    HvResult writeGroups(TextWriter& out) const;

    HvObjDbImplPtr m_database = HvObjDbImpl::createObject();
    FilePath m_path;
};

}  // namespace Facetry
