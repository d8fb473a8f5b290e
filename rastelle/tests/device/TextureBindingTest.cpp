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

// What the bound texture gives for the texel of that column, over a grey pixel.
raster::Pixel fetched(const TextureBinding& binding, std::int64_t column) {
    raster::Pixel out = {77, 77, 77};
    raster::texelFetcher(binding.texture())(binding.texture(), column, 0, out.data());
    return out;
}

TEST(TextureBinding, RefusesADepthThatItCannotReadAndForgetsTheTextureBefore) {
    TextureBinding binding;
    binding.loadTexturePixels(imageOf(24).get(), false);
    EXPECT_TRUE(binding.hasTexture());
    try {
        binding.loadTexturePixels(imageOf(16).get(), false);
        ADD_FAILURE();
    } catch (const HvError& error) {
        EXPECT_EQ(error.code(), eNotApplicable);
    }
    EXPECT_FALSE(binding.hasTexture());
}

// A palette shorter than the depth reads as opaque black beyond its end, and a transparent index beyond the depth is
// ignored.
TEST(TextureBinding, PadsAShortPaletteWithOpaqueBlack) {
    const auto image = imageOf(8, {hvRgba(255, 0, 0), hvRgba(0, 0, 255)}, 256);
    image->row(0)[0] = 1;
    image->row(0)[1] = 200;
    image->row(0)[2] = 0;
    TextureBinding binding;
    binding.loadTexturePixels(image.get(), true);
    EXPECT_EQ(fetched(binding, 0), (raster::Pixel{255, 0, 0}));
    EXPECT_EQ(fetched(binding, 1), (raster::Pixel{0, 0, 0}));
    EXPECT_EQ(fetched(binding, 2), (raster::Pixel{0, 0, 255}));
}

TEST(TextureBinding, SkipsTheTransparentIndexOnlyWhenAskedTo) {
    const auto image = imageOf(4, {hvRgba(0, 255, 0), hvRgba(255, 255, 255), hvRgba(0, 0, 0), hvRgba(9, 9, 9)}, 3);
    image->row(0)[0] = 0x31;
    TextureBinding binding;
    binding.loadTexturePixels(image.get(), true);
    EXPECT_EQ(fetched(binding, 0), (raster::Pixel{77, 77, 77}));
    EXPECT_EQ(fetched(binding, 1), (raster::Pixel{255, 255, 255}));
    binding.loadTexturePixels(image.get(), false);
    EXPECT_EQ(fetched(binding, 0), (raster::Pixel{9, 9, 9}));
}

}  // namespace
