// Filled triangles, in device coordinates. They are clipped, and blended by their alpha.
//
// An opaque row includes both of its ends, so neighbours share the pixels of their common edge. A blended triangle
// covers the pixels on its left edges and first row but not those on its right edges and last row, so that each pixel
// of a translucent mesh is blended once.
#pragma once

#include <span>

#include "raster/FrameBuffer.h"
#include "raster/GuardBand.h"
#include "raster/Texture.h"

namespace raster {

// The default walks edges in 16.16 fixed point, and first cuts a triangle that crosses the clip region into pieces.
// The precise fill walks the whole triangle's edges in doubles. The two may differ by a pixel along the edges.
enum class Precision { Default, Precise };

struct ShadedCorner {
    PixelPoint point;
    Color color = 0;  // its alpha is ignored
};

struct TexturedCorner {
    PixelPoint point;
    double u = 0;  // 0 to 1 spans the texture's width
    double v = 0;  // and its height
};

void fillFlatTriangle(FrameBuffer& frame, Precision precision, const std::array<PixelPoint, 3>& corners, Color color);

// A convex polygon in device coordinates, cut to the frame's guard band and then filled as the triangles (0, 1, 2),
// (0, 2, 3) and so on of its rounded corners. Nothing is drawn when a coordinate is not finite.
void fillFlatPolygon(FrameBuffer& frame, Precision precision, std::span<const CutCorner<0>> corners, Color color);

void fillGouraudTriangle(FrameBuffer& frame, Precision precision, const std::array<ShadedCorner, 3>& corners,
                         std::uint8_t alpha);

// Maps affinely and takes the nearest texel. An empty texture draws nothing.
void fillImageTriangle(FrameBuffer& frame, Precision precision, const std::array<TexturedCorner, 3>& corners,
                       const Texture& texture, TexelAddressMode addressMode, std::uint8_t alpha);

}  // namespace raster
