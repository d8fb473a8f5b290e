// Points and lines one pixel wide, in device coordinates. They are clipped, and blended by the colour's alpha.
#pragma once

#include "raster/FrameBuffer.h"

namespace raster {

void drawPoint(FrameBuffer& frame, PixelPoint point, Color color);

// Bresenham's line, with both ends.
void drawLine(FrameBuffer& frame, PixelPoint from, PixelPoint to, Color color);

// Xiaolin Wu's anti-aliased line, cut to the frame's guard band first. One with an end that is not finite is dropped.
void drawSmoothLine(FrameBuffer& frame, double x0, double y0, double x1, double y1, Color color);

}  // namespace raster
