#pragma once

#include "view/HvGsBitmapVectorizeView.h"

// The view of both devices: the rasterizing view, where objects that paint themselves with the window system's calls
// are drawn into a bitmap of their visible part, which then goes down the view's conveyor as an image.
class ExGsBitmapVectorizeView : public HvGsBitmapVectorizeView {
public:
    void ownerDrawDc(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                     const HvGiSelfGdiDrawable* drawable, bool dcAligned, bool allowClipping) override;
};
