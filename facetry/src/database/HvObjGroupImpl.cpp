/*
 * Presents a run of the shared store as a group, with positions counted from the run's start.
 * While bound, it asks the database for its name and end; detach stores both, so the group can go
 * on without it.
 */
#include "database/HvObjGroupImpl.h"

#include <root/HvError.h>

#include "database/HvObjDbImpl.h"
#include "database/Iterators.h"

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvObjGroup, HvRxObject, HvObjGroupImpl);
HVRX_DEFINE_MEMBERS(HvObjGroupImpl, HvObjGroup, HvObjGroupImpl);

HvObjGroupImpl::~HvObjGroupImpl() {
    // A detached group must not do this, because the list that noted it is gone.
    if (m_database) m_database->groups().forget(m_index);
}

void HvObjGroupImpl::bind(const HvObjDbImpl& database, std::size_t index, std::shared_ptr<EntityStore> store) {
    m_database = &database;
    m_index = index;
    m_store = std::move(store);
    // Can be copied once, since groups added later do not move this start; the end can still grow.
    m_firstEntity = database.groups().firstEntity(index);
}

void HvObjGroupImpl::detach(std::size_t endEntity, const HvString& name) {
    m_database = nullptr;
    m_endEntity = endEntity;
    m_name = name;
}

HvString HvObjGroupImpl::name() const { return m_database ? m_database->groups().name(m_index) : m_name; }

std::size_t HvObjGroupImpl::entityCount() const {
    if (!m_store) return 0;
    // With a start of 3 and an end of 8 the group has 5 entities.
    return (m_database ? m_database->groups().endEntity(m_index) : m_endEntity) - m_firstEntity;
}

std::size_t HvObjGroupImpl::storePosition(std::size_t position) const {
    // A group that was never bound counts 0 entities, so it throws here before entityKind or
    // entity would use its null store.
    if (position >= entityCount()) throw HvError_InvalidIndex();
    return m_firstEntity + position;
}

eOBJEntType HvObjGroupImpl::entityKind(std::size_t position) const { return m_store->kind(storePosition(position)); }

HvObjGeomEntity& HvObjGroupImpl::entity(std::size_t position) const { return m_store->object(storePosition(position)); }

HvObjEntityIteratorPtr HvObjGroupImpl::newEntityIterator() {
    const HvSmartPtr<HvObjEntityIteratorImpl> iterator = HvObjEntityIteratorImpl::createObject();
    iterator->setGroup(this);
    iterator->start(true);
    return iterator;
}

HvResult HvObjGroupImpl::getShell(HvArray<HvGePoint3d>& vertices, HvArray<HvGePoint2d>& textureCoordinates,
                                  HvArray<HvGeVector3d>& normals, HvArray<std::int32_t>& faceList,
                                  HvArray<HvMtlPtr>& faceMaterials) {
    // The group shares the entities but not the vertex data, which a shell needs from the
    // database.
    if (!m_database) return eNullObject;
    return m_database->getGroupShell(this, vertices, textureCoordinates, normals, faceList, faceMaterials);
}

HvResult HvObjGroupImpl::getFaceMaterials(HvArray<HvMtlPtr>& faceMaterials) {
    return m_database ? m_database->getGroupFaceMaterials(this, faceMaterials) : eNullObject;
}

}  // namespace Facetry
