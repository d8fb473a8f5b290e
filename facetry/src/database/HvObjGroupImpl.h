#pragma once

#include <facetry/HvObjGroup.h>

#include <memory>

namespace Facetry {

class EntityStore;
class HvObjDbImpl;

// A view of one group of a database: its entities are a run of the database's store, which the group shares so that
// they outlive the database when the group does. A group made by createObject belongs to no database and stays empty.
class HvObjGroupImpl : public HvObjGroup {
public:
    HVRX_DECLARE_MEMBERS(HvObjGroupImpl);

    ~HvObjGroupImpl() override;

    bool isEmpty() const override { return entityCount() == 0; }
    HvString name() const override;
    HvObjEntityIteratorPtr newEntityIterator() override;
    HvResult getShell(HvArray<HvGePoint3d>& vertices, HvArray<HvGePoint2d>& textureCoordinates,
                      HvArray<HvGeVector3d>& normals, HvArray<std::int32_t>& faceList,
                      HvArray<HvMtlPtr>& faceMaterials) override;
    HvResult getFaceMaterials(HvArray<HvMtlPtr>& faceMaterials) override;

    // The database that lists the group, which sets this and clears it when it ends.
    const HvObjDbImpl* database() const { return m_database; }
    std::size_t index() const { return m_index; }

    void bind(const HvObjDbImpl& database, std::size_t index, std::shared_ptr<EntityStore> store);
    // The database has ended; the group keeps its name and the entities that it held then.
    void detach(std::size_t endEntity, const HvString& name);

    std::size_t entityCount() const;
    eOBJEntType entityKind(std::size_t position) const;
    // The group owns it. Throws HvError_InvalidIndex past the end.
    HvObjGeomEntity& entity(std::size_t position) const;

private:
    std::size_t storePosition(std::size_t position) const;

    const HvObjDbImpl* m_database = nullptr;
    HvString m_name;  // once detached; till then the database keeps it
    std::shared_ptr<EntityStore> m_store;
    std::size_t m_index = 0;
    std::size_t m_firstEntity = 0;
    std::size_t m_endEntity = 0;  // once detached
};

using HvObjGroupImplPtr = HvSmartPtr<HvObjGroupImpl>;

}  // namespace Facetry
