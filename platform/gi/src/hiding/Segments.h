#pragma once

#include <ge/HvGePoint2d.h>
#include <ge/HvGePoint3d.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace gi {

using Triangle = std::array<HvGePoint3d, 3>;

// A part of a segment, as fractions of its length.
struct Interval {
    double from, to;

    bool operator==(const Interval&) const = default;
};

// Narrows the interval to where a linear function, given at the segment's two ends, is not negative.
inline void keepWherePositive(Interval& interval, double atStart, double atEnd) {
    if (atStart >= 0 && atEnd >= 0) return;
    if (atStart >= 0) {
        interval.to = std::min(interval.to, atStart / (atStart - atEnd));
    } else if (atEnd >= 0) {
        interval.from = std::max(interval.from, atStart / (atStart - atEnd));
    } else {
        interval = {1, 0};
    }
}

// A box in x and y, and a segment by its middle and half of it, meet unless x, y or the segment's normal separates
// them once the box is widened by `margin`.
inline bool meets(double left, double right, double bottom, double top, double margin, const HvGePoint2d& middle,
                  const HvGeVector2d& half) {
    const HvGeVector2d reach((right - left) / 2 + margin, (top - bottom) / 2 + margin);
    const HvGeVector2d offset = HvGePoint2d((left + right) / 2, (bottom + top) / 2) - middle;
    const double alongX = std::abs(half.x), alongY = std::abs(half.y);
    return std::abs(offset.x) <= reach.x + alongX && std::abs(offset.y) <= reach.y + alongY &&
           std::abs(half.crossProduct(offset)) <= reach.x * alongY + reach.y * alongX;
}

}  // namespace gi
