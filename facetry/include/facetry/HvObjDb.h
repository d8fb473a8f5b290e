#pragma once

#include <br/HvBrBrep.h>
#include <facetry/HvMtlDb.h>
#include <facetry/HvObjGroup.h>

namespace Facetry {

// An OBJ scene in memory: vertex data, groups of entities that refer to it by index, and a material library. A new one
// holds the group "default" and the material "Default_Plain_White". One thread at a time may use it.
class FACETRY_EXPORT HvObjDb : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvObjDb);

    // Whether no group holds an entity.
    virtual bool isEmpty() const = 0;

    virtual HvObjGroupIteratorPtr newGroupIterator() = 0;
    virtual HvMtlDbPtr mtlDb() const = 0;

    // Appends the group's faces as one shell, with a vertex for each distinct triple of position, texture coordinate
    // and normal. Those two are given when any face has them, as zero for the faces without. The face list holds each
    // face's count of corners, then their positions in `vertices`. There is a material for each face; or, when all
    // share one, `faceMaterials` holds that alone.
    //
    // Gives eWrongDatabase for a foreign group. Throws HvError_InvalidIndex when a face names a missing element, or has
    // normals or texture coordinates for only some of its corners.
    virtual HvResult getGroupShell(HvObjGroupPtr group, HvArray<HvGePoint3d>& vertices,
                                   HvArray<HvGePoint2d>& textureCoordinates, HvArray<HvGeVector3d>& normals,
                                   HvArray<std::int32_t>& faceList, HvArray<HvMtlPtr>& faceMaterials) const = 0;

    // Points `brep` at the boundary representation of a surface of this database, which is built once and lives as long
    // as the surface. Gives eGeometryNotMade when the data of the surface or of a 2-D curve is missing or does not fit,
    // and eNoBoundary when there is no loop or one has no length.
    virtual HvResult buildBrep(HvBrBrep& brep, HvObjSurface* surface) const = 0;

    // Each appends the elements at `indices`. False, with nothing appended, when there are none or one is out of range.
    virtual bool getVertices(HvArray<HvGePoint3d>& points, const HvObjIndices& indices) const = 0;
    virtual bool getTextureVertices(HvArray<HvGePoint2d>& points, const HvObjIndices& indices) const = 0;
    virtual bool getNormals(HvArray<HvGeVector3d>& vectors, const HvObjIndices& indices) const = 0;
    virtual bool getParameterVertices(HvArray<HvGePoint3d>& uvw, const HvObjIndices& indices) const = 0;

    // Gives each corner the mean normal of the faces around its vertex. Faces that have all their normals, or name a
    // missing vertex, take no part; a group whose first face has all its normals is left alone.
    virtual void computeNormals(HvObjGroupPtr group) = 0;
};

using HvObjDbPtr = HvSmartPtr<HvObjDb>;

}  // namespace Facetry
