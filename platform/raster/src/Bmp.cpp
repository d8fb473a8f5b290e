// Uncompressed BMP of every depth, with any of the headers. Only a mask for it makes the fourth channel an alpha.
#include <algorithm>
#include <bit>

#include "Codec.h"

namespace raster {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kPixelOffsetAt = 10;
// The masks start 40 bytes into the header, whether the header counts them as its own or they
// follow a 40-byte one.
constexpr std::uint32_t kMasksAt = 54;

// The sizes of the header that follows, which tell its version.
enum HeaderSize : std::uint32_t { kCoreHeader = 12, kInfoHeader = 40, kAlphaHeader = 56, kVersion4Header = 108 };
enum Compression : std::uint32_t { kPlain = 0, kBitFields = 3 };

// Reads a little-endian number of up to 4 bytes, from its last byte to its first: 28 00 00 00 in
// hex gives 40. Reading past the end of the file throws, so callers need no length check of their
// own.
std::uint32_t numberAt(std::string_view file, std::size_t offset, std::size_t size = 4) {
    requireValid(offset + size <= file.size());
    std::uint32_t value = 0;
    while (size-- > 0) value = value << 8 | static_cast<std::uint8_t>(file[offset + size]);
    return value;
}

// Writes the lowest byte first, the counterpart of numberAt. Bits beyond `size` bytes are dropped.
void appendNumber(std::string& file, std::size_t value, std::size_t size = 4) {
    for (; size-- > 0; value >>= 8) file += static_cast<char>(value);
}

struct Header {
    std::uint32_t size;
    std::int32_t width, height;  // a negative height puts the top row first
    std::uint32_t depth;
    std::uint32_t compression = kPlain;
    std::uint32_t colorsUsed = 0;
};

Header readHeader(std::string_view file) {
    const std::uint32_t size = numberAt(file, kFileHeaderSize);
    // Offsets count from the start of the header, whose own size field is at 0.
    const auto field = [&](std::size_t offset, std::size_t bytes) {
        return numberAt(file, kFileHeaderSize + offset, bytes);
    };
    const auto extent = [&](std::size_t offset, std::size_t bytes) {
        return static_cast<std::int32_t>(field(offset, bytes));
    };
    // The oldest header has 16-bit extents, which are read without a sign, so its height is never
    // negative and its rows run from the bottom up.
    if (size == kCoreHeader) return {size, extent(4, 2), extent(6, 2), field(10, 2)};
    requireValid(size >= kInfoHeader);
    return {size, extent(4, 4), extent(8, 4), field(14, 2), field(16, 4), field(32, 4)};
}

// A palette that the header overstates ends where the pixels begin.
HvArray<HvColorRef> readPalette(std::string_view beforePixels, const Header& header) {
    // Entries take 3 bytes after the core header and 4 after the others, where the last byte is
    // ignored. The only caller passes depths of at most 8, so the capacity is 256 at most.
    const std::size_t entrySize = header.size == kCoreHeader ? 3 : 4, capacity = std::size_t{1} << header.depth;
    // Zero stands for a full palette, which is 16 entries at a depth of 4.
    const std::size_t count = header.colorsUsed == 0 ? capacity : std::min<std::size_t>(header.colorsUsed, capacity);
    HvArray<HvColorRef> palette;
    for (std::size_t at = std::size_t{kFileHeaderSize} + header.size;
         palette.size() < count && at + entrySize <= beforePixels.size(); at += entrySize) {
        const auto byte = [&](std::size_t index) { return static_cast<std::uint8_t>(beforePixels[at + index]); };
        // The file stores blue, green, red.
        palette.append(hvRgba(byte(2), byte(1), byte(0)));
    }
    requireValid(!palette.empty());
    return palette;
}

// Turns a mask into the position and width of its run of ones. With 0x07e0 the offset is 5 and the
// width 6. A mask with gaps is refused: 0x5 has two ones, but only one before the first gap.
HvGiPixelFormat::Channel channelOf(std::uint32_t mask, std::uint32_t depth) {
    constexpr int kWidestChannel = 16;
    // An absent channel has to leave here, since shifting by the 32 trailing zeros of an empty
    // mask would be undefined.
    if (mask == 0) return {};
    const int offset = std::countr_zero(mask), bits = std::popcount(mask);
    requireValid(std::countr_one(mask >> offset) == bits && bits <= kWidestChannel &&
                 offset + bits <= static_cast<int>(depth));
    return {static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(bits)};
}

// Chooses the layout of the pixels. Indexed depths get bgr() too, which decode takes as a sign
// that no conversion is needed.
HvGiPixelFormat readFormat(std::string_view file, const Header& header) {
    if (header.compression == kPlain) {
        return header.depth == 16   ? HvGiPixelFormat::bgr555()
               : header.depth == 32 ? HvGiPixelFormat::bgra()
                                    : HvGiPixelFormat::bgr();
    }
    requireValid(header.compression == kBitFields && (header.depth == 16 || header.depth == 32));
    const auto channel = [&](std::size_t index) {
        return channelOf(numberAt(file, kMasksAt + 4 * index), header.depth);
    };
    HvGiPixelFormat format{channel(0), channel(1), channel(2), {}, static_cast<std::uint8_t>(header.depth)};
    // A shorter header ends before the fourth mask, so the bytes there belong to something else.
    if (header.size >= kAlphaHeader) format.alpha = channel(3);
    requireValid(format.red.bits > 0 && format.green.bits > 0 && format.blue.bits > 0);
    return format;
}

HvGiRasterImagePtr decode(std::string_view file, HvGiRasterImageDesc description) {
    const Header header = readHeader(file);
    const std::size_t pixelsAt = numberAt(file, kPixelOffsetAt);
    // Widened first, because the lowest 32-bit number has no positive counterpart in 32 bits.
    const auto height = static_cast<std::uint32_t>(std::abs(std::int64_t{header.height}));
    // These conditions protect the steps below: the division needs a height above zero, and the
    // unsigned subtraction needs the pixels to start within the file.
    requireValid(header.width > 0 && height > 0 && header.depth <= 32 && pixelsAt <= file.size());
    requireValid(pixelsAt >= std::size_t{kFileHeaderSize} + header.size);
    // Rows are padded to 4 bytes. Three pixels of 24 bits make 72 bits, and (72 + 31) / 32 * 4
    // gives 12 bytes.
    const std::size_t rowSize = (std::size_t{header.depth} * header.width + 31) / 32 * 4;
    // Dividing avoids the overflow that rowSize * height could have, and the check comes before
    // any memory is taken for the image.
    requireValid(rowSize <= (file.size() - pixelsAt) / height);

    const bool isIndexed = header.depth <= 8;
    const HvGiPixelFormat format = readFormat(file, header);
    // A plain 32-bit file also has the bgra() layout, but its fourth byte is not taken for
    // transparency.
    const bool hasAlpha = header.compression == kBitFields && format.alpha.bits > 0;
    description.pixelWidth = header.width;
    description.pixelHeight = height;
    description.colorDepth = header.depth;
    description.pixelFormat = format;
    if (isIndexed) description.palette = readPalette(file.substr(0, pixelsAt), header);
    if (hasAlpha) description.transparencyMode = HvGiRasterImage::kTransparency8Bit;

    const auto image = createImage(std::move(description));
    for (std::uint32_t y = 0; y < height; ++y) {
        // Row 0 of the image is the bottom one. In a file of 3 rows with the top first, row 0 goes
        // to row 2. The copy relies on the image padding its rows to 4 bytes as well.
        std::copy_n(&file[pixelsAt + y * rowSize], rowSize, image->row(header.height < 0 ? height - 1 - y : y).data());
    }
    if (format == HvGiPixelFormat::bgr() || format == HvGiPixelFormat::bgra()) return image;
    // Layouts such as 16-bit pixels or unusual masks are brought to 24 bits, or to 32 with an
    // alpha.
    return inFormat(*image, hasAlpha ? HvGiPixelFormat::bgra() : HvGiPixelFormat::bgr());
}

std::string encode(const HvGiRasterImage& image) {
    const bool withAlpha = hasTransparency(image);
    const HvGiRasterImagePtr pixels = inFormat(image, withAlpha ? HvGiPixelFormat::bgra() : HvGiPixelFormat::bgr());
    // Only the longer header has room for an alpha mask. The pixels start at 54 without it and at
    // 122 with it.
    const std::uint32_t headerSize = withAlpha ? kVersion4Header : kInfoHeader, pixelsAt = kFileHeaderSize + headerSize;
    const std::size_t pixelBytes = pixels->scanLineSize() * pixels->pixelHeight();

    std::string file(kBmp.signature);
    appendNumber(file, pixelsAt + pixelBytes);
    // Fills the reserved bytes 6 to 9 with zeros, so that the next field lands at offset 10.
    file.resize(kPixelOffsetAt);
    // The height is written as positive, which matches the image's own order of rows from the
    // bottom up.
    for (const std::uint32_t field : {pixelsAt, headerSize, pixels->pixelWidth(), pixels->pixelHeight()})
        appendNumber(file, field);
    constexpr std::uint32_t kPlanes = 1;
    for (const std::uint32_t field : {kPlanes, pixels->colorDepth()}) appendNumber(file, field, 2);
    appendNumber(file, withAlpha ? kBitFields : kPlain);
    appendNumber(file, pixelBytes);
    if (withAlpha) {
        constexpr std::uint32_t kSrgb = 0x73524742;
        // Zeros for the resolution and the colour counts, up to where readFormat looks for the
        // masks.
        file.resize(kMasksAt);
        for (const std::uint32_t field : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u, kSrgb})
            appendNumber(file, field);
    }
    // Zeros for whatever is left of the header.
    file.resize(pixelsAt);
    file.append(reinterpret_cast<const char*>(pixels->scanLines()), pixelBytes);
    return file;
}

}  // namespace

const Codec kBmp{HvRxRasterServices::kBMP, "BM", decode, encode};

}  // namespace raster
