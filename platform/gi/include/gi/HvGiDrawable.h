// What is drawn, and what it draws with.
#pragma once

#include <gi/HvGiConveyorContext.h>
#include <gi/HvGiConveyorGeometry.h>

class HvGiDrawable;
class HvGiSelfGdiDrawable;

// One line weight, with its caps and joins, for everything that follows in the view; or only a scale for all weights.
struct HvGiLineweightOverride {
    std::optional<std::int32_t> lineWeight{};
    double scale = 1;
    HvGiLineCap endStyle = kRoundCap;
    HvGiLineJoin joinStyle = kRoundJoin;

    bool hasLineStyles() const { return lineWeight.has_value(); }
};

// What a drawable draws through: the primitives, the model transforms, and the drawables that it is made of.
class HV_EXPORT HvGiViewportGeometry {
public:
    virtual ~HvGiViewportGeometry() = default;

    // Takes primitives in model coordinates. A shell or a mesh whose lists do not fit together throws eInvalidInput.
    virtual HvGiConveyorGeometry& geometry() = 0;

    // The transform pushed last applies first.
    virtual void pushModelTransform(const HvGeMatrix3d& transform) = 0;
    virtual void popModelTransform() = 0;
    virtual HvGeMatrix3d getModelToEyeTransform() const = 0;

    // Draws a part. It starts with the present traits and transforms, and its changes to them end with it.
    virtual void draw(const HvGiDrawable& drawable) = 0;

    // Lets an object paint the parallelogram of origin, u and v by itself, on the devices that can show that.
    virtual void ownerDrawDc(const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v,
                             const HvGiSelfGdiDrawable* drawable, bool dcAligned, bool allowClipping) = 0;

    virtual void updateLineweightOverride(const HvGiLineweightOverride& lineweights) = 0;
};

// All that a drawable is given: the traits and the view's state as well.
class HV_EXPORT HvGiViewportDraw : public HvGiConveyorContext, public HvGiViewportGeometry {};

class HV_EXPORT HvGiDrawable : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGiDrawable);

    // Sets traits and emits primitives. It may be called several times in one update, and must do the same each time.
    virtual void draw(HvGiViewportDraw& viewport) const = 0;
};

using HvGiDrawablePtr = HvSmartPtr<HvGiDrawable>;
