#include "export/HvObjExportImpl.h"

#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include "export/GroupWriter.h"
#include "export/HvMtlExportImpl.h"

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvObjExport, HvRxObject, HvObjExportImpl);
HVRX_DEFINE_MEMBERS(HvObjExportImpl, HvObjExport, HvObjExportImpl);

void HvObjExportImpl::setObjDb(HvObjDbPtr database) {
    // The MTL file beside the last path belongs to the database that was written there.
    if (database.get() != m_database.get()) m_path = {};
    m_database = database;
}

HvResult HvObjExportImpl::exportStream(const HvStreamBufPtr& stream, const HvString& comment) try {
    if (!stream) return eNullObject;
    if (!hasEntities()) return eNothingToWrite;
    TextWriter out(stream);
    out.writeHeading("#", comment);
    const HvResult materials = exportMaterials(out, comment);
    const HvResult groups = writeGroups(out);
    out.flush();
    return groups != eOk ? groups : materials;
} catch (...) {
    return eWriteFailed;
}

HvResult HvObjExportImpl::exportFile(const HvString& path, const HvString& comment) {
    if (path.empty()) return eNoFileName;
    if (!hasEntities()) return eNothingToWrite;
    m_path = FilePath(path);
    if (m_path.fileName.empty()) return eNoFileName;
    const HvStreamBufPtr stream = hvrxSystemServices()->createFile(m_path.full());
    return stream ? exportStream(stream, comment) : eFileNotAccessible;
}

HvResult HvObjExportImpl::exportMaterials(TextWriter& out, const HvString& comment) const {
    HvString name = m_path.fileName;
    if (name.replace(L".obj", L".mtl") == 0) return eOk;
    const HvMtlExportPtr writer = HvMtlExportImpl::createObject();
    writer->setMtlDb(m_database->mtlDb());
    const HvResult result = writer->exportFile(m_path.folder + name, comment);
    if (result == eOk) out.writeHeading("mtllib", name);
    return result;
}

HvResult HvObjExportImpl::writeGroups(TextWriter& out) const try {
    GroupWriter writer(*m_database, out);
    for (const HvObjGroupImplPtr& group : m_database->groups()) writer.write(*group);
    return eOk;
} catch (const HvError_InvalidIndex&) {
    return eWriteFailed;
}

}  // namespace Facetry
