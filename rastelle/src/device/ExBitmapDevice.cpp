/*
 * Draws off screen and hands the picture out through rasterImageValue in a form chosen by the bit
 * depth. At 24 bits or fewer an update changes the frame buffer alone, and a reader gets the
 * device itself or a conversion made for that read. Above 24 bits the update also builds m_result
 * in renderWithAlpha, and a reader gets that stored image.
 */
#include "device/ExBitmapDevice.h"

#include "raster/Matting.h"

namespace {

// The colours of 16-colour pictures, as red, green, blue and an unused byte.
constexpr HvColorRef kSixteenColors[] = {
    hvRgba(0, 0, 0, 0),       hvRgba(0, 0, 128, 0),   hvRgba(0, 0, 255, 0),   hvRgba(255, 0, 255, 0),
    hvRgba(128, 128, 0, 0),   hvRgba(0, 128, 0, 0),   hvRgba(0, 255, 0, 0),   hvRgba(255, 255, 0, 0),
    hvRgba(128, 0, 0, 0),     hvRgba(128, 0, 128, 0), hvRgba(255, 0, 0, 0),   hvRgba(192, 192, 192, 0),
    hvRgba(128, 128, 128, 0), hvRgba(0, 128, 128, 0), hvRgba(0, 255, 255, 0), hvRgba(255, 255, 255, 0)};

constexpr HvColorRef kTwoColors[] = {hvRgba(0, 0, 0, 0), hvRgba(255, 255, 255, 0)};

// Pictures of more bits than this take the device's palette, and of this many or fewer but 1 the sixteen colours.
constexpr std::uint32_t kSixteenColorDepth = 4;

// Puts the client's background back however the update ends.
class BackgroundGuard {
public:
    BackgroundGuard(HvGsDevice& device) : m_device(device), m_background(device.getBackgroundColor()) {}
    ~BackgroundGuard() { m_device.setBackgroundColor(m_background); }
    BackgroundGuard(const BackgroundGuard&) = delete;
    BackgroundGuard& operator=(const BackgroundGuard&) = delete;

private:
    HvGsDevice& m_device;
    HvColorRef m_background;
};

}  // namespace

HvRxDictionaryPtr ExBitmapDevice::propertyMap() const {
    static const HvRxDictionaryPtr map = buildPropertyMap();
    return map;
}

void ExBitmapDevice::fillPropertyMap(HvRxDictionary& map) const {
    HvCommonDeviceProps::fillPropertyMap(map);
    addDescriptor<_RasterImage_PropDesc>(map);
    addDescriptor<_BitPerPixel_PropDesc>(map);
    addDescriptor<_EnableSoftwareHLR_PropDesc>(map);
    addDescriptor<_PrecisionMode_PropDesc>(map);
}

void ExBitmapDevice::update(HvGsDCRect* updated) {
    const HvColorRef background = getBackgroundColor();
    const bool isTransparent = m_bitsPerPixel == raster::kAlphaPixelDepth && hvAlpha(background) < kHvOpaque;
    if (!isTransparent) {
        HvGsBitmapVectorizeDevice::update(updated);
        // A negative depth is stored as a large unsigned one, so -1 is 4294967295 here: it passes
        // this test but not the one for alpha, and gives an opaque picture.
        if (m_bitsPerPixel > raster::kPixelDepth) renderWithAlpha(updated, background, false);
        return;
    }
    // The black and the white pass bypass the converter, which would spoil their difference. The client's background
    // is converted once, for the composite, and keeps its alpha.
    HvColorRef composite = background;
    if (const HvGiColorConverter* converter = findColorConverter(); converter && converter->convertsBackground()) {
        composite = hvWithAlpha(converter->convert(background), hvAlpha(background));
    }
    // Must be made before the first change of background, since its constructor reads the colour
    // to restore. Being declared before the bypass it is destroyed after it, so the converter is
    // in use again when the client's colour returns.
    const BackgroundGuard restores(*this);
    const ConverterBypass bypass(*this);
    setBackgroundColor(hvRgba(0, 0, 0));
    HvGsBitmapVectorizeDevice::update(updated);
    renderWithAlpha(updated, composite, true);
}

void ExBitmapDevice::renderWithAlpha(HvGsDCRect* updated, HvColorRef background, bool isTransparent) {
    const raster::FrameBuffer& buffer = frame();
    m_pixels.resize(static_cast<std::size_t>(buffer.width()) * buffer.height());
    const std::span picture(reinterpret_cast<std::uint8_t*>(m_pixels.edit().data()),
                            m_pixels.size() * sizeof(HvGiPixelBGRA32));
    // Saves the first pass before a second update draws over the buffer, which is a live
    // reference: matte then finds the white pass in the buffer and the black one in the picture.
    raster::copyOpaque(buffer, picture);
    if (isTransparent) {
        setBackgroundColor(hvRgba(255, 255, 255));
        HvGsBitmapVectorizeDevice::update(updated);
        // A pixel that nothing covers is 0 on black and 255 on white, a difference of 255 and so
        // no coverage; an opaque one is the same in both and is fully covered.
        raster::matte(buffer, background, picture);
    }
    const HvGiImageBGRA32 image{static_cast<std::uint32_t>(buffer.width()), static_cast<std::uint32_t>(buffer.height()),
                                m_pixels.data()};
    m_result = HvGiRasterImageBGRA32Holder::createObject(image, kTransparency8Bit)->changeImageSource(kFromRender);
}

void ExBitmapDevice::acceptRasterImage(HvRxObject* value) {
    if (value && !HvGiRasterImage::cast(value)) hvThrowNotThatKindOfClass();
}

HvRxObjectPtr ExBitmapDevice::rasterImageValue() const {
    const std::uint32_t depth = m_bitsPerPixel;
    // The depth is read now but m_result comes from an update, so after a change from 24 to 32
    // bits this gives nothing, or an older picture, until the next update.
    if (depth > raster::kPixelDepth) return m_result;
    const HvGiRasterImage& face = *this;
    if (depth == raster::kPixelDepth) return HvRxObjectPtr(const_cast<HvGiRasterImage*>(&face));

    HvGiRasterImageDesc form{.pixelWidth = pixelWidth(),
                             .pixelHeight = pixelHeight(),
                             .colorDepth = depth,
                             .pixelFormat = HvGiPixelFormat::bgra(),
                             .scanLinesAlignment = scanLinesAlignment(),
                             .imageSource = kFromRender};
    // For example 8 bits take the device's palette, 4 or 2 bits the sixteen colours, and 1 or 0
    // bits black and white.
    if (depth > kSixteenColorDepth) {
        form.palette = logicalPalette();
    } else if (depth > 1) {
        form.palette = HvArray<HvColorRef>(std::begin(kSixteenColors), std::end(kSixteenColors));
    } else {
        form.palette = HvArray<HvColorRef>(std::begin(kTwoColors), std::end(kTwoColors));
    }
    return convert(form);
}
