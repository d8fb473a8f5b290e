// The one image that a device's textured triangles read, and how a point in space finds its texel.
#pragma once

#include <ge/HvGeMatrix3d.h>
#include <gi/HvGiRasterImage.h>

#include "raster/Triangles.h"

class TextureBinding {
public:
    // The depths that bind without conversion.
    static bool isSupportedTextureDepth(const HvGiRasterImage& image);

    // Takes the image's pixels, palette and transparency. Throws HvError with eNotApplicable for another depth, after
    // dropping the texture bound before.
    void loadTexturePixels(const HvGiRasterImage* image, bool transparent);

    // Also maps space onto the image: the origin is the centre of its first texel, and u and v are one texel long.
    void setupTexture(const HvGiRasterImage* image, bool transparent, const HvGePoint3d& origin, const HvGeVector3d& u,
                      const HvGeVector3d& v);

    void releaseTexture();
    bool hasTexture() const { return m_texture.scanLines != nullptr; }

    const raster::Texture& texture() const { return m_texture; }

    // The point's place on the texture, where 0 to 1 spans its width and height.
    raster::TexturedCorner cornerAt(raster::PixelPoint pixel, const HvGePoint3d& position) const;

private:
    raster::Texture m_texture;
    HvSmartPtr<const HvGiRasterImage> m_pTexImage;
    HvArray<std::uint8_t> m_texPixels;  // when the image lends no rows
    HvGeMatrix3d m_texMatrix;
};
