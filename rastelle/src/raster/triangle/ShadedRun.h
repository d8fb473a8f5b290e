// Runs of pixels whose colour changes evenly, in 16.16 fixed point. Where the processor has SSE2 the same pixels are
// computed eight at a time.
#pragma once

#include "raster/FrameBuffer.h"
#include "raster/triangle/Ramp.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace raster {

// The channels of a Pixel, and a fourth lane that stays 0.
using ChannelLanes [[gnu::vector_size(16)]] = std::int32_t;
using ChannelRamp = Ramp<ChannelLanes, std::int32_t>;

inline Pixel pixelOf(ChannelLanes channels) {
    const auto level = [&](int i) { return static_cast<std::uint8_t>(std::clamp(channels[i] >> kFixedShift, 0, 255)); };
    return {level(0), level(1), level(2)};
}

// `pixels` lies in a FrameBuffer, and `count` is 1 or more.
inline void storeShadedRun(std::uint8_t* pixels, ChannelRamp ramp, std::int64_t count);

// The product of each lane and a fixed-point factor of at most one half, rounded down.
inline ChannelLanes scaled(ChannelLanes channels, std::int32_t factor);

#ifdef __SSE2__

inline ChannelLanes scaled(ChannelLanes channels, std::int32_t factor) {
    // The halves of each lane are multiplied apart. As a signed half, the factor fits only when negated.
    const __m128i low = _mm_mulhi_epu16(__m128i(channels), _mm_set1_epi32(factor));
    const __m128i negatedHigh = _mm_madd_epi16(__m128i(channels), _mm_set1_epi32(-factor << kFixedShift));
    return ChannelLanes(low) - ChannelLanes(negatedHigh);
}

// Lays the channels out as they lie in memory: four pixels are the lanes (b g r b) (g r b g) (r b g r).
class ShadedBytes {
public:
    static constexpr int kPixels = 8;

    explicit ShadedBytes(ChannelRamp ramp)
        : m_a(lanes<0>(ramp.value) + (lanes<0>(ramp.step) & ChannelLanes{0, 0, 0, -1})),
          m_b(lanes<1>(ramp.value + ramp.step) + (lanes<1>(ramp.step) & ChannelLanes{0, 0, -1, -1})),
          m_c(lanes<2>(ramp.value + 2 * ramp.step) + (lanes<2>(ramp.step) & ChannelLanes{0, -1, -1, -1})),
          m_stride(4 * ramp.step) {}

    void storeNext(std::uint8_t* pixels) {
        const Bytes bytes = next();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), bytes.first);
        _mm_storeu_si64(pixels + sizeof(__m128i), bytes.rest);
    }

    // Stores the bytes of the last `count` pixels and none beyond, as two stores of one size that overlap. The bytes
    // go from registers straight to the row: merging with the row's own bytes would first have to read them, and wait
    // for memory at every row of a small triangle, and a copy on the stack would be read back across two stores.
    void storeLast(std::uint8_t* pixels, std::int64_t count) {
        const Bytes fresh = next();
        const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(fresh.first));
        const auto middle = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(fresh.first, fresh.first)));
        const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(fresh.rest));
        const auto size = static_cast<unsigned>(count) * kPixelSize;
        // The eight bytes from `offset` on, for an offset of 0 to 16.
        const auto bytesFrom = [&](unsigned offset) {
            const auto pair = offset < 8 ? static_cast<unsigned __int128>(middle) << 64 | low
                                         : static_cast<unsigned __int128>(high) << 64 | middle;
            return static_cast<std::uint64_t>(pair >> (8 * (offset & 7) + (offset == 16 ? 64 : 0)));
        };
        if (size >= 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), fresh.first);
            store<8>(pixels + size - 8, bytesFrom(size - 8));
        } else if (size >= 8) {
            store<8>(pixels, low);
            store<8>(pixels + size - 8, bytesFrom(size - 8));
        } else if (size >= 4) {
            store<4>(pixels, low);
            store<4>(pixels + size - 4, low >> 8 * (size - 4));
        } else {
            store<2>(pixels, low);
            store<2>(pixels + size - 2, low >> 8 * (size - 2));
        }
    }

private:
    struct Bytes {
        __m128i first, rest;
    };

    // The lowest `kSize` bytes of `bytes`, which lie in memory lowest first.
    template <std::size_t kSize>
    static void store(std::uint8_t* target, std::uint64_t bytes) {
        std::memcpy(target, &bytes, kSize);
    }

    template <int kFirst>
    static ChannelLanes lanes(ChannelLanes channels) {
        return __builtin_shufflevector(channels, channels, kFirst, (kFirst + 1) % 3, (kFirst + 2) % 3, kFirst);
    }

    template <int kFirst>
    __m128i take(ChannelLanes& channels) const {
        return __m128i(std::exchange(channels, channels + lanes<kFirst>(m_stride)) >> kFixedShift);
    }

    // Packing saturates, which clamps the channels.
    Bytes next() {
        const __m128i a = take<0>(m_a), b = take<1>(m_b), c = take<2>(m_c);
        const __m128i rest = _mm_packs_epi32(take<1>(m_b), take<2>(m_c));
        return {_mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, take<0>(m_a))),
                _mm_packus_epi16(rest, rest)};
    }

    ChannelLanes m_a, m_b, m_c;
    ChannelLanes m_stride;
};

inline void storeShadedRun(std::uint8_t* pixels, ChannelRamp ramp, std::int64_t count) {
    ShadedBytes bytes(ramp);
    for (; count > ShadedBytes::kPixels; count -= ShadedBytes::kPixels, pixels += ShadedBytes::kPixels * kPixelSize) {
        bytes.storeNext(pixels);
    }
    bytes.storeLast(pixels, count);
}

#else

inline ChannelLanes scaled(ChannelLanes channels, std::int32_t factor) {
    const auto lane = [&](int i) {
        return static_cast<std::int32_t>(std::int64_t{channels[i]} * factor >> kFixedShift);
    };
    return ChannelLanes{lane(0), lane(1), lane(2), 0};
}

inline void storeShadedRun(std::uint8_t* pixels, ChannelRamp ramp, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) putPixel(pixels + i * kPixelSize, pixelOf(ramp.at(i)));
}

#endif

}  // namespace raster
