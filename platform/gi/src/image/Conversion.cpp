/*
 * Converts a raster image to another depth, pixel format and palette while applying a style's
 * contrast, brightness, fade and transparency. The description of the result is settled first; the
 * encoder and the new image are set up from it, the decoder from the source's. Each pixel then
 * goes from packed bits to a colour, through one tone curve per channel, onto the background if
 * the result keeps no alpha, and back to packed bits.
 */
#include <ge/HvGeTolerance.h>
#include <gi/HvCmEntityColor.h>
#include <gi/HvGiMemoryImage.h>
#include <root/HvError.h>

#include <cmath>

#include "image/PixelCodec.h"

namespace {

constexpr HvGiImageStyle kNeutral;

// Not a number and negative percentages give 0, and those above 100 give 1.
double fractionOf(double percent) { return percent > 0 ? std::min(percent, 100.0) / 100 : 0; }

// Contrast turns the levels about mid-grey, brightness moves them towards black or white, and fade towards the
// background.
class ToneCurve {
public:
    ToneCurve(const HvGiImageStyle& style, std::uint8_t background) {
        const double contrast = fractionOf(style.contrast), brightness = 2 * fractionOf(style.brightness) - 1;
        // Contrast 50 gives slope 1, which leaves the levels alone. At 100 the floor of 1/256
        // prevents a division by zero: slope 256 sends level 127 to 0 and 128 to 255.
        const double slope = contrast / std::max(1 - contrast, 1.0 / 256);
        for (std::size_t i = 0; i < m_levels.size(); ++i) {
            double level = std::clamp((i - 127.5) * slope + 127.5, 0.0, 255.0);
            level = std::lerp(level, brightness < 0 ? 0.0 : 255.0, std::abs(brightness));
            m_levels[i] = static_cast<std::uint8_t>(std::lround(std::lerp(level, background, fractionOf(style.fade))));
        }
    }

    std::uint8_t operator()(std::uint8_t level) const { return m_levels[level]; }

private:
    std::array<std::uint8_t, 256> m_levels;
};

HvColorRef over(HvColorRef color, HvColorRef background) {
    const int alpha = hvAlpha(color);
    // Adding 127 before dividing by 255 rounds to nearest: 200 at alpha 128 over 100 gives 38427 /
    // 255, thus 150.
    const auto mix = [&](auto channel) {
        return static_cast<std::uint8_t>((channel(color) * alpha + channel(background) * (255 - alpha) + 127) / 255);
    };
    return alpha == kHvOpaque ? color : hvRgba(mix(hvRed), mix(hvGreen), mix(hvBlue));
}

HvArray<HvColorRef> paletteFor(std::uint32_t depth, HvArray<HvColorRef> palette) {
    if (depth > gi::kMaxIndexedDepth) return {};
    const std::size_t capacity = std::size_t{1} << depth;
    if (!palette.empty()) {
        // A palette too long for the depth is cut, to 16 entries at depth 4; a shorter one stays
        // short.
        palette.resize(std::min(palette.size(), capacity));
        return palette;
    }
    if (depth == 1) return {hvRgba(0, 0, 0), hvRgba(255, 255, 255)};
    for (std::size_t i = 0; i < capacity; ++i) {
        palette.append(HvCmEntityColor::fromIndex(static_cast<std::uint8_t>(i)).colorRef());
    }
    return palette;
}

HvGiRasterImageDesc resultOf(const HvGiRasterImageDesc& source, HvGiRasterImageDesc form, bool transparency) {
    form.pixelWidth = source.pixelWidth;
    form.pixelHeight = source.pixelHeight;
    // Depth comes first, since format and palette are chosen by it.
    form.colorDepth = gi::storedDepth(form.colorDepth);
    form.pixelFormat = gi::formatFor(form.colorDepth, form.pixelFormat);
    form.palette = paletteFor(form.colorDepth, form.palette);
    form.transparentColor = HvGiRasterImage::kNoTransparentColor;
    const bool keepsAlpha = transparency && form.colorDepth == gi::kDepthWithAlpha && form.pixelFormat.alpha.bits > 0;
    form.transparencyMode = keepsAlpha ? HvGiRasterImage::kTransparency8Bit : HvGiRasterImage::kTransparencyOff;
    return form;
}

}  // namespace

bool HvGiImageStyle::changesColors() const {
    return std::abs(brightness - kNeutral.brightness) > gTol || std::abs(contrast - kNeutral.contrast) > gTol ||
           std::abs(fade - kNeutral.fade) > gTol;
}

HvGiRasterImagePtr HvGiRasterImage::convert(const HvGiRasterImageDesc& form, const HvGiImageStyle& style,
                                            HvColorRef background) const {
    const HvGiRasterImageDesc from = description(), to = resultOf(from, form, style.transparency);
    // Pixels are read at the source's own depth, so one that storage would change is refused
    // before the result is allocated.
    if (from.colorDepth != gi::storedDepth(from.colorDepth)) throw HvError(eNotApplicable);
    const auto result = HvGiMemoryImage::create(to);

    const gi::PixelDecoder decode(from, style.transparency);
    gi::PixelEncoder encode(to);
    const ToneCurve red(style, hvRed(background)), green(style, hvGreen(background)), blue(style, hvBlue(background));
    std::vector<std::uint8_t> row(scanLineSize());
    for (std::uint32_t y = 0; to.pixelWidth > 0 && y < to.pixelHeight; ++y) {
        scanLines(row.data(), y);
        std::uint8_t* target = result->row(y).data();
        for (std::size_t x = 0; x < to.pixelWidth; ++x) {
            HvColorRef pixel = decode(gi::loadPixel(row.data(), x, from.colorDepth));
            pixel = hvRgba(red(hvRed(pixel)), green(hvGreen(pixel)), blue(hvBlue(pixel)), hvAlpha(pixel));
            // Blending comes after the curves, so the background enters with its own, untoned
            // colour.
            if (to.transparencyMode == kTransparencyOff) pixel = over(pixel, background);
            gi::storePixel(target, x, to.colorDepth, encode(pixel));
        }
    }
    return result;
}
