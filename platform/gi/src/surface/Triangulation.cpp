/*
 * Turns the faces of a shell into triangles. An outer loop is gathered with the holes after it; a
 * lone loop that passes isFan is fanned from its first corner, and any other face goes through
 * FaceGrid. An image's outline takes the same path as a shell of one polygon.
 */
#include "surface/Triangulation.h"

#include "surface/FaceGrid.h"

namespace gi {

namespace {

void addFace(FaceGrid grid, std::size_t face, TriangleShell& target) {
    const std::optional<WoundTriangles>& triangles = grid.triangles();
    if (!triangles) return;
    const GridLoop& places = triangles->places;
    for (const LoopTriangle& t : triangles->triangles) {
        target.addTriangle(grid.vertexAt(places[t[0]], target), grid.vertexAt(places[t[1]], target),
                           grid.vertexAt(places[t[2]], target), face);
    }
}

}  // namespace

bool isFan(HvGiPoints vertices, Indices corners) {
    if (corners.size() <= 3) return true;
    const auto spoke = [&](std::size_t i) { return vertices[corners[i]] - vertices[corners[0]]; };
    // Refused only where the two triangles turn opposite ways. The concave (0, 0), (4, 0), (1, 1),
    // (0, 4) passes, as both cross products are 4.
    if (corners.size() == 4) return !(spoke(1).crossProduct(spoke(2)).dotProduct(spoke(2).crossProduct(spoke(3))) < 0);

    // Each spoke turns on from the one before it, and none is half a turn from the first.
    const HvGeVector3d normal = areaVector(vertices, corners);
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const auto turnsFrom = [&](std::size_t j) { return spoke(j).crossProduct(spoke(i)).dotProduct(normal) > 0; };
        // The second test stops loops that wind too far: with spokes at 0, 100 and 200 degrees
        // each step turns onward, but the last is past half a turn from the first.
        if (!turnsFrom(i - 1) || !turnsFrom(1)) return false;
    }
    return true;
}

TriangleShell triangulate(const HvGiShell& shell, const HvGiConveyorContext& context) {
    TriangleShell triangles(shell, context);
    std::vector<Indices> loops;
    std::size_t face = 0;
    const auto endFace = [&] {
        if (loops.empty()) return;
        if (loops.size() == 1 && isFan(shell.vertices, loops.front())) {
            // Both branches advance `face`, even where no triangles result, to stay in step with
            // the source's face data.
            triangles.addFan(loops.front(), face++);
        } else {
            addFace({shell.vertices, loops}, face++, triangles);
        }
        loops.clear();
    };
    forEachLoop(shell.faceList, [&](Indices corners, bool isHole) {
        // A face ends only when the next outer loop begins, so the last one needs the call after
        // the walk.
        if (!isHole) endFace();
        loops.push_back(corners);
    });
    endFace();
    return triangles;
}

TriangleShell triangulateOutline(const HvGiPlacedImage& placed, const HvGiConveyorContext& context) {
    std::vector<HvGePoint3d> corners;
    for (const HvGePoint2d& pixel : placed.outline()) corners.emplace_back(pixel.x, pixel.y, 0);
    std::vector<std::int32_t> faceList{0};
    return triangulate(polygonAsShell(corners, faceList), context);
}

}  // namespace gi
