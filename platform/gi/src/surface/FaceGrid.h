#pragma once

#include <map>

#include "surface/Grid.h"
#include "surface/NearestEdge.h"
#include "surface/SimpleLoop.h"
#include "surface/TriangleShell.h"
#include "surface/WoundLoops.h"

namespace gi {

// One face, laid flat on a grid of whole numbers, freed of crossings and cut into triangles.
//
// On this grid the sweeps' products are exact, and they have no crossings to compute.
class FaceGrid {
public:
    // The face turns counter-clockwise on the grid. One none of whose loops has area, or with a corner that is not
    // finite, has no loops.
    FaceGrid(HvGiPoints vertices, std::span<const Indices> loops);

    // To be filled where they wind at all when this is true, and else where they wind an odd number of times.
    bool fillsEveryWinding() const { return m_corners.size() == 1; }

    // None for a face that never came to rest.
    const std::optional<WoundTriangles>& triangles() const { return m_triangles; }

    // The corner at that place; or a new vertex of the shell, on the face's nearest edge.
    std::int32_t vertexAt(const GridPoint& place, TriangleShell& shell);

private:
    void layFlat(HvGiPoints vertices);
    void untangle();

    std::span<const Indices> m_corners;
    GridLoops m_places;  // of the corners
    std::optional<WoundTriangles> m_triangles;
    std::map<std::pair<std::int64_t, std::int64_t>, std::int32_t> m_vertices;
    std::optional<NearestEdge> m_edges;  // made for the first new vertex
};

// Twice the area of a loop, along its normal.
HvGeVector3d areaVector(HvGiPoints vertices, Indices corners);

}  // namespace gi
