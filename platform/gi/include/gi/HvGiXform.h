#pragma once

#include <gi/HvGiConveyorNode.h>

#include <vector>

// Transforms primitives. Under a perspective an image stays flat: it is fitted to the corners of its boundary when that
// is a triangle, and else to three corners of its own.
class HV_EXPORT HvGiXform : public HvGiConveyorNode {
public:
    HVRX_DECLARE_MEMBERS(HvGiXform);

    const HvGeMatrix3d& transform() const { return m_matrix; }
    void setTransform(const HvGeMatrix3d& matrix);

    void polylineProc(HvGiPoints points) final { next().polylineProc(transformed(points)); }
    void polygonProc(HvGiPoints corners) final { next().polygonProc(transformed(corners)); }
    void polypointProc(HvGiPoints points, std::int32_t size) final { next().polypointProc(transformed(points), size); }
    void shellProc(const HvGiShell& shell) final { next().shellProc(m_isIdentity ? shell : transformedSurface(shell)); }
    void meshProc(const HvGiMesh& mesh) final { next().meshProc(m_isIdentity ? mesh : transformedSurface(mesh)); }
    void nurbsProc(const HvGeNurbCurve3d& curve) final;
    void rasterImageProc(const HvGiPlacedImage& placed) final;

private:
    HvGiPoints transformed(HvGiPoints points) { return m_isIdentity ? points : transformedCopy(points); }
    HvGiPoints transformedCopy(HvGiPoints points);
    HvGiShell transformedSurface(HvGiShell shell);
    HvGiMesh transformedSurface(HvGiMesh mesh);
    void transformData(HvGiPoints& vertices, HvGiFaceData& faceData, HvGiVertexData& vertexData);

    HvGeMatrix3d m_matrix;
    bool m_isIdentity = true;
    bool m_isPerspective = false;
    std::vector<HvGePoint3d> m_points;
    std::vector<HvGeVector3d> m_faceNormals;
    std::vector<HvGeVector3d> m_vertexNormals;
};
