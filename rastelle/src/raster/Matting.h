// From the frame buffer to a picture with alpha: four bytes a pixel, blue, green, red and alpha, in rows without
// padding. `picture` has exactly that size.
#pragma once

#include <span>

#include "raster/FrameBuffer.h"

namespace raster {

constexpr int kAlphaPixelSize = kPixelSize + 1;

void copyOpaque(const FrameBuffer& frame, std::span<std::uint8_t> picture);

// `picture` holds a scene drawn on black, and `onWhite` the same scene drawn on white. Their difference tells how much
// of each pixel the scene covers. The picture becomes the scene over `background`, with colours not premultiplied.
void matte(const FrameBuffer& onWhite, Color background, std::span<std::uint8_t> picture);

}  // namespace raster
