// The one walk over a triangle's rows, for every kind of fill and both precisions.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "raster/FrameBuffer.h"
#include "raster/triangle/Ramp.h"
#include "raster/triangle/TriangleClipper.h"

namespace raster {

// An arithmetic says how x runs down an edge that is `dy` rows high, dy being 1 or more, and which column it falls in.
struct FixedPointArithmetic {
    using Number = std::int64_t;

    static Ramp<Number> ramp(Number from, Number to, Number dy) {
        return {from * kFixedOne, (to - from) * kFixedOne / dy};
    }
    static std::int64_t column(Number x) { return x >> kFixedShift; }
};

struct DoubleArithmetic {
    using Number = double;

    static Ramp<Number> ramp(Number from, Number to, Number dy) { return {from, (to - from) * (1 / dy)}; }
    static std::int64_t column(Number x) { return nearest(x); }
};

// A Fill has:
//  - the type `Corner`, a Vertex;
//  - blends(), true when it mixes its colours with what is there;
//  - rampsOf(from, to, dy), an array of Ramps: how the corners' values run down an edge. `dy` is a Number of the
//    arithmetic;
//  - paintRow(rows, row, first, last, leftRamps, rightRamps), which paints the visible pixels of those columns
//    through a FrameBuffer::Rows.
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
        if (m_fill.blends()) return walkOnce(triangle[0], triangle[1], triangle[2]);
        if (kIsFixedPoint && (a | b | c) != 0 && clipTriangle(triangle, a | b | c)) return;
        walk(triangle[0], triangle[1], triangle[2]);
    }

private:
    using Number = typename Arithmetic::Number;
    using Ramps = decltype(Fill::rampsOf(Corner(), Corner(), Number()));
    static constexpr bool kIsFlat = std::tuple_size_v<Ramps> == 0;
    static constexpr bool kIsFixedPoint = std::is_same_v<Arithmetic, FixedPointArithmetic>;

    struct Edge {
        Ramp<Number> x;
        Ramps values;

        void advance(std::int64_t rows) {
            x.value = x.at(rows);
            std::apply([rows](auto&... ramps) { ((ramps.value = ramps.at(rows)), ...); }, values);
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
        prefetch(longEdge.x, firstY, endY);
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

    // Where triangles are blended, those of a mesh must not both paint the pixels of the edge that they share. A
    // pixel's centre, at whole coordinates, is covered when it lies inside, or on an edge that bounds the triangle on
    // the left or on its first row: a row covers the columns from the left edge up to but not including the right
    // one, and the rows run from the first corner's up to but not including the last one's. The columns follow from
    // the corners exactly, in integers, and the triangle is walked whole, since pieces cut at the clip region would
    // share their cuts.
    void walkOnce(Corner top, Corner middle, Corner bottom) const {
        if (middle.point.y < top.point.y) std::swap(top, middle);
        if (bottom.point.y < middle.point.y) std::swap(middle, bottom);
        if (middle.point.y < top.point.y) std::swap(top, middle);
        const auto delta = [](const Corner& from, const Corner& to) {
            return std::pair{std::int64_t{to.point.x} - from.point.x, std::int64_t{to.point.y} - from.point.y};
        };
        const auto [longX, longY] = delta(top, bottom);
        const auto [middleX, middleY] = delta(top, middle);
        // Each product fits 64 bits; their difference may not.
        const std::int64_t along = longX * middleY, aside = longY * middleX;
        if (along == aside) return;
        const bool isLongLeft = along < aside;

        const std::int32_t firstY = std::max(top.point.y, m_bounds.top);
        const std::int32_t endY = std::min(bottom.point.y, m_bounds.bottom);
        if (firstY >= endY) return;
        const FrameBuffer::Rows rows(m_frame);
        Edge longEdge = setupEdge(top, bottom, firstY);
        const auto sweep = [&](const Corner& from, const Corner& to, std::int32_t startY, std::int32_t stopY) {
            if (startY >= stopY) return;
            Edge shortEdge = setupEdge(from, to, startY);
            const Edge &left = isLongLeft ? longEdge : shortEdge, &right = isLongLeft ? shortEdge : longEdge;
            const Corner &leftFrom = isLongLeft ? top : from, &leftTo = isLongLeft ? bottom : to;
            const Corner &rightFrom = isLongLeft ? from : top, &rightTo = isLongLeft ? to : bottom;
            for (std::int32_t y = startY; y < stopY; ++y) {
                const std::int64_t first = firstColumnAt(leftFrom, leftTo, y);
                const std::int64_t end = firstColumnAt(rightFrom, rightTo, y);
                if (first < end) m_fill.paintRow(rows, m_frame.rowOf(y) - 1, first, end - 1, left.values, right.values);
                longEdge.advance(1);
                shortEdge.advance(1);
            }
        };
        sweep(top, middle, firstY, std::min(middle.point.y, endY));
        sweep(middle, bottom, std::max(middle.point.y, firstY), endY);
    }

    // The first whole column at or right of where the edge crosses row y; the edge is not level.
    static std::int64_t firstColumnAt(const Corner& from, const Corner& to, std::int32_t y) {
        const std::int64_t dy = std::int64_t{to.point.y} - from.point.y;
        const std::int64_t across = (std::int64_t{y} - from.point.y) * (std::int64_t{to.point.x} - from.point.x);
        return from.point.x + across / dy + std::int64_t{across % dy > 0};
    }

    // Each row lies in another page, where the processor's own prefetching does not look.
    void prefetch(Ramp<Number> x, std::int32_t firstY, std::int32_t endY) const {
        constexpr std::int32_t kMostRows = 32;
        for (std::int32_t i = 0; i < std::min(endY - firstY, kMostRows); ++i) {
            const auto column =
                std::clamp<std::int64_t>(Arithmetic::column(x.at(i)), m_bounds.left, m_bounds.right - 1);
            __builtin_prefetch(m_frame.pixelAddress(column, m_frame.rowOf(firstY + i) - 1));
        }
    }

    // The edge as it stands at `y`.
    static Edge setupEdge(const Corner& from, const Corner& to, std::int32_t y) {
        const auto dy = static_cast<Number>(std::max<std::int64_t>(std::int64_t{to.point.y} - from.point.y, 1));
        Edge edge{Arithmetic::ramp(from.point.x, to.point.x, dy), Fill::rampsOf(from, to, dy)};
        if (y != from.point.y) edge.advance(std::int64_t{y} - from.point.y);
        return edge;
    }

    // Leaves the edges at `endY`. It walks copies, of the fill and the buffer's rows too, and the two columns apart
    // from the rest, so that all stays in registers while the pixels are written: a ramp stored and read back whole
    // would stall on every row.
    [[gnu::flatten]] void fillSpans(Edge& leftEdge, Edge& rightEdge, std::int32_t firstY, std::int32_t endY) const {
        Ramps leftValues = leftEdge.values, rightValues = rightEdge.values;
        Number leftX = leftEdge.x.value, rightX = rightEdge.x.value;
        const Number leftStep = leftEdge.x.step, rightStep = rightEdge.x.step;
        const FrameBuffer::Rows rows(m_frame);
        const Fill fill = m_fill;
        const std::int64_t endRow = m_frame.rowOf(endY) - 1;
        for (std::int64_t row = m_frame.rowOf(firstY) - 1; row > endRow; --row) {
            std::int64_t first = Arithmetic::column(leftX), last = Arithmetic::column(rightX);
            if constexpr (kIsFixedPoint && kIsFlat) widenTip({leftX, leftStep}, {rightX, rightStep}, first, last);
            if (first <= last) fill.paintRow(rows, row, first, last, leftValues, rightValues);
            leftX += leftStep;
            rightX += rightStep;
            advance(leftValues);
            advance(rightValues);
        }
        leftEdge = {{leftX, leftStep}, leftValues};
        rightEdge = {{rightX, rightStep}, rightValues};
    }

    static void advance(Ramps& values) {
        std::apply([](auto&... ramps) { ((ramps.value += ramps.step), ...); }, values);
    }

    // Stretches a single pixel towards where both edges meet on the next row, so that a sliver shows no gaps.
    static void widenTip(Ramp<Number> left, Ramp<Number> right, std::int64_t& first, std::int64_t& last) {
        const std::int64_t next = Arithmetic::column(right.at(1));
        if (first != last || next != Arithmetic::column(left.at(1))) return;
        if (right.step < -kFixedOne) first = next + 1;
        if (right.step >= 2 * kFixedOne) last = next - 1;
    }

    // The row between two corners of equal y. It is filled in fixed point in both precisions.
    void fillRow(Corner left, Corner right) const {
        const std::int32_t y = left.point.y;
        if (y < m_bounds.top || y >= m_bounds.bottom) return;
        if (right.point.x < left.point.x) std::swap(left, right);
        constexpr FixedPointArithmetic::Number kOneRow = 1;
        m_fill.paintRow(FrameBuffer::Rows(m_frame), m_frame.rowOf(y) - 1, left.point.x, right.point.x,
                        Fill::rampsOf(left, left, kOneRow), Fill::rampsOf(right, right, kOneRow));
    }

    FrameBuffer& m_frame;
    const Fill& m_fill;
    TriangleBounds m_bounds;
};

}  // namespace raster
