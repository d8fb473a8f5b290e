/*
 * Chooses, once for a texture, a function that reads a texel, applies its alpha and writes the
 * pixel. Format, byte order and alpha mode become template arguments on the way, so the loop that
 * calls the fetcher need not test them for each texel. Pixels and palette are still looked up in
 * the Texture passed with each call.
 */
#include "raster/Texture.h"

namespace raster {
namespace {

using TexelReader = Color (*)(const Texture& texture, const std::uint8_t* scanLine, std::size_t column);

template <unsigned kBits>
Color readIndexed(const Texture& texture, const std::uint8_t* scanLine, std::size_t column) {
    const std::size_t bit = column * kBits;
    // The leftmost texel sits in the highest bits. With 4 bits, column 2 starts at bit 8 and
    // shifts byte 1 by 4, while column 3 shifts it by 0.
    return texture.palette[scanLine[bit / 8] >> (8 - kBits - bit % 8) & ((1U << kBits) - 1)];
}

template <unsigned kBytes, bool kRgbOrder>
Color readColor(const Texture&, const std::uint8_t* scanLine, std::size_t column) {
    const std::uint8_t* const texel = scanLine + column * kBytes;
    const std::uint8_t alpha = kBytes > kPixelSize ? texel[kBytes - 1] : kOpaque;
    return kRgbOrder ? makeColor(texel[0], texel[1], texel[2], alpha) : makeColor(texel[2], texel[1], texel[0], alpha);
}

template <TexelReader kRead, TexelAlpha kAlpha>
void fetch(const Texture& texture, std::int64_t column, std::int64_t row, std::uint8_t* out) {
    // Column and row must lie within the texture, as they go straight into the address.
    const Color texel = kRead(texture, texture.scanLines + row * texture.scanLineLength, column);
    // A texel with any other alpha, even 1, is stored at full strength in this mode.
    if (kAlpha == TexelAlpha::SkipsTransparent && alphaOf(texel) == kTransparent) return;
    if (kAlpha == TexelAlpha::SkipsUnlessOpaque && alphaOf(texel) != kOpaque) return;
    if (kAlpha == TexelAlpha::Blends) return mixPixel(out, pixelOf(texel), alphaOf(texel));
    putPixel(out, pixelOf(texel));
}

template <TexelReader kRead>
TexelFetcher fetcherFor(TexelAlpha alpha) {
    switch (alpha) {
        case TexelAlpha::SkipsTransparent: return fetch<kRead, TexelAlpha::SkipsTransparent>;
        case TexelAlpha::SkipsUnlessOpaque: return fetch<kRead, TexelAlpha::SkipsUnlessOpaque>;
        case TexelAlpha::Blends: return fetch<kRead, TexelAlpha::Blends>;
        case TexelAlpha::Ignored: break;
    }
    return fetch<kRead, TexelAlpha::Ignored>;
}

template <unsigned kBytes>
TexelFetcher colorFetcher(bool rgbOrder, TexelAlpha alpha) {
    return rgbOrder ? fetcherFor<readColor<kBytes, true>>(alpha) : fetcherFor<readColor<kBytes, false>>(alpha);
}

}  // namespace

TexelFetcher texelFetcher(const Texture& texture) {
    switch (texture.format) {
        case TexelFormat::Index1: return fetcherFor<readIndexed<1>>(texture.alpha);
        case TexelFormat::Index4: return fetcherFor<readIndexed<4>>(texture.alpha);
        case TexelFormat::Index8: return fetcherFor<readIndexed<8>>(texture.alpha);
        case TexelFormat::Color32: return colorFetcher<4>(texture.rgbOrder, texture.alpha);
        case TexelFormat::Color24: break;
    }
    // These texels have no alpha byte and read as opaque, so no mode could skip one, and blending
    // at 255 would leave a trace of the old pixel.
    return colorFetcher<3>(texture.rgbOrder, TexelAlpha::Ignored);
}

}  // namespace raster
