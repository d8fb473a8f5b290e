#pragma once

#include <gi/HvGiMaterialTraits.h>
#include <gi/HvGiSubEntityTraits.h>

// How wide lines end and meet where no plot style says so.
struct HvGiLineWeightConfiguration {
    bool pointLineWeight = true;  // a point is a dot as wide as a line, not one pixel
    HvGiLineCap cap = kRoundCap;
    HvGiLineJoin join = kRoundJoin;
};

// What all the views of a device share: the drawing, and the host's choices. After a change, invalidate the device.
class HV_EXPORT HvGiContext : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGiContext);

    virtual HvRxObject* database() const { return nullptr; }

    // Null for an id that is not the drawing's.
    virtual const HvGiMaterialTraitsData* openMaterial(HvDbStub* /*id*/) const { return nullptr; }

    // Thin lines are anti-aliased in the views that ask for it too.
    bool allowsSmoothLines() const { return m_allowsSmoothLines; }
    void setAllowsSmoothLines(bool allows) { m_allowsSmoothLines = allows; }

    // A plot shows transparency only in the views that ask for it.
    bool isPlotGeneration() const { return m_isPlotGeneration; }
    void setPlotGeneration(bool isPlot) { m_isPlotGeneration = isPlot; }

    const HvGiLineWeightConfiguration& lineWeightConfiguration() const { return m_lineWeights; }
    void setLineWeightConfiguration(const HvGiLineWeightConfiguration& lineWeights) { m_lineWeights = lineWeights; }

private:
    bool m_allowsSmoothLines = true;
    bool m_isPlotGeneration = false;
    HvGiLineWeightConfiguration m_lineWeights;
};

using HvGiContextPtr = HvSmartPtr<HvGiContext>;
