#include "surface/FaceGrid.h"

#include <ge/HvGeExtents3d.h>

namespace gi {

namespace {

using ClipperLib::IntPoint;

constexpr int kGridBits = 24;
constexpr int kMaxUntanglings = 8;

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
ClipperLib::cInt toGrid(double offset, double size) {
    return size > 0 ? std::llround(std::ldexp(offset, kGridBits - 1 - std::ilogb(size))) : 0;
}

HvGePoint2d pointOf(const IntPoint& place) { return {static_cast<double>(place.X), static_cast<double>(place.Y)}; }

struct Edge {
    HvGePoint2d left, right;

    bool separatesEndsOf(const Edge& other) const {
        return (right - left).crossProduct(other.left - left) * (right - left).crossProduct(other.right - left) < 0;
    }
};

// Edges that only touch, or lie along each other, do not cross.
bool hasCrossing(const ClipperLib::Paths& loops) {
    std::vector<Edge> edges;
    for (const ClipperLib::Path& loop : loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const HvGePoint2d from = pointOf(loop[i]), to = pointOf(loop[(i + 1) % loop.size()]);
            edges.push_back(from.x < to.x ? Edge{from, to} : Edge{to, from});
        }
    }
    std::ranges::sort(edges, {}, [](const Edge& edge) { return edge.left.x; });
    for (auto edge = edges.begin(); edge != edges.end(); ++edge) {
        for (auto other = edge + 1; other != edges.end() && other->left.x < edge->right.x; ++other) {
            if (edge->separatesEndsOf(*other) && other->separatesEndsOf(*edge)) return true;
        }
    }
    return false;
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
    const HvGeVector3d normal = planeNormal(vertices, m_corners.front());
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
        ClipperLib::Path& places = m_places.emplace_back();
        for (const std::int32_t index : corners) {
            const HvGeVector3d offset = flatten(vertices[index], normal) - extents.minPoint();
            const IntPoint& place = places.emplace_back(toGrid(offset.x, size.x), toGrid(offset.y, size.y));
            m_vertices.emplace(std::pair(place.X, place.Y), index);
        }
    }
}

// Rounding a crossing to the grid can make new ones. A face that never comes to rest is left out.
void FaceGrid::untangle() {
    m_untangled = m_places;
    // A simple loop has nothing to untangle, and is cut into triangles at once.
    if (m_places.size() == 1 && (m_simpleTriangles = triangulateSimpleLoop(m_places.front()))) return;
    for (int round = 0; hasCrossing(m_untangled); ++round) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(std::exchange(m_untangled, {}), ClipperLib::ptSubject, true);
        if (round == kMaxUntanglings) return;
        clipper.Execute(ClipperLib::ctUnion, m_untangled,
                        fillsEveryWinding() ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd);
    }
}

std::int32_t FaceGrid::vertexAt(const IntPoint& place, TriangleShell& shell) {
    const auto [known, isNew] = m_vertices.try_emplace({place.X, place.Y});
    if (!isNew) return known->second;

    std::int32_t nearestFrom = 0, nearestTo = 0;
    double nearestAlong = 0;
    double leastDistance = std::numeric_limits<double>::infinity();
    for (std::size_t loop = 0; loop < m_places.size(); ++loop) {
        const ClipperLib::Path& places = m_places[loop];
        for (std::size_t to = 0, from = places.size() - 1; to < places.size(); from = to++) {
            const HvGePoint2d start = pointOf(places[from]);
            const HvGeVector2d edge = pointOf(places[to]) - start, offset = pointOf(place) - start;
            const double along = std::clamp(offset.dotProduct(edge) / std::max(edge.dotProduct(edge), 1.0), 0.0, 1.0);
            const double distance = (offset - edge * along).length();
            if (distance >= leastDistance) continue;
            leastDistance = distance;
            nearestFrom = m_corners[loop][from];
            nearestTo = m_corners[loop][to];
            nearestAlong = along;
        }
    }
    return known->second = shell.addVertex(nearestFrom, nearestTo, nearestAlong);
}

}  // namespace gi
