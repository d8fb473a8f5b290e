// Runs the input as a list of drawing operations. None may touch a pixel that is clipped, or a row's padding.
#include <cstdlib>
#include <vector>

#include "ByteInput.h"
#include "raster/RoundedLines.h"
#include "raster/ThinLines.h"
#include "raster/WidePolyline.h"

namespace {

using namespace raster;

// Turns bytes into geometry. A used-up input gives zeros, so a drawing begun with the last bytes
// still completes, with its remaining points at the origin.
class Input : public ByteInput {
public:
    using ByteInput::ByteInput;

    // Mostly near the buffer, where the cases are.
    double coordinate() {
        // Case 0 can be any double, also infinite or not a number. Five of the eight values reach
        // the default, an integer division that gives whole numbers from -64 to 63: 5 becomes 2.
        // Case 2 gives fractions of a pixel between -128 and 128.
        switch (below(8)) {
            case 0: return take<double>();
            case 1: return take<std::int32_t>() / 2;
            case 2: return take<std::int16_t>() / 256.0;
            default: return take<std::int8_t>() / 2;
        }
    }

    PlanePoint point() { return {coordinate(), coordinate()}; }

    PixelPoint pixel() {
        const PlanePoint at = point();
        // A point that has no pixel is replaced by a far corner of the coordinate range, so such
        // input tests the limits instead of being dropped.
        return toPixel(at.real(), at.imag()).value_or(PixelPoint{kCoordinateLimit, -kCoordinateLimit});
    }

    std::array<PixelPoint, 3> triangle() { return {pixel(), pixel(), pixel()}; }
    // Half of the weights are 0 to 39. The mask clears the sign bit of the others, so a weight is
    // never negative.
    std::int32_t lineWeight() { return below(2) == 0 ? below(40) : take<std::int32_t>() & INT32_MAX; }
};

// The two corners may come in either order and lie outside the buffer. With no contours no mask is
// set and only the rectangle clips; otherwise each triangle is closed as a contour of its own.
void clip(FrameBuffer& frame, Input& input) {
    const PixelPoint a = input.pixel(), b = input.pixel();
    frame.setClipRegion(a.x, a.y, b.x, b.y);
    const int contours = input.below(3);
    if (contours > 0) frame.setClipMask();
    for (int i = 0; i < contours; ++i) {
        const std::array corners = input.triangle();
        frame.fillTriangleMask(corners[0], corners[1], corners[2]);
        frame.closeMaskContour();
    }
}

void drawTextured(FrameBuffer& frame, Input& input, Precision precision, std::uint8_t alpha) {
    constexpr int kDepths[] = {1, 4, 8, 24, 32};
    Texture texture{.width = input.below(10), .height = input.below(10)};
    // One number picks both the format and its depth, so kDepths must keep the order of the
    // TexelFormat values.
    const int format = input.below(std::size(kDepths));
    texture.format = static_cast<TexelFormat>(format);
    texture.alpha = static_cast<TexelAlpha>(input.below(4));
    texture.rgbOrder = input.below(2) != 0;
    // Rounds the bits of a row up to whole bytes: 9 texels of 4 bits are 36 bits, hence 5 bytes.
    texture.scanLineLength = (texture.width * kDepths[format] + 7) / 8;
    // Holds exactly the rows and no more, so a read beyond the last one leaves the allocation. It
    // must outlive the fill, since the texture only points to it. Width or height may be 0.
    const std::vector<std::uint8_t> texels(texture.scanLineLength * texture.height, input.take<std::uint8_t>());
    texture.scanLines = texels.data();
    std::array<TexturedCorner, 3> corners;
    for (TexturedCorner& corner : corners) corner = {input.pixel(), input.coordinate(), input.coordinate()};
    fillImageTriangle(frame, precision, corners, texture, input.below(2) == 0 ? clampTexel : repeatTexel, alpha);
}

void drawOutline(FrameBuffer& frame, Input& input, Precision precision, Color color) {
    // From none to five points, so that empty and single-point outlines occur too.
    std::vector<PlanePoint> points(input.below(6));
    for (PlanePoint& point : points) point = input.point();
    const LineStyle style = {input.lineWeight(), LineCap{input.below(5)}, LineJoin{input.below(5)}};
    drawLineweightOutline(frame, precision, points, input.below(2) != 0, style, color);
}

// The count must stay last: it is the bound for the random choice, and an operation placed after
// it would never be drawn.
enum Operation { kPoint, kLine, kSmoothLine, kDot, kThickLine, kOutline, kFlat, kShaded, kTextured, kOperationCount };

void draw(FrameBuffer& frame, Input& input) {
    const int operation = input.below(kOperationCount);
    const Precision precision = input.below(2) == 0 ? Precision::Default : Precision::Precise;
    const auto color = input.take<Color>();
    // These three kinds read values of their own and return before the triangle is taken. The
    // others share its three pixels, even where they use only one or two.
    if (operation == kOutline) return drawOutline(frame, input, precision, color);
    if (operation == kTextured) return drawTextured(frame, input, precision, alphaOf(color));
    if (operation == kSmoothLine) {
        const PlanePoint a = input.point(), b = input.point();
        return drawSmoothLine(frame, a.real(), a.imag(), b.real(), b.imag(), color);
    }
    const auto [a, b, c] = input.triangle();
    switch (operation) {
        case kPoint: return drawPoint(frame, a, color);
        case kLine: return drawLine(frame, a, b, color);
        case kDot: return drawRoundDot(frame, a, input.lineWeight() * 0.5, color);
        case kThickLine: return drawThickLine(frame, precision, a, b, input.lineWeight(), color);
        case kFlat: return fillFlatTriangle(frame, precision, {a, b, c}, color);
        // Only kShaded gets here. The inverted colour differs from the first in each bit, which
        // gives steep gradients, while one alpha holds for the whole triangle.
        default: return fillGouraudTriangle(frame, precision, {{{a, color}, {b, ~color}, {c, kBlack}}}, alphaOf(color));
    }
}

// Relies on the buffer having been prepared black, so black paint outside the clip goes unseen. A
// padding byte divided by the pixel size gives a column at or beyond the width.
void requireClippedPixelsBlack(const FrameBuffer& frame) {
    for (std::int32_t row = 0; row < frame.height(); ++row) {
        for (std::size_t byte = 0; byte < frame.scanLineSize(); ++byte) {
            const bool isPainted = frame.scanLines()[row * frame.scanLineSize() + byte] != 0;
            if (isPainted && !frame.isVisible(static_cast<std::int64_t>(byte / kPixelSize), row)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input({data, size});
    FrameBuffer frame;
    // Sizes run from 0 to 47, so an empty buffer is a case too.
    const int width = input.below(48), height = input.below(48);
    frame.prepare(width, height, kBlack);
    // The clip is set once, before any drawing, because the final check judges all pixels by the
    // clip in force at the end. Each later operation takes at least one byte, so the loop ends.
    if (input.below(2) != 0) clip(frame, input);
    while (!input.isUsedUp()) draw(frame, input);
    requireClippedPixelsBlack(frame);
    return 0;
}
