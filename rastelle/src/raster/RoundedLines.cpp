/*
 * Builds dots from horizontal spans, and wide lines from a rectangle with a dot at each end.
 */
#include "raster/RoundedLines.h"

#include "raster/ThinLines.h"

namespace raster {

void drawRoundDot(FrameBuffer& frame, PixelPoint center, double radius, Color color) {
    // Rounds the diameter, then halves it downwards: a radius of 2.7 gives 5 / 2 = 2.
    const std::int64_t r = nearest(2 * radius) / 2;
    if (r < 1) return drawPoint(frame, center, color);

    // One row below rowOf, as for triangles, so that the dots line up with the rectangle of a wide
    // line.
    const std::int64_t middleRow = frame.rowOf(center.y) - 1;
    const std::int64_t last = std::min(r, frame.clipRegion().bottom - middleRow);
    for (std::int64_t k = std::max(-r, frame.clipRegion().top - middleRow); k <= last; ++k) {
        const std::int64_t width = nearest(2 * std::sqrt(static_cast<double>(r * r - k * k)));
        // At k = r the width is 0 and is skipped, as fillSpan includes both ends and would paint a
        // pixel.
        if (width > 0) frame.fillSpan(middleRow + k, center.x - width / 2, center.x + (width - width / 2), color);
    }
}

void drawThickLine(FrameBuffer& frame, Precision precision, PixelPoint from, PixelPoint to, std::int32_t lineWeight,
                   Color color) {
    const double radius = lineWeight * 0.5;
    if (from != to) {
        const double dx = static_cast<double>(to.x) - from.x;
        const double dy = static_cast<double>(to.y) - from.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Steps sideways from an end, at right angles to the line; the length is not 0 because the
        // ends differ.
        const auto beside = [&](PixelPoint end, double distance) {
            return CutCorner<0>{end.x - dy / length * distance, end.y + dx / length * distance};
        };
        const CutCorner<0> corners[] = {beside(from, radius), beside(to, radius), beside(to, -radius),
                                        beside(from, -radius)};
        fillFlatPolygon(frame, precision, corners, color);
        drawRoundDot(frame, from, radius, color);
    }
    drawRoundDot(frame, to, radius, color);
}

}  // namespace raster
