// Cuts a triangle at the sides of a clip rectangle.
#pragma once

#include <algorithm>
#include <array>

#include "raster/PixelPoint.h"

namespace raster {

// A corner, with the values that vary across its triangle: colour channels, texel coordinates or none.
template <class Value, std::size_t kCount>
struct Vertex {
    PixelPoint point;
    std::array<Value, kCount> values{};
};

template <class VertexType>
using Triangle = std::array<VertexType, 3>;

// The clip region in the coordinates of triangles. `right` and `bottom` lie just outside it.
struct TriangleBounds {
    std::int32_t left, top, right, bottom;

    // The bit of each side that a point lies beyond, in the order of the members.
    unsigned outcode(PixelPoint point) const {
        return unsigned{point.x < left} | unsigned{point.y < top} << 1 | unsigned{point.x >= right} << 2 |
               unsigned{point.y > bottom} << 3;
    }
};

// One side of the bounds.
class TriangleClipper {
public:
    // In the order of the outcode's bits.
    static std::array<TriangleClipper, 4> sidesOf(const TriangleBounds& bounds) {
        constexpr auto x = &PixelPoint::x;
        constexpr auto y = &PixelPoint::y;
        return {
            {{x, y, bounds.left, -1}, {y, x, bounds.top, -1}, {x, y, bounds.right - 1, 1}, {y, x, bounds.bottom, 1}}};
    }

    // The three pieces, inside and outside; none when the side cuts no two edges, or runs along one.
    template <class VertexType>
    std::optional<std::array<Triangle<VertexType>, 3>> cut(const Triangle<VertexType>& triangle) const {
        std::array<PixelPoint, 2> meetings;
        std::array<int, 2> edges{};
        int found = 0;
        for (int edge = 0; edge < 3 && found < 2; ++edge) {
            const PixelPoint from = triangle[edge].point, to = triangle[(edge + 1) % 3].point;
            if (from.*m_across == m_line && to.*m_across == m_line) return std::nullopt;
            if (const std::optional<PixelPoint> meeting = meet(from, to)) {
                meetings[found] = *meeting;
                edges[found++] = edge;
            }
        }
        if (found < 2) return std::nullopt;

        // The tip is the vertex that the two cut edges share.
        const int tip = edges[1] == edges[0] + 1 ? edges[1] : 0;
        const auto cutVertex = [&](int i) {
            return between(triangle[tip], triangle[edges[i] == tip ? (tip + 1) % 3 : edges[i]], meetings[i]);
        };
        return pieces(triangle, tip, cutVertex(0), cutVertex(1));
    }

private:
    using Coordinate = std::int32_t PixelPoint::*;

    TriangleClipper(Coordinate across, Coordinate along, std::int32_t line, std::int32_t outward)
        : m_across(across), m_along(along), m_line(line), m_outward(outward) {}

    // Works from the lower end whichever way the edge runs, so that neighbouring triangles are cut at the same point.
    std::optional<PixelPoint> meet(PixelPoint low, PixelPoint high) const {
        if (high.*m_across < low.*m_across) std::swap(low, high);
        if (m_line < low.*m_across || m_line > high.*m_across) return std::nullopt;
        const double start = low.*m_across;
        const double share = (m_line - start) / (high.*m_across - start);
        const auto rise = static_cast<std::int64_t>(share * (static_cast<double>(high.*m_along) - low.*m_along));
        PixelPoint meeting;
        meeting.*m_across = m_line;
        meeting.*m_along = static_cast<std::int32_t>(low.*m_along + rise);
        return meeting;
    }

    template <class Value, std::size_t kCount>
    static Vertex<Value, kCount> between(const Vertex<Value, kCount>& tip, const Vertex<Value, kCount>& other,
                                         PixelPoint point) {
        const auto fromTip = [&](PixelPoint to) {
            const double dx = static_cast<double>(to.x) - tip.point.x, dy = static_cast<double>(to.y) - tip.point.y;
            return std::sqrt(dx * dx + dy * dy);
        };
        const double share = fromTip(point) / fromTip(other.point);
        Vertex<Value, kCount> vertex{point};
        std::ranges::transform(tip.values, other.values, vertex.values.begin(), [share](Value from, Value to) {
            return from + static_cast<Value>((to - from) * share);
        });
        return vertex;
    }

    // What lies outside is pushed one pixel off the line, so that its outcodes drop it.
    template <class VertexType>
    std::array<Triangle<VertexType>, 3> pieces(const Triangle<VertexType>& v, int tip, const VertexType& first,
                                               const VertexType& second) const {
        const bool tipIsOutside = m_outward < 0 ? v[tip].point.*m_across < m_line : v[tip].point.*m_across > m_line;
        const auto pushedIf = [this](bool isOutside, VertexType vertex) {
            if (isOutside) vertex.point.*m_across += m_outward;
            return vertex;
        };
        const Triangle<VertexType> cutOff = {pushedIf(tipIsOutside, first), v[tip], pushedIf(tipIsOutside, second)};
        const VertexType restFirst = pushedIf(!tipIsOutside, first), restSecond = pushedIf(!tipIsOutside, second);
        if (tip == 0) return {{cutOff, {v[1], v[2], second}, {v[1], restSecond, restFirst}}};
        if (tip == 1) return {{cutOff, {v[2], v[0], first}, {v[2], restFirst, restSecond}}};
        return {{cutOff, {v[0], v[1], restFirst}, {v[0], restFirst, restSecond}}};
    }

    Coordinate m_across;
    Coordinate m_along;
    std::int32_t m_line;
    std::int32_t m_outward;
};

}  // namespace raster
