#pragma once

#include "raster/Color.h"

namespace raster {

// Paints runs of pixels in one colour, blended by its alpha.
class Brush {
public:
    explicit Brush(Color color) : m_alpha(alphaOf(color)) { m_pattern.fill(pixelOf(color)); }

    std::uint8_t alpha() const { return m_alpha; }

    // `count` is 1 or more.
    void paint(std::uint8_t* pixels, std::int64_t count) const {
        if (m_alpha == kOpaque) return store(pixels, count);
        const Pixel source = m_pattern[0];
        const int alpha = m_alpha;
        for (; count > 0; --count, pixels += kPixelSize) mixPixel(pixels, source, alpha);
    }

private:
    // Sixteen pixels fill three vector registers exactly.
    static constexpr int kPatternLength = 16;

    // A run is covered by copies of fixed size that overlap, which costs less than a loop over its last pixels.
    void store(std::uint8_t* pixels, std::int64_t count) const {
        if (count >= kPatternLength) {
            for (std::int64_t i = 0; i < count - kPatternLength; i += kPatternLength) copy<kPatternLength>(pixels, i);
            copy<kPatternLength>(pixels, count - kPatternLength);
        } else if (count >= 8) {
            copy<8>(pixels, 0);
            copy<8>(pixels, count - 8);
        } else if (count >= 4) {
            copy<4>(pixels, 0);
            copy<4>(pixels, count - 4);
        } else {
            copy<1>(pixels, 0);
            copy<1>(pixels, count / 2);
            copy<1>(pixels, count - 1);
        }
    }

    template <int kCount>
    void copy(std::uint8_t* pixels, std::int64_t first) const {
        std::memcpy(pixels + first * kPixelSize, m_pattern.data(), kCount * kPixelSize);
    }

    std::array<Pixel, kPatternLength> m_pattern;
    std::uint8_t m_alpha;
};

}  // namespace raster
