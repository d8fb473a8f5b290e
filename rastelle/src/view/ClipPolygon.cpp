/*
 * Turns a boundary of several contours into one clipper polygon by folding them together with
 * exclusive-or, and reads such a polygon back as counts and points. The points of all contours lie
 * in one array, in order, and the counts cut it up.
 */
#include "view/ClipPolygon.h"

#include <vector>

namespace {

// One contour that borrows its points from `vertices`.
struct Contour {
    std::vector<gpc_vertex> vertices;
    gpc_vertex_list list{};
    int hole = 0;
    gpc_polygon polygon{};

    // The address of the points is taken after the last push_back, which may move them.
    explicit Contour(std::span<const HvGePoint2d> points) {
        for (const HvGePoint2d& p : points) vertices.push_back({p.x, p.y});
        list = {static_cast<int>(vertices.size()), vertices.data()};
        polygon = {1, &hole, &list};
    }
    // The polygon points into this very object, so a copy would refer to the members of another
    // one.
    Contour(const Contour&) = delete;
    Contour& operator=(const Contour&) = delete;
};

}  // namespace

void buildClipPolygon(const HvArray<std::int32_t>& counts, const HvArray<HvGePoint2d>& points, ClipPolygon& result) {
    ClipPolygon empty;
    result.swap(empty);
    if (counts.empty()) return;

    const std::span<const HvGePoint2d> all(points.data(), points.size());
    std::size_t used = 0;
    const auto next = [&](std::int32_t count) {
        // A negative count is taken as 0 and one past the end is cut: 5 with 3 points left gives
        // 3.
        const std::size_t size = std::min<std::size_t>(std::max(count, 0), all.size() - used);
        const std::span<const HvGePoint2d> contour = all.subspan(used, size);
        used += size;
        return Contour(contour);
    };

    // Even a single contour goes through the clipper, which resolves where it crosses itself.
    const Contour first = next(counts[0]);
    const gpc_polygon nothing{};
    gpc_polygon_clip(GPC_XOR, &nothing, &first.polygon, result.get());
    for (std::size_t i = 1; i < counts.size(); ++i) {
        const Contour contour = next(counts[i]);
        // The clipper reads the result while it writes, so it writes to a fresh polygon; after the
        // swap the old one is freed with it.
        ClipPolygon combined;
        gpc_polygon_clip(GPC_XOR, result.get(), &contour.polygon, combined.get());
        result.swap(combined);
    }
}

// Replaces what both arrays held. The hole flags are not passed on, which suits a reader that
// counts contours by odd and even.
void polygonToContours(const gpc_polygon& polygon, HvArray<std::int32_t>& counts, HvArray<HvGePoint2d>& points) {
    counts.clear();
    points.clear();
    for (int i = 0; i < polygon.num_contours; ++i) {
        const gpc_vertex_list& contour = polygon.contour[i];
        counts.append(contour.num_vertices);
        for (int j = 0; j < contour.num_vertices; ++j) points.append({contour.vertex[j].x, contour.vertex[j].y});
    }
}
