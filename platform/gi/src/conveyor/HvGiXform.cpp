/*
 * Applies one matrix to the geometry that passes down the conveyor and hands the result to the
 * next stage. The caller's data stays as it is: points and normals go into member buffers, curves
 * and images into copies. A shell or mesh that comes back therefore views those buffers, and holds
 * only until the next one is transformed.
 */
#include <gi/HvGiXform.h>

namespace {

using Normals = std::span<const HvGeVector3d>;

// The result views `storage`, so face and vertex normals, which are in use together, need a buffer
// each.
Normals transformedNormals(Normals normals, const HvGeMatrix3d& matrix, std::vector<HvGeVector3d>& storage) {
    const HvGeMatrix3d forNormals = matrix.normalTransform();
    storage.clear();
    for (const HvGeVector3d& normal : normals) storage.push_back((forNormals * normal).normal());
    return storage;
}

// Gives the image the origin, u and v that take three of its pixels where the matrix does. False when they are in line.
bool fitToProjection(HvGiPlacedImage& placed, const HvGeMatrix3d& matrix, std::span<const HvGePoint2d> pixels) {
    // With first = (4, 0) and second = (0, 2) the area is 8, u is alongFirst / 4 and v is
    // -alongSecond / 2.
    const HvGeVector2d first = pixels[1] - pixels[0], second = pixels[2] - pixels[0];
    const double area = first.crossProduct(second);
    if (area == 0) return false;
    // All three points must be taken before u and v change, for pointAt reads them.
    const HvGePoint3d anchor = matrix * placed.pointAt(pixels[0]);
    const HvGeVector3d alongFirst = matrix * placed.pointAt(pixels[1]) - anchor;
    const HvGeVector3d alongSecond = matrix * placed.pointAt(pixels[2]) - anchor;
    placed.u = (alongFirst * second.y - alongSecond * first.y) / area;
    placed.v = (alongFirst * second.x - alongSecond * first.x) / area;
    // With the origin at zero, pointAt gives just the offset that the new u and v cause, which is
    // then taken off the anchor.
    placed.origin = HvGePoint3d::kOrigin;
    placed.origin = anchor - placed.pointAt(pixels[0]).asVector();
    return true;
}

}  // namespace

void HvGiXform::setTransform(const HvGeMatrix3d& matrix) {
    m_matrix = matrix;
    m_isIdentity = matrix == HvGeMatrix3d::kIdentity;
    m_isPerspective = matrix.isPerspective();
}

HvGiPoints HvGiXform::transformedCopy(HvGiPoints points) {
    if (m_points.size() < points.size()) m_points.resize(points.size());
    if (m_isPerspective) {
        std::ranges::transform(points, m_points.begin(), [&](const HvGePoint3d& p) { return m_matrix * p; });
    } else {
        // Without perspective no division is needed: the linear part turns the vector, and the
        // translation, which a vector does not pick up, is added.
        const HvGePoint3d origin(m_matrix(0, 3), m_matrix(1, 3), m_matrix(2, 3));
        std::ranges::transform(points, m_points.begin(),
                               [&](const HvGePoint3d& p) { return origin + m_matrix * p.asVector(); });
    }
    return HvGiPoints(m_points).first(points.size());
}

void HvGiXform::transformData(HvGiPoints& vertices, HvGiFaceData& faceData, HvGiVertexData& vertexData) {
    vertices = transformedCopy(vertices);
    if (!faceData.normals.empty()) faceData.normals = transformedNormals(faceData.normals, m_matrix, m_faceNormals);
    if (!vertexData.normals.empty()) {
        vertexData.normals = transformedNormals(vertexData.normals, m_matrix, m_vertexNormals);
    }
}

HvGiShell HvGiXform::transformedSurface(HvGiShell shell) {
    transformData(shell.vertices, shell.faceData, shell.vertexData);
    return shell;
}

HvGiMesh HvGiXform::transformedSurface(HvGiMesh mesh) {
    transformData(mesh.vertices, mesh.faceData, mesh.vertexData);
    return mesh;
}

void HvGiXform::nurbsProc(const HvGeNurbCurve3d& curve) {
    if (m_isIdentity) return next().nurbsProc(curve);
    next().nurbsProc(HvGeNurbCurve3d(curve).transformBy(m_matrix));
}

void HvGiXform::rasterImageProc(const HvGiPlacedImage& placed) {
    HvGiPlacedImage moved = placed;
    if (m_isPerspective) {
        // An image stays a parallelogram, so it can match a projection at three points only: a
        // triangular piece at its own corners, any other by the outline of its image without the
        // boundary.
        const HvArray<HvGePoint2d> pixels =
            (placed.boundary.size() == 3 ? placed : HvGiPlacedImage{.image = placed.image}).outline();
        if (pixels.empty() || !fitToProjection(moved, m_matrix, pixels)) return;
    } else {
        moved.origin.transformBy(m_matrix);
        moved.u.transformBy(m_matrix);
        moved.v.transformBy(m_matrix);
    }
    next().rasterImageProc(moved);
}
