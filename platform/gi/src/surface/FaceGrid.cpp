#include "surface/FaceGrid.h"

#include <ge/HvGeExtents3d.h>

#include "surface/CrossingEdges.h"

namespace gi {

namespace {

constexpr int kGridBits = 24;
constexpr int kMaxUntanglings = 8;
// A face of n corners may cross itself about n² / 2 times; one that crosses more often than this is not drawn.
constexpr std::size_t kCrossingsPerCorner = 16;
constexpr std::size_t kFewCrossings = 4096;

// The lobes of a loop that crosses itself may cancel; then its largest triangle gives the plane.
HvGeVector3d planeNormal(HvGiPoints vertices, Indices corners) {
    HvGeVector3d largest;
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const HvGeVector3d triangle = areaVector(vertices, std::array{corners[0], corners[i - 1], corners[i]});
        if (triangle.lengthSqrd() > largest.lengthSqrd()) largest = triangle;
    }
    const HvGeVector3d area = areaVector(vertices, corners);
    return area.length() > 1e-6 * largest.length() ? area : largest;
}

// Drops the coordinate along which a face is thinnest.
HvGePoint3d flatten(const HvGePoint3d& p, const HvGeVector3d& normal) {
    const double x = std::abs(normal.x), y = std::abs(normal.y), z = std::abs(normal.z);
    if (z >= x && z >= y) return {p.x, std::copysign(1.0, normal.z) * p.y, 0};
    if (x >= y) return {p.y, std::copysign(1.0, normal.x) * p.z, 0};
    return {p.z, std::copysign(1.0, normal.y) * p.x, 0};
}

// Scales by a power of two, so that round coordinates that are in line stay so.
std::int64_t toGrid(double offset, double size) {
    return size > 0 ? std::llround(std::ldexp(offset, kGridBits - 1 - std::ilogb(size))) : 0;
}

}  // namespace

HvGeVector3d areaVector(HvGiPoints vertices, Indices corners) {
    HvGeVector3d area;
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const HvGePoint3d& apex = vertices[corners[0]];
        area += (vertices[corners[i - 1]] - apex).crossProduct(vertices[corners[i]] - apex);
    }
    return area;
}

FaceGrid::FaceGrid(HvGiPoints vertices, std::span<const Indices> loops) : m_corners(loops) {
    layFlat(vertices);
    untangle();
}

void FaceGrid::layFlat(HvGiPoints vertices) {
    // An outline without area leaves the plane to the first loop that has one.
    HvGeVector3d normal;
    for (const Indices corners : m_corners) {
        if ((normal = planeNormal(vertices, corners)).length() > 0) break;
    }
    HvGeExtents3d extents;
    for (const Indices corners : m_corners) {
        for (const std::int32_t index : corners) {
            if (!vertices[index].isFinite()) return;
            extents.addPoint(flatten(vertices[index], normal));
        }
    }
    const HvGeVector3d size = extents.diagonal();
    if (!(normal.length() > 0) || !std::isfinite(size.x + size.y)) return;

    for (const Indices corners : m_corners) {
        GridLoop& places = m_places.emplace_back();
        for (const std::int32_t index : corners) {
            const HvGeVector3d offset = flatten(vertices[index], normal) - extents.minPoint();
            const GridPoint& place = places.emplace_back(GridPoint{toGrid(offset.x, size.x), toGrid(offset.y, size.y)});
            m_vertices.emplace(std::pair(place.x, place.y), index);
        }
    }
}

// Rounding a crossing to the grid can make new ones. A face that never comes to rest is left out.
void FaceGrid::untangle() {
    // A simple loop is cut into triangles at once.
    if (m_places.size() == 1) {
        if (auto simple = triangulateSimpleLoop(m_places.front())) {
            m_triangles = {m_places.front(), std::move(*simple)};
            return;
        }
    }
    std::size_t corners = 0;
    for (const GridLoop& places : m_places) corners += places.size();
    GridLoops untangled = m_places;
    for (int round = 0;; ++round) {
        if ((m_triangles = triangulateWoundLoops(untangled, fillsEveryWinding())) || round == kMaxUntanglings) return;
        std::optional<GridLoops> cut = cutAtCrossings(untangled, kCrossingsPerCorner * corners + kFewCrossings);
        // Cutting is refused, or leaves the loops as they were.
        if (!cut || *cut == untangled) return;
        untangled = std::move(*cut);
    }
}

std::int32_t FaceGrid::vertexAt(const GridPoint& place, TriangleShell& shell) {
    const auto [known, isNew] = m_vertices.try_emplace({place.x, place.y});
    if (!isNew) return known->second;

    if (!m_edges) m_edges.emplace(m_places);
    const NearestEdge::Found nearest = m_edges->find(place);
    return known->second = shell.addVertex(m_corners[nearest.loop][nearest.from], m_corners[nearest.loop][nearest.to],
                                           nearest.along);
}

}  // namespace gi
