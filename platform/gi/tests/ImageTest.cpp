/*
 * Checks image conversion, cropping and creation by comparing exact output bytes. The tests build
 * small images from literal rows, run one operation on them and flatten the result to a byte
 * vector. Row padding is part of what is compared, so an expected value depends on scan line
 * alignment as well as on pixels. Colour checks mostly go through a 32-bit RGBA conversion, which
 * makes the expected bytes independent of the source format.
 */
#include <gi/HvGiBitonalRasterTransformer.h>
#include <gi/HvGiImageBGRA32.h>
#include <gi/HvGiMemoryImage.h>
#include <gtest/gtest.h>
#include <root/HvError.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr HvColorRef kRed = hvRgba(255, 0, 0), kBlue = hvRgba(0, 0, 255), kWhite = hvRgba(255, 255, 255);

// The height comes from the number of rows, overwriting any in the description. A row may omit its
// padding but must not be longer than the image's scan line, since the copy has no bound of its
// own.
HvGiRasterImagePtr imageOf(HvGiRasterImageDesc description, const std::vector<Bytes>& rows) {
    description.pixelHeight = static_cast<std::uint32_t>(rows.size());
    const auto image = HvGiMemoryImage::create(description);
    for (std::uint32_t y = 0; y < rows.size(); ++y) std::ranges::copy(rows[y], image->row(y).begin());
    return image;
}

Bytes bytesOf(const HvGiRasterImagePtr& image) {
    return {image->scanLines(), image->scanLines() + image->scanLineSize() * image->pixelHeight()};
}

Bytes rgbaOf(const HvGiRasterImagePtr& image, const HvGiImageStyle& style = {}, HvColorRef background = 0) {
    return bytesOf(image->convert({.colorDepth = 32, .pixelFormat = HvGiPixelFormat::rgba()}, style, background));
}

TEST(ImageConversion, StoresEveryDepthAndReadsItBack) {
    const auto redBlueRed = imageOf({.pixelWidth = 3}, {{0, 0, 255, 255, 0, 0, 0, 0, 255}});
    // A depth between two supported ones is rounded up, and one above 32 becomes 32. With blue as
    // entry 0 and red as entry 1, red-blue-red is the bits 101, hence 0xa0; at 16 bits red is
    // 0x7c00, low byte first.
    const struct {
        std::uint32_t asked, stored;
        Bytes bytes;
    } cases[] = {{0, 1, {0xa0}},
                 {2, 4, {0x10, 0x10}},
                 {8, 8, {1, 0, 1}},
                 {9, 16, {0x00, 0x7c, 0x1f, 0x00, 0x00, 0x7c}},
                 {23, 24, {0, 0, 255, 255, 0, 0, 0, 0, 255}},
                 {99, 32, {0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255}}};
    for (const auto& [asked, stored, bytes] : cases) {
        const auto converted = redBlueRed->convert({.colorDepth = asked,
                                                    .pixelFormat = HvGiPixelFormat::bgra(),
                                                    .palette = {kBlue, kRed},
                                                    .scanLinesAlignment = 1});
        EXPECT_EQ(converted->colorDepth(), stored);
        EXPECT_EQ(bytesOf(converted), bytes) << asked;
        EXPECT_EQ(bytesOf(converted->convert({})), bytesOf(redBlueRed)) << asked;
    }
}

TEST(ImageConversion, PicksTheNearestEntryThatTheDepthCanName) {
    const auto colors =
        imageOf({.pixelWidth = 3, .pixelFormat = HvGiPixelFormat::rgb()}, {{200, 30, 9, 9, 9, 99, 250, 250, 240}});
    const HvArray<HvColorRef> palette{kBlue, kRed, kWhite};
    const auto indexed = colors->convert({.colorDepth = 8, .palette = palette});
    // The last 0 pads three one-byte pixels to a four-byte scan line.
    EXPECT_EQ(bytesOf(indexed), (Bytes{1, 0, 2, 0}));
    Bytes entries(indexed->paletteDataSize());
    indexed->paletteData(entries.data());
    EXPECT_EQ(entries, (Bytes{0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255}));
    // One bit can name only the first two entries, so the near-white pixel falls to red, which is
    // slightly closer than blue: 1, 0, 1.
    EXPECT_EQ(bytesOf(colors->convert({.colorDepth = 1, .palette = palette})), (Bytes{0xa0, 0, 0, 0}));

    // Without a palette: black and white, or the standard one, where the nearest are (204, 51, 0) and (0, 0, 102) of
    // the cube and the lightest grey of the ramp.
    EXPECT_EQ(bytesOf(colors->convert({.colorDepth = 1})), (Bytes{0x20, 0, 0, 0}));
    // The cube indices fit 10 + 36r + 6g + b in steps of 51: (204, 51, 0) gives 10 + 144 + 6 =
    // 160.
    EXPECT_EQ(bytesOf(colors->convert({.colorDepth = 8})), (Bytes{160, 12, 255, 0}));
}

TEST(ImageConversion, KeepsTransparencyOnlyWhenAsked) {
    const auto indexed =
        imageOf({.pixelWidth = 3, .colorDepth = 8, .palette = {kRed, kBlue}, .transparentColor = 1}, {{0, 1, 200}});
    // Index 200 lies beyond the two-entry palette and reads as opaque black.
    EXPECT_EQ(rgbaOf(indexed), (Bytes{255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255}));
    EXPECT_EQ(rgbaOf(indexed, {true}), (Bytes{255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255}));
    EXPECT_EQ(indexed->convert({.colorDepth = 32}, {true})->transparencyMode(), HvGiRasterImage::kTransparency8Bit);

    HvGiPixelBGRA32 pixel{0, 0, 255, 128};
    const auto soft = HvGiRasterImageBGRA32Holder::createObject({1, 1, &pixel}, HvGiRasterImage::kTransparency8Bit);
    const auto hard = HvGiRasterImageBGRA32Holder::createObject({1, 1, &pixel}, HvGiRasterImage::kTransparency1Bit);
    // Clearing the source shows that the holders keep their own copy of the pixel.
    pixel = {};
    EXPECT_EQ(rgbaOf(soft, {true}), (Bytes{255, 0, 0, 128}));
    EXPECT_EQ(rgbaOf(hard, {true}), (Bytes{255, 0, 0, 0}));
    // Blending over blue leaves 128 of red and 127 of blue, stored blue first, then one padding
    // byte.
    EXPECT_EQ(bytesOf(soft->convert({}, {true}, kBlue)), (Bytes{127, 0, 128, 0}));
}

TEST(ImageConversion, AdjustsBrightnessContrastAndFade) {
    const auto image = imageOf({.pixelWidth = 1, .pixelFormat = HvGiPixelFormat::rgb()}, {{1, 101, 201}});
    EXPECT_EQ(rgbaOf(image), (Bytes{1, 101, 201, 255}));
    // 50 is neutral, so 75 moves each channel halfway to white: 1 becomes 128.
    EXPECT_EQ(rgbaOf(image, {.brightness = 75}), (Bytes{128, 178, 228, 255}));
    EXPECT_EQ(rgbaOf(image, {.brightness = 0}), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(rgbaOf(image, {.contrast = 100}), (Bytes{0, 0, 255, 255}));
    // Half fade averages with the background: (101 + 1) / 2 = 51.
    EXPECT_EQ(rgbaOf(image, {.fade = 50}, hvRgba(255, 1, 1)), (Bytes{128, 51, 101, 255}));
}

TEST(Image, CropsWithinBytesAndWithinItself) {
    const auto image =
        imageOf({.pixelWidth = 3, .colorDepth = 4, .scanLinesAlignment = 1}, {{0x12, 0x30}, {0x45, 0x60}});
    // The crop starts in the middle of a byte, so pixels 5 and 6 must shift into one byte. The
    // oversized extents are cut to the image, even where adding the offset would overflow 32 bits.
    EXPECT_EQ(bytesOf(image->crop(1, 1, 99, UINT32_MAX)), Bytes{0x56});
    EXPECT_EQ(image->crop(7, 0, 1, 1)->pixelWidth(), 0u);
}

TEST(Image, RefusesSizesAndDepthsThatItCannotHold) {
    EXPECT_THROW(HvGiMemoryImage::create({.pixelWidth = UINT32_MAX, .pixelHeight = UINT32_MAX}), HvError);
    // Creation takes the depth literally, whereas convert rounds 2 up to 4.
    EXPECT_THROW(HvGiMemoryImage::create({.colorDepth = 2}), HvError);
}

TEST(BitonalTransformer, HidesIndexZero) {
    const auto twoTone = HvGiBitonalRasterTransformer::createObject();
    // 0x80 holds index 1, then index 0: red, then blue with zero alpha.
    twoTone->setOriginal(imageOf({.pixelWidth = 2, .colorDepth = 1}, {{0x80}}), kRed, kBlue, true);
    EXPECT_EQ(rgbaOf(twoTone, {true}), (Bytes{255, 0, 0, 255, 0, 0, 255, 0}));
}

}  // namespace
