// The one walk over a triangle's rows, for every kind of fill and both precisions.
#pragma once

#include <type_traits>

#include "raster/FrameBuffer.h"
#include "raster/TriangleClipper.h"

namespace raster {

// A number that changes by the same step from each row or pixel to the next.
template <class Number>
struct Ramp {
    Number value{};
    Number step{};

    Number at(std::int64_t steps) const { return value + static_cast<Number>(steps) * step; }
};

// An arithmetic says how x and the colour channels run down an edge that is `dy` rows high, dy being 1 or more.
struct FixedPointArithmetic {
    using Number = std::int64_t;
    static constexpr int kShift = 16;
    static constexpr Number kOne = Number{1} << kShift;

    static Ramp<Number> position(Number from, Number to, Number dy) { return {from * kOne, (to - from) * kOne / dy}; }
    static Ramp<Number> channel(Number from, Number to, Number dy) { return {from * kOne, kOne / dy * (to - from)}; }
    static std::int64_t column(Number x) { return x >> kShift; }
};

struct DoubleArithmetic {
    using Number = double;

    static Ramp<Number> position(Number from, Number to, Number dy) { return {from, (to - from) * (1 / dy)}; }
    static Ramp<Number> channel(Number from, Number to, Number dy) { return position(from, to, dy); }
    static std::int64_t column(Number x) { return nearest(x); }
};

// A Fill has the type `Corner`, a Vertex whose values are integer channels or real texel coordinates, and
//
//     paintRow(frame, row, first, last, leftValues, rightValues)
//
// which paints the visible pixels from column `first` to `last`, given the Ramps of those values on the two edges.
template <class Fill, class Arithmetic>
class TriangleRasterizer {
public:
    using Corner = typename Fill::Corner;

    // The frame's clip region is not empty.
    TriangleRasterizer(FrameBuffer& frame, const Fill& fill)
        : m_frame(frame),
          m_fill(fill),
          m_bounds{frame.clipRegion().left, frame.height() - 1 - frame.clipRegion().bottom,
                   frame.clipRegion().right + 1, frame.height() - frame.clipRegion().top} {}

    void draw(const Triangle<Corner>& triangle) const {
        const unsigned a = m_bounds.outcode(triangle[0].point);
        const unsigned b = m_bounds.outcode(triangle[1].point);
        const unsigned c = m_bounds.outcode(triangle[2].point);
        if ((a & b & c) != 0) return;
        if (kIsFixedPoint && (a | b | c) != 0 && clipTriangle(triangle, a | b | c)) return;
        walk(triangle[0], triangle[1], triangle[2]);
    }

private:
    template <class, class>
    friend class TriangleRasterizer;

    using Number = typename Arithmetic::Number;
    using Values = decltype(Corner::values);
    static constexpr std::size_t kValueCount = std::tuple_size_v<Values>;
    static constexpr bool kHasChannels = std::is_integral_v<typename Values::value_type>;
    static constexpr bool kIsFixedPoint = std::is_same_v<Arithmetic, FixedPointArithmetic>;

    struct Edge {
        Ramp<Number> x;
        std::array<Ramp<std::conditional_t<kHasChannels, Number, double>>, kValueCount> values;

        void advance(std::int64_t rows) {
            x.value = x.at(rows);
            for (auto& ramp : values) ramp.value = ramp.at(rows);
        }
    };

    // True when the triangle has been drawn, in pieces.
    bool clipTriangle(const Triangle<Corner>& triangle, unsigned crossedSides) const {
        for (const TriangleClipper& side : TriangleClipper::sidesOf(m_bounds)) {
            if (const auto pieces = (crossedSides & 1) != 0 ? side.cut(triangle) : std::nullopt) {
                for (const Triangle<Corner>& piece : *pieces) draw(piece);
                return true;
            }
            crossedSides >>= 1;
        }
        return false;
    }

    // Fills down to the lowest corner, whose own row is drawn only when a level edge lies on it.
    void walk(Corner top, Corner middle, Corner bottom) const {
        if (middle.point.y < top.point.y) std::swap(top, middle);
        if (bottom.point.y < middle.point.y) std::swap(middle, bottom);
        if (middle.point.y < top.point.y) std::swap(top, middle);
        if (top.point.y == bottom.point.y) return fillRow(top, bottom);

        const auto visibleY = [this](const Corner& corner) {
            return std::clamp(corner.point.y, m_bounds.top, m_bounds.bottom);
        };
        const std::int32_t firstY = visibleY(top), middleY = visibleY(middle), endY = visibleY(bottom);
        if (firstY == endY) return;

        Edge longEdge = setupEdge(top, bottom, firstY);
        if (firstY < middleY) {
            Edge upper = setupEdge(top, middle, firstY);
            const bool isLeft = upper.x.step < longEdge.x.step;
            fillSpans(isLeft ? upper : longEdge, isLeft ? longEdge : upper, firstY, middleY);
        }
        if (middleY < endY) {
            Edge lower = setupEdge(middle, bottom, middleY);
            const bool isLeft = lower.x.value < longEdge.x.value;
            fillSpans(isLeft ? lower : longEdge, isLeft ? longEdge : lower, middleY, endY);
        } else if (middle.point.y == bottom.point.y) {
            fillRow(middle, bottom);
        }
    }

    // The edge as it stands at `y`.
    static Edge setupEdge(const Corner& from, const Corner& to, std::int32_t y) {
        const auto dy = static_cast<Number>(std::max<std::int64_t>(std::int64_t{to.point.y} - from.point.y, 1));
        Edge edge{Arithmetic::position(from.point.x, to.point.x, dy), {}};
        std::ranges::transform(from.values, to.values, edge.values.begin(), [dy](auto start, auto end) {
            if constexpr (kHasChannels) {
                return Arithmetic::channel(start, end, dy);
            } else {
                return Ramp<double>{start, (end - start) / static_cast<double>(dy)};
            }
        });
        if (y != from.point.y) edge.advance(std::int64_t{y} - from.point.y);
        return edge;
    }

    // Leaves the edges at `endY`. It walks copies, which stay in registers while the pixels are written.
    void fillSpans(Edge& leftEdge, Edge& rightEdge, std::int32_t firstY, std::int32_t endY) const {
        Edge left = leftEdge, right = rightEdge;
        const std::int64_t endRow = m_frame.rowOf(endY) - 1;
        for (std::int64_t row = m_frame.rowOf(firstY) - 1; row > endRow; --row) {
            std::int64_t first = Arithmetic::column(left.x.value), last = Arithmetic::column(right.x.value);
            if constexpr (kIsFixedPoint && kValueCount == 0) widenTip(left.x, right.x, first, last);
            if (first <= last) m_fill.paintRow(m_frame, row, first, last, left.values, right.values);
            left.advance(1);
            right.advance(1);
        }
        leftEdge = left;
        rightEdge = right;
    }

    // Stretches a single pixel towards where both edges meet on the next row, so that a sliver shows no gaps.
    static void widenTip(Ramp<Number> left, Ramp<Number> right, std::int64_t& first, std::int64_t& last) {
        const std::int64_t next = Arithmetic::column(right.at(1));
        if (first != last || next != Arithmetic::column(left.at(1))) return;
        if (right.step < -Arithmetic::kOne) first = next + 1;
        if (right.step >= 2 * Arithmetic::kOne) last = next - 1;
    }

    // The row between two corners of equal y. It is filled in fixed point in both precisions.
    void fillRow(Corner left, Corner right) const {
        const std::int32_t y = left.point.y;
        if (y < m_bounds.top || y >= m_bounds.bottom) return;
        if (right.point.x < left.point.x) std::swap(left, right);
        using FixedPoint = TriangleRasterizer<Fill, FixedPointArithmetic>;
        m_fill.paintRow(m_frame, m_frame.rowOf(y) - 1, left.point.x, right.point.x,
                        FixedPoint::setupEdge(left, left, y).values, FixedPoint::setupEdge(right, right, y).values);
    }

    FrameBuffer& m_frame;
    const Fill& m_fill;
    TriangleBounds m_bounds;
};

}  // namespace raster
