#include "database/HvObjGroupImpl.h"

#include "database/HvObjDbImpl.h"
#include "database/Iterators.h"

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvObjGroup, HvRxObject, HvObjGroupImpl);
HVRX_DEFINE_MEMBERS(HvObjGroupImpl, HvObjGroup, HvObjGroupImpl);

HvObjEntityIteratorPtr HvObjGroupImpl::newEntityIterator() {
    const HvSmartPtr<HvObjEntityIteratorImpl> iterator = HvObjEntityIteratorImpl::createObject();
    iterator->setGroup(this);
    iterator->start(true);
    return iterator;
}

HvResult HvObjGroupImpl::getShell(HvArray<HvGePoint3d>& vertices, HvArray<HvGePoint2d>& textureCoordinates,
                                  HvArray<HvGeVector3d>& normals, HvArray<std::int32_t>& faceList,
                                  HvArray<HvMtlPtr>& faceMaterials) {
    if (!m_database) return eNullObject;
    return m_database->getGroupShell(this, vertices, textureCoordinates, normals, faceList, faceMaterials);
}

HvResult HvObjGroupImpl::getFaceMaterials(HvArray<HvMtlPtr>& faceMaterials) {
    return m_database ? m_database->getGroupFaceMaterials(this, faceMaterials) : eNullObject;
}

std::vector<HvObjFace*> HvObjGroupImpl::faces() const {
    std::vector<HvObjFace*> found;
    for (const auto& entity : m_entities) {
        if (entity->type() == kObjFace && !entity->vertexIndices.empty()) {
            found.push_back(static_cast<HvObjFace*>(entity.get()));
        }
    }
    return found;
}

}  // namespace Facetry
