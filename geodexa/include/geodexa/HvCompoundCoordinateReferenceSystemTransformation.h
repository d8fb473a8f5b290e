// Converts three-dimensional points between two compound systems, each a horizontal coordinate reference system with
// an optional vertical one. x and y are as in HvCoordinateReferenceSystemTransformation; z is a height in the vertical
// system's unit and direction, or, on a side without a vertical system, passes unchanged.
//
// A loaded transformation is never changed, so threads may share one; a transform takes the engine lock only where a
// projection or a step of the datum shift needs it.
//
// Results of the transforms as those of HvCoordinateReferenceSystemTransformation.
#pragma once

#include <geodexa/HvCompoundDatumShift.h>
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>

namespace Geodexa {

class HvCompoundCoordinateReferenceSystemTransformationImpl;
class HvVerticalCoordinateReferenceSystemDefinition;

class GEODEXA_EXPORT HvCompoundCoordinateReferenceSystemTransformation : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvCompoundCoordinateReferenceSystemTransformation);
    ~HvCompoundCoordinateReferenceSystemTransformation() override;

    // The vertical definitions may be null, their codes empty. eNotApplicable, with `transformation` empty, for a
    // missing horizontal system, a named vertical one that does not load or cannot be set up, or systems that the
    // engine cannot join; eNotInitialized for a definition without an entry.
    static HvResult load(const HvCoordinateReferenceSystemDefinition* source,
                         const HvVerticalCoordinateReferenceSystemDefinition* sourceVertical,
                         const HvCoordinateReferenceSystemDefinition* target,
                         const HvVerticalCoordinateReferenceSystemDefinition* targetVertical,
                         HvSmartPtr<HvCompoundCoordinateReferenceSystemTransformation>& transformation);
    static HvResult load(const HvString& sourceCode, const HvString& sourceVerticalCode, const HvString& targetCode,
                         const HvString& targetVerticalCode,
                         HvSmartPtr<HvCompoundCoordinateReferenceSystemTransformation>& transformation);

    HvResult transform(double& x, double& y, double& z) const;
    HvResult transformM(double& x, double& y, double& z, double& m) const;

    // Copies. The vertical ones give eNullObject for a side without a vertical system.
    HvResult getSource(HvSmartPtr<HvCoordinateReferenceSystemDefinition>& source) const;
    HvResult getVerticalSource(HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& source) const;
    HvResult getTarget(HvSmartPtr<HvCoordinateReferenceSystemDefinition>& target) const;
    HvResult getVerticalTarget(HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& target) const;

    // A new compound datum shift between the two sides; filled also when the result is not eOk.
    HvResult getCompoundDatumShift(HvSmartPtr<HvCompoundDatumShift>& shift) const;

protected:
    HvCompoundCoordinateReferenceSystemTransformation();

private:
    friend class HvCompoundCoordinateReferenceSystemTransformationImpl;
    std::unique_ptr<HvCompoundCoordinateReferenceSystemTransformationImpl> m_impl;
};

using HvCompoundCoordinateReferenceSystemTransformationPtr =
    HvSmartPtr<HvCompoundCoordinateReferenceSystemTransformation>;

}  // namespace Geodexa
