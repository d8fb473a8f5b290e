// Pictures of a rectangle of a device, or of what one view shows in it.
#pragma once

#include <gs/HvGsView.h>

namespace snapshot {

// An image in memory, of the depth and format of the device's picture.
class HvGiSnapshotImageImpl : public HvGiRasterImage {
public:
    std::uint32_t pixelWidth() const override { return m_width; }
    std::uint32_t pixelHeight() const override { return m_height; }
    std::uint32_t colorDepth() const override { return m_depth; }
    HvGiPixelFormat pixelFormat() const override { return m_format; }
    std::uint32_t scanLinesAlignment() const override { return m_alignment; }
    using HvGiRasterImage::scanLines;
    const std::uint8_t* scanLines() const override { return m_pixels.data(); }
    std::uint32_t numColors() const override { return static_cast<std::uint32_t>(m_palette.size()); }
    HvColorRef color(std::uint32_t index) const override { return index < numColors() ? m_palette[index] : 0; }
    ImageSource imageSource() const override { return kFromRender; }

    // Depth, format, alignment and, up to 8 bits a pixel, the palette.
    void copyImageParams(const HvGiRasterImage& image);

    // Those of a frame buffer: 24 bits of blue, green and red, rows aligned to 4 bytes, no palette.
    void useFrameBufferParams();

    // All zero. Throws eOutOfMemory beyond what an image may hold.
    void setupImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth);

    // Lays an image of the same depth in at a pixel offset; what would fall outside is left out.
    void copyRegion(HvGsDCPoint offset, const HvGiRasterImage& image);

private:
    HvArray<std::uint8_t> m_pixels;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_depth = 24;
    HvGiPixelFormat m_format{};
    HvArray<HvColorRef> m_palette;
    std::uint32_t m_alignment = 4;
};

// How the snapshot reaches a device's picture.
class HvGiSnapshotImageCallback {
public:
    virtual ~HvGiSnapshotImageCallback() = default;

    // All of the device's picture; empty when there is none.
    virtual HvGiRasterImagePtr deviceImage(const HvGsDevice* device) const = 0;

    // The picture, or with `crop` only the region of it; empty when the device has no size.
    virtual HvGiRasterImagePtr deviceRegionImage(const HvGsDevice* device, const HvGsDCRect& region,
                                                 bool crop) const = 0;
};

// The part of the region, in device coordinates, that both the device's picture and the view cover; none when empty.
// The picture is `pictureWidth` by `pictureHeight`, which a device that has not been drawn since its last resize
// does not share with its output rectangle.
std::optional<HvGsDCRect> snapshotRegion(const HvGsDevice& device, std::uint32_t pictureWidth,
                                         std::uint32_t pictureHeight, const HvGsView* view, const HvGsDCRect& region);

// Puts into `result` a picture of the region, of the device's depth and format, with zeros where the device, or the
// view when there is one, does not cover it. The region's y counts the picture's rows, from the bottom. Throws
// eInvalidInput for a region without area.
void buildSnapshotImage(const HvGsDevice& device, const HvGiSnapshotImageCallback& callback, HvGiRasterImagePtr& result,
                        const HvGsDCRect& region, const HvGsView* view);

}  // namespace snapshot
