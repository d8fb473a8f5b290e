#pragma once

#include <algorithm>
#include <cstdint>

struct HvGsDCPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const HvGsDCPoint&) const = default;
};

// A rectangle of a device, in pixels. Device y runs down, and m_min is the lower-left corner of the picture: a whole
// device is {{0, height}, {width, 0}}.
struct HvGsDCRect {
    HvGsDCPoint m_min{};
    HvGsDCPoint m_max{};

    bool operator==(const HvGsDCRect&) const = default;

    // With the smaller coordinates in m_min.
    HvGsDCRect normalized() const {
        return {{std::min(m_min.x, m_max.x), std::min(m_min.y, m_max.y)},
                {std::max(m_min.x, m_max.x), std::max(m_min.y, m_max.y)}};
    }

    // These two are for normalized rectangles. Those that only touch share one without area, which is not null.
    HvGsDCRect intersectedWith(const HvGsDCRect& other) const {
        return {{std::max(m_min.x, other.m_min.x), std::max(m_min.y, other.m_min.y)},
                {std::min(m_max.x, other.m_max.x), std::min(m_max.y, other.m_max.y)}};
    }
    bool is_null() const { return m_min.x > m_max.x || m_min.y > m_max.y; }
};
