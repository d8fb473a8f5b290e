/*
 * Breaks conveyor primitives down to calls of polylineOut and triangleOut. Wires are traced along
 * edges; faces become a shell without holes, whose loops are sent as fans of triangles. Curves are
 * flattened, and an image becomes a textured polygon. The render mode is read from the context in
 * setDrawContext and kept.
 */
#include <gi/HvGiGeometrySimplifier.h>

#include "surface/Triangulation.h"

namespace {

// Its triangles can be sent as they stand: every face is a fan, and every colour is resolved.
bool isReadyToFill(const HvGiShell& shell) {
    bool isReady = std::ranges::all_of(shell.vertexData.trueColors, &HvCmEntityColor::isByColor);
    // A loop of three is a fan already, which spares the test of its shape.
    gi::forEachLoop(shell.faceList, [&](gi::Indices corners, bool isHole) {
        isReady = isReady && !isHole && (corners.size() == 3 || gi::isFan(shell.vertices, corners));
    });
    return isReady;
}

}  // namespace

void HvGiGeometrySimplifier::setDrawContext(HvGiConveyorContext* context) {
    // First, so that conveyorContext() already gives the new context.
    HvGiConveyorStage::setDrawContext(context);
    m_renderMode = conveyorContext().getRenderMode();
}

void HvGiGeometrySimplifier::polylineProc(HvGiPoints points) {
    if (points.size() > 1) return polylineOut(points);
    // A single point becomes a polyline of no length, and no points draw nothing. The qualified
    // call keeps to this class's form even if polypointProc is overridden.
    HvGiGeometrySimplifier::polypointProc(points, 0);
}

void HvGiGeometrySimplifier::polygonProc(HvGiPoints corners) {
    if (!corners.empty()) shellProc(gi::polygonAsShell(corners, m_polygonFace));
}

void HvGiGeometrySimplifier::polypointProc(HvGiPoints points, std::int32_t) {
    for (const HvGePoint3d& p : points) polylineOut(std::array{p, p});
}

void HvGiGeometrySimplifier::shellProc(const HvGiShell& shell) {
    if (!wantsFaces()) return generateShellWires(shell);
    if (!gi::hasHoles(shell)) return generateShellFaces(shell);
    // Comes back here with triangles, which have no holes, and so goes on to generateShellFaces.
    shellProc(gi::triangulate(shell, conveyorContext()).shell());
}

void HvGiGeometrySimplifier::meshProc(const HvGiMesh& mesh) {
    wantsFaces() ? generateMeshFaces(mesh) : generateMeshWires(mesh);
}

void HvGiGeometrySimplifier::nurbsProc(const HvGeNurbCurve3d& curve) {
    polylineOut(curve.flattened(stageDeviation()[kForCurve]));
}

void HvGiGeometrySimplifier::rasterImageProc(const HvGiPlacedImage& placed) {
    std::vector<HvGePoint3d> corners;
    for (const HvGePoint2d& pixel : placed.outline()) corners.push_back(placed.pointAt(pixel));
    if (corners.empty()) return;
    try {
        // The texture is placed by its centre: origin (0, 0), u (4, 0) and v (0, 2) give (2, 1).
        initTexture(placed.origin + (placed.u + placed.v) / 2, placed.u, placed.v, placed.image, placed.style);
        polygonOut(corners);
    } catch (...) {
        uninitTexture();
        throw;
    }
    uninitTexture();
}

void HvGiGeometrySimplifier::generateMeshFaces(const HvGiMesh& mesh) {
    std::vector<std::int32_t> faceList;
    const HvGiShell shell = gi::meshAsShell(mesh, faceList);
    if (!faceList.empty()) shellProc(shell);
}

void HvGiGeometrySimplifier::generateMeshWires(const HvGiMesh& mesh) {
    gi::traceEdges(mesh, [this](HvGiPoints run) { polylineOut(run); });
}

void HvGiGeometrySimplifier::generateShellWires(const HvGiShell& shell) {
    gi::traceEdges(shell, [this](HvGiPoints run) { polylineOut(run); });
}

void HvGiGeometrySimplifier::generateShellFaces(const HvGiShell& shell) {
    isReadyToFill(shell) ? sendFans(shell) : sendFans(gi::triangulate(shell, conveyorContext()).shell());
}

// Does not ask wantsFaces, so an image is filled even where faces are drawn as wires.
void HvGiGeometrySimplifier::polygonOut(HvGiPoints corners) {
    generateShellFaces(gi::polygonAsShell(corners, m_polygonFace));
}

// Needs a shell without holes, since the normal advances by one for each loop. Corners 0 1 2 3 go
// out as 0 1 2 and 0 2 3. m_shell is the shell that these indices refer to, and is null again
// afterwards.
void HvGiGeometrySimplifier::sendFans(const HvGiShell& shell) {
    const HvGeVector3d* normal = shell.faceData.normals.empty() ? nullptr : shell.faceData.normals.data();
    gi::forEachLoop(shell.faceList, [&](gi::Indices corners, bool) {
        for (std::size_t i = 2; i < corners.size(); ++i) {
            m_shell = &shell;
            triangleOut(std::array{corners[0], corners[i - 1], corners[i]}, normal);
        }
        if (normal) ++normal;
    });
    m_shell = nullptr;
}
