/*
 * Creates datum shifts between two compound systems and runs points through them in geographic
 * coordinates. Both public loads end in create, which builds the engine conversion and records
 * once whether it may run without the engine lock. Later conversions go through shift, which uses
 * that flag to decide on locking; a caller that already holds the lock says so by a parameter.
 */
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>
#include <terravex/dictionary/Directories.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "module/EngineLock.h"
#include "transformation/CompoundSetups.h"
#include "transformation/HvCompoundDatumShiftImpl.h"

namespace Geodexa {

// Releasing a grid step may change what the engine counts for the whole process.
HvCompoundDatumShiftImpl::~HvCompoundDatumShiftImpl() {
    // The reset is explicit because the member's own destructor would run after this body, when
    // the lock is already released.
    if (!m_conversion) return;
    const std::scoped_lock lock(engineLock());
    m_conversion.reset();
}

HvResult HvCompoundDatumShiftImpl::create(const cs_CoordsysSetup_* source, const cs_VcsSetUp_* sourceVertical,
                                          const cs_CoordsysSetup_* target, const cs_VcsSetUp_* targetVertical,
                                          HvSmartPtr<HvCompoundDatumShift>& shift) {
    HvSmartPtr<HvCompoundDatumShift> created = HvCompoundDatumShift::createObject();
    HvResult result = eOk;
    if (!source || !target) {
        result = eInvalidInput;
    } else {
        // Declared before the guard, so it is taken first and outlives it.
        const DictionaryReading reading;
        const EngineGuard guard;
        HvCompoundDatumShiftImpl& impl = *getImpl(created);
        impl.m_conversion =
            CS_hvDatumShiftSetUp(*source, sourceVertical, *target, targetVertical, ErrorMode::ReportEach);
        // The engine's error is turned into a result while the guard is still in scope.
        if (!impl.m_conversion)
            result = engineErrorToResult();
        else
            impl.m_isReentrant = CS_hvDatumShiftIsReentrant(*impl.m_conversion) == 1;
    }
    shift = std::move(created);
    return result;
}

int HvCompoundDatumShiftImpl::shift(double point[3], bool callerHoldsLock) const {
    if (!m_conversion) return kShiftFailed;
    std::unique_lock lock(engineLock(), std::defer_lock);
    if (!callerHoldsLock && !m_isReentrant) lock.lock();
    int warning;
    const int status = CS_hvDatumShiftShared(*m_conversion, point, point, warning);
    // The engine's warning replaces a positive status: status 0 returns 0 and a negative one
    // returns itself, whatever warning holds, while status 1 with warning 2 returns 2.
    return status <= 0 ? status : warning;
}

// The arguments are overwritten even when the shift fails; they stay as they were when there is no
// conversion. By the sign of the status, negative becomes eNotApplicable, positive eOutsideDomain
// and zero eOk.
HvResult HvCompoundDatumShiftImpl::convertPoint(double& longitude, double& latitude, double& height,
                                                bool callerHoldsLock) const {
    if (!m_conversion) return eNotApplicable;
    double point[] = {longitude, latitude, height};
    const int status = shift(point, callerHoldsLock);
    longitude = point[0];
    latitude = point[1];
    height = point[2];
    return status < 0 ? eNotApplicable : status > 0 ? eOutsideDomain : eOk;
}

HVRX_DEFINE_MEMBERS(HvCompoundDatumShift, HvRxObject, HvCompoundDatumShift);

HvCompoundDatumShift::HvCompoundDatumShift() : m_impl(std::make_unique<HvCompoundDatumShiftImpl>(this)) {}
HvCompoundDatumShift::~HvCompoundDatumShift() = default;

// A missing definition or a failed set-up leaves shift null, but once create is reached it holds
// an object even after a failure.
HvResult HvCompoundDatumShift::load(const HvCoordinateReferenceSystemDefinition* source,
                                    const HvVerticalCoordinateReferenceSystemDefinition* sourceVertical,
                                    const HvCoordinateReferenceSystemDefinition* target,
                                    const HvVerticalCoordinateReferenceSystemDefinition* targetVertical,
                                    HvSmartPtr<HvCompoundDatumShift>& shift) {
    beginCall();
    shift.reset();
    if (!source || !target) return refuse(eNotApplicable, kNoDefinition);
    CompoundSetups setups;
    if (const HvResult result = buildSetups({source, sourceVertical, target, targetVertical}, setups); result != eOk)
        return result;
    return HvCompoundDatumShiftImpl::create(setups.source.get(), setups.sourceVertical.get(), setups.target.get(),
                                            setups.targetVertical.get(), shift);
}

HvResult HvCompoundDatumShift::load(const HvString& sourceCode, const HvString& sourceVerticalCode,
                                    const HvString& targetCode, const HvString& targetVerticalCode,
                                    HvSmartPtr<HvCompoundDatumShift>& shift) {
    shift.reset();
    LoadedDefinitions loaded;
    if (const HvResult result = loadDefinitions(sourceCode, sourceVerticalCode, targetCode, targetVerticalCode, loaded);
        result != eOk)
        return result;
    return load(loaded.source, loaded.sourceVertical, loaded.target, loaded.targetVertical, shift);
}

HvResult HvCompoundDatumShift::convert3D(double& longitude, double& latitude, double& height) const {
    beginCall();
    if (!std::isfinite(longitude) || !std::isfinite(latitude) || !std::isfinite(height))
        return refuse(eInvalidInput, kNotFinite);
    // False, as this method has taken no lock; shift takes it where the conversion needs it.
    return startCall(m_impl).convertPoint(longitude, latitude, height, false);
}

}  // namespace Geodexa
