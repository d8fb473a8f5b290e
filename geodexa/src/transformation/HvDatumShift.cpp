/*
 * Builds, applies and describes the shift from one datum to another. A conversion is set up by the
 * engine for two systems or two datums, or made from a stored path or transformation; each way
 * ends in holding(), whose setConversion() works out once whether the shift does nothing and
 * whether it may run without the engine lock. Points then pass through shift(), called directly by
 * a transformation or through convertPoint() by the public class. The queries read the same
 * conversion and answer eNotInitialized while there is none.
 */
#include <geodexa/HvDatumDefinition.h>
#include <geodexa/HvTransformationInfo.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/Directories.h>

#include <algorithm>
#include <cmath>

#include "definition/HvGeodeticTransformationDefinitionImpl.h"
#include "module/EngineLock.h"
#include "module/Text.h"
#include "transformation/HvDatumShiftImpl.h"

namespace Geodexa {

namespace {

// Every point outside a grid's coverage is reported.
constexpr ErrorMode kErrorMode = ErrorMode::ReportEach;

// The description of paths that buildPath() puts together; a stored path is loaded with its own.
const char kGeneratedPath[] = "Auto-generated geodetic path";

// The direction in which an entry from `from` to `to` joins the two datums; None when it does not.
Direction directionBetween(std::string_view from, std::string_view to, bool reversible, std::string_view source,
                           std::string_view target) {
    // The forward test comes first and ignores case. An entry from A to B gives Forward when A to
    // B is asked for; for B to A it gives Inverse if it is reversible and None if not.
    if (CS_strCmpNoCase(from, source) == 0 && CS_strCmpNoCase(to, target) == 0) return Direction::Forward;
    if (reversible && CS_strCmpNoCase(from, target) == 0 && CS_strCmpNoCase(to, source) == 0) return Direction::Inverse;
    return Direction::None;
}

// The engine cuts a longer name to its field, and could find another entry under what is left.
bool fitsKey(std::string_view name, std::size_t size) { return CS_strTrim(name).size() < size; }

// The two record types keep this flag under different names. These overloads, with those of
// conversionFrom(), let the template conversionOf() treat paths and transformations alike.
bool mayRunInversely(const cs_GeodeticPath_& path) { return path.reversible != 0; }
bool mayRunInversely(const cs_GeodeticTransform_& transformation) { return transformation.inverseSupported != 0; }

DatumConversionPtr conversionFrom(const cs_GeodeticPath_& path, Direction direction) {
    return CS_dtcFromPathDef(path, direction, kErrorMode);
}
DatumConversionPtr conversionFrom(const cs_GeodeticTransform_& transformation, Direction direction) {
    return CS_dtcFromTransformDef(transformation, direction, kErrorMode);
}

// The conversion of the stored entry that the information names, when it joins the two datums. Null with `result` set
// when there is no such entry or when it does not join them, and then with a reason of its own: the engine has none.
template <class Record>
DatumConversionPtr conversionOf(const std::string& code, std::string_view sourceDatum, std::string_view targetDatum,
                                HvResult& result) {
    // The trimmed name must be shorter than the field: with a field of 8, seven characters fit and
    // eight are refused. Without this test a cut name could fetch an entry that the caller never
    // named.
    if (!fitsKey(code, kLongKeySize)) {
        result = refuse(eKeyNotFound, Error::InvalidKeyName, code);
        return nullptr;
    }
    const Owned<Record> entry = Dictionary<Record>::get(code);
    if (!entry) {
        // The failed read has left its reason with the engine, so that reason is passed on and not
        // replaced by one from here.
        result = engineErrorToResult();
        return nullptr;
    }
    const Direction direction = directionBetween(textOf(entry->sourceDatum), textOf(entry->targetDatum),
                                                 mayRunInversely(*entry), sourceDatum, targetDatum);
    if (direction == Direction::None) {
        result = refuse(eNotApplicable, "The transformation named does not join the datums of the two systems.");
        return nullptr;
    }
    // `result` is not touched here. If the engine fails to make the conversion, null goes back
    // with `result` still eOk, and create() takes that as the sign to ask the engine for the
    // error.
    return conversionFrom(*entry, direction);
}

// Under the engine lock. Information of no known type names nothing, and is refused so.
DatumConversionPtr namedConversion(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target,
                                   const HvTransformationInfo& info, HvResult& result) {
    const std::string code = narrowed(info.getCode());
    // The information gives only a name and a kind. Which datums must be joined, and so the
    // direction in which the entry runs, follows from the two set-ups.
    const std::string_view sourceDatum = textOf(source.datum.key), targetDatum = textOf(target.datum.key);
    switch (info.getType()) {
        case HvTransformationInfo::kGeodeticPath:
            return conversionOf<cs_GeodeticPath_>(code, sourceDatum, targetDatum, result);
        case HvTransformationInfo::kGeodeticTransformation:
            return conversionOf<cs_GeodeticTransform_>(code, sourceDatum, targetDatum, result);
        default:
            result =
                refuse(eNotApplicable, "The transformation information names neither a path nor a transformation.");
            return nullptr;
    }
}

// The datum at which a step is entered in the direction it runs: a definition from A to B that
// runs inversely is entered at B and left at A.
std::string_view fromDatum(const cs_GeodeticTransformObject_& step) {
    return textOf(step.direction == Direction::Inverse ? step.definition.targetDatum : step.definition.sourceDatum);
}

std::string_view toDatum(const cs_GeodeticTransformObject_& step) {
    return textOf(step.direction == Direction::Inverse ? step.definition.sourceDatum : step.definition.targetDatum);
}

bool areFinite(std::initializer_list<double> values) {
    return std::ranges::all_of(values, [](double value) { return std::isfinite(value); });
}

}  // namespace

// Releasing a grid step may change what the engine counts for the whole process.
HvDatumShiftImpl::~HvDatumShiftImpl() {
    // An object that was never given a conversion has nothing to release and leaves the lock
    // alone. Otherwise the reset is done here by hand, because the member's own destruction would
    // come after this body, when the lock is already released.
    if (!m_conversion) return;
    const std::scoped_lock lock(engineLock());
    m_conversion.reset();
}

// The conversion must not be null, as it is dereferenced at once; the callers of holding() test it
// first. The assignment is under the lock too, since it releases any conversion held before.
void HvDatumShiftImpl::setConversion(DatumConversionPtr conversion) {
    const std::scoped_lock lock(engineLock());
    m_conversion = std::move(conversion);
    const auto& steps = m_conversion->steps;
    // Null means no regional steps and either no step at all or a single one of the method Null.
    // Two steps of that method do not count as null and are run by the engine like any others.
    m_isNull = m_conversion->regional.empty() &&
               (steps.empty() || (steps.size() == 1 && steps.front()->definition.method == GxMethod::Null));
    // Any answer but 1 means that the lock is taken for each use.
    m_isReentrant = CS_datumShiftIsReentrant(*m_conversion) == 1;
}

HvSmartPtr<HvDatumShift> HvDatumShiftImpl::holding(DatumConversionPtr conversion) {
    HvSmartPtr<HvDatumShift> shift = HvDatumShift::createObject();
    getImpl(shift)->setConversion(std::move(conversion));
    return shift;
}

HvResult HvDatumShiftImpl::create(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target,
                                  const HvTransformationInfo* info, HvSmartPtr<HvDatumShift>& shift) {
    HvResult result = eOk;
    // One answer: each dictionary file is looked at once, when the set-up first reads it.
    const DictionaryReading reading;
    EngineGuard guard;
    DatumConversionPtr conversion =
        info ? namedConversion(source, target, *info, result) : CS_datumShiftSetUpCs(source, target, kErrorMode);
    // `result` differs from eOk only where namedConversion() had a reason of its own, which then
    // comes first; in the other cases the engine's error is translated, still under the guard.
    // `shift` is left as it was on failure.
    if (!conversion) return result != eOk ? result : engineErrorToResult();
    shift = holding(std::move(conversion));
    return eOk;
}

HvResult HvDatumShiftImpl::load(const HvString& sourceDatum, const HvString& targetDatum,
                                HvSmartPtr<HvDatumShift>& shift) {
    beginCall();
    // Empty names are refused before any dictionary is opened.
    if (sourceDatum.empty() || targetDatum.empty())
        return refuse(eNotApplicable, "No source or target datum was given.");
    const std::string source = narrowed(sourceDatum), target = narrowed(targetDatum);
    // The source is tested first, so when both names are too long the source's is the one
    // reported.
    if (!fitsKey(source, kKeySize)) return refuse(eKeyNotFound, Error::InvalidKeyName, source);
    if (!fitsKey(target, kKeySize)) return refuse(eKeyNotFound, Error::InvalidKeyName, target);
    const DictionaryReading reading;
    EngineGuard guard;
    const Owned<cs_DatumSetup_> from = CS_datumSetupByName(source);
    // The target's read posts errors of its own even where it succeeds: a missing source keeps its own reason.
    const std::string sourceReason = from ? std::string() : std::string(CS_lastErrorMessage);
    const Owned<cs_DatumSetup_> to = CS_datumSetupByName(target);
    // When both datums are missing, the target's error is the engine's latest and is the one
    // reported. The saved reason serves when the source alone is missing.
    if (!to) return engineErrorToResult();
    if (!from) return refuse(eNotApplicable, sourceReason);
    DatumConversionPtr conversion = CS_datumShiftSetUp(*from, *to, kErrorMode);
    if (!conversion) return engineErrorToResult();
    shift = holding(std::move(conversion));
    return eOk;
}

int HvDatumShiftImpl::shift(double point[3], bool is3D, bool callerHoldsLock) const {
    // A null shift answers before the lock and the engine are reached, and leaves the point
    // exactly as it was.
    if (m_isNull) return kShifted;
    std::unique_lock lock(engineLock(), std::defer_lock);
    // The lock is taken only when the caller does not hold it and the conversion needs it. A
    // caller that passes true must really hold it, because nothing here checks.
    if (!callerHoldsLock && !m_isReentrant) lock.lock();
    // The same array is input and output, so the point is converted in place and the old
    // coordinates are gone afterwards.
    return (is3D ? CS_datumShift3D : CS_datumShift2D)(*m_conversion, point, point);
}

HvResult HvDatumShiftImpl::convertPoint(double& longitude, double& latitude, double& height, bool is3D,
                                        bool callerHoldsLock) const {
    double point[] = {longitude, latitude, height};
    const int status = shift(point, is3D, callerHoldsLock);
    // Copied back whatever the status, so the caller's variables change even when an error
    // follows.
    longitude = point[0];
    latitude = point[1];
    height = point[2];
    // A status of -1 gives eNotApplicable, 1 gives eOutsideDomain and 0 gives eOk.
    return status < 0 ? eNotApplicable : status > 0 ? eOutsideDomain : eOk;
}

HvResult HvDatumShiftImpl::getCount(std::uint32_t& count) const {
    if (!m_conversion) return eNotInitialized;
    count = static_cast<std::uint32_t>(m_conversion->steps.size());
    return eOk;
}

HvResult HvDatumShiftImpl::getAt(std::uint32_t index, bool& inversed,
                                 HvSmartPtr<HvGeodeticTransformationDefinition>& step) const {
    if (!m_conversion) return eNotInitialized;
    // The index counts from zero: with two steps, 0 and 1 are valid and 2 is refused. On refusal
    // `inversed` and `step` are not touched.
    if (index >= m_conversion->steps.size()) return eInvalidIndex;
    const cs_GeodeticTransformObject_& object = *m_conversion->steps[index];
    HvSmartPtr<HvGeodeticTransformationDefinition> definition = HvGeodeticTransformationDefinition::createObject();
    HvGeodeticTransformationDefinitionImpl::getImpl(definition)->setRecord(&object.definition);
    // The definition is handed out as it stands, not turned round; this flag alone tells that the
    // step runs from its target datum to its source datum.
    inversed = object.direction == Direction::Inverse;
    step = std::move(definition);
    return eOk;
}

namespace {

// Code and type name the entry only. The direction in which a step runs is not kept here; getAt()
// gives it.
HvSmartPtr<HvTransformationInfo> infoOf(std::string_view code, HvTransformationInfo::TransformationInfoType type) {
    HvSmartPtr<HvTransformationInfo> info = HvTransformationInfo::createObject();
    info->setCode(widened(code));
    info->setType(type);
    return info;
}

}  // namespace

HvResult HvDatumShiftImpl::getUsed(HvArray<HvSmartPtr<HvTransformationInfo>>& used) const {
    if (!m_conversion) return eNotInitialized;
    used = HvArray<HvSmartPtr<HvTransformationInfo>>();
    // A conversion that has a path name is reported as that one path, however many steps it has. A
    // path of three steps gives one entry; three steps without a path name give three, in the
    // order of the steps.
    if (!m_conversion->pathName.empty()) {
        used.append(infoOf(m_conversion->pathName, HvTransformationInfo::kGeodeticPath));
        return eOk;
    }
    for (const GxObjectPtr& step : m_conversion->steps)
        used.append(infoOf(textOf(step->definition.key), HvTransformationInfo::kGeodeticTransformation));
    return eOk;
}

HvResult HvDatumShiftImpl::getUsedAt(const double point[3], HvArray<HvSmartPtr<HvTransformationInfo>>& used,
                                     bool callerHoldsLock) const {
    if (!m_conversion) return eNotInitialized;
    // Without regional steps the point makes no difference, so the general list is the answer,
    // which may also be a path.
    if (m_conversion->regional.empty()) return getUsed(used);
    std::vector<const cs_GeodeticTransformObject_*> taken;
    {
        // The lock covers only the engine's choice of steps and follows the same rule as in
        // shift(). A lock held by the caller stays held while the list is built.
        std::unique_lock lock(engineLock(), std::defer_lock);
        if (!callerHoldsLock && !m_isReentrant) lock.lock();
        taken = CS_datumShiftStepsTaken(*m_conversion, point);
    }
    used = HvArray<HvSmartPtr<HvTransformationInfo>>();
    for (const cs_GeodeticTransformObject_* step : taken)
        used.append(infoOf(textOf(step->definition.key), HvTransformationInfo::kGeodeticTransformation));
    return eOk;
}

// Lists the regional steps of the conversion as a whole; getUsedAt() tells which steps are taken
// at a given point.
HvResult HvDatumShiftImpl::getRegional(HvArray<HvSmartPtr<HvTransformationInfo>>& regional) const {
    if (!m_conversion) return eNotInitialized;
    regional = HvArray<HvSmartPtr<HvTransformationInfo>>();
    for (const cs_GeodeticTransformObject_* step : CS_datumShiftRegional(*m_conversion))
        regional.append(infoOf(textOf(step->definition.key), HvTransformationInfo::kGeodeticTransformation));
    return eOk;
}

HvResult HvDatumShiftImpl::getPassedOver(HvArray<HvSmartPtr<HvTransformationInfo>>& transformations,
                                         HvArray<HvString>& reasons) const {
    if (!m_conversion) return eNotInitialized;
    // Both lists are emptied and then filled together, so that the reason at an index belongs to
    // the transformation at the same index.
    transformations = HvArray<HvSmartPtr<HvTransformationInfo>>();
    reasons = HvArray<HvString>();
    for (const cs_PassedOver_& passedOver : m_conversion->passedOver) {
        transformations.append(infoOf(passedOver.transformation, HvTransformationInfo::kGeodeticTransformation));
        reasons.append(widened(passedOver.reason));
    }
    return eOk;
}

// Writes the steps out as a path definition. The caller makes sure that there is a conversion, and
// `out` is assigned only when each step could be written.
HvResult HvDatumShiftImpl::buildPath(HvSmartPtr<HvGeodeticPathDefinition>& out) const {
    const cs_DatumConversion_& conversion = *m_conversion;
    HvSmartPtr<HvGeodeticPathDefinition> path = HvGeodeticPathDefinition::createObject();
    path->initialize(false);
    path->setDescription(widened(kGeneratedPath));
    // With steps, the ends of the path are read from the first and the last step in the direction
    // they run. Without any, there is no step to ask and the conversion's own datum names are
    // used.
    const bool hasSteps = !conversion.steps.empty();
    path->setSourceDatum(widened(hasSteps ? fromDatum(*conversion.steps.front()) : conversion.sourceDatum));
    path->setTargetDatum(widened(hasSteps ? toDatum(*conversion.steps.back()) : conversion.targetDatum));

    HvArray<HvSmartPtr<HvGeodeticPathElement>> elements;
    for (const GxObjectPtr& step : conversion.steps) {
        const HvString name = widened(textOf(step->definition.key));
        // Loaded only to prove that the dictionary holds the transformation. A path element refers
        // to it by name, so a name that cannot be loaded ends the build with the result of that
        // load.
        HvSmartPtr<HvGeodeticTransformationDefinition> stored;
        if (const HvResult result = HvGeodeticTransformationDefinition::load(name, stored); result != eOk)
            return result;
        // An element can say only whether it is inversed, so a step with any other direction
        // cannot be written as one.
        if (step->direction != Direction::Forward && step->direction != Direction::Inverse) return eNotApplicable;
        HvSmartPtr<HvGeodeticPathElement> element = HvGeodeticPathElement::createObject();
        element->setInversed(step->direction == Direction::Inverse);
        element->setTransformName(name);
        elements.append(std::move(element));
    }
    path->setPathElements(elements);
    out = std::move(path);
    return eOk;
}

HvResult HvDatumShiftImpl::getPath(HvSmartPtr<HvGeodeticPathDefinition>& path) const {
    if (!m_conversion) return eNotInitialized;
    // The path is made at the first call and kept for the later ones: loaded by name when the
    // conversion has one, else built from the steps. A failure is not kept, so the next call tries
    // again.
    if (!m_path) {
        HvSmartPtr<HvGeodeticPathDefinition> made;
        const HvResult result = m_conversion->pathName.empty()
                                    ? buildPath(made)
                                    : HvGeodeticPathDefinition::load(widened(m_conversion->pathName), made);
        if (result != eOk) return result;
        m_path = std::move(made);
    }
    // The caller gets a clone, so that changing it does not alter the path kept for later calls.
    path = HvSmartPtr<HvGeodeticPathDefinition>(m_path->clone());
    return eOk;
}

HvResult HvGeodeticTransformationDefinitionImpl::getDatumShift(bool inverse, HvSmartPtr<HvDatumShift>& shift) const {
    if (!m_record) return eNotInitialized;
    // An inverse that the transformation does not support is refused before the engine is asked.
    if (inverse && !m_record->inverseSupported) return eNotApplicable;
    EngineGuard guard;
    // The engine is given the record's key and the direction, not the record itself.
    DatumConversionPtr conversion =
        CS_dtcFromTransform(textOf(m_record->key), inverse ? Direction::Inverse : Direction::Forward, kErrorMode);
    if (!conversion) return engineErrorToResult();
    shift = HvDatumShiftImpl::holding(std::move(conversion));
    return eOk;
}

HVRX_DEFINE_MEMBERS(HvDatumShift, HvRxObject, HvDatumShift);

HvDatumShift::HvDatumShift() : m_impl(std::make_unique<HvDatumShiftImpl>(this)) {}
HvDatumShift::~HvDatumShift() = default;

HvResult HvDatumShift::load(const HvString& sourceDatum, const HvString& targetDatum, HvSmartPtr<HvDatumShift>& shift) {
    return HvDatumShiftImpl::load(sourceDatum, targetDatum, shift);
}

// The definitions serve only through their codes: the datums are read again by name, and an empty
// code is refused by load().
HvResult HvDatumShift::load(const HvDatumDefinition* source, const HvDatumDefinition* target,
                            HvSmartPtr<HvDatumShift>& shift) {
    beginCall();
    if (!source || !target) return refuse(eNotApplicable, kNoDefinition);
    HvString sourceCode, targetCode;
    source->getCode(sourceCode);
    target->getCode(targetCode);
    return HvDatumShiftImpl::load(sourceCode, targetCode, shift);
}

HvResult HvDatumShift::getDatumShift(const HvGeodeticTransformationDefinition* transformation, bool inverse,
                                     HvSmartPtr<HvDatumShift>& shift) {
    beginCall();
    if (!transformation) return refuse(eInvalidInput, kNoDefinition);
    return HvGeodeticTransformationDefinitionImpl::getImpl(transformation)->getDatumShift(inverse, shift);
}

HvResult HvDatumShift::convert(double& longitude, double& latitude) const {
    beginCall();
    // Tested before anything is written, so refused coordinates keep their values.
    if (!areFinite({longitude, latitude})) return refuse(eInvalidInput, kNotFinite);
    // convertPoint() needs a height to work on; this one is a stand-by value and is dropped after
    // the call.
    double height = 0;
    return m_impl->convertPoint(longitude, latitude, height, false, false);
}

HvResult HvDatumShift::convert3D(double& longitude, double& latitude, double& height) const {
    beginCall();
    // The height is converted here, so a height that is not finite refuses the whole point.
    if (!areFinite({longitude, latitude, height})) return refuse(eInvalidInput, kNotFinite);
    return m_impl->convertPoint(longitude, latitude, height, true, false);
}

bool HvDatumShift::isNullTransformation() const { return startCall(m_impl).isNullTransformation(); }
HvResult HvDatumShift::getCount(std::uint32_t& count) const { return startCall(m_impl).getCount(count); }
HvResult HvDatumShift::getAt(std::uint32_t index, bool& inversed,
                             HvSmartPtr<HvGeodeticTransformationDefinition>& step) const {
    return startCall(m_impl).getAt(index, inversed, step);
}
HvResult HvDatumShift::getPath(HvSmartPtr<HvGeodeticPathDefinition>& path) const {
    return startCall(m_impl).getPath(path);
}

}  // namespace Geodexa
