/*
 * Drives the raster module through its public service, with images passing through memory streams
 * or temporary files. A table of small sample files and their expected colours feeds four of the
 * tests; the others build an image or pick single files. Pixels are compared after conversion to
 * 32-bit colours, so that images of different depths can be set side by side.
 */
#include <gi/HvGiMemoryImage.h>
#include <gi/HvRxRasterServices.h>
#include <gtest/gtest.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>
#include <root/HvRxSystemServices.h>
#include <testing/Files.h>
#include <testing/Paths.h>

#include <cstring>
#include <thread>

namespace {

using enum HvRxRasterServices::ImageType;

constexpr HvColorRef kRed = hvRgba(255, 0, 0), kBlue = hvRgba(0, 0, 255), kHalfBlue = hvWithAlpha(kBlue, 128);

constexpr HvColorRef grey(std::uint8_t level, std::uint8_t alpha = kHvOpaque) {
    return hvRgba(level, level, level, alpha);
}

// Every sample is 3 by 2 pixels of two colours: "a b a" above "b b a".
struct Sample {
    const char* name;
    // What colorDepth() must give after loading.
    std::uint32_t depth;
    HvColorRef a, b;
    // The greatest difference allowed in one channel. Only the JPEG samples need one, as their
    // compression loses detail.
    int tolerance = 0;
};

constexpr Sample kSamples[] = {
    {"grey-1.png", 1, grey(0), grey(255)},
    {"grey-2-hidden.png", 8, grey(85), grey(255, 0)},
    {"grey-16.png", 24, grey(0x11), grey(0xee)},
    {"grey-alpha.png", 32, grey(10), grey(20, 128)},
    {"palette-4.png", 4, kRed, kBlue},
    {"palette-hidden.png", 8, kRed, hvWithAlpha(kBlue, 0)},
    {"palette-alpha.png", 32, kRed, kHalfBlue},
    {"rgb-interlaced.png", 24, kRed, kBlue},
    {"rgba-16.png", 32, kRed, kHalfBlue},
    {"core-1.bmp", 1, kRed, kBlue},
    {"palette-4.bmp", 4, kRed, kBlue},
    {"palette-8.bmp", 8, kRed, kBlue},
    {"masks-565.bmp", 24, kRed, kBlue},
    {"top-down-24.bmp", 24, kRed, kBlue},
    {"plain-32.bmp", 32, kRed, kBlue},
    {"masks-alpha.bmp", 32, kRed, kHalfBlue},
    {"grey.jpg", 8, grey(0x11), grey(0xee), 4},
    {"progressive.jpg", 24, kRed, kBlue, 4},
    {"inks.jpg", 24, kRed, kBlue, 4},
};

std::string bytesOf(const char* name) {
    return test::readFile(test::sourcePath("platform/raster/fuzz/seeds/image_files") / name);
}

HvRxRasterServicesPtr services() {
    return HvRxRasterServicesPtr(hvrxDynamicLinker()->loadModule(HvRxRasterServices::kModuleName));
}

HvGiRasterImagePtr load(std::string_view file) { return services()->loadRasterImage(*HvMemoryStream::createNew(file)); }

// A failed write is recorded with EXPECT_TRUE, since the fatal ASSERT macros need a function that
// returns void.
std::string encoded(const HvGiRasterImage& image, HvRxRasterServices::ImageType type) {
    const auto stream = HvMemoryStream::createNew();
    EXPECT_TRUE(services()->encodeRasterImage(image, type, *stream));
    return std::string(stream->bytes());
}

// From the bottom row up.
std::vector<HvColorRef> colorsOf(const HvGiRasterImage& image) {
    // At 32 bits a pixel takes exactly one HvColorRef and the rows have no padding, which lets a
    // single memcpy below take them all.
    const HvGiRasterImagePtr rgba =
        image.convert({.colorDepth = 32, .pixelFormat = HvGiPixelFormat::rgba()}, {.transparency = true});
    std::vector<HvColorRef> colors(std::size_t{image.pixelWidth()} * image.pixelHeight());
    std::memcpy(colors.data(), rgba->scanLines(), colors.size() * sizeof(HvColorRef));
    return colors;
}

int greatestDifference(const std::vector<HvColorRef>& first, const std::vector<HvColorRef>& second) {
    // Lists of different length start at 255, the most that a channel of one byte can differ, so
    // they fail whatever tolerance the tests allow.
    int greatest = first.size() == second.size() ? 0 : 255;
    for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
        for (const auto channel : {hvRed, hvGreen, hvBlue, hvAlpha})
            greatest = std::max(greatest, std::abs(channel(first[i]) - channel(second[i])));
    }
    return greatest;
}

TEST(RasterServices, LoadsEveryKindOfFileBottomUp) {
    for (const auto& [name, depth, a, b, tolerance] : kSamples) {
        SCOPED_TRACE(name);
        const HvGiRasterImagePtr image = load(bytesOf(name));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), 3u);
        EXPECT_EQ(image->colorDepth(), depth);
        // Depth alone does not decide it: plain-32.bmp has 32 bits but an opaque blue, and
        // palette-hidden.png has a hidden colour but only 8 bits. Neither may report 8-bit
        // transparency.
        EXPECT_EQ(image->transparencyMode() == HvGiRasterImage::kTransparency8Bit,
                  depth == 32 && hvAlpha(b) != kHvOpaque);
        // The bottom row "b b a" comes first and the top row "a b a" after it. An image loaded
        // upside down would give a, b, a, b, b, a and differ in the first pixel.
        EXPECT_LE(greatestDifference(colorsOf(*image), {b, b, a, a, b, a}), tolerance);
    }
}

TEST(RasterServices, WritesPngAndBmpWithoutLoss) {
    for (const Sample& sample : kSamples) {
        const HvGiRasterImagePtr image = load(bytesOf(sample.name));
        // The comparison is exact even for the JPEG samples, because it starts from their decoded
        // pixels and neither format written here loses any.
        for (const auto type : {kPNG, kBMP}) {
            const HvGiRasterImagePtr again = load(encoded(*image, type));
            ASSERT_TRUE(again) << sample.name;
            EXPECT_EQ(colorsOf(*again), colorsOf(*image)) << sample.name;
        }
    }
}

TEST(RasterServices, WritesALargeJpegTheRightWayUp) {
    const auto image = HvGiMemoryImage::create({.pixelWidth = 1021, .pixelHeight = 767});
    for (std::uint32_t y = 0; y < image->pixelHeight(); ++y) {
        const std::span<std::uint8_t> row = image->row(y);
        for (std::size_t x = 0; x < image->pixelWidth(); ++x) {
            // The size is chosen so that both gradients just fill a byte: 1020 / 4 and 766 / 3 are
            // both 255. Were the rows written in reverse, the first and last would be off by 255
            // in the third byte, far above the 8 allowed below.
            row[3 * x] = static_cast<std::uint8_t>(x / 4);
            row[3 * x + 2] = static_cast<std::uint8_t>(y / 3);
        }
    }
    const HvGiRasterImagePtr again = load(encoded(*image, kJPEG));
    ASSERT_TRUE(again);
    EXPECT_LE(greatestDifference(colorsOf(*again), colorsOf(*image)), 8);
}

TEST(RasterServices, LoadsAFlatImageHoweverWellItIsCompressed) {
    // 2,250,000 pixels of one colour shrink to a very small file. A check that weighs the size in
    // the header against the length of the data must still let it through, while the 302 by 302
    // header further down must fail.
    const auto flat = HvGiMemoryImage::create({.pixelWidth = 1500, .pixelHeight = 1500});
    for (const auto type : {kPNG, kJPEG}) EXPECT_TRUE(load(encoded(*flat, type)));
}

TEST(RasterServices, TellsTheFormatByContentAndRemembersTheFile) {
    const test::TempDir folder;
    // BMP content under a JPEG name, so a choice by extension would take the wrong codec.
    test::writeFile(folder / "wood.jpg", bytesOf("masks-565.bmp"));
    const HvString path = (folder / "wood.jpg").wstring().c_str();
    for (const HvGiRasterImagePtr& image :
         {services()->loadRasterImage(path), services()->loadRasterImage(*hvrxSystemServices()->openFile(path))}) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->sourceFileName(), path);
        EXPECT_EQ(image->imageSource(), HvGiRasterImage::kFromFile);
    }
    EXPECT_TRUE(load(bytesOf("grey.jpg"))->sourceFileName().empty());
    // A missing file and a folder both give a null image; no exception reaches the caller.
    EXPECT_FALSE(services()->loadRasterImage(path + L".missing"));
    EXPECT_FALSE(services()->loadRasterImage(HvString(folder.path().wstring().c_str())));
}

TEST(RasterServices, RefusesAFileThatLacksAnyOfItsPixels) {
    for (const Sample& sample : kSamples) {
        const std::string file = bytesOf(sample.name);
        const std::vector<HvColorRef> whole = colorsOf(*load(file));
        for (std::size_t size = 0; size < file.size(); ++size) {
            const HvGiRasterImagePtr image = load(file.substr(0, size));
            // A cut may still load if it took only bytes after the last pixel, but then each
            // colour must be right. Cuts to fewer than four bytes are refused before a codec is
            // sought.
            EXPECT_TRUE(!image || colorsOf(*image) == whole) << sample.name << " cut to " << size;
        }
    }
}

TEST(RasterServices, RefusesAHeaderThatCannotBeTrue) {
    using namespace std::string_view_literals;
    // In a JPEG frame header the marker takes two bytes, the segment's length two and the sample
    // precision one, so height and width start five bytes after the marker.
    const std::size_t jpegSizeAt = bytesOf("grey.jpg").find("\xff\xc0") + 5;
    const struct {
        const char* name;
        std::size_t offset;
        // A view keeps its length, so the entries with zero bytes carry the sv suffix; a plain
        // literal would end at the first zero.
        std::string_view bytes;
    } faults[] = {
        {"grey.jpg", jpegSizeAt, "\x3f\xff\x3f\xff"},
        {"grey.jpg", jpegSizeAt, "\x01\x2e\x01\x2e"},  // 302 by 302: 1,444 blocks of two bits each in 228 bytes
        {"grey-1.png", 16, "\x7f"},                    // the width, and so the checksum
        {"plain-32.bmp", 10, "\xff\xff\xff\xff"},      // the pixels' offset
        {"plain-32.bmp", 18, "\xff\xff\xff\x7f"},      // the width
        {"plain-32.bmp", 22, "\0\0\0\x80"sv},          // the height
        {"plain-32.bmp", 28, "\0"sv},                  // the depth
        {"plain-32.bmp", 28, "\x11"},
        {"palette-8.bmp", 30, "\1"},  // run-length compression
        {"masks-565.bmp", 54, "\5"},  // a mask with gaps
    };
    for (const auto& [name, offset, bytes] : faults) {
        // As many bytes are replaced as are put in, so the file keeps its length and only the
        // changed field can cause the refusal.
        EXPECT_FALSE(load(bytesOf(name).replace(offset, bytes.size(), bytes))) << name << " at " << offset;
    }
}

TEST(RasterServices, ReportsWhatItCouldNotWrite) {
    struct FullDisk : HvMemoryStream {
        // The bytes are accepted and only the flush fails, so this checks that encodeRasterImage
        // flushes before it reports success.
        void flush() override { throw HvError(eWriteFailed); }
    };
    const HvGiRasterImagePtr image = load(bytesOf("grey.jpg"));
    const auto stream = HvMemoryStream::createNew();
    EXPECT_FALSE(services()->encodeRasterImage(*image, HvRxRasterServices::ImageType{}, *stream));
    EXPECT_FALSE(services()->encodeRasterImage(*image->crop(0, 0, 0, 0), kBMP, *stream));
    // JPEG stores each dimension in 16 bits, so 70000 is beyond its limit of 65535.
    EXPECT_FALSE(services()->encodeRasterImage(*HvGiMemoryImage::create({.pixelWidth = 70000, .pixelHeight = 1}), kJPEG,
                                               *stream));
    // The three refusals above share this stream, and none may leave a partial file in it.
    EXPECT_EQ(stream->length(), 0u);
    EXPECT_FALSE(services()->encodeRasterImage(*image, kPNG, *HvRxObjectImpl<FullDisk>::createObject()));
}

TEST(RasterServices, ServesSeveralThreadsAtOnce) {
    std::vector<std::jthread> threads;
    // JPEG is there twice so that two threads write that format at the same time.
    for (const auto type : {kPNG, kBMP, kJPEG, kJPEG}) {
        threads.emplace_back([type] {
            for (const Sample& sample : kSamples) {
                const std::string file = bytesOf(sample.name);
                EXPECT_TRUE(load(encoded(*load(file), type)));
                // Thirty bytes hold a signature but not the pixels, so the failing path runs
                // alongside the successful ones. The threads are joined when the vector is
                // destroyed at the end of the test.
                EXPECT_FALSE(load(file.substr(0, 30)));
            }
        });
    }
}

}  // namespace
