/*
 * Supplies what raster images share: row sizes, range-checked row reads, descriptions and copies,
 * along with the image held in memory and the bitonal transformer. Cloning, cropping and changing
 * the source work alike: they take the image's description, alter it where needed, and have a new
 * memory image made from it and filled row by row. Creation checks depth and size before it
 * allocates the pixels, so those copies can fail with its errors.
 */
#include <gi/HvGiBitonalRasterTransformer.h>
#include <gi/HvGiImageBGRA32.h>
#include <gi/HvGiMemoryImage.h>
#include <gi/HvRxRasterServices.h>
#include <root/HvError.h>

#include <cstring>

#include "image/PixelCodec.h"

HVRX_DEFINE_MEMBERS(HvGiRasterImage, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvGiBitonalRasterTransformer, HvGiRasterImage, HvGiBitonalRasterTransformer);
HVRX_DEFINE_MEMBERS(HvRxRasterServices, HvRxModule, void);

namespace {

const HvRxPermanentClasses<HvGiRasterImage, HvGiBitonalRasterTransformer, HvRxRasterServices> kClasses;

// The pixels of `source` from (left, bottom) on, as many as the description says.
HvGiRasterImagePtr copyOf(const HvGiRasterImage& source, HvGiRasterImageDesc description, std::uint32_t left = 0,
                          std::uint32_t bottom = 0) {
    const auto copy = HvGiMemoryImage::create(std::move(description));
    const std::size_t width = copy->pixelWidth();
    const std::uint32_t depth = copy->colorDepth();
    std::vector<std::uint8_t> row(source.scanLineSize());
    for (std::uint32_t y = 0; width > 0 && y < copy->pixelHeight(); ++y) {
        source.scanLines(row.data(), bottom + y);
        std::uint8_t* target = copy->row(y).data();
        // From 8 bits up a pixel starts on a whole byte, so at 24 bits `left` 3 begins at byte 9.
        // Smaller pixels may start inside a byte and are moved singly.
        if (depth >= 8) {
            std::memcpy(target, row.data() + std::size_t{left} * depth / 8, width * depth / 8);
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                gi::storePixel(target, x, depth, gi::loadPixel(row.data(), left + x, depth));
            }
        }
    }
    return copy;
}

}  // namespace

std::size_t HvGiRasterImage::scanLineSize() const {
    // Ten 1-bit pixels need 2 bytes, and alignment 4 makes that 4. An alignment of 0 counts as 1,
    // which avoids dividing by zero.
    const std::size_t bytes = (std::size_t{pixelWidth()} * colorDepth() + 7) / 8;
    const std::size_t alignment = std::max(scanLinesAlignment(), 1u);
    return (bytes + alignment - 1) / alignment * alignment;
}

void HvGiRasterImage::scanLines(std::uint8_t* bytes, std::uint32_t firstRow, std::uint32_t rowCount) const {
    // The sum is taken in 64 bits, as in 32 a large `firstRow` could wrap round and pass.
    if (std::uint64_t{firstRow} + rowCount > pixelHeight()) throw HvError_InvalidIndex();
    const std::size_t size = scanLineSize();
    std::copy_n(scanLines() + firstRow * size, rowCount * size, bytes);
}

void HvGiRasterImage::paletteData(std::uint8_t* bytes) const {
    for (std::uint32_t i = 0; i < numColors(); ++i) gi::storePixel(bytes, i, gi::kDepthWithAlpha, color(i));
}

HvGiRasterImageDesc HvGiRasterImage::description() const {
    HvArray<HvColorRef> palette;
    for (std::uint32_t i = 0; i < numColors(); ++i) palette.append(color(i));
    // The values go in by position, so their order must match the fields of HvGiRasterImageDesc.
    return {pixelWidth(),         pixelHeight(),      colorDepth(),       pixelFormat(), palette,
            scanLinesAlignment(), transparentColor(), transparencyMode(), imageSource(), sourceFileName()};
}

HvRxObjectPtr HvGiRasterImage::clone() const { return copyOf(*this, description()); }

HvGiRasterImagePtr HvGiRasterImage::crop(std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                         std::uint32_t height) const {
    HvGiRasterImageDesc part = description();
    // The inner minimum keeps the unsigned subtraction from wrapping: in an image 100 wide, x 90
    // with width 20 gives 10, and x 120 gives 0, an empty image rather than an error.
    part.pixelWidth = std::min(width, pixelWidth() - std::min(x, pixelWidth()));
    part.pixelHeight = std::min(height, pixelHeight() - std::min(y, pixelHeight()));
    part.sourceFileName.clear();
    return copyOf(*this, std::move(part), x, y);
}

HvGiRasterImagePtr HvGiRasterImage::changeImageSource(ImageSource source, const HvString& fileName) const {
    HvGiRasterImageDesc changed = description();
    changed.imageSource = source;
    changed.sourceFileName = fileName;
    return copyOf(*this, std::move(changed));
}

HvSmartPtr<HvGiMemoryImage> HvGiMemoryImage::create(HvGiRasterImageDesc description) {
    if (description.colorDepth != gi::storedDepth(description.colorDepth)) throw HvError(eInvalidInput);
    auto image = HvRxObjectImpl<HvGiMemoryImage>::createObject(std::move(description));
    // Dividing the limit avoids a product that could overflow; a height of 0 counts as 1 for the
    // division.
    if (image->scanLineSize() > kMaxBytes / std::max(image->pixelHeight(), 1u)) throw HvError(eOutOfMemory);
    image->m_bytes.resize(image->scanLineSize() * image->pixelHeight());
    return image;
}

std::span<std::uint8_t> HvGiMemoryImage::row(std::uint32_t y) {
    if (y >= pixelHeight()) throw HvError_InvalidIndex();
    return m_bytes.edit().subspan(y * scanLineSize(), scanLineSize());
}

HvGiRasterImagePtr HvGiRasterImageBGRA32Holder::createObject(const HvGiImageBGRA32& image,
                                                             HvGiRasterImage::TransparencyMode mode) {
    const auto copy = HvGiMemoryImage::create({.pixelWidth = image.width,
                                               .pixelHeight = image.height,
                                               .colorDepth = gi::kDepthWithAlpha,
                                               .pixelFormat = HvGiPixelFormat::bgra(),
                                               .transparencyMode = mode});
    for (std::uint32_t y = 0; image.width > 0 && y < image.height; ++y) {
        // Source rows follow one another without padding, so row y starts y * width pixels in.
        std::memcpy(copy->row(y).data(), image.pixels + std::size_t{y} * image.width, copy->scanLineSize());
    }
    return copy;
}

void HvGiBitonalRasterTransformer::setOriginal(const HvGiRasterImage* original, HvColorRef foreground,
                                               HvColorRef background, bool transparent) {
    // The check precedes the assignments, so a refused original leaves the former one and its
    // colours in place.
    if (!original || original->colorDepth() != 1) throw HvError(eInvalidInput);
    m_original = original;
    m_foreground = foreground;
    m_background = background;
    m_transparent = transparent;
}

void HvGiBitonalRasterTransformer::scanLines(std::uint8_t* bytes, std::uint32_t firstRow,
                                             std::uint32_t rowCount) const {
    // The original's bits pass through as they are, without the colours; with no original, `bytes`
    // is left untouched.
    if (m_original) m_original->scanLines(bytes, firstRow, rowCount);
}
