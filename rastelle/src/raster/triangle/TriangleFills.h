// The three ways to paint the rows of a TriangleRasterizer.
#pragma once

#include "raster/Brush.h"
#include "raster/Texture.h"
#include "raster/triangle/ShadedRun.h"
#include "raster/triangle/TriangleRasterizer.h"

namespace raster {

// Each fill turns corner values into colours in two stages. The rasterizer first asks blends(),
// which decides whether a triangle is walked whole, with shared edges painted once, or by the
// quicker walk that may repeat them. It then takes ramps from rampsOf for each edge, steps them
// row by row, and hands their current values to paintRow, which spreads them from `first` to
// `last`, both included. A fill keeps no state between rows, so the rasterizer may paint from a
// copy.
class FlatFill {
public:
    using Corner = Vertex<std::int32_t, 0>;

    explicit FlatFill(Color color) : m_brush(color) {}

    bool blends() const { return m_brush.alpha() != kOpaque; }

    // The empty array marks the fill as flat for the rasterizer, which widens the tips of slivers
    // only for such fills in fixed point.
    static std::array<Ramp<double>, 0> rampsOf(const Corner&, const Corner&, auto) { return {}; }

    void paintRow(const FrameBuffer::Rows& frame, std::int64_t row, std::int64_t first, std::int64_t last, const auto&,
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

    using FixedRamps = std::array<ChannelRamp, 1>;
    using DoubleRamps = std::array<Ramp<double>, kPixelSize>;

    explicit GouraudFill(std::uint8_t alpha) : m_alpha(alpha) {}

    bool blends() const { return m_alpha != kOpaque; }

    // One rounded quotient serves all channels, so the far corner may be missed slightly: from 0
    // to 255 over 3 rows the factor is 21845, and three steps reach level 254. Beyond 65536 rows
    // the step is 0.
    static FixedRamps rampsOf(const Corner& from, const Corner& to, std::int64_t dy) {
        return {
            {{lanesOf(from) * kFixedOne, (lanesOf(to) - lanesOf(from)) * static_cast<std::int32_t>(kFixedOne / dy)}}};
    }

    // The type of `dy` picks the overload. A level row passes an integer even in double precision,
    // and so takes the fixed-point ramps.
    static DoubleRamps rampsOf(const Corner& from, const Corner& to, double dy) {
        const auto channel = [&](int i) { return DoubleArithmetic::ramp(from.values[i], to.values[i], dy); };
        return {channel(0), channel(1), channel(2)};
    }

    void paintRow(const FrameBuffer::Rows& frame, std::int64_t row, std::int64_t first, std::int64_t last,
                  const FixedRamps& left, const FixedRamps& right) const {
        // A single pixel takes no step, so any factor serves it.
        const std::int32_t factor = fixedReciprocal(std::max<std::int64_t>(last - first + 1, 2));
        // From 0 to 200 over 4 pixels the factor is 16384 and the step 50, giving 0, 50, 100, 150.
        // The least width of 2 keeps the factor at 32768, the most that scaled() takes.
        const ChannelRamp ramp = {left[0].value, scaled(right[0].value - left[0].value, factor)};
        frame.forEachRun(row, first, last, [&](std::uint8_t* pixels, std::int64_t x, std::int64_t count) {
            // A run that starts right of `first` begins x - first steps along, so clipping does
            // not shift the gradient.
            const ChannelRamp run = {x == first ? ramp.value : ramp.at(x - first), ramp.step};
            if (m_alpha == kOpaque) return storeShadedRun(pixels, run, count);
            paintEach(pixels, count, [run](std::int64_t i) { return pixelOf(run.at(i)); });
        });
    }

    void paintRow(const FrameBuffer::Rows& frame, std::int64_t row, std::int64_t first, std::int64_t last,
                  const DoubleRamps& left, const DoubleRamps& right) const {
        const auto width = static_cast<double>(last - first + 1);
        const auto across = [&](int i) { return DoubleArithmetic::ramp(left[i].value, right[i].value, width); };
        const DoubleRamps ramps = {across(0), across(1), across(2)};
        frame.forEachRun(row, first, last, [&](std::uint8_t* pixels, std::int64_t x, std::int64_t count) {
            // Each pixel is computed from the row's start, not from its neighbour, so rounding
            // errors do not add up.
            paintEach(pixels, count, [ramps, start = x - first](std::int64_t i) {
                return Pixel{level(ramps[0].at(start + i)), level(ramps[1].at(start + i)),
                             level(ramps[2].at(start + i))};
            });
        });
    }

private:
    // kFixedOne / width, rounded down, for a width of 1 or more. A division would hold up every row of a small
    // triangle, so the narrow rows look theirs up.
    static std::int32_t fixedReciprocal(std::int64_t width) {
        // Entry 0 stays 0 and is not read, as widths start at 1.
        static constexpr std::array<std::int32_t, 1024> kNarrow = [] {
            std::array<std::int32_t, 1024> table{};
            for (std::size_t i = 1; i < table.size(); ++i) table[i] = kFixedOne / static_cast<std::int32_t>(i);
            return table;
        }();
        if (width < std::ssize(kNarrow)) return kNarrow[static_cast<std::size_t>(width)];
        // A width above 65536 gives 0, which leaves the whole row in its left colour.
        return static_cast<std::int32_t>(kFixedOne / width);
    }

    static ChannelLanes lanesOf(const Corner& corner) {
        return ChannelLanes{corner.values[0], corner.values[1], corner.values[2], 0};
    }

    // Clamping comes first because converting a double outside the range of a byte is undefined.
    // The fraction is dropped: 254.9 gives 254.
    static std::uint8_t level(double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)); }

    // The writer is obtained once per run, outside the loop over its pixels.
    void paintEach(std::uint8_t* pixels, std::int64_t count, auto pixelAt) const {
        withPixelWriter(m_alpha, [&](auto write) {
            for (std::int64_t i = 0; i < count; ++i) write(pixels + i * kPixelSize, pixelAt(i));
        });
    }

    std::uint8_t m_alpha;
};

class TextureFill {
public:
    using Corner = Vertex<double, 2>;  // column and row, in texels
    using Coordinates = std::array<Ramp<double>, 2>;

    TextureFill(const Texture& texture, TexelAddressMode addressMode, std::uint8_t alpha)
        : m_texture(texture), m_fetch(texelFetcher(texture)), m_address(addressMode), m_alpha(alpha) {}

    bool blends() const { return m_alpha != kOpaque; }

    // Both precisions share these double ramps. Texel coordinates run linearly, with no correction
    // for perspective.
    static Coordinates rampsOf(const Corner& from, const Corner& to, auto dy) {
        return {ramp(from.values[0], to.values[0], dy), ramp(from.values[1], to.values[1], dy)};
    }

    void paintRow(const FrameBuffer::Rows& frame, std::int64_t row, std::int64_t first, std::int64_t last,
                  const Coordinates& left, const Coordinates& right) const {
        const Ramp<double> u = ramp(left[0].value, right[0].value, last - first + 1);
        const Ramp<double> v = ramp(left[1].value, right[1].value, last - first + 1);
        frame.forEachRun(row, first, last, [&](std::uint8_t* pixels, std::int64_t x, std::int64_t count) {
            withPixelWriter(m_alpha, [&](auto write) {
                for (std::int64_t i = x - first; count > 0; --count, ++i, pixels += kPixelSize) {
                    // Starts as the frame's own pixel, so a channel that the fetcher leaves alone
                    // keeps the colour already there.
                    Pixel texel = {pixels[0], pixels[1], pixels[2]};
                    m_fetch(m_texture, index(u.at(i), m_texture.width), index(v.at(i), m_texture.height), texel.data());
                    write(pixels, texel);
                }
            });
        });
    }

private:
    static Ramp<double> ramp(double from, double to, auto steps) {
        return {from, (to - from) / static_cast<double>(steps)};
    }

    // A degenerate placement gives coordinates of any size, or no numbers at all.
    std::int64_t index(double coordinate, std::int64_t size) const {
        constexpr double kFarthest = 0x1p62;
        // Not a number fails the comparison and becomes -kFarthest; infinities end at the limits.
        // Either bound fits 64 bits, so the rounded value can be converted.
        return m_address(nearest(coordinate > -kFarthest ? std::min(coordinate, kFarthest) : -kFarthest), size);
    }

    // Held by reference: the texture must outlive the fill and its copies.
    const Texture& m_texture;
    TexelFetcher m_fetch;
    TexelAddressMode m_address;
    std::uint8_t m_alpha;
};

}  // namespace raster
