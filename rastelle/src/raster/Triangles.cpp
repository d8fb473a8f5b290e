/*
 * Turns the public triangle and polygon calls into runs of TriangleRasterizer. Each call builds a
 * fill and a small function that converts its corners to the fill's vertex type, and
 * `fillTriangle` then picks the arithmetic by precision. Polygons are cut and rounded first, then
 * drawn as flat triangles.
 */
#include "raster/Triangles.h"

#include "raster/triangle/TriangleFills.h"

namespace raster {
namespace {

template <class Fill, class Corner, class ToVertex>
void fillTriangle(FrameBuffer& frame, Precision precision, const Fill& fill, const std::array<Corner, 3>& corners,
                  ToVertex toVertex) {
    // TriangleRasterizer requires a clip region that is not empty.
    if (frame.clipRegion().isEmpty()) return;
    const Triangle<typename Fill::Corner> triangle = {toVertex(corners[0]), toVertex(corners[1]), toVertex(corners[2])};
    if (precision == Precision::Precise) {
        TriangleRasterizer<Fill, DoubleArithmetic>(frame, fill).draw(triangle);
    } else {
        TriangleRasterizer<Fill, FixedPointArithmetic>(frame, fill).draw(triangle);
    }
}

}  // namespace

void fillFlatTriangle(FrameBuffer& frame, Precision precision, const std::array<PixelPoint, 3>& corners, Color color) {
    fillTriangle(frame, precision, FlatFill(color), corners, [](PixelPoint point) { return FlatFill::Corner{point}; });
}

void fillFlatPolygon(FrameBuffer& frame, Precision precision, std::span<const CutCorner<0>> corners, Color color) {
    // The pieces of wide lines have three or four corners; unless they reach beyond the band, they take no memory but
    // the stack's.
    constexpr std::size_t kCornersOnTheStack = 8;
    // The span returned by `within` may point into this vector, which therefore has to outlive the
    // loops below.
    std::vector<CutCorner<0>> cut;
    corners = GuardBand(frame).within(corners, cut);
    std::array<PixelPoint, kCornersOnTheStack> onTheStack;
    // Stays empty for up to 8 corners, and that emptiness selects the stack array in the next
    // line.
    std::vector<PixelPoint> onTheHeap(corners.size() > onTheStack.size() ? corners.size() : 0);
    const std::span<PixelPoint> pixels = onTheHeap.empty() ? std::span(onTheStack).first(corners.size()) : onTheHeap;
    // Every corner is converted before anything is filled, so a bad last corner does not leave
    // half a polygon behind.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto pixel = toPixel(corners[i].x, corners[i].y);
        if (!pixel) return;
        pixels[i] = *pixel;
    }
    // Fewer than three corners, as may remain after the cut, give no triangle.
    for (std::size_t i = 2; i < pixels.size(); ++i) {
        fillFlatTriangle(frame, precision, {pixels[0], pixels[i - 1], pixels[i]}, color);
    }
}

void fillGouraudTriangle(FrameBuffer& frame, Precision precision, const std::array<ShadedCorner, 3>& corners,
                         std::uint8_t alpha) {
    fillTriangle(frame, precision, GouraudFill(alpha), corners, [](const ShadedCorner& corner) {
        const Pixel pixel = pixelOf(corner.color);
        return GouraudFill::Corner{corner.point, {pixel[0], pixel[1], pixel[2]}};
    });
}

void fillImageTriangle(FrameBuffer& frame, Precision precision, const std::array<TexturedCorner, 3>& corners,
                       const Texture& texture, TexelAddressMode addressMode, std::uint8_t alpha) {
    // Besides having nothing to show, a size of 0 would break the address modes: `repeatTexel`
    // divides by it.
    if (!texture.scanLines || texture.width == 0 || texture.height == 0) return;
    const auto width = static_cast<double>(texture.width), height = static_cast<double>(texture.height);
    fillTriangle(frame, precision, TextureFill(texture, addressMode, alpha), corners,
                 [&](const TexturedCorner& corner) {
                     // Scales to texels: a `u` of 0.5 on a texture 64 wide is column 32.
                     return TextureFill::Corner{corner.point, {width * corner.u, height * corner.v}};
                 });
}

}  // namespace raster
