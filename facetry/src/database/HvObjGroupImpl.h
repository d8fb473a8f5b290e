#pragma once

#include <facetry/HvObjGroup.h>

#include <vector>

namespace Facetry {

class HvObjDbImpl;

class HvObjGroupImpl : public HvObjGroup {
public:
    HVRX_DECLARE_MEMBERS(HvObjGroupImpl);

    using Entities = std::vector<std::unique_ptr<HvObjGeomEntity>>;

    bool isEmpty() const override { return m_entities.empty(); }
    HvString name() const override { return m_name; }
    HvObjEntityIteratorPtr newEntityIterator() override;
    HvResult getShell(HvArray<HvGePoint3d>& vertices, HvArray<HvGePoint2d>& textureCoordinates,
                      HvArray<HvGeVector3d>& normals, HvArray<std::int32_t>& faceList,
                      HvArray<HvMtlPtr>& faceMaterials) override;
    HvResult getFaceMaterials(HvArray<HvMtlPtr>& faceMaterials) override;

    void setName(const HvString& name) { m_name = name; }

    // The database that lists the group, which sets this and clears it when it ends.
    const HvObjDbImpl* database() const { return m_database; }
    void setDatabase(const HvObjDbImpl* database) { m_database = database; }

    const Entities& entities() const { return m_entities; }
    void addEntity(std::unique_ptr<HvObjGeomEntity> entity) { m_entities.push_back(std::move(entity)); }

    // Those that have corners.
    std::vector<HvObjFace*> faces() const;

private:
    const HvObjDbImpl* m_database = nullptr;
    HvString m_name;
    Entities m_entities;
};

using HvObjGroupImplPtr = HvSmartPtr<HvObjGroupImpl>;

}  // namespace Facetry
