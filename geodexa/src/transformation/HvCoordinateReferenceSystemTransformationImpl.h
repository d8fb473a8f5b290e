#pragma once

#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <terravex/coordsys/Setup.h>

namespace Geodexa {

class HvDatumShiftImpl;

// Everything that a transform needs is decided at load and never changes: the two set-ups, the datum shift, whether
// the projections may run without the engine lock, and whether the two systems are one.
class HvCoordinateReferenceSystemTransformationImpl {
public:
    explicit HvCoordinateReferenceSystemTransformationImpl(HvCoordinateReferenceSystemTransformation* owner)
        : m_owner(owner) {}
    virtual ~HvCoordinateReferenceSystemTransformationImpl() = default;

    HvCoordinateReferenceSystemTransformation* owner() const { return m_owner; }

    static HvCoordinateReferenceSystemTransformationImpl* getImpl(
        const HvCoordinateReferenceSystemTransformation* transformation) {
        return transformation ? transformation->m_impl.get() : nullptr;
    }

    static HvResult load(const HvCoordinateReferenceSystemDefinition* source,
                         const HvCoordinateReferenceSystemDefinition* target,
                         HvSmartPtr<HvCoordinateReferenceSystemTransformation>& transformation,
                         const HvTransformationInfo* info);
    static HvResult load(const HvString& sourceCode, const HvString& targetCode,
                         HvSmartPtr<HvCoordinateReferenceSystemTransformation>& transformation,
                         const HvTransformationInfo* info);

    bool isLoaded() const { return m_datumShift && m_source && m_target && m_sourceDefinition && m_targetDefinition; }

    // In place; the measure may be null. The height counts in the test of the input also in two dimensions.
    HvResult transformPoint(double point[3], double* measure, bool is2D) const;

    HvResult getSource(HvSmartPtr<HvCoordinateReferenceSystemDefinition>& source) const;
    HvResult getTarget(HvSmartPtr<HvCoordinateReferenceSystemDefinition>& target) const;
    HvResult getDatumShift(HvSmartPtr<HvDatumShift>& shift) const;
    HvResult getTransformationInfo(HvArray<HvSmartPtr<HvTransformationInfo>>& used) const;
    HvResult getTransformationInfoAt(double x, double y, HvArray<HvSmartPtr<HvTransformationInfo>>& used) const;
    HvResult getRegionalTransformationInfo(HvArray<HvSmartPtr<HvTransformationInfo>>& regional) const;
    HvResult getPassedOver(HvArray<HvSmartPtr<HvTransformationInfo>>& transformations,
                           HvArray<HvString>& reasons) const;

private:
    HvCoordinateReferenceSystemTransformation* m_owner;
    HvSmartPtr<HvDatumShift> m_datumShift;
    CoordsysSetupPtr m_source, m_target;
    HvSmartPtr<HvCoordinateReferenceSystemDefinition> m_sourceDefinition, m_targetDefinition;
    bool m_isReentrant = false;

    const HvDatumShiftImpl* m_shift = nullptr;  // of m_datumShift
    bool m_isIdentity = false;                  // the datum shift does nothing and the two systems are one
};

}  // namespace Geodexa
