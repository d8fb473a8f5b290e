#include <terravex/coordsys/Setup.h>
#include <terravex/datum/DatumConversion.h>
#include <terravex/datum/PathCheck.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/NameLists.h>

#include "datum/AreaOfUse.h"
#include "datum/PathBuilder.h"
#include "datum/PathElements.h"
#include "datum/SetUpCache.h"

namespace {

DatumConversionPtr withoutSteps(std::string_view source, std::string_view target, ErrorMode mode) {
    auto conversion = std::make_unique<cs_DatumConversion_>();
    conversion->sourceDatum = source;
    conversion->targetDatum = target;
    conversion->errorMode = mode;
    return conversion;
}

bool append(cs_DatumConversion_& conversion, GxObjectPtr step) {
    if (!step) return false;
    conversion.steps.push_back(std::move(step));
    return true;
}

void nameAfter(cs_DatumConversion_& conversion, const cs_GeodeticPath_& path) {
    conversion.pathName = textOf(path.key);
    conversion.description = textOf(path.description);
    conversion.source = textOf(path.source);
    conversion.group = textOf(path.group);
}

// Whether the dictionaries leave it to the datum's own parameters; nothing, with the error posted, when the
// transformations cannot be read, which must not pass for there being none.
std::optional<bool> isLegacyDatum(std::string_view datum) {
    CS_lastErrorCode = Error::None;
    if (CS_gxIndexLength() < 2) {
        const Error cause = CS_lastErrorCode;
        if (cause == Error::CorruptFile || cause == Error::InputOutput || cause == Error::NoMemory) return std::nullopt;
        return true;
    }
    Direction unused;
    return CS_gxIndexFindSource(unused, datum) == kNotIndexed;
}

void describeAsLegacy(cs_DatumConversion_& conversion, const cs_DatumSetup_& source) {
    conversion.description = textOf(source.description);
    conversion.source = "Converted by automated process from Terravex 12.02 or earlier.";
    conversion.group = "USER";
}

// The step, or null with the cause of the failure; the error report is left as it was.
GxObjectPtr quietlyCreated(const Candidate& candidate, Error& cause) {
    const ErrorKept kept;
    GxObjectPtr object = SetUpCache::take(*candidate.entry, candidate.direction);
    cause = object ? Error::None : CS_lastErrorCode;
    return object;
}

// The candidates of a hop chosen for each point, set up once here: a run only looks them up. The whole-area step is the
// last of the chain. No candidate is set up whose area lies within that of one before it, which takes every point
// there: all but a grid, which may not cover all of its area. A candidate whose definition does not set up serves no
// point, and leaves no error behind; a dictionary that cannot be read fails the set-up.
bool appendRegional(cs_DatumConversion_& conversion, const Hop& hop) {
    cs_RegionalChoice_ choice;
    choice.step = conversion.steps.size() - 1;
    choice.isJudgedAfter = hop.direction == Direction::Inverse;
    std::vector<Box> areas, takingAll;
    for (const Candidate& candidate : hop.regional) {
        const Box area = pointAreaOf(*candidate.entry);
        if (std::ranges::any_of(takingAll, [&](const Box& before) { return holdsAll(before, area); })) continue;
        if (candidate.entry == hop.entry && candidate.direction == hop.direction) {
            choice.candidates.push_back(conversion.steps.back().get());
        } else {
            Error cause = Error::None;
            GxObjectPtr object = quietlyCreated(candidate, cause);
            if (cause == Error::NoMemory || cause == Error::InputOutput || cause == Error::CorruptFile) {
                SetUpCache::take(*candidate.entry, candidate.direction);  // posts why once more
                return false;
            }
            if (!object) continue;
            choice.candidates.push_back(object.get());
            choice.owned.push_back(std::move(object));
        }
        areas.push_back(area);
        if (candidate.entry->method != static_cast<std::uint16_t>(GxMethod::GridInterpolation))
            takingAll.push_back(area);
    }
    if (choice.owned.empty()) return true;
    choice.areas = std::make_shared<const AreaList>(std::move(areas));
    conversion.regional.push_back(std::move(choice));
    return true;
}

bool appendPath(cs_DatumConversion_& conversion, std::string_view source, std::string_view target,
                const std::optional<Box>& area) {
    const std::optional<DatumPath> path = findDatumPath(source, target, area);
    if (!path) return false;
    if (path->stored) nameAfter(conversion, *path->stored);
    conversion.passedOver.insert(conversion.passedOver.end(), path->passedOver.begin(), path->passedOver.end());
    return std::ranges::all_of(path->hops, [&](const Hop& hop) {
        return append(conversion, SetUpCache::take(*hop.entry, hop.direction)) &&
               (hop.regional.empty() || appendRegional(conversion, hop));
    });
}

// Where the dictionaries have no way, a datum is joined to WGS84 by what it carries: its own shift, or nothing at all
// when it is WGS84 by another name.
bool joinsWgs84ByItself(const cs_DatumSetup_& datum) {
    return datum.method == DatumMethod::Wgs84 || CS_gxHasLegacyMethod(datum.method);
}

// Whether the dictionaries hold the datum, asked without disturbing the error that the search for a path posted.
bool isDictionaryDatum(std::string_view key) {
    const ErrorKept kept;
    return CS_dtNameKnown(key) == 1;
}

// The way through WGS84 for a pair of which one end or both carry their own shift: that shift, the path between WGS84
// and the other end, and the other end's own shift run inversely. A datum that carries none and that the
// dictionaries do not know is named in the refusal.
bool joinThroughOwnShifts(cs_DatumConversion_& conversion, const cs_DatumSetup_& source, const cs_DatumSetup_& target,
                          const std::optional<Box>& area) {
    for (const cs_DatumSetup_* datum : {&source, &target}) {
        if (datum->method == DatumMethod::None && !isDictionaryDatum(datum->key)) {
            fail(Error::WktDatumUnknown, datum->key);
            return false;
        }
    }
    const bool sourceJoins = joinsWgs84ByItself(source), targetJoins = joinsWgs84ByItself(target);
    if (!sourceJoins && !targetJoins) return false;
    const Owned<cs_DatumSetup_> pivot = SetUpCache::datum(kPivotDatum);
    if (!pivot) return false;
    conversion.regional.clear();
    conversion.steps.clear();
    conversion.passedOver.clear();
    conversion.pathName.clear();
    describeAsLegacy(conversion, sourceJoins ? source : target);
    if (sourceJoins && source.method != DatumMethod::Wgs84 &&
        !append(conversion, CS_gxLegacyObjectCreate(source, *pivot)))
        return false;
    if (!appendPath(conversion, sourceJoins ? pivot->key : source.key, targetJoins ? pivot->key : target.key, area))
        return false;
    return !targetJoins || target.method == DatumMethod::Wgs84 ||
           append(conversion, CS_gxLegacyObjectCreate(target, *pivot, Direction::Inverse));
}

bool chooseSteps(cs_DatumConversion_& conversion, const cs_DatumSetup_& source, const cs_DatumSetup_& target,
                 const std::optional<Box>& area) {
    const std::optional<bool> legacy = isLegacyDatum(conversion.sourceDatum);
    if (!legacy) return false;
    if (*legacy) {
        describeAsLegacy(conversion, source);
        if (append(conversion, CS_gxLegacyObjectCreate(source, target))) return true;
    }
    if (appendPath(conversion, conversion.sourceDatum, conversion.targetDatum, area)) return true;
    // Only where there is merely no way: a damaged dictionary or a missing grid file is not passed over.
    return CS_lastErrorCode == Error::NoStoredPath && joinThroughOwnShifts(conversion, source, target, area);
}

// A system that does not say where it is used is taken for the whole earth, and one whose range runs past a meridian
// of 180 degrees, across the antimeridian, all around the earth at its latitudes.
Box usefulRangeOf(const cs_CoordsysSetup_& system) {
    Box range = system.definition.geographicRange;
    if (!range.isSet() || !range.isOrdered()) return kWholeEarth;
    if (range.min.x < -180 || range.max.x > 180) range = {{-180, range.min.y}, {180, range.max.y}};
    return overlapOf(range, kWholeEarth);
}

}  // namespace

Box CS_datumShiftArea(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target) {
    const Box from = usefulRangeOf(source), to = usefulRangeOf(target), both = overlapOf(from, to);
    if (both.isOrdered()) return both;
    return boxAround({from.min, from.max, to.min, to.max});
}

DatumConversionPtr CS_datumShiftSetUp(const cs_DatumSetup_& source, const cs_DatumSetup_& target, ErrorMode mode,
                                      const std::optional<Box>& area) {
    return guardMemory([&]() -> DatumConversionPtr {
        const SetUpCache kept;
        DatumConversionPtr conversion = withoutSteps(textOf(source.key), textOf(target.key), mode);
        // One datum needs no step, and no look at the transformations: the search would end where it starts.
        if (equalsNoCase(conversion->sourceDatum, conversion->targetDatum)) return conversion;
        if (*source.key && *target.key && !chooseSteps(*conversion, source, target, area)) return nullptr;
        return conversion;
    });
}

bool areJoinable(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target) {
    if (source.isNonEarth() == target.isNonEarth()) return true;
    CS_postError(Error::NonEarthConversion);
    return false;
}

DatumConversionPtr CS_datumShiftSetUpCs(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target,
                                        ErrorMode mode) {
    if (!areJoinable(source, target)) return nullptr;
    return CS_datumShiftSetUp(source.datum, target.datum, mode, CS_datumShiftArea(source, target));
}

DatumConversionPtr CS_dtcFromTransform(std::string_view name, Direction direction, ErrorMode mode) {
    const Owned<cs_GeodeticTransform_> definition = CS_gxDictGet(name);
    if (!definition) return fail(Error::GxNotFound, name);
    return CS_dtcFromTransformDef(*definition, direction, mode);
}

DatumConversionPtr CS_dtcFromTransformDef(const cs_GeodeticTransform_& definition, Direction direction,
                                          ErrorMode mode) {
    return guardMemory([&]() -> DatumConversionPtr {
        GxObjectPtr step = CS_gxObjectCreate(definition, direction);
        if (!step) return nullptr;
        DatumConversionPtr conversion = withoutSteps(step->sourceDatum.key, step->targetDatum.key, mode);
        conversion->steps.push_back(std::move(step));
        return conversion;
    });
}

DatumConversionPtr CS_dtcFromPath(std::string_view name, Direction direction, ErrorMode mode) {
    const Owned<cs_GeodeticPath_> path = CS_gpDictGet(name);
    if (!path) return fail(Error::GxNotFound, name);
    return CS_dtcFromPathDef(*path, direction, mode);
}

DatumConversionPtr CS_dtcFromPathDef(const cs_GeodeticPath_& path, Direction direction, ErrorMode mode) {
    if (direction != Direction::Forward && direction != Direction::Inverse) return fail(Error::Internal, "CS_datum::6");
    if (!hasSoundElementCount(path)) return fail(Error::Internal, "CS_datum::1");
    if (direction == Direction::Inverse && !path.reversible) return nullptr;
    if (!CS_gpIsUsable(path)) return nullptr;
    return guardMemory([&]() -> DatumConversionPtr {
        DatumConversionPtr conversion = withoutSteps("", "", mode);
        nameAfter(*conversion, path);
        for (const cs_GeodeticPathElement_& element : elementsInOrder(path, direction)) {
            if (!append(*conversion, CS_gxObjectCreateByName(textOf(element.transformation), element.direction)))
                return nullptr;
        }
        return conversion;
    });
}

int CS_datumShiftIsReentrant(const cs_DatumConversion_& conversion) {
    for (const GxObjectPtr& step : conversion.steps) {
        if (const int answer = CS_gxObjectIsReentrant(*step); answer <= 0) return answer;
    }
    for (const cs_RegionalChoice_& choice : conversion.regional) {
        for (const GxObjectPtr& step : choice.owned) {
            if (const int answer = CS_gxObjectIsReentrant(*step); answer <= 0) return answer;
        }
    }
    return 1;
}
