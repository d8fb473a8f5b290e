#pragma once

#include <gdi/Gdi.h>
#include <gi/HvGiDrawable.h>
#include <gs/HvGsDCRect.h>

// An object that paints itself with the window system's calls. A drawable shows it through ownerDrawDc.
class HV_EXPORT HvGiSelfGdiDrawable : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGiSelfGdiDrawable);

    // `area` is all of the object on the device, visible or not. Returns whether it drew.
    virtual bool draw(HvGiViewportDraw& viewport, HDC context, const HvGsDCRect& area) const = 0;
};

// A protocol extension for such objects that can draw themselves as geometry instead.
class HV_EXPORT HvGiSelfGiDrawablePE : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGiSelfGiDrawablePE);

    // Origin, u and v span the visible part, in the coordinates of `geometry`. Returns whether it drew.
    virtual bool draw(const HvGiSelfGdiDrawable* drawable, HvGiConveyorGeometry& geometry, HvGiConveyorContext& context,
                      HvGiRegenType regenType, const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                      const HvGsDCRect& area, bool inModelSpace) const = 0;
};
