#pragma once

#include <facetry/HvObjDb.h>

#include "database/GroupList.h"
#include "database/VertexData.h"
#include "material/HvMtlDbImpl.h"

namespace Facetry {

constexpr const wchar_t* kDefaultMaterialName = L"Default_Plain_White";

class HvObjDbImpl : public HvObjDb {
public:
    HVRX_DECLARE_MEMBERS(HvObjDbImpl);

    HvObjDbImpl();
    ~HvObjDbImpl() override;

    bool isEmpty() const override;
    HvObjGroupIteratorPtr newGroupIterator() override;
    HvMtlDbPtr mtlDb() const override { return m_library; }
    HvResult getGroupShell(HvObjGroupPtr group, HvArray<HvGePoint3d>& vertices,
                           HvArray<HvGePoint2d>& textureCoordinates, HvArray<HvGeVector3d>& normals,
                           HvArray<std::int32_t>& faceList, HvArray<HvMtlPtr>& faceMaterials) const override;
    HvResult buildBrep(HvBrBrep& brep, HvObjSurface* surface) const override;  // in brep/BuildBrep.cpp
    bool getVertices(HvArray<HvGePoint3d>& points, const HvObjIndices& indices) const override;
    bool getTextureVertices(HvArray<HvGePoint2d>& points, const HvObjIndices& indices) const override;
    bool getNormals(HvArray<HvGeVector3d>& vectors, const HvObjIndices& indices) const override;
    bool getParameterVertices(HvArray<HvGePoint3d>& uvw, const HvObjIndices& indices) const override;
    void computeNormals(HvObjGroupPtr group) override;

    HvResult getGroupFaceMaterials(const HvObjGroup* group, HvArray<HvMtlPtr>& faceMaterials) const;

    HvMtlDbImpl& library() const { return *m_library; }
    VertexData& vertexData() { return m_vertexData; }
    const VertexData& vertexData() const { return m_vertexData; }

    // New entities go to the last group.
    const GroupList& groups() const { return m_groups; }
    void addGroup(const HvString& name) { m_groups.add(name); }
    void addGroupFromText(std::string_view name) { m_groups.addFromText(name); }
    EntityRange entitiesOf(std::size_t group) const {
        return {m_groups.entities(), m_groups.firstEntity(group), m_groups.endEntity(group)};
    }

    // Both append to the last group. A face takes the current material.
    void addEntity(std::unique_ptr<HvObjGeomEntity> entity) { m_groups.entities().add(std::move(entity)); }
    void addElement(eOBJEntType kind, std::span<const std::int32_t> vertices, std::span<const std::int32_t> textures,
                    std::span<const std::int32_t> normals, std::uint32_t line);

    // Each appends the elements, and to `indices` the positions that they take.
    void addVertices(std::span<const HvGePoint3d> points, HvObjIndices& indices);
    void addWeightedVertices(std::span<const HvGePoint3d> points, std::span<const double> weights,
                             HvObjIndices& indices);
    void addTextureVertices(std::span<const HvGePoint2d> points, HvObjIndices& indices);

    // A face of new vertices in the current group and material, with texture vertices when it has one for each point.
    void addFace(std::span<const HvGePoint3d> points, std::span<const HvGePoint2d> texturePoints);

    // Loops number the 2-D curves from 1. Throws HvError_InvalidIndex when there is none of that number.
    const HvObjCurve2D& curve2d(std::int32_t number) const { return m_curves2d[static_cast<std::size_t>(number) - 1]; }
    void addCurve2d(HvObjCurve2D curve) { m_curves2d.append(std::move(curve)); }

private:
    // Null for a group of another database, or of none.
    const HvObjGroupImpl* ownGroup(const HvObjGroup* group) const;
    EntityRange entitiesOf(const HvObjGroupImpl& group) const { return entitiesOf(group.index()); }

    HvMtlDbImplPtr m_library;
    VertexData m_vertexData;
    HvArray<HvObjCurve2D> m_curves2d;
    GroupList m_groups{*this};
};

using HvObjDbImplPtr = HvSmartPtr<HvObjDbImpl>;

}  // namespace Facetry
