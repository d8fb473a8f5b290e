// PNG, through libpng. Palettes and grey levels stay indexed unless their transparency needs an alpha channel. Samples
// are rounded to 8 bits, and colour profiles are ignored.
#include <png.h>

#include <algorithm>

#include "Codec.h"

namespace raster {

namespace {

// Deflate cannot expand data further than this, so a file of 100 bytes holds at most 103200 bytes
// of rows.
constexpr std::uint64_t kBestDeflateRatio = 1032;

// Reads one image from a file in memory. The library keeps a pointer to m_rest, so a reader must
// stay where it is and cannot be copied. Each group of library calls that may fail runs in its own
// runOrThrow, because a jump target is valid only while the function that set it is running.
class PngReader {
public:
    explicit PngReader(std::string_view file) : m_rest(file), m_fileSize(file.size()) {}
    ~PngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    HvGiRasterImagePtr read(HvGiRasterImageDesc description) {
        // Also covers a failure to create m_png, since no info structure can be made without it.
        requireValid(m_info);
        runOrThrow(png_jmpbuf(m_png), [this] { readHeader(); });
        description.pixelWidth = png_get_image_width(m_png, m_info);
        description.pixelHeight = png_get_image_height(m_png, m_info);
        // Compares the size of the rows as the file stores them, before any transform widens them
        // and before the image is allocated.
        requireValid(std::uint64_t{png_get_rowbytes(m_png, m_info)} * description.pixelHeight <=
                     kBestDeflateRatio * m_fileSize);

        // Runs outside runOrThrow because it fills a palette, which owns memory that a jump would
        // not release.
        const bool isIndexed = takePalette(description);
        runOrThrow(png_jmpbuf(m_png), [&] { chooseTransforms(isIndexed); });
        // Depth and channels are those after the transforms: a 16-bit file with alpha gives 8 * 4
        // = 32.
        description.colorDepth = png_get_bit_depth(m_png, m_info) * png_get_channels(m_png, m_info);
        if (png_get_color_type(m_png, m_info) & PNG_COLOR_MASK_ALPHA) {
            description.pixelFormat = HvGiPixelFormat::bgra();
            description.transparencyMode = HvGiRasterImage::kTransparency8Bit;
        }

        const auto image = createImage(std::move(description));
        runOrThrow(png_jmpbuf(m_png), [&] { readRows(*image); });
        return image;
    }

private:
    // The library requires that this does not return, so it jumps to the target that runOrThrow
    // has set.
    static void onError(png_structp png, const char*) { png_longjmp(png, 1); }
    static void onWarning(png_structp, const char*) {}

    static void onRead(png_structp png, png_bytep bytes, std::size_t count) {
        std::string_view& rest = *static_cast<std::string_view*>(png_get_io_ptr(png));
        // Reports the shortage through the library's own error path, as an exception must not pass
        // through its C code.
        if (count > rest.size()) png_error(png, "cut short");
        rest.remove_prefix(rest.copy(reinterpret_cast<char*>(bytes), count));
    }

    void readHeader() {
        constexpr int kAllButTransparency = -1;
        png_set_read_fn(m_png, &m_rest, onRead);
        // Optional chunks such as colour profiles are skipped unparsed. Transparency is still
        // read, and takePalette needs it.
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, kAllButTransparency);
        png_read_info(m_png, m_info);
    }

    // False when the pixels are no indexes, or hide anything but one whole entry.
    bool takePalette(HvGiRasterImageDesc& description) const {
        const int type = png_get_color_type(m_png, m_info), depth = png_get_bit_depth(m_png, m_info);
        png_bytep alphas = nullptr;
        png_color_16p hidden = nullptr;
        int count = 0;
        // Without a transparency chunk these keep their null and zero values, and the tests below
        // find nothing hidden.
        png_get_tRNS(m_png, m_info, &alphas, &count, &hidden);
        if (type == PNG_COLOR_TYPE_GRAY && depth <= 8) {
            description.palette = greyPalette(1 << depth);
            // The hidden grey is given at the file's own depth, so it is also an index into the
            // palette of 1 << depth levels.
            if (count > 0) description.transparentColor = hidden->gray;
            return true;
        }
        if (type != PNG_COLOR_TYPE_PALETTE) return false;

        // Alphas of 255, 0, 255 have one entry that is not opaque, and index 1 becomes the
        // transparent colour. With 255, 128 no entry is fully hidden, so the result is false and
        // the pixels get an alpha channel. This is settled before the palette is filled, so that
        // it stays empty in that case.
        if (const auto seeThrough = count - std::count(alphas, alphas + count, kHvOpaque); seeThrough > 0) {
            const auto index = std::find(alphas, alphas + count, 0) - alphas;
            if (seeThrough > 1 || index == count) return false;
            description.transparentColor = static_cast<int>(index);
        }
        png_colorp entries = nullptr;
        int size = 0;
        png_get_PLTE(m_png, m_info, &entries, &size);
        for (const png_color& entry : std::span(entries, size))
            description.palette.append(hvRgba(entry.red, entry.green, entry.blue));
        return true;
    }

    void chooseTransforms(bool isIndexed) {
        if (!isIndexed) {
            // Turns palettes into colours, small grey samples into 8 bits and a transparency chunk
            // into an alpha channel.
            png_set_expand(m_png);
            png_set_scale_16(m_png);
            png_set_gray_to_rgb(m_png);
            png_set_bgr(m_png);
        } else if (png_get_bit_depth(m_png, m_info) == 2) {
            // Indexes of 2 bits are spread to a byte each, with their values unchanged. Depths of
            // 1, 4 and 8 stay as they are.
            png_set_packing(m_png);
        }
        m_passes = png_set_interlace_handling(m_png);
        // Has to follow all the transforms, as it fixes them and updates what read() then asks
        // for.
        png_read_update_info(m_png, m_info);
    }

    void readRows(HvGiMemoryImage& image) {
        for (int pass = 0; pass < m_passes; ++pass) {
            // The file has its top row first and the image its bottom row. An interlaced file
            // needs several passes, each adding pixels to the same rows, so the rows must keep
            // what earlier passes wrote.
            for (std::uint32_t y = image.pixelHeight(); y-- > 0;) png_read_row(m_png, image.row(y).data(), nullptr);
        }
    }

    std::string_view m_rest;
    // Kept apart because m_rest shrinks as the library reads.
    std::size_t m_fileSize;
    png_structp m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    // Must be declared after m_png, from which it is created.
    png_infop m_info = png_create_info_struct(m_png);
    int m_passes = 1;
};

HvGiRasterImagePtr decode(std::string_view file, HvGiRasterImageDesc source) {
    return PngReader(file).read(std::move(source));
}

std::string encode(const HvGiRasterImage& image) {
    const bool withAlpha = hasTransparency(image);
    const HvGiRasterImagePtr pixels = inFormat(image, withAlpha ? HvGiPixelFormat::rgba() : HvGiPixelFormat::rgb());
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = pixels->pixelWidth();
    header.height = pixels->pixelHeight();
    header.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

    // An upper bound for the file, which lets it be written in one go; the call then sets `size`
    // to the bytes used.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(header);
    std::string file(size, 0);
    // A negative step tells the library that the buffer starts with the bottom row. It counts
    // samples, which are one byte each here.
    const auto bottomUp = static_cast<png_int_32>(-pixels->scanLineSize());
    requireValid(png_image_write_to_memory(&header, file.data(), &size, false, pixels->scanLines(), bottomUp, nullptr));
    file.resize(size);
    return file;
}

}  // namespace

const Codec kPng{HvRxRasterServices::kPNG, "\x89PNG", decode, encode};

}  // namespace raster
