/*
 * Keeps a device's picture in a frame buffer in memory and offers it as an image. An update first
 * clears the buffer when the device is not valid and then lets the base class do the drawing;
 * fillTexturedTriangle fills into the same buffer from the texture bound in m_texture. Snapshots
 * are put together by buildSnapshotImage, which fetches the pictures through a callback defined
 * here.
 */
#include "device/HvGsBitmapVectorizeDevice.h"

#include <gi/HvGiMemoryImage.h>
#include <root/HvAssert.h>

#include "snapshot/SnapshotImage.h"

HvRxObject* HvGsBitmapVectorizeDevice::queryX(const HvRxClass* type) const {
    // Both bases are asked, the device first, so a class that both answer for gives the device's
    // face.
    if (HvRxObject* face = HvGsDevice::queryX(type)) return face;
    return HvGiRasterImage::queryX(type);
}

void HvGsBitmapVectorizeDevice::update(HvGsDCRect* updated) {
    if (!isValid()) prepareFrameBuffer();
    HvGsBaseVectorizeDevice::update(updated);
}

void HvGsBitmapVectorizeDevice::prepareFrameBuffer() {
    // The buffer is the device's image, and no image may be larger.
    if (raster::FrameBuffer::bytesFor(width(), height()) > HvGiMemoryImage::kMaxBytes) throw HvError(eOutOfMemory);
    HvColorRef background = getBackgroundColor();
    const HvGiColorConverter* converter = m_bypassesConverter ? nullptr : findColorConverter();
    if (converter && converter->convertsBackground()) {
        background = converter->convert(background);
    }
    m_frame.prepare(width(), height(), background);
}

const HvGiColorConverter* HvGsBitmapVectorizeDevice::findColorConverter() const {
    // The cast is needed because properties() is not const; nothing is changed through it here.
    const HvRxDictionaryPtr dictionary = const_cast<HvGsBitmapVectorizeDevice*>(this)->properties();
    if (!dictionary || !dictionary->has(L"ColorConverter")) return nullptr;
    // The dictionary holds the converter for as long as the device may use it.
    return HvGiColorConverter::cast(dictionary->getAt(L"ColorConverter").get()).get();
}

void HvGsBitmapVectorizeDevice::fillTexturedTriangle(const std::array<raster::PixelPoint, 3>& pixels,
                                                     const std::array<HvGePoint3d, 3>& positions, std::uint8_t alpha) {
    HV_ASSERT(m_texture.hasTexture());
    // Where the assert is compiled out, a triangle without a texture is left undrawn.
    if (!m_texture.hasTexture()) return;
    // Corners are paired by index, so pixels[1] must be the place on screen of positions[1].
    raster::fillImageTriangle(m_frame, precision(),
                              {m_texture.cornerAt(pixels[0], positions[0]), m_texture.cornerAt(pixels[1], positions[1]),
                               m_texture.cornerAt(pixels[2], positions[2])},
                              m_texture.texture(), raster::clampTexel, alpha);
}

void HvGsBitmapVectorizeDevice::getSnapShot(HvGiRasterImagePtr& image, const HvGsDCRect& region) {
    getSnapShot(image, region, nullptr);
}

void HvGsBitmapVectorizeDevice::getSnapShot(HvGiRasterImagePtr& image, const HvGsDCRect& region, const HvGsView* view) {
    class SnapshotCallback : public snapshot::HvGiSnapshotImageCallback {
    public:
        HvGiRasterImagePtr deviceImage(const HvGsDevice* device) const override { return pictureOf(device); }

        HvGiRasterImagePtr deviceRegionImage(const HvGsDevice* device, const HvGsDCRect& area,
                                             bool crop) const override {
            // A device without area gives no picture, so crop is not asked for a part of an empty
            // one.
            const bool hasSize = device && device->width() > 0 && device->height() > 0;
            const HvGiRasterImagePtr picture = hasSize ? pictureOf(device) : HvGiRasterImagePtr();
            if (!picture || !crop) return picture;
            // The size is the plain difference of the corners: an area from 10 to 50 is 40 pixels
            // wide.
            return picture->crop(area.m_min.x, area.m_min.y, area.m_max.x - area.m_min.x, area.m_max.y - area.m_min.y);
        }

    private:
        static HvGiRasterImagePtr pictureOf(const HvGsDevice* device) {
            return device ? HvGiRasterImage::cast(device) : HvGiRasterImagePtr();
        }
    };
    snapshot::buildSnapshotImage(*this, SnapshotCallback(), image, region, view);
}
