/*
 * Builds a picture of a requested rectangle in memory, filled with zeros wherever the device or
 * the view does not reach. buildSnapshotImage takes depth, format and palette from the device's
 * picture, sizes the image to the request, and asks snapshotRegion which part can really be seen.
 * The callback then supplies that part, and copyRegion lays it in at its offset. The parameters
 * must be set before setupImage, which allocates by depth, and setupImage must run before
 * copyRegion, which writes into the pixels.
 */
#include "snapshot/SnapshotImage.h"

#include <gi/HvGiMemoryImage.h>
#include <gs/HvGsDevice.h>
#include <root/HvAssert.h>
#include <root/HvError.h>

#include <cstring>

#include "raster/FrameBuffer.h"

namespace snapshot {
namespace {

HvGsDCRect whole(std::uint32_t width, std::uint32_t height) {
    return {{0, 0}, {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)}};
}

// Strict on both axes, so a rectangle from x 5 to x 5 has no area however tall it is.
bool hasArea(const HvGsDCRect& r) { return r.m_min.x < r.m_max.x && r.m_min.y < r.m_max.y; }

// The pixels of a row of a packed depth, from `first` on.
void copyPacked(std::uint8_t* target, std::uint32_t targetFirst, const std::uint8_t* source, std::uint32_t count,
                std::uint32_t bits) {
    // At 4 bits a byte holds 2 pixels and the mask is 15; at 1 bit it holds 8 and the mask is 1.
    const std::uint32_t perByte = 8 / bits, mask = (1U << bits) - 1;
    for (std::uint32_t j = 0; j < count; ++j) {
        const std::uint32_t to = targetFirst + j;
        // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is shifted down by 4 and
        // pixel 1 by 0.
        const unsigned value = source[j / perByte] >> (8 - bits - j % perByte * bits) & mask;
        const unsigned shift = 8 - bits - to % perByte * bits;
        std::uint8_t& byte = target[to / perByte];
        // Clears and sets the bits of this one pixel, because the target may start inside a byte
        // whose other pixels must stay.
        byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | value << shift);
    }
}

}  // namespace

void HvGiSnapshotImageImpl::copyImageParams(const HvGiRasterImage& image) {
    // Pixels of the former depth would be misread under the new one. Width and height stay until
    // setupImage sets them.
    m_pixels.clear();
    m_depth = image.colorDepth();
    m_format = image.pixelFormat();
    m_alignment = image.scanLinesAlignment();
    m_palette.clear();
    if (m_depth > 8) return;
    for (std::uint32_t i = 0; i < image.numColors(); ++i) m_palette.append(image.color(i));
}

void HvGiSnapshotImageImpl::useFrameBufferParams() {
    m_pixels.clear();
    m_depth = raster::kPixelDepth;
    m_format = HvGiPixelFormat::bgr();
    m_alignment = raster::FrameBuffer::kRowAlignment;
    m_palette.clear();
}

void HvGiSnapshotImageImpl::setupImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth) {
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_pixels.clear();
    // Without area the pixel array stays empty, and the division by the height below is never
    // reached with zero.
    if (width == 0 || height == 0) return;
    // Dividing the limit avoids a product that could overflow. With a limit of 1000 bytes and 3
    // rows, a row of 334 bytes is refused, since 1000 / 3 is 333.
    if (scanLineSize() > HvGiMemoryImage::kMaxBytes / height) throw HvError(eOutOfMemory);
    m_pixels.resize(scanLineSize() * height, 0);
}

void HvGiSnapshotImageImpl::copyRegion(HvGsDCPoint offset, const HvGiRasterImage& image) {
    HV_ASSERT(colorDepth() == image.colorDepth());
    // The signs are tested first, so that the casts to unsigned see no negative offset. Past this
    // point the subtractions below cannot wrap.
    if (offset.x < 0 || offset.y < 0 || std::uint32_t(offset.x) >= m_width || std::uint32_t(offset.y) >= m_height) {
        return;
    }
    // An image 30 wide at offset 90 of a snapshot 100 wide gives 10 pixels a row.
    const std::uint32_t width = std::min(image.pixelWidth(), m_width - offset.x);
    const std::uint32_t height = std::min(image.pixelHeight(), m_height - offset.y);
    // One source row at a time, since the source's row length may differ from the stride here
    // through its width or alignment.
    HvArray<std::uint8_t> row(image.scanLineSize(), 0);
    const std::size_t stride = scanLineSize();
    for (std::uint32_t i = 0; i < height; ++i) {
        image.scanLines(row.edit().data(), i, 1);
        std::uint8_t* target = m_pixels.edit().data() + (offset.y + i) * stride;
        switch (m_depth) {
            case 1:
            // Below a byte a pixel the offset may fall in the middle of a byte, which memcpy could
            // not serve.
            case 4: copyPacked(target, offset.x, row.data(), width, m_depth); break;
            case 8:
            case 16:
            case 24:
            case 32: {
                // At 24 bits, offset 10 and width 5 fill the bytes 30 to 44 of the row.
                const std::uint32_t bytes = m_depth / 8;
                std::memcpy(target + static_cast<std::size_t>(offset.x) * bytes, row.data(),
                            std::size_t{width} * bytes);
                break;
            }
            default: return;
        }
    }
}

std::optional<HvGsDCRect> snapshotRegion(const HvGsDevice& device, std::uint32_t pictureWidth,
                                         std::uint32_t pictureHeight, const HvGsView* view, const HvGsDCRect& region) {
    // The output rectangle and the picture are both applied, because the two can differ in size; a
    // picture of 0 by 0 leaves nothing.
    HvGsDCRect area = region.normalized()
                          .intersectedWith(device.outputRect().normalized())
                          .intersectedWith(whole(pictureWidth, pictureHeight));
    if (area.is_null()) return std::nullopt;
    if (view) {
        HvGePoint2d lowerLeft, upperRight;
        view->getViewport(lowerLeft, upperRight);
        const double w = device.width(), h = device.height();
        const auto truncated = [](double value) {
            // Clamped first, since casting a double beyond the range of the integer is undefined.
            // The cast drops the fraction: 400.5 becomes 400.
            return static_cast<std::int32_t>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
        };
        const HvGsDCRect fractions = HvGsDCRect{{truncated(w * lowerLeft.x), truncated(h * lowerLeft.y)},
                                                {truncated(w * upperRight.x), truncated(h * upperRight.y)}}
                                         .normalized();
        HvGsDCRect onDevice;
        view->getViewport(onDevice);
        // Turns y round to count from the other edge. At a height of 100, 10 and 30 become 90 and
        // 70, so the rectangle has to be normalized before it is intersected.
        onDevice.m_min.y = device.height() - onDevice.m_min.y;
        onDevice.m_max.y = device.height() - onDevice.m_max.y;
        const HvGsDCRect seen = fractions.intersectedWith(onDevice.normalized());
        HV_ASSERT(!seen.is_null());
        area = area.intersectedWith(seen);
        if (area.is_null()) return std::nullopt;
    }
    if (!hasArea(area)) return std::nullopt;
    return area;
}

void buildSnapshotImage(const HvGsDevice& device, const HvGiSnapshotImageCallback& callback, HvGiRasterImagePtr& result,
                        const HvGsDCRect& region, const HvGsView* view) {
    const auto snapshot = HvRxObjectImpl<HvGiSnapshotImageImpl>::createObject();
    const HvGiRasterImagePtr picture = callback.deviceImage(&device);
    if (picture) {
        snapshot->copyImageParams(*picture);
    } else {
        snapshot->useFrameBufferParams();
    }
    const HvGsDCRect request = region.normalized();
    // Taken in 64 bits, as two 32-bit coordinates can lie up to 4294967295 apart.
    const std::int64_t width = std::int64_t{request.m_max.x} - request.m_min.x;
    const std::int64_t height = std::int64_t{request.m_max.y} - request.m_min.y;
    if (width == 0 || height == 0) throw HvError(eInvalidInput);
    if (width > UINT32_MAX || height > UINT32_MAX) throw HvError(eOutOfMemory);
    snapshot->setupImage(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), snapshot->colorDepth());

    const std::uint32_t pictureWidth = picture ? picture->pixelWidth() : 0;
    const std::uint32_t pictureHeight = picture ? picture->pixelHeight() : 0;
    if (const auto area = snapshotRegion(device, pictureWidth, pictureHeight, view, region)) {
        // The area lies within the request, so the offset is never negative: a request from x -10
        // with an area from x 0 gives 10.
        const HvGsDCPoint offset{area->m_min.x - request.m_min.x, area->m_min.y - request.m_min.y};
        // When the area is the whole output rectangle the callback may hand over the full picture
        // uncropped.
        const bool crops = *area != device.outputRect().normalized();
        const HvGiRasterImagePtr part = callback.deviceRegionImage(&device, *area, crops);
        if (part && part->pixelWidth() > 0 && part->pixelHeight() > 0) snapshot->copyRegion(offset, *part);
    }
    // Assigned last, so an exception above leaves the caller's pointer as it was.
    result = snapshot;
}

}  // namespace snapshot
