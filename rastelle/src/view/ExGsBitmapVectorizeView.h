#pragma once

#include <gs/HvGiSelfGdiDrawable.h>

#include "view/HvGsBitmapVectorizeView.h"

// The view of both devices: the rasterizing view, where an object that paints itself with the window system's calls is
// drawn into a bitmap of its visible part, which then goes down the view's conveyor as an image.
class ExGsBitmapVectorizeView : public HvGsBitmapVectorizeView {
public:
    // Whatever lies outside the view or the device is cut off; `allowClipping` changes nothing. With `dcAligned` in
    // mode 0 an object that is not square to the picture is not drawn.
    void ownerDrawDc(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                     const HvGiSelfGdiDrawable* drawable, bool dcAligned, bool allowClipping) override;

private:
    void ownerDrawDcImpl(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                         const HvGiSelfGdiDrawable& drawable, bool aligned);

    // Paints the visible parallelogram (origin, u, v) of output space into a bitmap and sends that on as an image.
    // `area` is all of the object on the device; the offsets place the bitmap's first pixel on the device.
    void drawGdiDrawableToBitmap(const HvGiSelfGdiDrawable& drawable, const HvGePoint3d& origin, const HvGeVector3d& u,
                                 const HvGeVector3d& v, std::int32_t width, std::int32_t height, const HvGsDCRect& area,
                                 std::int32_t horizontalOffset, std::int32_t verticalOffset);
};
