/*
 * Converts points from one horizontal system, with an optional vertical one, to another by way of
 * geographic coordinates. A load builds the set-ups, clones the definitions and creates a datum
 * shift from those same set-ups; the object reaches the caller after the last of these has
 * succeeded. A point then goes from source coordinates to geographic, through the shift, and on to
 * the target, with heights taken to and from metres around the shift. The object counts as
 * reentrant when both projections and the shift do, and otherwise a run holds the engine lock from
 * the first step to the last.
 */
#include <geodexa/HvCompoundCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>

#include <mutex>

#include "module/EngineLock.h"
#include "transformation/CompoundSetups.h"
#include "transformation/HvCompoundDatumShiftImpl.h"
#include "transformation/PointRules.h"

namespace Geodexa {

class HvCompoundCoordinateReferenceSystemTransformationImpl {
public:
    using Horizontal = HvSmartPtr<HvCoordinateReferenceSystemDefinition>;
    using Vertical = HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>;

    explicit HvCompoundCoordinateReferenceSystemTransformationImpl(
        HvCompoundCoordinateReferenceSystemTransformation* owner)
        : m_owner(owner) {}
    virtual ~HvCompoundCoordinateReferenceSystemTransformationImpl() = default;

    HvCompoundCoordinateReferenceSystemTransformation* owner() const { return m_owner; }

    static HvCompoundCoordinateReferenceSystemTransformationImpl* getImpl(
        const HvCompoundCoordinateReferenceSystemTransformation* transformation) {
        return transformation ? transformation->m_impl.get() : nullptr;
    }

    // Works on a local object and moves it out at the end, so a failure at any step leaves
    // transformation null.
    static HvResult load(const CompoundDefinitions& definitions,
                         HvSmartPtr<HvCompoundCoordinateReferenceSystemTransformation>& transformation) {
        beginCall();
        transformation.reset();
        if (!definitions.source || !definitions.target) return refuse(eNotApplicable, kNoDefinition);
        HvSmartPtr<HvCompoundCoordinateReferenceSystemTransformation> created =
            HvCompoundCoordinateReferenceSystemTransformation::createObject();
        HvCompoundCoordinateReferenceSystemTransformationImpl& impl = *getImpl(created);
        if (const HvResult result = buildSetups(definitions, impl.m_setups); result != eOk) return result;
        // Clones keep the object apart from the caller's definitions; they serve isLoaded and the
        // getters, while points run on the set-ups.
        impl.m_source = copyOf(*definitions.source);
        impl.m_target = copyOf(*definitions.target);
        if (definitions.sourceVertical) impl.m_sourceVertical = copyOf(*definitions.sourceVertical);
        if (definitions.targetVertical) impl.m_targetVertical = copyOf(*definitions.targetVertical);
        if (impl.createShift(impl.m_shift) != eOk) return eNotApplicable;
        // Points into the object that m_shift holds, so it stays valid as long as m_shift is not
        // replaced.
        impl.m_shiftImpl = HvCompoundDatumShiftImpl::getImpl(impl.m_shift);
        impl.m_isReentrant = CS_csHasPrjFlag21(*impl.m_setups.source) && CS_csHasPrjFlag21(*impl.m_setups.target) &&
                             impl.m_shiftImpl->isReentrant();
        transformation = std::move(created);
        return eOk;
    }

    // Makes a new shift from the held set-ups at each call: load keeps one for its own runs, and
    // getCompoundDatumShift gives the caller a separate one.
    HvResult createShift(HvSmartPtr<HvCompoundDatumShift>& shift) const {
        return HvCompoundDatumShiftImpl::create(m_setups.source.get(), m_setups.sourceVertical.get(),
                                                m_setups.target.get(), m_setups.targetVertical.get(), shift);
    }

    // The vertical parts are left out, since an object without them is still fully loaded.
    bool isLoaded() const { return m_shift && m_setups.source && m_setups.target && m_source && m_target; }

    // Converts point in place and hands measure, where there is one, from source to target by the
    // two set-ups. The three step statuses are gathered and judged together at the end, so a
    // warning or failure in one step does not stop the later ones.
    HvResult transformPoint(double point[3], double* measure) const {
        if (!isFinitePoint(point, measure)) return refuse(eInvalidInput, kNotFinite);
        if (!isLoaded()) return eNotInitialized;
        // Heights are converted when both vertical set-ups exist; with one alone, neither
        // conversion runs and the height enters the shift as the first step left it.
        const bool hasVertical = m_setups.sourceVertical && m_setups.targetVertical;
        double geographic[3] = {0, 0, 0};
        int sourceStatus, datumStatus, targetStatus;
        {
            // Deferred, so one scope serves both cases. Without reentrancy the lock is held over
            // all steps and the shift is told so; with it, the shift receives false but takes no
            // lock either, because m_isReentrant implies that the shift is reentrant too.
            std::unique_lock lock(engineLock(), std::defer_lock);
            if (!m_isReentrant) lock.lock();
            sourceStatus = CS_csToGeographic(*m_setups.source, geographic, point);
            if (hasVertical) CS_vcsHeightToMeters(*m_setups.sourceVertical, geographic[2]);
            datumStatus = m_shiftImpl->shift(geographic, lock.owns_lock());
            if (hasVertical) CS_vcsHeightFromMeters(*m_setups.targetVertical, geographic[2]);
            targetStatus = CS_geographicToCs(*m_setups.target, point, geographic);
        }
        if (measure && !convertMeasure(*m_setups.source, *m_setups.target, *measure)) return eNotInitialized;
        return resultOfSteps(sourceStatus, datumStatus, targetStatus);
    }

    // absent is the answer for a definition that was not given: the vertical getters pass
    // eNullObject. The horizontal ones cannot reach it, since isLoaded already requires both. On
    // an error out is left unchanged.
    template <class Definition>
    HvResult copy(const HvSmartPtr<Definition>& held, HvSmartPtr<Definition>& out, HvResult absent) const {
        if (!isLoaded()) return eNotInitialized;
        if (!held) return absent;
        out = copyOf(*held);
        return eOk;
    }

    Horizontal m_source, m_target;
    Vertical m_sourceVertical, m_targetVertical;

private:
    template <class Definition>
    static HvSmartPtr<Definition> copyOf(const Definition& definition) {
        return HvSmartPtr<Definition>(definition.clone());
    }

    HvCompoundCoordinateReferenceSystemTransformation* m_owner;
    HvSmartPtr<HvCompoundDatumShift> m_shift;
    const HvCompoundDatumShiftImpl* m_shiftImpl = nullptr;
    CompoundSetups m_setups;
    bool m_isReentrant = false;  // both projections and every step of the shift may run without the engine lock
};

HVRX_DEFINE_MEMBERS(HvCompoundCoordinateReferenceSystemTransformation, HvRxObject,
                    HvCompoundCoordinateReferenceSystemTransformation);

HvCompoundCoordinateReferenceSystemTransformation::HvCompoundCoordinateReferenceSystemTransformation()
    : m_impl(std::make_unique<HvCompoundCoordinateReferenceSystemTransformationImpl>(this)) {}
HvCompoundCoordinateReferenceSystemTransformation::~HvCompoundCoordinateReferenceSystemTransformation() = default;

HvResult HvCompoundCoordinateReferenceSystemTransformation::load(
    const HvCoordinateReferenceSystemDefinition* source,
    const HvVerticalCoordinateReferenceSystemDefinition* sourceVertical,
    const HvCoordinateReferenceSystemDefinition* target,
    const HvVerticalCoordinateReferenceSystemDefinition* targetVertical,
    HvSmartPtr<HvCompoundCoordinateReferenceSystemTransformation>& transformation) {
    return HvCompoundCoordinateReferenceSystemTransformationImpl::load({source, sourceVertical, target, targetVertical},
                                                                       transformation);
}

HvResult HvCompoundCoordinateReferenceSystemTransformation::load(
    const HvString& sourceCode, const HvString& sourceVerticalCode, const HvString& targetCode,
    const HvString& targetVerticalCode, HvSmartPtr<HvCompoundCoordinateReferenceSystemTransformation>& transformation) {
    // Cleared here as well, because a code that does not load returns before the other load would
    // clear it.
    transformation.reset();
    LoadedDefinitions loaded;
    if (const HvResult result = loadDefinitions(sourceCode, sourceVerticalCode, targetCode, targetVerticalCode, loaded);
        result != eOk)
        return result;
    return HvCompoundCoordinateReferenceSystemTransformationImpl::load(loaded.definitions(), transformation);
}

HvResult HvCompoundCoordinateReferenceSystemTransformation::transform(double& x, double& y, double& z) const {
    // The engine steps work on an array, and the values are written back whatever the result, so
    // after a warning or failure the arguments hold what the steps left.
    double point[] = {x, y, z};
    const HvResult result = startCall(m_impl).transformPoint(point, nullptr);
    x = point[0];
    y = point[1];
    z = point[2];
    return result;
}

HvResult HvCompoundCoordinateReferenceSystemTransformation::transformM(double& x, double& y, double& z,
                                                                       double& m) const {
    double point[] = {x, y, z};
    // m goes in by address and is converted in place; transform passes null to leave the measure
    // out.
    const HvResult result = startCall(m_impl).transformPoint(point, &m);
    x = point[0];
    y = point[1];
    z = point[2];
    return result;
}

HvResult HvCompoundCoordinateReferenceSystemTransformation::getSource(
    HvSmartPtr<HvCoordinateReferenceSystemDefinition>& source) const {
    return startCall(m_impl).copy(m_impl->m_source, source, eNotInitialized);
}
HvResult HvCompoundCoordinateReferenceSystemTransformation::getVerticalSource(
    HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& source) const {
    return startCall(m_impl).copy(m_impl->m_sourceVertical, source, eNullObject);
}
HvResult HvCompoundCoordinateReferenceSystemTransformation::getTarget(
    HvSmartPtr<HvCoordinateReferenceSystemDefinition>& target) const {
    return startCall(m_impl).copy(m_impl->m_target, target, eNotInitialized);
}
HvResult HvCompoundCoordinateReferenceSystemTransformation::getVerticalTarget(
    HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& target) const {
    return startCall(m_impl).copy(m_impl->m_targetVertical, target, eNullObject);
}

HvResult HvCompoundCoordinateReferenceSystemTransformation::getCompoundDatumShift(
    HvSmartPtr<HvCompoundDatumShift>& shift) const {
    if (!startCall(m_impl).isLoaded()) return eNotInitialized;
    return startCall(m_impl).createShift(shift);
}

}  // namespace Geodexa
