// Dots, and wide lines that end in them, in device coordinates. They are clipped, and blended by the colour's alpha.
#pragma once

#include "raster/Triangles.h"

namespace raster {

// A filled circle, or one pixel when it is too small for that. The radius is at most kCoordinateLimit.
void drawRoundDot(FrameBuffer& frame, PixelPoint center, double radius, Color color);

// A segment `lineWeight` pixels wide.
void drawThickLine(FrameBuffer& frame, Precision precision, PixelPoint from, PixelPoint to, std::int32_t lineWeight,
                   Color color);

}  // namespace raster
