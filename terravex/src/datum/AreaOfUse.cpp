#include "datum/AreaOfUse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRounding = 0.01;  // degrees

double clamped(double value, double limit) { return std::clamp(value, -limit, limit); }

}  // namespace

Box areaOf(const cs_GxIndexEntry_& entry) {
    const Box box{{entry.west, entry.south}, {entry.east, entry.north}};
    if (!box.isSet() && box.min.y == 0 && box.max.y == 0) return kWholeEarth;
    const bool isAround = box.min.x > box.max.x;
    return {{isAround ? -180 : clamped(box.min.x, 180), clamped(box.min.y, 90)},
            {isAround ? 180 : clamped(box.max.x, 180), clamped(box.max.y, 90)}};
}

Box overlapOf(const Box& a, const Box& b) {
    const Box common{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
                     {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    return common.isOrdered() ? common : Box{common.min, common.min};
}

// The zone between two parallels holds 2 pi (sin north - sin south) of the unit sphere.
double surfaceOf(const Box& box) {
    if (!box.isOrdered()) return 0;
    constexpr double kRadians = std::numbers::pi / 180;
    return (box.max.x - box.min.x) * kRadians * (std::sin(box.max.y * kRadians) - std::sin(box.min.y * kRadians));
}

bool covers(const Box& box, const Box& area) {
    return box.min.x <= area.min.x + kRounding && box.min.y <= area.min.y + kRounding &&
           box.max.x >= area.max.x - kRounding && box.max.y >= area.max.y - kRounding;
}

double shareCovered(const Box& box, const Box& area) {
    const double whole = surfaceOf(area);
    if (whole <= 0) return covers(box, area) ? 1 : 0;
    return std::min(1.0, surfaceOf(overlapOf(box, area)) / whole);
}
