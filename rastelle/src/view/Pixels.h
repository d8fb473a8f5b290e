// Device coordinates as the view hands them to the rasterizers.
#pragma once

#include <ge/HvGePoint3d.h>
#include <root/HvError.h>

#include "raster/PixelPoint.h"

#include <array>
#include <cmath>
#include <optional>

namespace view {

// Halves away from zero. Throws eOutOfRange beyond 32 bits.
inline std::int32_t rounded(double value) {
    if (!(std::abs(value) <= INT32_MAX)) throw HvError(eOutOfRange);
    return static_cast<std::int32_t>(std::lround(value));
}

// The nearest pixel; none for a point that cannot be drawn.
inline std::optional<raster::PixelPoint> pixelOf(const HvGePoint3d& p) { return raster::toPixel(p.x, p.y); }

inline std::optional<std::array<raster::PixelPoint, 3>> pixelsOf(const HvGePoint3d& a, const HvGePoint3d& b,
                                                                 const HvGePoint3d& c) {
    const auto pa = pixelOf(a), pb = pixelOf(b), pc = pixelOf(c);
    if (!pa || !pb || !pc) return std::nullopt;
    return std::array{*pa, *pb, *pc};
}

}  // namespace view
