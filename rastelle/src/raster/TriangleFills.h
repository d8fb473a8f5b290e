// The three ways to paint the rows of a TriangleRasterizer.
#pragma once

#include "raster/Brush.h"
#include "raster/Texture.h"
#include "raster/TriangleRasterizer.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace raster {

// Paints one colour. Its corners carry no values, so the edges have nothing but x to advance, and
// `paintRow` ignores the two value arguments. In fixed point, having no values is also what makes
// the rasterizer widen the tips of slivers.
class FlatFill {
public:
    using Corner = Vertex<std::int32_t, 0>;

    explicit FlatFill(Color color) : m_brush(color) {}

    void paintRow(FrameBuffer& frame, std::int64_t row, std::int64_t first, std::int64_t last, const auto&,
                  const auto&) const {
        frame.forEachRun(row, first, last, [this](std::uint8_t* pixels, std::int64_t, std::int64_t count) {
            m_brush.paint(pixels, count);
        });
    }

private:
    Brush m_brush;
};

// A row steps by its difference over its width, so its last pixel stops one step short of the right edge's colour.
class GouraudFill {
public:
    using Corner = Vertex<std::int32_t, kPixelSize>;  // in the order of a Pixel

    template <class Number>
    using Channels = std::array<Ramp<Number>, kPixelSize>;

    explicit GouraudFill(std::uint8_t alpha) : m_alpha(alpha) {}

    // The ramps count from `first`, the row's true left end, and not from where a visible run
    // begins. With `first` at 10, a run that starts at column 14 begins at step 4, so clipping
    // does not shift the colours.
    template <class Number>
    void paintRow(FrameBuffer& frame, std::int64_t row, std::int64_t first, std::int64_t last,
                  const Channels<Number>& left, const Channels<Number>& right) const {
        // The rasterizer passes `first` no greater than `last`, so the width is at least 1 and can
        // divide.
        const std::int64_t width = last - first + 1;
        const Channels<Number> ramps = {across(left[0].value, right[0].value, width),
                                        across(left[1].value, right[1].value, width),
                                        across(left[2].value, right[2].value, width)};
        frame.forEachRun(row, first, last, [=, this](std::uint8_t* pixels, std::int64_t x, std::int64_t count) {
            paintRun(pixels, ramps, x - first, count);
        });
    }

private:
    using Fixed = FixedPointArithmetic;

    static Ramp<std::int64_t> across(std::int64_t left, std::int64_t right, std::int64_t width) {
        // Both values are already in 16.16, so the product needs 64 bits before it is shifted
        // back. From 0 to 255 over 4 pixels, the reciprocal is 16384 and the step 63.75, which
        // gives the levels 0, 63, 127 and 191.
        return {left, (right - left) * (Fixed::kOne / width) >> Fixed::kShift};
    }
    static Ramp<double> across(double left, double right, std::int64_t width) {
        return DoubleArithmetic::channel(left, right, static_cast<double>(width));
    }

    // Rounding can leave a falling channel slightly below 0. Without the clamp, a level of -1
    // would wrap to 255.
    static std::uint8_t level(std::int64_t value) { return std::clamp<std::int64_t>(value >> Fixed::kShift, 0, 255); }
    static std::uint8_t level(double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)); }

    template <class Number>
    void paintRun(std::uint8_t* pixels, Channels<Number> ramps, std::int64_t start, std::int64_t count) const {
#ifdef __SSE2__
        // `storeInFours` takes integer ramps only and overwrites what is there, so doubles and
        // translucent fills use the loop below.
        if constexpr (std::is_integral_v<Number>) {
            if (m_alpha == kOpaque) return storeInFours(pixels, ramps, start, count);
        }
#endif
        withPixelWriter(m_alpha, [&](auto write) {
            for (std::int64_t i = start; i < start + count; ++i, pixels += kPixelSize) {
                write(pixels, {level(ramps[0].at(i)), level(ramps[1].at(i)), level(ramps[2].at(i))});
            }
        });
    }

#ifdef __SSE2__
    // Four pixels are twelve channels in three registers. Packing them into bytes clamps them too.
    static void storeInFours(std::uint8_t* pixels, Channels<std::int64_t> ramps, std::int64_t start,
                             std::int64_t count) {
        // A channel in 16.16 stays below 2^24, so it fits a 32-bit lane with room for the steps
        // past the end of a run. The fourth lane must be 0 in both value and step, because the
        // neighbouring pixel is merged into it with an OR.
        const auto lanes = [&](auto of) { return _mm_setr_epi32(of(ramps[0]), of(ramps[1]), of(ramps[2]), 0); };
        const __m128i value = lanes([start](auto ramp) { return static_cast<int>(ramp.at(start)); });
        const __m128i step = lanes([](auto ramp) { return static_cast<int>(ramp.step); });

        // From (b g r 0) of four pixels to (b g r b) (g r b g) (r b g r).
        const __m128i second = _mm_add_epi32(value, step), third = _mm_add_epi32(second, step);
        __m128i a = _mm_or_si128(value, _mm_slli_si128(second, 12));
        __m128i b = _mm_or_si128(_mm_srli_si128(second, 4), _mm_slli_si128(third, 8));
        __m128i c = _mm_or_si128(_mm_srli_si128(third, 8), _mm_slli_si128(_mm_add_epi32(third, step), 4));
        // Each register moves on by four pixels at a time, hence four steps.
        const __m128i stride = _mm_slli_epi32(step, 2);

        const auto nextFour = [&] {
            const auto whole = [](__m128i fixed) { return _mm_srai_epi32(fixed, Fixed::kShift); };
            const __m128i bytes =
                _mm_packus_epi16(_mm_packs_epi32(whole(a), whole(b)), _mm_packs_epi32(whole(c), whole(c)));
            // The shuffles repeat the channel order of each register, (b g r b), (g r b g) and (r
            // b g r), and must change together with it.
            a = _mm_add_epi32(a, _mm_shuffle_epi32(stride, _MM_SHUFFLE(0, 2, 1, 0)));
            b = _mm_add_epi32(b, _mm_shuffle_epi32(stride, _MM_SHUFFLE(1, 0, 2, 1)));
            c = _mm_add_epi32(c, _mm_shuffle_epi32(stride, _MM_SHUFFLE(2, 1, 0, 2)));
            return bytes;
        };
        // Stops with one to four pixels left, never none: a count of 9 goes 9, 5, 1. The two
        // stores write 8 and 4 bytes, exactly four pixels, so nothing after them is touched.
        for (; count > 4; count -= 4, pixels += 4 * kPixelSize) {
            const __m128i bytes = nextFour();
            _mm_storeu_si64(pixels, bytes);
            _mm_storeu_si32(pixels + 8, _mm_srli_si128(bytes, 8));
        }

        // The last one to four, without a branch: the final pixel is written more than once.
        const __m128i rest = nextFour();
        // For a count of 2 the offsets are 0, 3, 3 and 3, so no byte beyond the run is written.
        // This needs a count of at least 1.
        for (std::int64_t i = 0; i < 4; ++i) {
            const std::int64_t offset = std::min(i, count - 1) * kPixelSize;
            std::memcpy(pixels + offset, reinterpret_cast<const std::uint8_t*>(&rest) + offset, kPixelSize);
        }
    }
#endif

    std::uint8_t m_alpha;
};

// Paints texels found by running texture coordinates along each row. Its corner values are
// doubles, so the edges carry them as doubles in both precisions, and `paintRow` needs no
// template. The texture is held by reference and must outlive the fill.
class TextureFill {
public:
    using Corner = Vertex<double, 2>;  // column and row, in texels
    using Coordinates = std::array<Ramp<double>, 2>;

    TextureFill(const Texture& texture, TexelAddressMode addressMode, std::uint8_t alpha)
        : m_texture(texture), m_fetch(texelFetcher(texture)), m_address(addressMode), m_alpha(alpha) {}

    void paintRow(FrameBuffer& frame, std::int64_t row, std::int64_t first, std::int64_t last, const Coordinates& left,
                  const Coordinates& right) const {
        const auto width = static_cast<double>(last - first + 1);
        const Ramp<double> u = {left[0].value, (right[0].value - left[0].value) / width};
        const Ramp<double> v = {left[1].value, (right[1].value - left[1].value) / width};
        frame.forEachRun(row, first, last, [&](std::uint8_t* pixels, std::int64_t x, std::int64_t count) {
            withPixelWriter(m_alpha, [&](auto write) {
                for (std::int64_t i = x - first; count > 0; --count, ++i, pixels += kPixelSize) {
                    // Starts as the pixel already in the frame, because the fetcher may leave a
                    // transparent texel unwritten. What is then written back is the old colour.
                    Pixel texel = {pixels[0], pixels[1], pixels[2]};
                    m_fetch(m_texture, index(u.at(i), m_texture.width), index(v.at(i), m_texture.height), texel.data());
                    write(pixels, texel);
                }
            });
        });
    }

private:
    // A degenerate placement gives coordinates of any size, or no numbers at all.
    std::int64_t index(double coordinate, std::int64_t size) const {
        // Keeps the value well inside the range of a 64-bit integer before it is rounded to one.
        // The comparison is false for a NaN, which therefore becomes the lower limit; `clampTexel`
        // then turns it into texel 0. An infinity ends at one of the two limits.
        constexpr double kFarthest = 0x1p62;
        return m_address(nearest(coordinate > -kFarthest ? std::min(coordinate, kFarthest) : -kFarthest), size);
    }

    const Texture& m_texture;
    TexelFetcher m_fetch;
    TexelAddressMode m_address;
    std::uint8_t m_alpha;
};

}  // namespace raster
