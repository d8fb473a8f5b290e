#include "raster/Triangles.h"

#include "raster/triangle/TriangleFills.h"

namespace raster {
namespace {

template <class Fill, class Corner, class ToVertex>
void fillTriangle(FrameBuffer& frame, Precision precision, const Fill& fill, const std::array<Corner, 3>& corners,
                  ToVertex toVertex) {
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

void fillFlatFan(FrameBuffer& frame, Precision precision, std::span<const std::optional<PixelPoint>> corners,
                 Color color) {
    for (std::size_t i = 2; i < corners.size(); ++i) {
        if (corners[0] && corners[i - 1] && corners[i]) {
            fillFlatTriangle(frame, precision, {*corners[0], *corners[i - 1], *corners[i]}, color);
        }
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
    if (!texture.scanLines || texture.width == 0 || texture.height == 0) return;
    const auto width = static_cast<double>(texture.width), height = static_cast<double>(texture.height);
    fillTriangle(frame, precision, TextureFill(texture, addressMode, alpha), corners,
                 [&](const TexturedCorner& corner) {
                     return TextureFill::Corner{corner.point, {width * corner.u, height * corner.v}};
                 });
}

}  // namespace raster
