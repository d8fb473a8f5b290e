/*
 * Starts a named group for a primitive and hands its geometry to the emitters. A shell is first
 * cut down to the vertices that its faces use, and a raster image becomes a textured polygon. A
 * shell without vertices or an image without an outline is dropped before its group begins.
 */
#include "drawing/HvObjVectorizer.h"

namespace Facetry {
namespace {

CapturedShell capture(const HvGiShell& shell, std::span<const HvGePoint2d> textureCoordinates) {
    constexpr std::int32_t kUnused = -1;
    const std::span<const HvGeVector3d> normals = shell.vertexData.normals;
    // Only the first normal is looked at: when it has zero length, the whole list counts as
    // absent.
    const bool hasNormals = !normals.empty() && normals.front().length() != 0;

    CapturedShell captured;
    captured.faceMaterials = shell.faceData.materials;
    captured.faceList.assign(shell.faceList.begin(), shell.faceList.end());
    std::vector<std::int32_t> places(shell.vertices.size(), kUnused);
    // Indices are rewritten in place while the counts between them stay. Faces {3, 7, 2, 5, 3, 5,
    // 2, 9} become {3, 0, 1, 2, 3, 2, 1, 3}, with vertices 7, 2, 5 and 9 kept in that order.
    for (auto face = captured.faceList.begin(); face != captured.faceList.end(); face += 1 + *face) {
        for (std::int32_t& index : std::span(face + 1, *face)) {
            if (places[index] == kUnused) {
                places[index] = static_cast<std::int32_t>(captured.vertices.size());
                captured.vertices.push_back(shell.vertices[index]);
                if (!textureCoordinates.empty()) captured.textureCoordinates.push_back(textureCoordinates[index]);
                if (hasNormals) captured.normals.push_back(normals[index]);
            }
            index = places[index];
        }
    }
    return captured;
}

}  // namespace

void HvObjVectorizer::polylineOut(HvGiPoints points) {
    beginObject();
    emitPolyline(points);
}

void HvObjVectorizer::nurbsProc(const HvGeNurbCurve3d& curve) {
    beginObject();
    emitNurbsCurve(curve);
}

void HvObjVectorizer::shellProc(const HvGiShell& shell) {
    if (shell.vertices.empty()) return;
    // A negative count marks a hole. The walks in capture and forEachFace step by these counts and
    // need them positive, so such a shell goes to the base class before a group is begun.
    const bool hasHoles = std::ranges::any_of(shell.faceList, [](std::int32_t entry) { return entry < 0; });
    if (hasHoles) return HvGiGeometrySimplifier::shellProc(shell);
    beginObject();
    emitShellFaces(capture(shell, textureCoordinatesOf(shell)));
}

HvArray<HvGePoint2d> HvObjVectorizer::textureCoordinatesOf(const HvGiShell& shell) const {
    if (shell.faceData.materials.empty() && !library().cachedMaterial(effectiveTraits().material)) return {};
    HvArray<HvGePoint2d> coordinates;
    for (const HvGePoint3d& given : shell.vertexData.mappingCoords) coordinates.append({given.x, -given.y});
    return coordinates.empty() && currentMapper() ? currentMapper()->mapCoords(shell.vertices) : coordinates;
}

void HvObjVectorizer::rasterImageProc(const HvGiPlacedImage& placed) {
    std::vector<HvGePoint3d> corners;
    std::vector<HvGePoint2d> textureCoordinates;
    for (const HvGePoint2d& pixel : placed.outline()) {
        corners.push_back(placed.pointAt(pixel));
        // Shifts by half a pixel and turns the vertical axis over: in an image 100 pixels wide and
        // high, pixel (-0.5, -0.5) maps to (0, 1) and (99.5, 99.5) to (1, 0).
        textureCoordinates.emplace_back((pixel.x + 0.5) / placed.image->pixelWidth(),
                                        1 - (pixel.y + 0.5) / placed.image->pixelHeight());
    }
    if (corners.empty()) return;
    beginObject();
    saveEmbeddedTexture(*placed.image);
    emitPolygon(corners, textureCoordinates);
}

void HvObjVectorizer::forEachFace(const CapturedShell& shell,
                                  const std::function<void(std::span<const std::int32_t>)>& visit) {
    const HvGiSavedTraits saved(subEntityTraits());
    if (shell.faceMaterials.empty()) useMaterial(effectiveTraits().material);
    auto material = shell.faceMaterials.begin();
    for (auto face = shell.faceList.begin(); face != shell.faceList.end(); face += 1 + *face) {
        // When there are fewer materials than faces, the remaining faces keep the last one.
        if (material != shell.faceMaterials.end()) useMaterial(*material++);
        visit(std::span(face + 1, *face));
    }
}

}  // namespace Facetry
