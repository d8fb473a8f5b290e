// Colours, and how they get into the three bytes of a pixel.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace raster {

// Red in the lowest byte, then green, blue and opacity.
using Color = std::uint32_t;

// A pixel as it is stored: blue, green, red.
using Pixel = std::array<std::uint8_t, 3>;

constexpr int kPixelSize = sizeof(Pixel);

// Bits a pixel: of the frame buffer, and of a picture that adds alpha to it.
constexpr std::uint32_t kPixelDepth = 8 * kPixelSize;
constexpr std::uint32_t kAlphaPixelDepth = kPixelDepth + 8;

constexpr std::uint8_t kTransparent = 0;
constexpr std::uint8_t kOpaque = 255;

constexpr Color makeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = kOpaque) {
    return Color{red} | Color{green} << 8 | Color{blue} << 16 | Color{alpha} << 24;
}

constexpr Color kBlack = makeColor(0, 0, 0);
constexpr Color kWhite = makeColor(255, 255, 255);

constexpr std::uint8_t alphaOf(Color color) { return static_cast<std::uint8_t>(color >> 24); }
constexpr Color withAlpha(Color color, std::uint8_t alpha) { return (color & 0xffffff) | Color{alpha} << 24; }

constexpr Pixel pixelOf(Color color) {
    return {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
            static_cast<std::uint8_t>(color)};
}

inline void putPixel(std::uint8_t* target, Pixel source) { std::memcpy(target, source.data(), kPixelSize); }

// Divides by 256, so even an alpha of 255 leaves a trace of the old pixel.
inline void mixPixel(std::uint8_t* target, Pixel source, int alpha) {
    for (int i = 0; i < kPixelSize; ++i) {
        target[i] = static_cast<std::uint8_t>(target[i] - ((target[i] - source[i]) * alpha >> 8));
    }
}

// Calls `draw` with the function (target, source) that writes a pixel at this opacity, so that its loops need not ask.
template <class Draw>
void withPixelWriter(std::uint8_t alpha, Draw draw) {
    if (alpha == kOpaque) {
        draw([](std::uint8_t* target, Pixel source) { putPixel(target, source); });
    } else if (alpha != kTransparent) {
        draw([alpha](std::uint8_t* target, Pixel source) { mixPixel(target, source, alpha); });
    }
}

inline void blendPixel(std::uint8_t* target, Color color) {
    withPixelWriter(alphaOf(color), [&](auto write) { write(target, pixelOf(color)); });
}

}  // namespace raster
