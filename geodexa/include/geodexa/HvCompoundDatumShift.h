// The conversion of longitude, latitude and height from a horizontal datum, with an optional vertical datum, to
// another such pair: geodetic datum shifts and vertical steps in a chain that the engine chooses.
//
// Degrees, and heights in metres upwards. Threads may share one; a conversion takes the engine lock only where a step
// needs it.
#pragma once

#include <geodexa/HvCoordinateReferenceSystemDefinition.h>

namespace Geodexa {

class HvCompoundDatumShiftImpl;
class HvVerticalCoordinateReferenceSystemDefinition;

class GEODEXA_EXPORT HvCompoundDatumShift : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvCompoundDatumShift);
    ~HvCompoundDatumShift() override;

    // The vertical systems may be null (or their codes empty): heights then stay as they are. eNotApplicable, with an
    // empty `shift`, for a horizontal system that is missing or does not load, or a vertical one that is named but does
    // not load or cannot be set up; eNotInitialized for a definition without an entry. When the engine cannot join the
    // systems, its mapped error comes with an object that converts nothing.
    static HvResult load(const HvCoordinateReferenceSystemDefinition* source,
                         const HvVerticalCoordinateReferenceSystemDefinition* sourceVertical,
                         const HvCoordinateReferenceSystemDefinition* target,
                         const HvVerticalCoordinateReferenceSystemDefinition* targetVertical,
                         HvSmartPtr<HvCompoundDatumShift>& shift);
    static HvResult load(const HvString& sourceCode, const HvString& sourceVerticalCode, const HvString& targetCode,
                         const HvString& targetVerticalCode, HvSmartPtr<HvCompoundDatumShift>& shift);

    // In place. eOk; eOutsideDomain when a step gave a warning; eNotApplicable when a step failed or there is no
    // conversion; eInvalidInput for input that is not finite, which changes nothing.
    HvResult convert3D(double& longitude, double& latitude, double& height) const;

protected:
    HvCompoundDatumShift();

private:
    friend class HvCompoundDatumShiftImpl;
    std::unique_ptr<HvCompoundDatumShiftImpl> m_impl;
};

using HvCompoundDatumShiftPtr = HvSmartPtr<HvCompoundDatumShift>;

}  // namespace Geodexa
