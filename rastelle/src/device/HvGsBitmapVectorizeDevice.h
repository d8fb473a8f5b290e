#pragma once

#include <gi/HvGiColorConverter.h>
#include <gs/HvGsBaseModule.h>

#include "device/Property.h"
#include "device/TextureBinding.h"
#include "raster/FrameBuffer.h"

// The device that draws its views into a 24-bit frame buffer in memory. It is itself an image of that buffer: bottom-up
// rows of blue, green and red, padded to four bytes, which later updates change.
//
// A derived device is also its dictionary of properties: see DeviceWithProperties.
class HvGsBitmapVectorizeDevice : public HvGsBaseVectorizeDevice, public HvGiRasterImage {
public:
    HvRxClass* isA() const override { return HvGsDevice::isA(); }
    HvRxObject* queryX(const HvRxClass* type) const override;
    HvRxObjectPtr clone() const override { return HvGiRasterImage::clone(); }

    // Clears the buffer to the background first when the device is not valid. Throws as prepareFrameBuffer does.
    void update(HvGsDCRect* updated = nullptr) override;

    // The whole device, or what one view of it shows. The rest of the region stays zero.
    void getSnapShot(HvGiRasterImagePtr& image, const HvGsDCRect& region) override;
    void getSnapShot(HvGiRasterImagePtr& image, const HvGsDCRect& region, const HvGsView* view);

    // Sizes the buffer to the device and fills it with the background, converted when the converter asks for that.
    // Throws eOutOfMemory, before allocating, for a buffer larger than an image may be.
    void prepareFrameBuffer();

    // The "ColorConverter" of the device's properties, when it is one; borrowed.
    const HvGiColorConverter* findColorConverter() const;

    bool softwareHLR() const { return m_softwareHLR; }
    void setSoftwareHLR(bool enabled) { m_softwareHLR = enabled; }
    bool precisionMode() const { return m_precisionMode; }
    void setPrecisionMode(bool enabled) { m_precisionMode = enabled; }
    raster::Precision precision() const {
        return m_precisionMode ? raster::Precision::Precise : raster::Precision::Default;
    }

    // The two properties that every derived device adds to its dictionary last.
    using _EnableSoftwareHLR_PropDesc = ScalarPropDesc<L"EnableSoftwareHLR", &HvGsBitmapVectorizeDevice::softwareHLR,
                                                       &HvGsBitmapVectorizeDevice::setSoftwareHLR>;
    using _PrecisionMode_PropDesc = ScalarPropDesc<L"PrecisionMode", &HvGsBitmapVectorizeDevice::precisionMode,
                                                   &HvGsBitmapVectorizeDevice::setPrecisionMode>;

    raster::FrameBuffer& frame() { return m_frame; }
    const raster::FrameBuffer& frame() const { return m_frame; }

    TextureBinding& texture() { return m_texture; }

    // Fills with the bound texture: each corner's position in space finds its texel, clamped at the image's edges.
    void fillTexturedTriangle(const std::array<raster::PixelPoint, 3>& pixels,
                              const std::array<HvGePoint3d, 3>& positions, std::uint8_t alpha);

    // The image's face.
    std::uint32_t pixelWidth() const override { return static_cast<std::uint32_t>(m_frame.width()); }
    std::uint32_t pixelHeight() const override { return static_cast<std::uint32_t>(m_frame.height()); }
    std::uint32_t colorDepth() const override { return raster::kPixelDepth; }
    HvGiPixelFormat pixelFormat() const override { return HvGiPixelFormat::bgra(); }
    using HvGiRasterImage::scanLines;
    const std::uint8_t* scanLines() const override { return m_frame.scanLines(); }
    ImageSource imageSource() const override { return kFromRender; }

protected:
    HvGsBitmapVectorizeDevice() = default;

    // While one lives, the background is cleared as it is, unconverted.
    class ConverterBypass {
    public:
        explicit ConverterBypass(HvGsBitmapVectorizeDevice& device) : m_device(device) {
            m_device.m_bypassesConverter = true;
        }
        ~ConverterBypass() { m_device.m_bypassesConverter = false; }
        ConverterBypass(const ConverterBypass&) = delete;
        ConverterBypass& operator=(const ConverterBypass&) = delete;

    private:
        HvGsBitmapVectorizeDevice& m_device;
    };

private:
    raster::FrameBuffer m_frame;
    bool m_softwareHLR = false;
    bool m_precisionMode = false;
    bool m_bypassesConverter = false;
    TextureBinding m_texture;
};

// A frame-buffer device that is also the dictionary `Properties` of its settings, and answers for each of its faces.
template <class Properties>
class DeviceWithProperties : public HvGsBitmapVectorizeDevice, public Properties {
public:
    HvRxClass* isA() const override { return HvGsBitmapVectorizeDevice::isA(); }
    HvRxObject* queryX(const HvRxClass* type) const override {
        if (HvRxObject* face = HvGsBitmapVectorizeDevice::queryX(type)) return face;
        return Properties::queryX(type);
    }
    HvRxObjectPtr clone() const override { return HvGsBitmapVectorizeDevice::clone(); }

    HvRxDictionaryPtr properties() override { return HvRxDictionaryPtr(static_cast<HvRxDictionary*>(this)); }
};
