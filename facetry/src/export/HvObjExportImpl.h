#pragma once

#include <facetry/HvObjExport.h>

#include "database/HvObjDbImpl.h"
#include "text/FilePath.h"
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
    HvResult exportMaterials(TextWriter& out, const HvString& comment) const;
    HvResult writeGroups(TextWriter& out) const;

    HvObjDbImplPtr m_database = HvObjDbImpl::createObject();
    FilePath m_path;
};

}  // namespace Facetry
