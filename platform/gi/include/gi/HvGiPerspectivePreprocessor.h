#pragma once

#include <gi/HvGiConveyorNode.h>

// Readies eye-space geometry for a perspective, when enabled: it flattens curves, and cuts an image into triangles so
// small that a flat mapping of each keeps within the deviation.
class HV_EXPORT HvGiPerspectivePreprocessor : public HvGiConveyorNode {
public:
    HVRX_DECLARE_MEMBERS(HvGiPerspectivePreprocessor);

    void enable(bool enabled) { m_isEnabled = enabled; }
    bool enabled() const { return m_isEnabled; }

    void nurbsProc(const HvGeNurbCurve3d& curve) override;
    void rasterImageProc(const HvGiPlacedImage& placed) override;

private:
    void subdivide(HvGiPlacedImage placed, std::array<HvGePoint2d, 3> corners, int splitsLeft);

    bool m_isEnabled = false;
};
