#pragma once

#include <gi/HvGiRasterImage.h>

struct HvGiPixelBGRA32 {
    std::uint8_t blue, green, red, alpha;
};
static_assert(sizeof(HvGiPixelBGRA32) == 4);

// Borrowed pixels, row after row from the bottom.
struct HvGiImageBGRA32 {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const HvGiPixelBGRA32* pixels = nullptr;
};

struct HV_EXPORT HvGiRasterImageBGRA32Holder {
    // An image that holds its own copy of the pixels.
    static HvGiRasterImagePtr createObject(const HvGiImageBGRA32& image, HvGiRasterImage::TransparencyMode mode);
};
