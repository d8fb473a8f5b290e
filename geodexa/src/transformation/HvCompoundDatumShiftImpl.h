#pragma once

#include <geodexa/HvCompoundDatumShift.h>
#include <terravex/vertical/CompoundConversion.h>

namespace Geodexa {

// Holds one engine compound conversion for life, or none after a failed creation. A run keeps nothing in the
// conversion, and takes the engine lock unless every step may run without it.
class HvCompoundDatumShiftImpl {
public:
    explicit HvCompoundDatumShiftImpl(HvCompoundDatumShift* owner) : m_owner(owner) {}
    virtual ~HvCompoundDatumShiftImpl();

    HvCompoundDatumShift* owner() const { return m_owner; }

    static HvCompoundDatumShiftImpl* getImpl(const HvCompoundDatumShift* shift) {
        return shift ? shift->m_impl.get() : nullptr;
    }

    // `shift` receives a new object in every case; after a failure it holds no conversion. Takes the engine lock.
    static HvResult create(const cs_CoordsysSetup_* source, const cs_VcsSetUp_* sourceVertical,
                           const cs_CoordsysSetup_* target, const cs_VcsSetUp_* targetVertical,
                           HvSmartPtr<HvCompoundDatumShift>& shift);

    // In place; the engine's ShiftStatus, a warning told apart by the steps' own statuses. kShiftFailed without a
    // conversion. Takes the engine lock unless the caller holds it or the conversion is reentrant.
    int shift(double point[3], bool callerHoldsLock) const;

    bool isReentrant() const { return m_isReentrant; }

    HvResult convertPoint(double& longitude, double& latitude, double& height, bool callerHoldsLock) const;

private:
    HvCompoundDatumShift* m_owner;
    CompoundConversionPtr m_conversion;
    bool m_isReentrant = false;
};

}  // namespace Geodexa
