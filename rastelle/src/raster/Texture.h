// An image as the triangle fills read it.
#pragma once

#include <algorithm>
#include <cstddef>

#include "raster/Color.h"

namespace raster {

// Indexes run from the most significant bit of a byte. The fourth byte of a 32-bit texel is its alpha.
enum class TexelFormat { Index1, Index4, Index8, Color24, Color32 };

// What the alpha of a texel, or of its palette entry, does.
enum class TexelAlpha { Ignored, SkipsTransparent, SkipsUnlessOpaque, Blends };

struct Texture {
    const std::uint8_t* scanLines = nullptr;  // borrowed
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::size_t scanLineLength = 0;
    TexelFormat format = TexelFormat::Color24;
    TexelAlpha alpha = TexelAlpha::Ignored;
    bool rgbOrder = false;  // red is a texel's first byte, not blue
    std::array<Color, 256> palette{};
};

// Writes a texel that lies within the texture to the three bytes at `out`, as far as its alpha lets it.
using TexelFetcher = void (*)(const Texture& texture, std::int64_t column, std::int64_t row, std::uint8_t* out);
TexelFetcher texelFetcher(const Texture& texture);

// Brings a column or a row within a texture of that size, which is at least 1.
using TexelAddressMode = std::int64_t (*)(std::int64_t index, std::int64_t size);

inline std::int64_t clampTexel(std::int64_t index, std::int64_t size) {
    return std::clamp<std::int64_t>(index, 0, size - 1);
}

inline std::int64_t repeatTexel(std::int64_t index, std::int64_t size) {
    const std::int64_t rest = index % size;
    return rest < 0 ? rest + size : rest;
}

}  // namespace raster
