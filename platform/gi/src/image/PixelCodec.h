#pragma once

#include <gi/HvGiRasterImage.h>

#include <array>
#include <vector>

namespace gi {

constexpr std::uint32_t kMaxIndexedDepth = 8;
constexpr std::uint32_t kDepthWithAlpha = 32;

// The next of the six depths, or the greatest.
std::uint32_t storedDepth(std::uint32_t depth);

// The format itself when its channels lie within a pixel of that depth, else the usual one of the depth.
HvGiPixelFormat formatFor(std::uint32_t depth, HvGiPixelFormat format);

// The bits of pixel x in a row. Storing expects them to be zero.
std::uint32_t loadPixel(const std::uint8_t* row, std::size_t x, std::uint32_t depth);
void storePixel(std::uint8_t* row, std::size_t x, std::uint32_t depth, std::uint32_t bits);

// Turns the bits of a pixel into its colour and opacity.
class PixelDecoder {
public:
    PixelDecoder(const HvGiRasterImageDesc& image, bool withTransparency);

    HvColorRef operator()(std::uint32_t bits) const;

private:
    bool m_isIndexed;
    HvGiPixelFormat m_format;
    HvGiRasterImage::TransparencyMode m_transparency;
    std::array<HvColorRef, 1 << kMaxIndexedDepth> m_palette;
};

// The reverse. An indexed image must have a palette.
class PixelEncoder {
public:
    explicit PixelEncoder(const HvGiRasterImageDesc& image);

    std::uint32_t operator()(HvColorRef color);

private:
    struct Answer {
        HvColorRef color = 0;  // opaque once it has been asked for
        std::uint32_t index = 0;
    };

    std::uint32_t nearestEntry(HvColorRef color) const;

    HvGiPixelFormat m_format;
    HvArray<HvColorRef> m_palette;
    std::vector<Answer> m_answers;
};

}  // namespace gi
