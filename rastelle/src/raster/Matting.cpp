/*
 * Turns the frame's three-byte pixels into four-byte ones, either all opaque or with an alpha
 * worked out from two drawings of a scene. Both ways walk frame and picture together through
 * forEachPixel, in the same row order.
 */
#include "raster/Matting.h"

namespace raster {
namespace {

constexpr float kFullScale = 255;

template <class Visit>
void forEachPixel(const FrameBuffer& frame, std::span<std::uint8_t> picture, Visit visit) {
    std::uint8_t* target = picture.data();
    const std::int32_t width = frame.width();
    for (std::int32_t row = 0; row < frame.height(); ++row) {
        // Each row starts afresh because the frame pads its rows, while the target runs on without
        // gaps.
        const std::uint8_t* source = frame.scanLines() + row * frame.scanLineSize();
        for (std::int32_t x = 0; x < width; ++x, source += kPixelSize, target += kAlphaPixelSize) visit(source, target);
    }
}

std::uint8_t toByte(float level) { return static_cast<std::uint8_t>(std::clamp(level, 0.0F, kFullScale) + 0.5F); }

// The scene on black is its colour times its coverage already, which is its share of the composite.
void composite(std::uint8_t* onBlack, float coverage, Color background) {
    // With coverage 0.8 and a transparent background the share is 0, so a level of 80 becomes 80 /
    // 0.8 = 100, with alpha 204.
    const float backgroundShare = (1 - coverage) * (alphaOf(background) / kFullScale);
    const float alpha = coverage + backgroundShare;
    const Pixel behind = pixelOf(background);
    for (int i = 0; i < kPixelSize; ++i) onBlack[i] = toByte((onBlack[i] + backgroundShare * behind[i]) / alpha);
    onBlack[kPixelSize] = toByte(alpha * kFullScale);
}

}  // namespace

void copyOpaque(const FrameBuffer& frame, std::span<std::uint8_t> picture) {
    forEachPixel(frame, picture, [](const std::uint8_t* source, std::uint8_t* target) {
        std::memcpy(target, source, kPixelSize);
        target[kPixelSize] = kOpaque;
    });
}

void matte(const FrameBuffer& onWhite, Color background, std::span<std::uint8_t> picture) {
    forEachPixel(onWhite, picture, [background](const std::uint8_t* white, std::uint8_t* black) {
        const int blue = white[0] - black[0], green = white[1] - black[1], red = white[2] - black[2];
        // A full difference means that nothing was drawn here. Taking this case first also keeps
        // coverage, and so the divisor in composite, above 0.
        if (std::max({blue, green, red}) == kOpaque) {
            putPixel(black, pixelOf(background));
            black[kPixelSize] = alphaOf(background);
        } else if (std::min({blue, green, red}) != 0) {
            composite(black, 1 - static_cast<float>(blue + green + red) / (kPixelSize * kFullScale), background);
        }
    });
}

}  // namespace raster
