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

HvResult HvObjExportImpl::exportStream(const HvStreamBufPtr& stream, const HvString& comment) {
    MaterialFile materials;
    if (const HvResult result = writeModel(stream, comment, materials); result != eOk) return result;
    return materials.commit();
}

HvResult HvObjExportImpl::exportFile(const HvString& path, const HvString& comment) {
    if (path.empty()) return eNoFileName;
    if (!hasEntities()) return eNothingToWrite;
    m_path = FilePath(path);
    if (m_path.fileName.empty()) return eNoFileName;
    PendingFile file(m_path.full());
    if (!file.stream()) return eFileNotAccessible;
    MaterialFile materials;
    if (const HvResult result = writeModel(file.stream(), comment, materials); result != eOk) return result;
    return file.commit() ? materials.commit() : eWriteFailed;
}

HvResult HvObjExportImpl::MaterialFile::commit() const {
    return result != eOk || !file || file->commit() ? result : eWriteFailed;
}

// The materials' file is written first, so that the OBJ text names it only when it could be written, but it is put in
// place only once the OBJ text is whole: a model that cannot be written leaves neither file behind.
HvResult HvObjExportImpl::writeModel(const HvStreamBufPtr& stream, const HvString& comment,
                                     MaterialFile& materials) try {
    if (!stream) return eNullObject;
    if (!hasEntities()) return eNothingToWrite;
    TextWriter out(stream);
    out.writeHeading("#", comment);
    materials.result = exportMaterials(out, comment, materials.file);
    if (const HvResult groups = writeGroups(out); groups != eOk) return groups;
    out.flush();
    return eOk;
} catch (...) {
    return eWriteFailed;
}

HvResult HvObjExportImpl::exportMaterials(TextWriter& out, const HvString& comment,
                                          std::unique_ptr<PendingFile>& file) const {
    HvString name = m_path.fileName;
    if (name.replace(L".obj", L".mtl") == 0) return eOk;
    const HvSmartPtr<HvMtlExportImpl> writer = HvMtlExportImpl::createObject();
    writer->setMtlDb(m_database->mtlDb());
    const HvResult result = writer->prepareFile(m_path.folder + name, comment, file);
    if (result == eOk) out.writeHeading("mtllib", name);
    return result;
}

HvResult HvObjExportImpl::writeGroups(TextWriter& out) const try {
    GroupWriter writer(*m_database, out);
    m_database->groups().forEachFilled([&](std::size_t group) { writer.write(group); });
    return eOk;
} catch (const HvError_InvalidIndex&) {
    return eWriteFailed;
}

}  // namespace Facetry
