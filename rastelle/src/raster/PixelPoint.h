// Device coordinates as the rasterizers take them.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace raster {

// Within it, the product of two differences of coordinates fits 64 bits.
constexpr std::int32_t kCoordinateLimit = 1 << 30;

// Neither coordinate lies beyond kCoordinateLimit.
struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(PixelPoint, PixelPoint) = default;
};

// False for what is not a number.
inline bool isDrawable(double x, double y) {
    return std::abs(x) <= kCoordinateLimit && std::abs(y) <= kCoordinateLimit;
}

// Rounds halves upwards. The value must fit the result.
inline std::int64_t nearest(double value) {
    auto whole = static_cast<std::int64_t>(value);
    whole -= value < static_cast<double>(whole);
    return whole + (value - static_cast<double>(whole) >= 0.5);
}

// The nearest pixel; none for a point that cannot be drawn.
inline std::optional<PixelPoint> toPixel(double x, double y) {
    if (!isDrawable(x, y)) return std::nullopt;
    return PixelPoint{static_cast<std::int32_t>(nearest(x)), static_cast<std::int32_t>(nearest(y))};
}

}  // namespace raster
