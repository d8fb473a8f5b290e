#pragma once

#include <functional>
#include <vector>

#include "drawing/HvMtlDbExporter.h"

namespace Facetry {

// A shell without holes, reduced to the vertices that its faces use, in the order of their first use.
struct CapturedShell {
    std::vector<HvGePoint3d> vertices;
    std::vector<HvGePoint2d> textureCoordinates;  // none, or one for each vertex
    std::vector<HvGeVector3d> normals;            // likewise
    std::vector<std::int32_t> faceList;
    std::span<HvDbStub* const> faceMaterials;  // none when all faces have the traits' material
};

// The geometry side of a view: makes a group of each primitive, and hands both to the emitters of a derived class.
// Polygons and meshes arrive as shells, and points as polylines.
class HvObjVectorizer : public HvMtlDbExporter {
public:
    using HvMtlDbExporter::HvMtlDbExporter;

    void shellProc(const HvGiShell& shell) final;
    void nurbsProc(const HvGeNurbCurve3d& curve) final;
    void rasterImageProc(const HvGiPlacedImage& placed) final;

protected:
    // For the name of the next group.
    virtual int nextObjectNumber() = 0;

    virtual void emitGroup(const HvString& name) = 0;
    virtual void emitPolyline(HvGiPoints points) = 0;
    virtual void emitShellFaces(const CapturedShell& shell) = 0;
    virtual void emitNurbsCurve(const HvGeNurbCurve3d& curve) = 0;

    // In the current material, with a texture coordinate for each point.
    virtual void emitPolygon(HvGiPoints points, std::span<const HvGePoint2d> textureCoordinates) = 0;

    // Visits the corners of each face, with the face's material current.
    void forEachFace(const CapturedShell& shell, const std::function<void(std::span<const std::int32_t>)>& visit);

private:
    void polylineOut(HvGiPoints points) final;
    void beginObject() { emitGroup(HvString::format(L"Object_%01i", nextObjectNumber())); }
    HvArray<HvGePoint2d> textureCoordinatesOf(const HvGiShell& shell) const;
};

}  // namespace Facetry
