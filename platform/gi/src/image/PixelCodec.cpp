/*
 * Turns packed pixels of a raster row into colours and back. Reading goes from loadPixel, which
 * fetches raw bits, to a PixelDecoder; writing goes from a PixelEncoder to storePixel. Up to 8
 * bits per pixel the bits are a palette index, above that they hold channels placed by a
 * HvGiPixelFormat. The decoder passes the image's format through formatFor first, while the
 * encoder uses it as it stands.
 */
#include "image/PixelCodec.h"

namespace gi {

namespace {

using Channel = HvGiPixelFormat::Channel;

constexpr int kAnswerBits = 15;

constexpr std::uint32_t maskOf(std::uint32_t bits) { return (1u << bits) - 1; }

// How far above the lowest bit of its byte an index lies.
std::uint32_t shiftOf(std::size_t x, std::uint32_t depth) { return 8 - depth - x * depth % 8; }

// Widens a level to 0..255, rounding to the nearest: 16 in 5 bits gives (16 * 255 + 15) / 31 =
// 132. The channel needs at least one bit, or this divides by 0; formatFor sees to that for the
// colours and the decoder's constructor for alpha.
std::uint8_t unpack(std::uint32_t bits, Channel channel) {
    const std::uint32_t top = maskOf(channel.bits), level = bits >> channel.offset & top;
    return static_cast<std::uint8_t>(channel.bits == 8 ? level : (level * 255 + top / 2) / top);
}

// The inverse scaling, also rounded: 132 in 5 bits gives (132 * 31 + 127) / 255 = 16.
std::uint32_t pack(std::uint8_t value, Channel channel) {
    return (value * maskOf(channel.bits) + 127) / 255 << channel.offset;
}

}  // namespace

std::uint32_t storedDepth(std::uint32_t depth) {
    for (const std::uint32_t stored : {1, 4, 8, 16, 24}) {
        if (depth <= stored) return stored;
    }
    return kDepthWithAlpha;
}

HvGiPixelFormat formatFor(std::uint32_t depth, HvGiPixelFormat format) {
    const auto fits = [&](Channel c) {
        return c.bits >= 1 && c.bits <= 16 && std::uint32_t{c.offset} + c.bits <= depth;
    };
    if (depth <= kMaxIndexedDepth) return format;
    if (!fits(format.red) || !fits(format.green) || !fits(format.blue)) {
        format = depth == 16 ? HvGiPixelFormat::bgr555() : HvGiPixelFormat::bgra();
    }
    if (depth == kDepthWithAlpha && format == HvGiPixelFormat::bgr()) return HvGiPixelFormat::bgra();
    if (depth == kDepthWithAlpha && format == HvGiPixelFormat::rgb()) return HvGiPixelFormat::rgba();
    if (!fits(format.alpha)) format.alpha = {};
    format.bitsPerPixel = static_cast<std::uint8_t>(depth);
    return format;
}

std::uint32_t loadPixel(const std::uint8_t* row, std::size_t x, std::uint32_t depth) {
    const std::uint8_t* bytes = row + x * depth / 8;
    // The leftmost pixel takes the highest bits: at depth 1, x = 5 is shifted down by 8 - 1 - 5 =
    // 2.
    if (depth < 8) return *bytes >> shiftOf(x, depth) & maskOf(depth);
    std::uint32_t bits = 0;
    for (std::uint32_t i = 0; i < depth / 8; ++i) bits |= std::uint32_t{bytes[i]} << 8 * i;
    return bits;
}

void storePixel(std::uint8_t* row, std::size_t x, std::uint32_t depth, std::uint32_t bits) {
    std::uint8_t* bytes = row + x * depth / 8;
    // ORs because neighbours share the byte; bits wider than the depth would spill into them.
    if (depth < 8) *bytes |= static_cast<std::uint8_t>(bits << shiftOf(x, depth));
    for (std::uint32_t i = 0; i < depth / 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> 8 * i);
}

PixelDecoder::PixelDecoder(const HvGiRasterImageDesc& image, bool withTransparency)
    : m_isIndexed(image.colorDepth <= kMaxIndexedDepth),
      m_format(formatFor(image.colorDepth, image.pixelFormat)),
      m_transparency(withTransparency && m_format.alpha.bits > 0 ? image.transparencyMode
                                                                 : HvGiRasterImage::kTransparencyOff) {
    for (std::size_t i = 0; i < m_palette.size(); ++i) {
        const bool isHidden = withTransparency && static_cast<int>(i) == image.transparentColor;
        // Entries past the end of the image's palette become 0, so that each 8-bit index finds a
        // colour.
        m_palette[i] = hvWithAlpha(i < image.palette.size() ? image.palette[i] : 0, isHidden ? 0 : kHvOpaque);
    }
}

HvColorRef PixelDecoder::operator()(std::uint32_t bits) const {
    if (m_isIndexed) return m_palette[bits];
    std::uint8_t alpha = m_transparency == HvGiRasterImage::kTransparencyOff ? kHvOpaque : unpack(bits, m_format.alpha);
    if (m_transparency == HvGiRasterImage::kTransparency1Bit && alpha != kHvOpaque) alpha = 0;
    return hvRgba(unpack(bits, m_format.red), unpack(bits, m_format.green), unpack(bits, m_format.blue), alpha);
}

PixelEncoder::PixelEncoder(const HvGiRasterImageDesc& image)
    : m_format(image.pixelFormat), m_palette(image.palette), m_answers(m_palette.empty() ? 0 : 1 << kAnswerBits) {}

std::uint32_t PixelEncoder::operator()(HvColorRef color) {
    if (m_palette.empty()) {
        return pack(hvRed(color), m_format.red) | pack(hvGreen(color), m_format.green) |
               pack(hvBlue(color), m_format.blue) | pack(hvAlpha(color), m_format.alpha);
    }
    constexpr std::uint32_t kGoldenRatio = 0x9e3779b1;
    // With the alpha fixed, colours that differ only in opacity share an answer, and none equals
    // the 0 of an unused slot.
    color = hvWithAlpha(color, kHvOpaque);
    Answer& answer = m_answers[color * kGoldenRatio >> (32 - kAnswerBits)];
    // Another colour in the slot is overwritten, which costs a new search but never gives a wrong
    // index.
    if (answer.color != color) answer = {color, nearestEntry(color)};
    return answer.index;
}

std::uint32_t PixelEncoder::nearestEntry(HvColorRef color) const {
    const auto distanceSqrd = [color](HvColorRef entry) {
        const int red = hvRed(entry) - hvRed(color), green = hvGreen(entry) - hvGreen(color);
        const int blue = hvBlue(entry) - hvBlue(color);
        return red * red + green * green + blue * blue;
    };
    // The first of equally near entries wins.
    return static_cast<std::uint32_t>(std::ranges::min_element(m_palette, {}, distanceSqrd) - m_palette.begin());
}

}  // namespace gi
