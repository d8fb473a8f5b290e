/*
 * Converts points between two coordinate reference systems in three steps: the source projection
 * is undone to geographic coordinates, the datum shift moves these, and the target projection is
 * applied to the result. load() builds the two set-ups and the shift under the engine guard, then
 * settles whether the projections need the engine lock and whether the arithmetic can be skipped.
 * transformPoint() and the queries only read what load() left, and answer eNotInitialized as long
 * as a part is missing. The public class at the end holds no logic of its own beyond copying
 * coordinates in and out of an array.
 */
#include <terravex/coordsys/Differences.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/dictionary/NameLists.h>

#include <algorithm>
#include <mutex>

#include "definition/HvCoordinateReferenceSystemDefinitionImpl.h"
#include "definition/HvDatumDefinitionImpl.h"
#include "definition/HvEllipsoidDefinitionImpl.h"
#include "module/EngineLock.h"
#include "transformation/HvCoordinateReferenceSystemTransformationImpl.h"
#include "transformation/HvDatumShiftImpl.h"
#include "transformation/PointRules.h"

namespace Geodexa {

namespace {

// Radii that differ by less describe one ellipsoid.
constexpr double kSameRadius = 0.0006;

// Projections whose parameters the difference report passes over: the span of a geographic system, the lobes of a
// world map.
constexpr ::ProjectionCode kUncomparedParameters[] = {::ProjectionCode::Ll, ::ProjectionCode::Sinus,
                                                      ::ProjectionCode::Mollweid, ::ProjectionCode::Goode};

// Whether a point would come back as it went in. The difference report alone ignores the ellipsoid, the map scale and
// some parameters, which all change the numbers; converting where in doubt is never wrong.
bool areOneSystem(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target) {
    const cs_Csdef_ &a = source.definition, &b = target.definition;
    // The radii are compared with a tolerance, the map scale exactly. Equatorial radii of
    // 6378137.0 and 6378137.0005 count as one, while 6378137.0 and 6378137.001 make two systems.
    if (std::fabs(source.datum.equatorialRadius - target.datum.equatorialRadius) >= kSameRadius ||
        std::fabs(source.datum.polarRadius - target.datum.polarRadius) >= kSameRadius || a.mapScale != b.mapScale)
        return false;
    // For the listed projections a silent report proves nothing, so code and parameters are
    // compared here. Only the target's code is looked up: a source of another projection then
    // fails on the code, and one of the same projection must match in each parameter.
    if (std::ranges::count(kUncomparedParameters, target.code) != 0 &&
        (source.code != target.code || !std::ranges::equal(a.parameters, b.parameters)))
        return false;
    return CS_csDiffReport(a, b) == 0;
}

// Null when the definition holds no record; load() tests for that before setupOf() dereferences
// it.
const cs_Csdef_* recordOf(const HvCoordinateReferenceSystemDefinition& definition) {
    return HvCoordinateReferenceSystemDefinitionImpl::getImpl(&definition)->record();
}

// The ellipsoid record to set up with: the dictionary's when it holds the key, else the one carried, if any.
const cs_Eldef_* ellipsoidRecord(const HvEllipsoidDefinition* carried, std::string_view key, Owned<cs_Eldef_>& loaded) {
    // Any answer but 1 counts as not known. The carried record stays with its definition, but a
    // dictionary record belongs to `loaded`, which the caller must keep alive while it uses the
    // returned pointer. The result is null when the dictionary read fails.
    if (CS_elNameKnown(key) != 1 && carried) return HvEllipsoidDefinitionImpl::getImpl(carried)->record();
    loaded = CS_elDictGet(key);
    return loaded.get();
}

// The set-up of a system on the datum or ellipsoid it carries. A datum or ellipsoid that the dictionaries hold is
// theirs; one that they do not hold, as a text or a caller may give, converts by its own numbers. Under the engine
// lock.
CoordsysSetupPtr setupOf(const HvCoordinateReferenceSystemDefinition& definition) {
    const HvCoordinateReferenceSystemDefinitionImpl& impl =
        *HvCoordinateReferenceSystemDefinitionImpl::getImpl(&definition);
    const cs_Csdef_& record = *impl.record();
    Owned<cs_Eldef_> loaded;
    // A record that names a datum is set up through that datum; its own ellipsoid key matters only
    // when it names none.
    if (*record.datum) {
        const HvDatumDefinition* datum = impl.carriedDatum();
        // With no datum carried, or with a key the dictionaries know, the record alone is enough
        // for the engine to set up from.
        if (!datum || CS_dtNameKnown(textOf(record.datum)) == 1) return CS_csSetupFromDef(record);
        const HvDatumDefinitionImpl& datumImpl = *HvDatumDefinitionImpl::getImpl(datum);
        const cs_Dtdef_& dt = *datumImpl.record();
        // An unknown datum may still rest on an ellipsoid that the dictionaries hold, so the
        // ellipsoid is decided separately. `loaded` is declared at the top of the function because
        // `el` may point into it until the set-up is made.
        const cs_Eldef_* el = ellipsoidRecord(datumImpl.carriedEllipsoid(), textOf(dt.ellipsoid), loaded);
        return el ? CS_csSetupFromDefs(record, &dt, *el) : nullptr;
    }
    if (!*record.ellipsoid || !impl.carriedEllipsoid() || CS_elNameKnown(textOf(record.ellipsoid)) == 1)
        return CS_csSetupFromDef(record);
    // The test above has left only the case of an unknown key with an ellipsoid carried, so the
    // carried record is the one used. The null in the next line stands for the datum that the
    // record does not name.
    const cs_Eldef_* el = ellipsoidRecord(impl.carriedEllipsoid(), textOf(record.ellipsoid), loaded);
    return el ? CS_csSetupFromDefs(record, nullptr, *el) : nullptr;
}

// Used on the way in and on the way out, so that neither the caller's definitions nor those handed
// back by getSource() and getTarget() are the objects kept here.
HvSmartPtr<HvCoordinateReferenceSystemDefinition> copyOf(const HvCoordinateReferenceSystemDefinition& definition) {
    return HvSmartPtr<HvCoordinateReferenceSystemDefinition>(definition.clone());
}

}  // namespace

// The result is cleared first and assigned only at the very end, so a failure at any step leaves
// the caller with an empty pointer and not with a half-built transformation.
HvResult HvCoordinateReferenceSystemTransformationImpl::load(
    const HvCoordinateReferenceSystemDefinition* source, const HvCoordinateReferenceSystemDefinition* target,
    HvSmartPtr<HvCoordinateReferenceSystemTransformation>& transformation, const HvTransformationInfo* info) {
    beginCall();
    transformation.reset();
    if (!source || !target) return refuse(eNotApplicable, kNoDefinition);
    const cs_Csdef_* sourceRecord = recordOf(*source);
    const cs_Csdef_* targetRecord = recordOf(*target);
    if (!sourceRecord || !targetRecord) return refuse(eNotInitialized, kEmptyDefinition);

    // One answer: each dictionary file is looked at once, when the load first reads it.
    const DictionaryReading reading;
    HvSmartPtr<HvCoordinateReferenceSystemTransformation> created =
        HvCoordinateReferenceSystemTransformation::createObject();
    HvCoordinateReferenceSystemTransformationImpl& impl = *getImpl(created);
    {
        const EngineGuard guard;
        impl.m_source = setupOf(*source);
        // The target is tried only after the source has succeeded; a failed source ends the set-up
        // work at once.
        if (impl.m_source) impl.m_target = setupOf(*target);
    }
    if (!impl.m_source || !impl.m_target) return eNotApplicable;
    impl.m_sourceDefinition = copyOf(*source);
    impl.m_targetDefinition = copyOf(*target);

    // With `info` given, the shift is made from the entry it names; with null, the engine chooses
    // the steps for the two datums.
    if (const HvResult result = HvDatumShiftImpl::create(*impl.m_source, *impl.m_target, info, impl.m_datumShift);
        result != eOk)
        return result;
    // A plain pointer into the object that m_datumShift owns, valid only as long as m_datumShift
    // is not replaced. It saves looking up the implementation for each point.
    impl.m_shift = HvDatumShiftImpl::getImpl(impl.m_datumShift);
    // One projection without the flag is enough to require the lock for the whole chain. The datum
    // shift is left out here because it keeps its own answer to the same question.
    impl.m_isReentrant = CS_csHasPrjFlag21(*impl.m_source) && CS_csHasPrjFlag21(*impl.m_target);
    // Systems are compared only when the shift does nothing; any other shift moves the point, so
    // m_isIdentity keeps its initial false.
    if (impl.m_shift->isNullTransformation()) {
        const std::scoped_lock lock(engineLock());
        impl.m_isIdentity = areOneSystem(*impl.m_source, *impl.m_target);
    }
    transformation = std::move(created);
    return eOk;
}

// Any failure to load a definition becomes eNotApplicable, whatever its own result was, and a
// failed source means that the target is not read. The result is cleared here because the other
// overload, which would do so, is not reached.
HvResult HvCoordinateReferenceSystemTransformationImpl::load(
    const HvString& sourceCode, const HvString& targetCode,
    HvSmartPtr<HvCoordinateReferenceSystemTransformation>& transformation, const HvTransformationInfo* info) {
    HvSmartPtr<HvCoordinateReferenceSystemDefinition> source, target;
    if (HvCoordinateReferenceSystemDefinition::load(sourceCode, source) != eOk ||
        HvCoordinateReferenceSystemDefinition::load(targetCode, target) != eOk) {
        transformation.reset();
        return eNotApplicable;
    }
    return load(source.get(), target.get(), transformation, info);
}

HvResult HvCoordinateReferenceSystemTransformationImpl::transformPoint(double point[3], double* measure,
                                                                       bool is2D) const {
    // Tested before the loaded state and the identity, so a NaN or an infinity is refused even
    // where the point would have come back unchanged.
    if (!isFinitePoint(point, measure)) return refuse(eInvalidInput, kNotFinite);
    if (!isLoaded()) return eNotInitialized;
    // Point and measure stay exactly as given; a trip through geographic coordinates and back
    // could alter the last digits.
    if (m_isIdentity) return eOk;

    double geographic[3] = {0, 0, 0};
    int sourceStatus, datumStatus, targetStatus;
    {
        // One lock spans all three steps when either projection needs it, and shift() is told that
        // it is already held. When both projections are reentrant nothing is locked here, and
        // shift() takes the lock itself if its own steps need it.
        std::unique_lock lock(engineLock(), std::defer_lock);
        if (!m_isReentrant) lock.lock();
        if (is2D) {
            // The three steps run one after the other whatever each reports, so `point` is
            // overwritten even when a status is bad. resultOfSteps() weighs the three afterwards.
            sourceStatus = CS_csToGeographic(*m_source, geographic, point);
            datumStatus = m_shift->shift(geographic, false, !m_isReentrant);
            targetStatus = CS_geographicToCs(*m_target, point, geographic);
        } else {
            sourceStatus = CS_csToGeographic3D(*m_source, geographic, point);
            datumStatus = m_shift->shift(geographic, true, !m_isReentrant);
            targetStatus = CS_geographicToCs3D(*m_target, point, geographic);
        }
    }
    // A measure that cannot be converted decides the result ahead of the three statuses; the point
    // has been converted by then.
    if (measure && !convertMeasure(*m_source, *m_target, *measure)) return eNotInitialized;
    return resultOfSteps(sourceStatus, datumStatus, targetStatus);
}

HvResult HvCoordinateReferenceSystemTransformationImpl::getSource(
    HvSmartPtr<HvCoordinateReferenceSystemDefinition>& source) const {
    if (!isLoaded()) return eNotInitialized;
    source = copyOf(*m_sourceDefinition);
    return eOk;
}

HvResult HvCoordinateReferenceSystemTransformationImpl::getTarget(
    HvSmartPtr<HvCoordinateReferenceSystemDefinition>& target) const {
    if (!isLoaded()) return eNotInitialized;
    target = copyOf(*m_targetDefinition);
    return eOk;
}

HvResult HvCoordinateReferenceSystemTransformationImpl::getDatumShift(HvSmartPtr<HvDatumShift>& shift) const {
    if (!isLoaded()) return eNotInitialized;
    return HvDatumShiftImpl::create(*m_source, *m_target, nullptr, shift);
}

HvResult HvCoordinateReferenceSystemTransformationImpl::getTransformationInfo(
    HvArray<HvSmartPtr<HvTransformationInfo>>& used) const {
    if (!isLoaded()) return eNotInitialized;
    return m_shift->getUsed(used);
}

HvResult HvCoordinateReferenceSystemTransformationImpl::getTransformationInfoAt(
    double x, double y, HvArray<HvSmartPtr<HvTransformationInfo>>& used) const {
    double point[3] = {x, y, 0};
    if (!isFinitePoint(point, nullptr)) return refuse(eInvalidInput, kNotFinite);
    if (!isLoaded()) return eNotInitialized;
    // An identity goes with a null shift, which has no regional steps, so the list is the same at
    // every point and no projection is needed.
    if (m_isIdentity) return m_shift->getUsed(used);
    double geographic[3] = {0, 0, 0};
    // Held until the function returns, so that it covers the projection and getUsedAt(), whose
    // last argument says whether the lock is held.
    std::unique_lock lock(engineLock(), std::defer_lock);
    if (!m_isReentrant) lock.lock();
    // Only a negative status ends the query; with a positive one it goes on with the geographic
    // coordinates.
    if (CS_csToGeographic(*m_source, geographic, point) < 0) return eNotApplicable;
    return m_shift->getUsedAt(geographic, used, !m_isReentrant);
}

HvResult HvCoordinateReferenceSystemTransformationImpl::getRegionalTransformationInfo(
    HvArray<HvSmartPtr<HvTransformationInfo>>& regional) const {
    if (!isLoaded()) return eNotInitialized;
    return m_shift->getRegional(regional);
}

HvResult HvCoordinateReferenceSystemTransformationImpl::getPassedOver(
    HvArray<HvSmartPtr<HvTransformationInfo>>& transformations, HvArray<HvString>& reasons) const {
    if (!isLoaded()) return eNotInitialized;
    return m_shift->getPassedOver(transformations, reasons);
}

HVRX_DEFINE_MEMBERS(HvCoordinateReferenceSystemTransformation, HvRxObject, HvCoordinateReferenceSystemTransformation);

// A new object has an implementation but no set-ups, so it cannot transform until load() has
// filled it.
HvCoordinateReferenceSystemTransformation::HvCoordinateReferenceSystemTransformation()
    : m_impl(std::make_unique<HvCoordinateReferenceSystemTransformationImpl>(this)) {}
// Defined here, where the implementation class is complete, because std::unique_ptr needs the
// complete type to delete it.
HvCoordinateReferenceSystemTransformation::~HvCoordinateReferenceSystemTransformation() = default;

HvResult HvCoordinateReferenceSystemTransformation::load(
    const HvString& sourceCode, const HvString& targetCode,
    HvSmartPtr<HvCoordinateReferenceSystemTransformation>& transformation, const HvTransformationInfo* info) {
    return HvCoordinateReferenceSystemTransformationImpl::load(sourceCode, targetCode, transformation, info);
}

HvResult HvCoordinateReferenceSystemTransformation::load(
    const HvCoordinateReferenceSystemDefinition* source, const HvCoordinateReferenceSystemDefinition* target,
    HvSmartPtr<HvCoordinateReferenceSystemTransformation>& transformation, const HvTransformationInfo* info) {
    return HvCoordinateReferenceSystemTransformationImpl::load(source, target, transformation, info);
}

// The coordinates are copied back whatever the result: refused input returns unchanged, while
// after a failing step they hold what the steps left. The height is 0 and is not handed back.
HvResult HvCoordinateReferenceSystemTransformation::transform(double& x, double& y) const {
    double point[] = {x, y, 0};
    const HvResult result = startCall(m_impl).transformPoint(point, nullptr, true);
    x = point[0];
    y = point[1];
    return result;
}

HvResult HvCoordinateReferenceSystemTransformation::transform(double& x, double& y, double& z) const {
    double point[] = {x, y, z};
    const HvResult result = startCall(m_impl).transformPoint(point, nullptr, false);
    x = point[0];
    y = point[1];
    z = point[2];
    return result;
}

// The measure goes in by address and is converted in place, apart from the point, so it needs no
// copying back.
HvResult HvCoordinateReferenceSystemTransformation::transformM(double& x, double& y, double& m) const {
    double point[] = {x, y, 0};
    const HvResult result = startCall(m_impl).transformPoint(point, &m, true);
    x = point[0];
    y = point[1];
    return result;
}

HvResult HvCoordinateReferenceSystemTransformation::transformM(double& x, double& y, double& z, double& m) const {
    double point[] = {x, y, z};
    const HvResult result = startCall(m_impl).transformPoint(point, &m, false);
    x = point[0];
    y = point[1];
    z = point[2];
    return result;
}

HvResult HvCoordinateReferenceSystemTransformation::getSource(
    HvSmartPtr<HvCoordinateReferenceSystemDefinition>& source) const {
    return startCall(m_impl).getSource(source);
}

HvResult HvCoordinateReferenceSystemTransformation::getTarget(
    HvSmartPtr<HvCoordinateReferenceSystemDefinition>& target) const {
    return startCall(m_impl).getTarget(target);
}

HvResult HvCoordinateReferenceSystemTransformation::getDatumShift(HvSmartPtr<HvDatumShift>& shift) const {
    return startCall(m_impl).getDatumShift(shift);
}

HvResult HvCoordinateReferenceSystemTransformation::getTransformationInfo(
    HvArray<HvSmartPtr<HvTransformationInfo>>& used) const {
    return startCall(m_impl).getTransformationInfo(used);
}

// The coordinates are those of the source system, as for transform(); the overload without a point
// lists what the shift as a whole uses.
HvResult HvCoordinateReferenceSystemTransformation::getTransformationInfo(
    double x, double y, HvArray<HvSmartPtr<HvTransformationInfo>>& used) const {
    return startCall(m_impl).getTransformationInfoAt(x, y, used);
}

HvResult HvCoordinateReferenceSystemTransformation::getRegionalTransformationInfo(
    HvArray<HvSmartPtr<HvTransformationInfo>>& regional) const {
    return startCall(m_impl).getRegionalTransformationInfo(regional);
}

HvResult HvCoordinateReferenceSystemTransformation::getPassedOver(
    HvArray<HvSmartPtr<HvTransformationInfo>>& transformations, HvArray<HvString>& reasons) const {
    return startCall(m_impl).getPassedOver(transformations, reasons);
}

}  // namespace Geodexa
