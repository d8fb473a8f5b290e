#pragma once

#include <ge/HvGeMatrix3d.h>
#include <gi/HvGiContext.h>

// The two wireframe modes draw edges, or faces where the fill type is kHvGiFillAlways. From kFlatShaded on there are
// always faces.
enum HvGiRenderMode : std::int32_t { kWireframe2d = 0, kWireframe3d = 1, kHiddenLine = 2, kFlatShaded = 3 };

constexpr bool hvgiWantsFaces(HvGiRenderMode mode, HvGiFillType fill) {
    return mode > kHiddenLine || (mode < kHiddenLine && fill == kHvGiFillAlways);
}

enum HvGiRegenType { kHvGiStandardDisplay, kHvGiHideOrShade };

// What stays the same while one view is vectorized.
//
// Eye space has its origin at the target, x to the right, y up and z towards the camera. Device space is in pixels, and
// its z grows towards the viewer too.
struct HvGiViewState {
    HvGiContextPtr context = HvRxObjectImpl<HvGiContext>::createObject();
    HvArray<HvColorRef> palette{};
    HvGiRenderMode renderMode = kWireframe2d;
    HvGeMatrix3d worldToEye{};
    HvGeMatrix3d eyeToWorld{};
    HvGeMatrix3d eyeToDevice{};
    double pixelsPerLineWeight = 0;
};

// What the nodes of a conveyor know of the vectorizer that feeds it.
class HV_EXPORT HvGiConveyorContext {
public:
    virtual ~HvGiConveyorContext() = default;

    HvGiSubEntityTraits& subEntityTraits() { return m_traits; }
    const HvGiSubEntityTraitsData& effectiveTraits() const { return m_traits.data(); }
    const std::optional<HvGiPlotStyle>& effectivePlotStyle() const { return m_traits.data().plotStyle; }

    // Called before the first primitive after a change of the traits. An override calls its base first.
    virtual void onTraitsModified() { m_traits.setModified(false); }

    const HvGiContext& giContext() const { return *m_state.context; }
    HvGiRenderMode getRenderMode() const { return m_state.renderMode; }
    HvGiRegenType regenType() const { return getRenderMode() < kHiddenLine ? kHvGiStandardDisplay : kHvGiHideOrShade; }
    const HvGeMatrix3d& getWorldToEyeTransform() const { return m_state.worldToEye; }
    const HvGeMatrix3d& getEyeToWorldTransform() const { return m_state.eyeToWorld; }
    const HvGeMatrix3d& getEyeToDeviceTransform() const { return m_state.eyeToDevice; }

    // Both are opaque. An index beyond the device's palette takes the standard colour, and a layer's colour is the
    // foreground.
    HvColorRef paletteColor(std::uint8_t index) const;
    HvColorRef resolveColor(HvCmEntityColor color) const {
        if (color.isByColor()) return color.colorRef();
        return paletteColor(color.isIndexed() ? color.colorIndex() : HvGiSubEntityTraitsData::kForegroundIndex);
    }

protected:
    const HvGiViewState& viewState() const { return m_state; }
    void setViewState(HvGiViewState state) { m_state = std::move(state); }

private:
    HvGiSubEntityTraits m_traits;
    HvGiViewState m_state;
};
