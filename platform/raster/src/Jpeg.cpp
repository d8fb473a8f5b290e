// JPEG, through libjpeg. A grey image stays indexed, and printing inks become plain colours.
#include "Codec.h"

// These need the standard types first, and each other in this order.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <array>
#include <span>
#include <vector>

namespace raster {

namespace {

constexpr int kQuality = 90;

// What the entropy-coded data must spend on each block of 64 samples of a component: a code for its first coefficient
// and, in the same scan, one that ends the others. A progressive file codes the first coefficients in a scan of their
// own, at a bit at least; an arithmetic-coded one is held to that bit too.
int leastBitsPerBlock(const jpeg_decompress_struct& jpeg) { return jpeg.progressive_mode || jpeg.arith_code ? 1 : 2; }

// The blocks of every component, as the header lays them out.
std::uint64_t blocksOf(const jpeg_decompress_struct& jpeg) {
    std::uint64_t blocks = 0;
    for (const jpeg_component_info& component : std::span(jpeg.comp_info, jpeg.num_components)) {
        blocks += std::uint64_t{component.width_in_blocks} * component.height_in_blocks;
    }
    return blocks;
}

// Each scan of a progressive file goes over the whole image, however short it is. Real files have about ten.
constexpr int kMaxScans = 200;

// The library's own handlers print, and end the process.
struct Errors : jpeg_error_mgr {
    std::jmp_buf target;

    Errors() {
        jpeg_std_error(this);
        error_exit = [](j_common_ptr codec) { std::longjmp(static_cast<Errors*>(codec->err)->target, 1); };
        emit_message = [](j_common_ptr codec, int level) {
            if (level < 0 && losesPixels(codec->err->msg_code)) codec->err->error_exit(codec);
        };
    }

    // For these the library would go on with grey in place of the picture.
    static bool losesPixels(int warning) {
        return warning == JWRN_JPEG_EOF || warning == JWRN_HIT_MARKER || warning == JWRN_HUFF_BAD_CODE ||
               warning == JWRN_MUST_RESYNC;
    }
};

template <class Struct>
struct Session : Struct {
    Errors errors;

    Session() : Struct() { this->err = &errors; }
    ~Session() { jpeg_destroy(reinterpret_cast<j_common_ptr>(static_cast<Struct*>(this))); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

void limitScans(j_common_ptr codec) {
    if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMaxScans) codec->err->error_exit(codec);
}

// Files with Adobe's marker hold what each ink leaves of the light, and the others the amount of ink.
void inksToBgr(std::span<const std::uint8_t> inks, bool isInverted, std::uint8_t* bgr) {
    const auto light = [&](std::size_t at) { return isInverted ? inks[at] : 255 - inks[at]; };
    for (std::size_t at = 0; at < inks.size(); at += 4) {
        for (const int ink : {2, 1, 0})
            *bgr++ = static_cast<std::uint8_t>((light(at + ink) * light(at + 3) + 127) / 255);
    }
}

// `inks` is a row's buffer for a file of inks, and empty for any other.
void readRows(jpeg_decompress_struct& jpeg, HvGiMemoryImage& image, std::span<std::uint8_t> inks) {
    jpeg_start_decompress(&jpeg);
    for (std::uint32_t y = image.pixelHeight(); y-- > 0;) {
        JSAMPROW row = inks.empty() ? image.row(y).data() : inks.data();
        jpeg_read_scanlines(&jpeg, &row, 1);
        inksToBgr(inks, jpeg.saw_Adobe_marker, image.row(y).data());
    }
}

HvGiRasterImagePtr decode(std::string_view file, HvGiRasterImageDesc description) {
    Session<jpeg_decompress_struct> jpeg;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    runOrThrow(jpeg.errors.target, [&] {
        jpeg_create_decompress(&jpeg);
        jpeg.progress = &progress;
        jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        jpeg_read_header(&jpeg, TRUE);
    });
    requireValid(blocksOf(jpeg) * leastBitsPerBlock(jpeg) <= std::uint64_t{8} * file.size());

    description.pixelWidth = jpeg.image_width;
    description.pixelHeight = jpeg.image_height;
    std::vector<std::uint8_t> inks;
    if (jpeg.out_color_space == JCS_GRAYSCALE) {
        description.colorDepth = 8;
        description.palette = greyPalette(256);
    } else if (jpeg.out_color_space == JCS_CMYK) {
        inks.resize(std::size_t{4} * jpeg.image_width);
    } else {
        jpeg.out_color_space = JCS_EXT_BGR;
    }
    const auto image = createImage(std::move(description));
    runOrThrow(jpeg.errors.target, [&] { readRows(jpeg, *image, inks); });
    return image;
}

// Collects what the library writes. Its own memory destination cannot be freed safely after a failure.
struct Destination : jpeg_destination_mgr {
    std::array<JOCTET, 16384> buffer;
    std::string file;

    Destination() {
        init_destination = [](j_compress_ptr jpeg) { drain(jpeg, 0); };
        empty_output_buffer = [](j_compress_ptr jpeg) -> boolean {
            drain(jpeg, sizeof buffer);
            return TRUE;
        };
        term_destination = [](j_compress_ptr jpeg) { drain(jpeg, sizeof buffer - jpeg->dest->free_in_buffer); };
    }

    static void drain(j_compress_ptr jpeg, std::size_t count) {
        if (!static_cast<Destination*>(jpeg->dest)->take(count)) ERREXIT(jpeg, JERR_FILE_WRITE);
    }

    // No exception may pass through the library.
    bool take(std::size_t count) try {
        file.append(reinterpret_cast<const char*>(buffer.data()), count);
        next_output_byte = buffer.data();
        free_in_buffer = buffer.size();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
};

void writeRows(jpeg_compress_struct& jpeg, const HvGiRasterImage& rgb) {
    jpeg.image_width = rgb.pixelWidth();
    jpeg.image_height = rgb.pixelHeight();
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, kQuality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    for (std::uint32_t y = rgb.pixelHeight(); y-- > 0;) {
        auto row = const_cast<JSAMPROW>(rgb.scanLines() + y * rgb.scanLineSize());
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
}

std::string encode(const HvGiRasterImage& image) {
    const HvGiRasterImagePtr rgb = inFormat(image, HvGiPixelFormat::rgb());
    Destination destination;
    Session<jpeg_compress_struct> jpeg;
    runOrThrow(jpeg.errors.target, [&] {
        jpeg_create_compress(&jpeg);
        jpeg.dest = &destination;
        writeRows(jpeg, *rgb);
    });
    return std::move(destination.file);
}

}  // namespace

const Codec kJpeg{HvRxRasterServices::kJPEG, "\xff\xd8\xff", decode, encode};

}  // namespace raster
