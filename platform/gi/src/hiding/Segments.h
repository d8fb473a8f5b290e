#pragma once

#include <ge/HvGePoint2d.h>
#include <ge/HvGePoint3d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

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

// A box turned to lie along `along`, a unit vector: it reaches from `from` to `to` along it, and from `low` to `high`
// across it, to the left. Long thin shapes side by side, as the walls of a row of spikes are, fit in one; their
// upright boxes would cover each other.
struct Slab {
    HvGeVector2d along{1, 0};
    double from = std::numeric_limits<double>::infinity(), to = -from, low = from, high = to;

    // Widens it to hold a point and all within `reach` of it.
    void add(const HvGePoint2d& p, double reach) {
        const double ahead = along.x * p.x + along.y * p.y, aside = along.x * p.y - along.y * p.x;
        from = std::min(from, ahead - reach);
        to = std::max(to, ahead + reach);
        low = std::min(low, aside - reach);
        high = std::max(high, aside + reach);
    }

    bool meets(double margin, const HvGePoint2d& middle, const HvGeVector2d& half) const {
        const HvGePoint2d turnedMiddle(along.x * middle.x + along.y * middle.y,
                                       along.x * middle.y - along.y * middle.x);
        const HvGeVector2d turnedHalf(along.dotProduct(half), along.crossProduct(half));
        return gi::meets(from, to, low, high, margin, turnedMiddle, turnedHalf);
    }
};

// The mean of directions that have no sense, as those of lines, each by its weight: where they agree well enough to be
// worth a turned slab.
class Directions {
public:
    void add(const HvGeVector2d& unit, double weight) {
        m_doubled = m_doubled + HvGeVector2d(unit.x * unit.x - unit.y * unit.y, 2 * unit.x * unit.y) * weight;
        m_weight += weight;
    }

    std::optional<HvGeVector2d> mean() const {
        if (!(m_doubled.length() > kAlike * m_weight)) return std::nullopt;
        const double angle = std::atan2(m_doubled.y, m_doubled.x) / 2;
        return HvGeVector2d(std::cos(angle), std::sin(angle));
    }

private:
    static constexpr double kAlike = 0.5;

    HvGeVector2d m_doubled;
    double m_weight = 0;
};

// Splits the members of a tree's node in halves, at the median of their middles: across the direction in which they
// spread the most where they lie `along` one, else across the longer side of their upright box. Returns the first
// half's count.
template <class Member, class Middle>
std::uint32_t splitInHalves(std::span<Member> members, const std::optional<HvGeVector2d>& along, bool isWide,
                            Middle middleOf) {
    HvGeVector2d direction = isWide ? HvGeVector2d(1, 0) : HvGeVector2d(0, 1);
    if (along) {
        const HvGeVector2d across(-along->y, along->x);
        constexpr double kNowhere = std::numeric_limits<double>::infinity();
        double spreads[2][2] = {{kNowhere, -kNowhere}, {kNowhere, -kNowhere}};
        for (const Member& member : members) {
            const HvGeVector2d middle = middleOf(member);
            for (int i = 0; i < 2; ++i) {
                const double at = (i == 0 ? *along : across).dotProduct(middle);
                spreads[i][0] = std::min(spreads[i][0], at);
                spreads[i][1] = std::max(spreads[i][1], at);
            }
        }
        direction = spreads[0][1] - spreads[0][0] > spreads[1][1] - spreads[1][0] ? *along : across;
    }
    // Far beyond the picture a product may not be a number; those go first, so that the order stays an order.
    const auto place = [&](const Member& member) {
        const HvGeVector2d middle = middleOf(member);
        if (!along) return isWide ? middle.x : middle.y;
        const double at = direction.dotProduct(middle);
        return std::isnan(at) ? -std::numeric_limits<double>::infinity() : at;
    };
    const auto half = static_cast<std::uint32_t>(members.size() / 2);
    std::ranges::nth_element(members, members.begin() + half, {}, place);
    return half;
}

}  // namespace gi
