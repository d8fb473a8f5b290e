// What the platform draws straight into the frame buffer: viewport backgrounds.
#include "view/HvGsBitmapVectorizeView.h"

#include <root/HvAssert.h>

#include "raster/ThinLines.h"
#include "view/Pixels.h"

using view::pixelOf;
using view::pixelsOf;

// The colour's own alpha is dropped, so what is drawn here is opaque. The host's converter is
// asked through the view's cache, and then only if it wants backgrounds converted.
raster::Color HvGsBitmapVectorizeView::directColor(HvCmEntityColor color) {
    const raster::Color opaque = hvWithAlpha(color.colorRef(), raster::kOpaque);
    const HvGiColorConverter* converter = m_colorCache.converter();
    return converter && converter->convertsBackground() ? m_colorCache.convert(opaque) : opaque;
}

// One flag for each kind of primitive drawn below; a kind added or removed there has to change
// here too.
std::uint32_t HvGsBitmapVectorizeView::directRenderOutputFlags() const {
    return kDirectPoint | kDirectLine | kDirectTriangle | kDirectShadedTriangle | kDirectPolygon |
           kDirectShadedPolygon | kDirectImage;
}

void HvGsBitmapVectorizeView::directRenderOutputPoint(const HvGePoint3d& point, HvCmEntityColor color) {
    // pixelOf may give nothing, and such a point is skipped.
    if (const auto at = pixelOf(point)) raster::drawPoint(bitmapDevice().frame(), *at, directColor(color));
}

void HvGsBitmapVectorizeView::directRenderOutputLine(const HvGePoint3d& from, const HvGePoint3d& to,
                                                     HvCmEntityColor color) {
    const auto a = pixelOf(from), b = pixelOf(to);
    // A line with one end that has no pixel is dropped whole, not shortened.
    if (a && b) raster::drawLine(bitmapDevice().frame(), *a, *b, directColor(color));
}

void HvGsBitmapVectorizeView::directRenderOutputTriangle(HvGiPoints corners, HvCmEntityColor color) {
    // Corners after the third are ignored.
    if (corners.size() < 3) return;
    if (const auto pixels = pixelsOf(corners[0], corners[1], corners[2])) {
        raster::fillFlatTriangle(bitmapDevice().frame(), bitmapDevice().precision(), *pixels, directColor(color));
    }
}

void HvGsBitmapVectorizeView::directRenderOutputShadedTriangle(HvGiPoints corners, Colors colors) {
    if (corners.size() < 3 || colors.size() < 3) return;
    const auto pixels = pixelsOf(corners[0], corners[1], corners[2]);
    if (!pixels) return;
    std::array<raster::ShadedCorner, 3> shaded;
    // Colours are converted at the corners, before the fill blends them, so the converter is not
    // asked for the shades in between.
    for (int i = 0; i < 3; ++i) shaded[i] = {(*pixels)[i], directColor(colors[i])};
    raster::fillGouraudTriangle(bitmapDevice().frame(), bitmapDevice().precision(), shaded, raster::kOpaque);
}

// Splits the polygon into a fan around corner 0, which suits convex outlines: 5 corners give the
// triangles 0-1-2, 0-2-3 and 0-3-4. Fewer than 3 corners draw nothing.
void HvGsBitmapVectorizeView::directRenderOutputPolygon(HvGiPoints corners, HvCmEntityColor color) {
    for (std::size_t i = 2; i < corners.size(); ++i) {
        directRenderOutputTriangle(std::array{corners[0], corners[i - 1], corners[i]}, color);
    }
}

void HvGsBitmapVectorizeView::directRenderOutputShadedPolygon(HvGiPoints corners, Colors colors) {
    // Ends with the shorter of the two lists: 5 corners with 4 colours give two triangles.
    for (std::size_t i = 2; i < corners.size() && i < colors.size(); ++i) {
        directRenderOutputShadedTriangle(std::array{corners[0], corners[i - 1], corners[i]},
                                         std::array{colors[0], colors[i - 1], colors[i]});
    }
}

// Draws the image over a quadrilateral as two textured triangles. The image is bound as a texture
// first, both triangles sample it, and the binding is given up at the end.
void HvGsBitmapVectorizeView::directRenderOutputImage(const HvGiRasterImage* image, HvGiPoints corners,
                                                      std::span<const HvGePoint2d> textureCoords) {
    HV_ASSERT(image != nullptr && corners.size() >= 4);
    if (!image || corners.size() < 4) return;
    static constexpr HvGePoint2d kWhole[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // With fewer than 4 coordinates the whole image is spread over the corners in their order. The
    // array is static, so the span stays valid.
    if (textureCoords.size() < 4) textureCoords = kWhole;

    HvGsBitmapVectorizeDevice& device = bitmapDevice();
    // Holds either the caller's image or the converted copy, and keeps it alive until the drawing
    // is done.
    HvSmartPtr<const HvGiRasterImage> bound = image;
    // A depth the texture cannot take is converted to the frame buffer's own, whose format has no
    // use for a palette.
    if (!TextureBinding::isSupportedTextureDepth(*image)) {
        HvGiRasterImageDesc form = image->description();
        form.colorDepth = raster::kPixelDepth;
        form.pixelFormat = HvGiPixelFormat::bgr();
        form.palette.clear();
        bound = image->convert(form);
    }
    TextureBinding& texture = device.texture();
    texture.loadTexturePixels(bound.get(), false);

    // Repeating the image within 0 to 1 would show its first row and column along the far edges.
    const bool isWithin = std::ranges::all_of(
        textureCoords.first(4), [](const HvGePoint2d& t) { return t.x >= 0 && t.x <= 1 && t.y >= 0 && t.y <= 1; });
    const raster::TexelAddressMode addressing = isWithin ? raster::clampTexel : raster::repeatTexel;
    std::array<std::optional<raster::TexturedCorner>, 4> textured;
    for (int i = 0; i < 4; ++i) {
        // A corner without a pixel or with an infinite or undefined coordinate stays empty, and
        // the loop below leaves out the triangles that need it.
        if (const auto at = pixelOf(corners[i]);
            at && std::isfinite(textureCoords[i].x) && std::isfinite(textureCoords[i].y)) {
            textured[i] = raster::TexturedCorner{*at, textureCoords[i].x, textureCoords[i].y};
        }
    }
    // Both triangles share the diagonal from corner 0 to 2. Without corner 1 the second is still
    // drawn; without corner 0 or 2 neither is.
    for (const auto& [a, b, c] : {std::tuple(0, 1, 2), std::tuple(0, 2, 3)}) {
        if (!textured[a] || !textured[b] || !textured[c]) continue;
        raster::fillImageTriangle(device.frame(), device.precision(), {*textured[a], *textured[b], *textured[c]},
                                  texture.texture(), addressing, raster::kOpaque);
    }
    uninitTexture();
}
