/*
 * Loads small in-memory images into a TextureBinding and reads single texels back through the
 * fetcher that belongs to the bound texture. The tests write raw row bytes before loading, so the
 * expected colours fix both the unpacking of indices and the order of the channels. Reads start
 * from a grey pixel, which makes a skipped texel differ from one painted black. A wrapper without
 * rows of its own to lend takes the binding down its copying path.
 */
#include <gi/HvGiMemoryImage.h>
#include <gmock/gmock.h>
#include <root/HvError.h>

#include "device/TextureBinding.h"
#include "raster/triangle/TriangleFills.h"

namespace {

HvSmartPtr<HvGiMemoryImage> imageOf(std::uint32_t depth, HvArray<HvColorRef> palette = {}, int transparent = -1) {
    return HvGiMemoryImage::create(
        {.pixelWidth = 4, .pixelHeight = 1, .colorDepth = depth, .palette = palette, .transparentColor = transparent});
}

// What the bound texture gives for the texel of that column and row, over a grey pixel.
raster::Pixel fetched(const TextureBinding& binding, std::int64_t column, std::int64_t row = 0) {
    // Grey 77 survives only where the fetcher leaves the pixel alone, and it is also the old
    // colour that a blend works on.
    raster::Pixel out = {77, 77, 77};
    raster::texelFetcher(binding.texture())(binding.texture(), column, row, out.data());
    return out;
}

// An image that gives its rows only by copying them.
class CopiedRows : public HvGiRasterImage {
public:
    // Shares ownership, so the wrapped image lives at least as long as the wrapper.
    explicit CopiedRows(HvSmartPtr<HvGiMemoryImage> image) : m_image(std::move(image)) {}

    std::uint32_t pixelWidth() const override { return m_image->pixelWidth(); }
    std::uint32_t pixelHeight() const override { return m_image->pixelHeight(); }
    std::uint32_t colorDepth() const override { return m_image->colorDepth(); }
    HvGiPixelFormat pixelFormat() const override { return m_image->pixelFormat(); }
    // Null tells the caller that there are no rows to point at, which leaves the copying overload
    // below as the way to the bytes.
    const std::uint8_t* scanLines() const override { return nullptr; }
    void scanLines(std::uint8_t* bytes, std::uint32_t firstRow, std::uint32_t rowCount) const override {
        m_image->scanLines(bytes, firstRow, rowCount);
    }

private:
    HvSmartPtr<HvGiMemoryImage> m_image;
};

TEST(TextureBinding, RefusesADepthThatItCannotReadAndForgetsTheTextureBefore) {
    TextureBinding binding;
    // Without this first load the last check would prove nothing, since a new binding might have
    // no texture either. The image is a temporary that goes at the end of the statement, so only
    // hasTexture is asked afterwards.
    binding.loadTexturePixels(imageOf(24).get(), false);
    EXPECT_TRUE(binding.hasTexture());
    try {
        binding.loadTexturePixels(imageOf(16).get(), false);
        // Records the failure but does not leave the test, so the check after the handler still
        // runs.
        ADD_FAILURE();
    } catch (const HvError& error) {
        EXPECT_EQ(error.code(), eNotApplicable);
    }
    EXPECT_FALSE(binding.hasTexture());
}

// A palette shorter than the depth reads as opaque black beyond its end, and a transparent index beyond the depth is
// ignored.
TEST(TextureBinding, PadsAShortPaletteWithOpaqueBlack) {
    // Index 256 is one past the highest index of 8 bits. Cut down to a byte it would become 0, and
    // the third texel would stay grey instead of showing entry 0.
    const auto image = imageOf(8, {hvRgba(255, 0, 0), hvRgba(0, 0, 255)}, 256);
    image->row(0)[0] = 1;
    image->row(0)[1] = 200;
    image->row(0)[2] = 0;
    TextureBinding binding;
    binding.loadTexturePixels(image.get(), true);
    // Pixels hold blue first: index 1 is the blue entry and reads as {255, 0, 0}, while index 0,
    // red, reads as {0, 0, 255}.
    EXPECT_EQ(fetched(binding, 0), (raster::Pixel{255, 0, 0}));
    EXPECT_EQ(fetched(binding, 1), (raster::Pixel{0, 0, 0}));
    EXPECT_EQ(fetched(binding, 2), (raster::Pixel{0, 0, 255}));
}

TEST(TextureBinding, SkipsTheTransparentIndexOnlyWhenAskedTo) {
    const auto image = imageOf(4, {hvRgba(0, 255, 0), hvRgba(255, 255, 255), hvRgba(0, 0, 0), hvRgba(9, 9, 9)}, 3);
    // The high half of the byte is the left texel: 0x31 gives index 3, the transparent one, and
    // then index 1, white.
    image->row(0)[0] = 0x31;
    TextureBinding binding;
    binding.loadTexturePixels(image.get(), true);
    EXPECT_EQ(fetched(binding, 0), (raster::Pixel{77, 77, 77}));
    EXPECT_EQ(fetched(binding, 1), (raster::Pixel{255, 255, 255}));
    // Loading the same image again replaces the earlier choice, so index 3 now shows its own
    // palette colour.
    binding.loadTexturePixels(image.get(), false);
    EXPECT_EQ(fetched(binding, 0), (raster::Pixel{9, 9, 9}));
}

// Three black texels of alpha 0, 128 and 255 over grey 77. A blend divides by 256, so even alpha 255 leaves 1.
TEST(TextureBinding, AppliesTheAlphaOf32BitTexelsAsTheImagesModeSays) {
    using Mode = HvGiRasterImage::TransparencyMode;
    // With one bit of transparency only alpha 255 paints, and only if the caller asks for
    // transparency. With eight bits, alpha 128 takes 77 * 128 / 256 = 38 in whole numbers from the
    // grey and leaves 39.
    const struct {
        Mode mode;
        bool transparent;
        std::array<std::uint8_t, 3> levels;
    } cases[] = {{HvGiRasterImage::kTransparencyOff, true, {0, 0, 0}},
                 {HvGiRasterImage::kTransparency1Bit, false, {0, 0, 0}},
                 {HvGiRasterImage::kTransparency1Bit, true, {77, 77, 0}},
                 {HvGiRasterImage::kTransparency8Bit, true, {77, 39, 1}},
                 // A mode of no known kind hides what has no alpha at all.
                 {Mode(3), true, {77, 0, 0}}};
    for (const auto& [mode, transparent, levels] : cases) {
        const auto image = HvGiMemoryImage::create({.pixelWidth = 3,
                                                    .pixelHeight = 1,
                                                    .colorDepth = 32,
                                                    .pixelFormat = HvGiPixelFormat::bgra(),
                                                    .transparencyMode = mode});
        // Alpha is the fourth byte of each texel, and the colour bytes stay 0, so the levels
        // depend on alpha alone.
        const std::uint8_t texels[] = {0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 255};
        std::memcpy(image->row(0).data(), texels, sizeof texels);
        TextureBinding binding;
        binding.loadTexturePixels(image.get(), transparent);
        for (int column = 0; column < 3; ++column) {
            const std::uint8_t level = levels[column];
            EXPECT_EQ(fetched(binding, column), (raster::Pixel{level, level, level})) << mode << ' ' << column;
        }
    }
}

TEST(TextureBinding, CopiesTheRowsOfAnImageThatLendsNone) {
    const auto image = HvGiMemoryImage::create({.pixelWidth = 2, .pixelHeight = 2, .colorDepth = 24});
    // At three bytes a texel, byte 3 is the blue of column 1. Using the second row also shows that
    // the copy keeps the rows apart.
    image->row(1)[3] = 200;
    TextureBinding binding;
    binding.loadTexturePixels(HvRxObjectImpl<CopiedRows>::createObject(image).get(), false);
    // Stops here on failure, because the fetches below need a bound texture.
    ASSERT_TRUE(binding.hasTexture());
    EXPECT_EQ(fetched(binding, 1, 1), (raster::Pixel{200, 0, 0}));
    EXPECT_EQ(fetched(binding, 0, 1), (raster::Pixel{0, 0, 0}));
}

}  // namespace
