// Wide polylines with styled ends and corners, cut into triangles, quadrilaterals and dots.
#pragma once

#include <complex>

#include "raster/Triangles.h"

namespace raster {

// A point or a vector in device coordinates, as x + iy: a product with it is a rotation.
using PlanePoint = std::complex<double>;

// Any other value draws nothing.
enum class LineCap { Butt = 0, Square = 1, Rounded = 2, Diamond = 3 };
enum class LineJoin { Mitre = 0, Bevel = 1, Rounded = 2, Diamond = 3 };

struct LineStyle {
    std::int32_t lineWeight = 0;  // in pixels
    LineCap cap = LineCap::Rounded;
    LineJoin join = LineJoin::Rounded;
};

// A closed polyline repeats its first point as its last, and has a join there in place of caps. Mitres have no limit.
// The pieces overlap, which shows in a colour that is not opaque. A piece with a corner that cannot be drawn, as one
// beyond kCoordinateLimit or not a number, is left out, and the rest drawn.
void drawLineweightOutline(FrameBuffer& frame, Precision precision, std::span<const PlanePoint> points, bool isClosed,
                           const LineStyle& style, Color color);

}  // namespace raster
