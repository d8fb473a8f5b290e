/*
 * Binds an image as a texture and maps points in space to places on it. setupTexture loads the
 * pixels first, because the matrix it then builds needs their width and height, and cornerAt
 * applies that matrix to a corner. The rows are either the image's own or a copy in m_texPixels,
 * so m_texture borrows from one of these and must not outlive it.
 */
#include "device/TextureBinding.h"

#include <root/HvError.h>

namespace {

using raster::TexelAlpha;
using raster::TexelFormat;

struct DepthFormat {
    std::uint32_t depth;
    TexelFormat format;
};

constexpr DepthFormat kFormats[] = {{1, TexelFormat::Index1},
                                    {4, TexelFormat::Index4},
                                    {8, TexelFormat::Index8},
                                    {24, TexelFormat::Color24},
                                    {32, TexelFormat::Color32}};

const DepthFormat* formatOf(std::uint32_t depth) {
    for (const DepthFormat& entry : kFormats) {
        if (entry.depth == depth) return &entry;
    }
    return nullptr;
}

// A further direct-colour format must be named here too, or loadTexturePixels would give it a
// palette.
bool isIndexed(TexelFormat format) { return format != TexelFormat::Color24 && format != TexelFormat::Color32; }

TexelAlpha alphaOf(HvGiRasterImage::TransparencyMode mode) {
    switch (mode) {
        case HvGiRasterImage::kTransparency1Bit: return TexelAlpha::SkipsUnlessOpaque;
        case HvGiRasterImage::kTransparency8Bit: return TexelAlpha::Blends;
        case HvGiRasterImage::kTransparencyOff: break;
    }
    return TexelAlpha::SkipsTransparent;
}

}  // namespace

bool TextureBinding::isSupportedTextureDepth(const HvGiRasterImage& image) {
    return formatOf(image.colorDepth()) != nullptr;
}

void TextureBinding::loadTexturePixels(const HvGiRasterImage* image, bool transparent) {
    // Released before the depth is checked, so a refused image leaves nothing bound.
    releaseTexture();
    const DepthFormat* format = image ? formatOf(image->colorDepth()) : nullptr;
    if (!format) throw HvError(eNotApplicable);

    raster::Texture texture;
    texture.width = image->pixelWidth();
    texture.height = image->pixelHeight();
    texture.scanLineLength = image->scanLineSize();
    texture.format = format->format;
    texture.rgbOrder = image->pixelFormat().isRgbOrder();
    if (isIndexed(format->format)) {
        // A palette shorter than the depth reads as opaque black beyond its end.
        const std::uint32_t entries = 1U << format->depth;
        for (std::uint32_t i = 0; i < entries; ++i) {
            texture.palette[i] = i < image->numColors() ? raster::withAlpha(image->color(i), raster::kOpaque)
                                                        : raster::makeColor(0, 0, 0);
        }
        const int hidden = image->transparentColor();
        // A negative index counts as no hidden colour, and one beyond the depth's entries is
        // ignored: in a 4-bit image 15 can be hidden and 16 cannot.
        if (transparent && hidden >= 0 && static_cast<std::uint32_t>(hidden) < entries) {
            texture.palette[hidden] = raster::withAlpha(texture.palette[hidden], raster::kTransparent);
            texture.alpha = TexelAlpha::SkipsTransparent;
        }
    } else if (format->format == TexelFormat::Color32 && transparent &&
               image->transparencyMode() != HvGiRasterImage::kTransparencyOff) {
        texture.alpha = alphaOf(image->transparencyMode());
    }

    texture.scanLines = image->scanLines();
    // Without a pointer to its rows, the image is asked to write them into m_texPixels instead.
    if (!texture.scanLines && texture.height > 0) {
        m_texPixels.resize(texture.scanLineLength * texture.height);
        image->scanLines(m_texPixels.edit().data(), 0, image->pixelHeight());
        texture.scanLines = m_texPixels.data();
    }
    if (texture.width == 0 || texture.height == 0) texture.scanLines = nullptr;
    m_pTexImage = image;
    m_texture = texture;
}

void TextureBinding::setupTexture(const HvGiRasterImage* image, bool transparent, const HvGePoint3d& origin,
                                  const HvGeVector3d& u, const HvGeVector3d& v) {
    loadTexturePixels(image, transparent);
    const HvGeVector3d normal = u.crossProduct(v);
    HvGeMatrix3d toTexels = HvGeMatrix3d().setCoordSystem(origin, u, v, normal);
    // Parallel or zero u and v give a zero normal and a matrix without an inverse, which is then
    // left as it is.
    if (!normal.isZeroLength(1e-300)) toTexels = toTexels.inverse();
    // The product applies toTexels first, which counts in steps of u and v, and then divides by
    // the size: in a 64 by 32 image, origin + 32u + 8v becomes (32, 8) and then (0.5, 0.25). The
    // lower bound of 1 keeps an empty image from dividing by zero.
    m_texMatrix = HvGeMatrix3d::scaling(1.0 / std::max<double>(1, static_cast<double>(m_texture.width)),
                                        1.0 / std::max<double>(1, static_cast<double>(m_texture.height)), 1) *
                  toTexels;
}

void TextureBinding::releaseTexture() {
    m_texture = {};
    m_texPixels.clear();
    m_pTexImage.reset();
}

raster::TexturedCorner TextureBinding::cornerAt(raster::PixelPoint pixel, const HvGePoint3d& position) const {
    const HvGePoint3d onTexture = m_texMatrix * position;
    // The z of the result, the distance off the texture's plane along its normal, is dropped.
    return {pixel, onTexture.x, onTexture.y};
}
