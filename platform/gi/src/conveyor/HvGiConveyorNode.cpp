/*
 * Holds what the parts of the conveyor share: their class definitions, the sink that a new output
 * leads to, a default context, the lookup of palette colours and the tolerance for curves in eye
 * space.
 */
#include <gi/HvGiColorConverter.h>
#include <gi/HvGiDrawable.h>
#include <gi/HvGiHLRemover.h>
#include <gi/HvGiOrthoClipper.h>
#include <gi/HvGiPerspectivePreprocessor.h>
#include <gi/HvGiXform.h>

HVRX_DEFINE_MEMBERS(HvGiContext, HvRxObject, HvGiContext);
HVRX_DEFINE_MEMBERS(HvGiColorConverter, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvGiDrawable, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvGiXform, HvRxObject, HvGiXform);
HVRX_DEFINE_MEMBERS(HvGiOrthoClipper, HvRxObject, HvGiOrthoClipper);
HVRX_DEFINE_MEMBERS(HvGiPerspectivePreprocessor, HvRxObject, HvGiPerspectivePreprocessor);
HVRX_DEFINE_MEMBERS(HvGiHLRemover, HvRxObject, HvGiHLRemover);

namespace {

const HvRxPermanentClasses<HvGiContext, HvGiColorConverter, HvGiDrawable, HvGiXform, HvGiOrthoClipper,
                           HvGiPerspectivePreprocessor, HvGiHLRemover>
    kClasses;

// How much larger things look at the nearest that a perspective view shows, a tenth of the way from its camera.
constexpr double kNearestMagnification = 10;

// Gives a new output somewhere to send, so that geometry is dropped until a destination is set. It
// has no state, so a single object can serve them all.
class Nowhere final : public HvGiConveyorGeometry {
    void polylineProc(HvGiPoints) override {}
    void polygonProc(HvGiPoints) override {}
    void polypointProc(HvGiPoints, std::int32_t) override {}
    void shellProc(const HvGiShell&) override {}
    void meshProc(const HvGiMesh&) override {}
    void nurbsProc(const HvGeNurbCurve3d&) override {}
    void rasterImageProc(const HvGiPlacedImage&) override {}
};

}  // namespace

HvGiConveyorOutput::HvGiConveyorOutput() {
    static Nowhere nowhere;
    m_destination = &nowhere;
}

// An index past the end of the view's palette falls back to the fixed colours: with 16 entries,
// index 20 does so.
HvColorRef HvGiConveyorContext::paletteColor(std::uint8_t index) const {
    return index < m_state.palette.size() ? hvWithAlpha(m_state.palette[index], kHvOpaque)
                                          : HvCmEntityColor::fromIndex(index).colorRef();
}

const HvGiConveyorContext& HvGiConveyorStage::defaultContext() {
    static const HvGiConveyorContext context{};
    return context;
}

double HvGiConveyorNode::eyeDeviation() const {
    const HvGeMatrix3d& toDevice = conveyorContext().getEyeToDeviceTransform();
    // The larger scale gives the stricter tolerance. A deviation of 0.5 at 2 pixels per unit gives
    // 0.25 units, and 0.025 under a perspective.
    const double pixelsPerUnit = std::max(std::abs(toDevice(0, 0)), std::abs(toDevice(1, 1)));
    return stageDeviation()[kForCurve] / pixelsPerUnit / (toDevice.isPerspective() ? kNearestMagnification : 1);
}
