#pragma once

#include <gi/HvGiImageBGRA32.h>

#include "device/HvCommonDeviceProps.h"
#include "device/HvGsBitmapVectorizeDevice.h"
#include "device/Property.h"

// The device that draws off screen. Its picture is the property "RasterImage", at the depth of "BitPerPixel": the live
// frame buffer at 24 bits, a converted copy below that, and above it an image with alpha. At exactly 32 bits a
// background that is not opaque is drawn twice, on black and on white, and each pixel's coverage follows from the
// difference.
class ExBitmapDevice : public HvGsBitmapVectorizeDevice, public HvCommonDeviceProps {
public:
    HvRxClass* isA() const override { return HvGsBitmapVectorizeDevice::isA(); }
    HvRxObject* queryX(const HvRxClass* type) const override;
    HvRxObjectPtr clone() const override { return HvGsBitmapVectorizeDevice::clone(); }

    HvRxDictionaryPtr properties() override { return HvRxDictionaryPtr(static_cast<HvRxDictionary*>(this)); }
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
    using _EnableSoftwareHLR_PropDesc = ScalarPropDesc<L"EnableSoftwareHLR", &HvGsBitmapVectorizeDevice::softwareHLR,
                                                       &HvGsBitmapVectorizeDevice::setSoftwareHLR>;
    using _PrecisionMode_PropDesc = ScalarPropDesc<L"PrecisionMode", &HvGsBitmapVectorizeDevice::precisionMode,
                                                   &HvGsBitmapVectorizeDevice::setPrecisionMode>;

protected:
    void fillPropertyMap(HvRxDictionary& map) const override;

private:
    void renderWithAlpha(HvGsDCRect* updated, HvColorRef background, bool isTransparent);

    std::uint32_t m_bitsPerPixel = 24;
    HvArray<HvGiPixelBGRA32> m_pixels;
    HvGiRasterImagePtr m_result;
};
