// How the view binds an image to the device for the triangles that follow.
#include "view/HvGsBitmapVectorizeView.h"

#include <gi/HvGiBitonalRasterTransformer.h>
#include <root/HvAssert.h>

// An image that needs no change is returned itself, not copied. Any other is converted to pixels
// with or without alpha, as the caller decided.
HvSmartPtr<const HvGiRasterImage> HvGsBitmapVectorizeView::bindableImage(const HvGiRasterImage* image,
                                                                         const HvGiImageStyle& style,
                                                                         bool keepsTransparency) const {
    if (TextureBinding::isSupportedTextureDepth(*image) && !style.changesColors()) return image;
    HvGiRasterImageDesc form = image->description();
    form.colorDepth = keepsTransparency ? raster::kAlphaPixelDepth : raster::kPixelDepth;
    form.pixelFormat = keepsTransparency ? HvGiPixelFormat::bgra() : HvGiPixelFormat::bgr();
    // The converted pixels hold their colours directly, so the source's palette must not stay in
    // the description.
    form.palette.clear();
    HvGiImageStyle converting = style;
    // The caller's decision replaces the style's wish, which can ask for transparency from an
    // image that has no transparent colour.
    converting.transparency = keepsTransparency;
    return image->convert(form, converting, device()->logicalPalette()[0]);
}

// Transparency needs both the style's consent and something in the image to carry it: a 1-bit
// background, a transparent palette colour or an alpha channel. An 8-bit image without a
// transparent colour is bound as opaque.
void HvGsBitmapVectorizeView::initTexture(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                                          const HvGiRasterImage* image, const HvGiImageStyle& style) {
    HV_ASSERT(image != nullptr);
    if (!image) return;
    bool indexedTransparency = false, alphaTransparency = false;
    HvColorRef foreground = 0, background = 0;
    if (image->colorDepth() == 1) {
        indexedTransparency = style.transparency;
        const HvGiSubEntityTraitsData& traits = effectiveTraits();
        const bool showsSecondary = !style.transparency && (traits.drawFlags & traits.kDrawSecondaryColor) != 0;
        // Both colours are made opaque here, since drawTriangle passes the opacity of m_color
        // along separately.
        foreground = hvWithAlpha(m_color, kHvOpaque);
        background = showsSecondary ? hvWithAlpha(resolveColor(traits.secondaryColor), kHvOpaque)
                                    : device()->logicalPalette()[0];
    } else if (image->colorDepth() < 9 && style.transparency &&
               image->transparentColor() != HvGiRasterImage::kNoTransparentColor) {
        indexedTransparency = true;
    } else if (image->colorDepth() == raster::kAlphaPixelDepth && style.transparency) {
        alphaTransparency = true;
    }
    const bool transparent = indexedTransparency || alphaTransparency;

    // An image cut into many triangles, as under a perspective, is wrapped and converted once for all of them.
    const BoundImage wanted{image,      style.transparency, style.brightness, style.contrast,
                            style.fade, foreground,         background};
    // The two colours are part of the key, so a 1-bit image is wrapped again when the view's
    // colour changes. For deeper images they stay 0 and do not matter.
    if (!m_bound.bindable || !(m_bound.key == wanted)) {
        HvSmartPtr<const HvGiRasterImage> source = image;
        if (image->colorDepth() == 1) {
            const auto bitonal = HvRxObjectImpl<HvGiBitonalRasterTransformer>::createObject();
            bitonal->setOriginal(image, foreground, background, style.transparency);
            source = bitonal;
        }
        // The conversion runs before the assignment, so if it throws, the previous entry stays
        // whole.
        m_bound = {wanted, image, bindableImage(source.get(), style, transparent)};
    }
    // This runs even when the image is reused, because the origin and the axes are not part of the
    // key.
    bitmapDevice().texture().setupTexture(m_bound.bindable.get(), transparent, origin, u, v);
}

// Only the device's binding ends here; m_bound stays for the next initTexture.
void HvGsBitmapVectorizeView::uninitTexture() { bitmapDevice().texture().releaseTexture(); }
