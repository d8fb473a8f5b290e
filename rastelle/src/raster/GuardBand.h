// Cutting primitives in doubles before they are rounded to pixels. Rounding needs coordinates within kCoordinateLimit,
// and a corner far beyond the picture would otherwise take with it the part of its line or triangle that crosses it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "raster/FrameBuffer.h"

namespace raster {

// A corner in device coordinates, with the values that vary along its edges (depth, colour channels).
template <std::size_t kValues>
struct CutCorner {
    double x = 0;
    double y = 0;
    std::array<double, kValues> values{};
};

// The frame and a margin around it. Where an edge is cut at the margin, rounding its new end turns it by half a pixel
// in a million, so what the picture shows of it moves by less than a pixel in the frames that a device can hold.
class GuardBand {
public:
    static constexpr double kMargin = 1 << 20;

    explicit GuardBand(const FrameBuffer& frame)
        : m_low{-kMargin, -kMargin}, m_high{frame.width() + kMargin, frame.height() + kMargin} {}

    template <std::size_t kValues>
    bool holds(const CutCorner<kValues>& corner) const {
        return corner.x >= m_low[0] && corner.x <= m_high[0] && corner.y >= m_low[1] && corner.y <= m_high[1];
    }

    // Moves the ends of a segment onto the band's edges. False when none of it lies within, or a number is not finite.
    bool cut(CutCorner<0>& a, CutCorner<0>& b) const {
        if (holds(a) && holds(b)) return true;
        if (!isFinite(a) || !isFinite(b)) return false;
        for (int side = 0; side < kSides; ++side) {
            const bool aIn = isInside(a, side), bIn = isInside(b, side);
            if (!aIn && !bIn) return false;
            if (!aIn) a = crossing(a, b, side);
            if (!bIn) b = crossing(b, a, side);
        }
        return true;
    }

    // Cuts a convex polygon, in place. It is left empty when none of it lies within, or a number is not finite.
    template <std::size_t kValues>
    void cut(std::vector<CutCorner<kValues>>& polygon) const {
        if (!std::ranges::all_of(polygon, [](const CutCorner<kValues>& corner) { return isFinite(corner); })) {
            return polygon.clear();
        }
        std::vector<CutCorner<kValues>> kept;
        for (int side = 0; side < kSides && !polygon.empty(); ++side) {
            kept.clear();
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const CutCorner<kValues>&from = polygon[i], &to = polygon[(i + 1) % polygon.size()];
                const bool fromIn = isInside(from, side), toIn = isInside(to, side);
                if (fromIn) kept.push_back(from);
                if (fromIn != toIn) kept.push_back(crossing(from, to, side));
            }
            polygon.swap(kept);
        }
    }

    // The convex polygon itself where it lies within the band, else what is left of it once cut, kept in `cut`: a
    // polygon of the picture takes no memory.
    template <std::size_t kValues>
    std::span<const CutCorner<kValues>> within(std::span<const CutCorner<kValues>> polygon,
                                               std::vector<CutCorner<kValues>>& cut) const {
        if (std::ranges::all_of(polygon, [this](const CutCorner<kValues>& corner) { return holds(corner); })) {
            return polygon;
        }
        cut.assign(polygon.begin(), polygon.end());
        this->cut(cut);
        return cut;
    }

private:
    static constexpr int kSides = 4;  // low x, high x, low y, high y

    template <std::size_t kValues>
    static bool isFinite(const CutCorner<kValues>& corner) {
        return std::isfinite(corner.x) && std::isfinite(corner.y) &&
               std::ranges::all_of(corner.values, [](double value) { return std::isfinite(value); });
    }

    template <std::size_t kValues>
    bool isInside(const CutCorner<kValues>& corner, int side) const {
        const int axis = side / 2;
        const double coordinate = axis == 0 ? corner.x : corner.y;
        return side % 2 == 0 ? coordinate >= m_low[axis] : coordinate <= m_high[axis];
    }

    // Where the edge from `outside` to `inside` meets the side. Halves keep differences of the largest doubles finite.
    template <std::size_t kValues>
    CutCorner<kValues> crossing(const CutCorner<kValues>& outside, const CutCorner<kValues>& inside, int side) const {
        const int axis = side / 2;
        const double bound = side % 2 == 0 ? m_low[axis] : m_high[axis];
        const auto along = [axis](const CutCorner<kValues>& corner) { return axis == 0 ? corner.x : corner.y; };
        const double t = (bound / 2 - along(outside) / 2) / (along(inside) / 2 - along(outside) / 2);
        const auto between = [t](double from, double to) { return 2 * (from / 2 + t * (to / 2 - from / 2)); };
        CutCorner<kValues> result;
        result.x = axis == 0 ? bound : between(outside.x, inside.x);
        result.y = axis == 1 ? bound : between(outside.y, inside.y);
        for (std::size_t i = 0; i < kValues; ++i) result.values[i] = between(outside.values[i], inside.values[i]);
        return result;
    }

    std::array<double, 2> m_low;
    std::array<double, 2> m_high;
};

}  // namespace raster
