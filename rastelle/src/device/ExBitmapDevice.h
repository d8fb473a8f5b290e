#pragma once

#include <gi/HvGiImageBGRA32.h>

#include "device/HvCommonDeviceProps.h"
#include "device/HvGsBitmapVectorizeDevice.h"
#include "device/Property.h"

// The device that draws off screen. Its picture is the property "RasterImage", at the depth of "BitPerPixel": the live
// frame buffer at 24 bits, a converted copy below that, and above it an image with alpha. At exactly 32 bits a
// background that is not opaque is drawn twice, on black and on white, and each pixel's coverage follows from the
// difference.
class ExBitmapDevice : public DeviceWithProperties<HvCommonDeviceProps> {
public:
    HvRxDictionaryPtr propertyMap() const override;

    void update(HvGsDCRect* updated = nullptr) override;

    // The picture at the depth asked for; empty above 24 bits until an update at such a depth.
    HvRxObjectPtr rasterImageValue() const;

    // Takes an image, or none, and keeps nothing. Throws HvError_NotThatKindOfClass for another object.
    void acceptRasterImage(HvRxObject* value);

    // Any value; a negative one is a large depth.
    std::uint32_t bitsPerPixel() const { return m_bitsPerPixel; }
    void setBitsPerPixel(std::int32_t depth) { m_bitsPerPixel = static_cast<std::uint32_t>(depth); }

    using _RasterImage_PropDesc =
        ObjectPropDesc<L"RasterImage", &ExBitmapDevice::rasterImageValue, &ExBitmapDevice::acceptRasterImage>;
    using _BitPerPixel_PropDesc =
        ScalarPropDesc<L"BitPerPixel", &ExBitmapDevice::bitsPerPixel, &ExBitmapDevice::setBitsPerPixel>;

protected:
    void fillPropertyMap(HvRxDictionary& map) const override;

private:
    void renderWithAlpha(HvGsDCRect* updated, HvColorRef background, bool isTransparent);

    std::uint32_t m_bitsPerPixel = 24;
    HvArray<HvGiPixelBGRA32> m_pixels;
    HvGiRasterImagePtr m_result;
};
