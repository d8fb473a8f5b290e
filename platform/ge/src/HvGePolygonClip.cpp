/*
 * Computes the exclusive-or of two polygons with the Clipper library, behind an interface of gpc
 * types. Coordinates become whole steps on the way in, since Clipper works on integers, and
 * doubles again on the way out. The arrays of a result come from hvrxAlloc, so the caller hands
 * them back through gpc_free_polygon.
 */
#include <ge/HvGePolygonClip.h>

#include <algorithm>
#include <clipper.hpp>
#include <cmath>
#include <memory>
#include <span>

namespace {

constexpr double kStepsInUnit = 1024;
// With 2^10 steps in a unit, the farthest coordinate becomes 2^50, which fits a 64-bit integer. A
// coordinate of 2.5 becomes 2560 and comes back exactly.
constexpr double kFarthest = 0x1p40;

ClipperLib::cInt toSteps(double coordinate) {
    return std::llround(std::clamp(coordinate, -kFarthest, kFarthest) * kStepsInUnit);
}

ClipperLib::Paths pathsOf(const gpc_polygon& polygon) {
    ClipperLib::Paths paths;
    for (const gpc_vertex_list& contour : std::span(polygon.contour, polygon.num_contours)) {
        ClipperLib::Path& path = paths.emplace_back();
        for (const auto& [x, y] : std::span(contour.vertex, contour.num_vertices)) {
            // A NaN would pass through the clamp, and llround has no defined result for it, so
            // such a vertex is dropped.
            if (!std::isnan(x) && !std::isnan(y)) path.emplace_back(toSteps(x), toSteps(y));
        }
    }
    return paths;
}

template <class T>
T* allocate(std::size_t count) {
    T* items = static_cast<T*>(hvrxAlloc(count * sizeof(T)));
    // The clip below uses the zeroed counts as running indices.
    std::uninitialized_value_construct_n(items, count);
    return items;
}

}  // namespace

void gpc_polygon_clip(gpc_op, const gpc_polygon* subject, const gpc_polygon* clip, gpc_polygon* result) {
    ClipperLib::Clipper clipper(ClipperLib::ioStrictlySimple);
    clipper.AddPaths(pathsOf(*subject), ClipperLib::ptSubject, true);
    clipper.AddPaths(pathsOf(*clip), ClipperLib::ptClip, true);
    ClipperLib::Paths paths;
    clipper.Execute(ClipperLib::ctXor, paths, ClipperLib::pftEvenOdd);

    *result = {};
    if (paths.empty()) return;
    result->hole = allocate<int>(paths.size());
    result->contour = allocate<gpc_vertex_list>(paths.size());
    for (const ClipperLib::Path& path : paths) {
        result->hole[result->num_contours] = !ClipperLib::Orientation(path);
        gpc_vertex_list& contour = result->contour[result->num_contours++];
        contour.vertex = allocate<gpc_vertex>(path.size());
        for (const ClipperLib::IntPoint& p : path) {
            contour.vertex[contour.num_vertices++] = {p.X / kStepsInUnit, p.Y / kStepsInUnit};
        }
    }
}

void gpc_free_polygon(gpc_polygon* polygon) {
    // The vertex arrays go first, because they are reached through the contour array.
    for (const gpc_vertex_list& contour : std::span(polygon->contour, polygon->num_contours)) hvrxFree(contour.vertex);
    hvrxFree(polygon->contour);
    hvrxFree(polygon->hole);
    *polygon = {};
}
