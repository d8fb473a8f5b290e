/*
 * Keeps the limits and conversions that the codecs share, so that each format treats size, grey
 * levels and transparency alike.
 */
#include "Codec.h"

namespace raster {

HvSmartPtr<HvGiMemoryImage> createImage(HvGiRasterImageDesc description) {
    constexpr std::uint64_t kMaxPixels = 16384 * 16384;
    // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32.
    const std::uint64_t pixels = std::uint64_t{description.pixelWidth} * description.pixelHeight;
    requireValid(pixels > 0 && pixels <= kMaxPixels);
    return HvGiMemoryImage::create(std::move(description));
}

HvArray<HvColorRef> greyPalette(std::uint32_t levels) {
    HvArray<HvColorRef> palette;
    for (std::uint32_t i = 0; i < levels; ++i) {
        // Spreads the levels evenly: 4 of them give 0, 85, 170 and 255. At least 2 are needed, or
        // the divisor is zero.
        const auto grey = static_cast<std::uint8_t>(i * 255 / (levels - 1));
        palette.append(hvRgba(grey, grey, grey));
    }
    return palette;
}

bool hasTransparency(const HvGiRasterImage& image) {
    return image.transparencyMode() != HvGiRasterImage::kTransparencyOff ||
           image.transparentColor() != HvGiRasterImage::kNoTransparentColor;
}

HvGiRasterImagePtr inFormat(const HvGiRasterImage& image, HvGiPixelFormat format) {
    return image.convert({.colorDepth = format.bitsPerPixel,
                          .pixelFormat = format,
                          .imageSource = image.imageSource(),
                          .sourceFileName = image.sourceFileName()},
                         {.transparency = format.alpha.bits > 0});
}

}  // namespace raster
