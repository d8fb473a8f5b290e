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
GxObjectPtr quietlyCreated(const cs_GxIndexEntry_& entry, Direction direction, Error& cause) {
    const ErrorKept kept;
    GxObjectPtr object = guardMemory([&] { return SetUpCache::take(entry, direction); });
    cause = object ? Error::None : CS_lastErrorCode;
    return object;
}

// A failure of a dictionary or of memory, which must not pass for a transformation that merely cannot be set up.
bool isSevere(Error cause) {
    return cause == Error::NoMemory || cause == Error::InputOutput || cause == Error::CorruptFile;
}

// A candidate as the choice of the path left it, before the choice for each point is laid out.
struct Laid {
    Candidate candidate;
    Box area;
    std::vector<std::uint32_t> within;
    GxObjectPtr object;
    bool isWhole;
};

void settle(cs_RegionalCandidate_& target, Laid& laid, const cs_GeodeticTransformObject_& whole) {
    const cs_GxIndexEntry_& entry = *laid.candidate.entry;
    target.name = entry.name;
    target.sourceDatum = entry.sourceDatum;
    target.targetDatum = entry.targetDatum;
    target.direction = laid.candidate.direction;
    target.method = static_cast<GxMethod>(entry.method);
    target.within = std::move(laid.within);
    target.owned = std::move(laid.object);
    target.step = laid.isWhole ? &whole : target.owned.get();
    if (target.step && target.within.empty()) target.state.store(cs_RegionalCandidate_::State::Taking);
}

// The candidates of a hop chosen for each point, known here from the index alone. The whole-area step is the last of
// the chain, and a grid was set up when the path was chosen; any other is set up when a point first needs it, which
// spares a conversion the records of the candidates that none of its points meets. No candidate takes a point whose
// area lies within that of one before it that is no grid and can be set up, which takes every point there: a grid
// may not cover all of its area. Where the one before is the whole-area step, the candidate is left out now. A grid
// that does not set up serves no point, and leaves no error behind; a dictionary that cannot be read fails the set-up.
bool appendRegional(cs_DatumConversion_& conversion, const Hop& hop) {
    std::vector<Laid> laid;
    for (const Candidate& candidate : hop.regional) {
        Laid next{candidate,
                  pointAreaOf(*candidate.entry),
                  {},
                  nullptr,
                  candidate.entry == hop.entry && candidate.direction == hop.direction};
        bool isLeftOut = false;
        for (std::size_t before = 0; before < laid.size() && !isLeftOut; ++before) {
            if (isGrid(*laid[before].candidate.entry) || !holdsAll(laid[before].area, next.area)) continue;
            isLeftOut = laid[before].isWhole;
            next.within.push_back(static_cast<std::uint32_t>(before));
        }
        if (isLeftOut) continue;
        if (!next.isWhole && isGrid(*candidate.entry)) {
            Error cause = Error::None;
            next.object = quietlyCreated(*candidate.entry, candidate.direction, cause);
            if (isSevere(cause)) {
                SetUpCache::take(*candidate.entry, candidate.direction);  // posts why once more
                return false;
            }
            if (!next.object) continue;
        }
        laid.push_back(std::move(next));
    }
    if (std::ranges::all_of(laid, &Laid::isWhole)) return true;

    cs_RegionalChoice_ choice;
    choice.step = conversion.steps.size() - 1;
    choice.isJudgedAfter = hop.direction == Direction::Inverse;
    choice.candidates = std::vector<cs_RegionalCandidate_>(laid.size());
    std::vector<Box> areas;
    areas.reserve(laid.size());
    for (std::size_t position = 0; position < laid.size(); ++position) {
        areas.push_back(laid[position].area);
        settle(choice.candidates[position], laid[position], *conversion.steps.back());
    }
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
    // A candidate not yet set up is no grid, and runs as its method does; one of a method that the engine lacks will
    // not set up, and never runs.
    cs_GeodeticTransform_ unmade{};
    for (const cs_RegionalChoice_& choice : conversion.regional) {
        for (const cs_RegionalCandidate_& candidate : choice.candidates) {
            if (candidate.step == conversion.steps[choice.step].get()) continue;
            if (candidate.owned) {
                if (const int answer = CS_gxObjectIsReentrant(*candidate.owned); answer <= 0) return answer;
                continue;
            }
            const ErrorKept kept;
            unmade.method = candidate.method;
            if (CS_gxDefIsReentrant(unmade) == 0) return 0;
        }
    }
    return 1;
}

std::recursive_mutex& CS_engineLock() {
    static auto* const lock = new std::recursive_mutex;
    return *lock;
}

const cs_GeodeticTransformObject_* cs_RegionalChoice_::setUp(std::size_t position, bool& refused) const {
    using State = cs_RegionalCandidate_::State;
    const std::scoped_lock lock(CS_engineLock());
    const cs_RegionalCandidate_& chosen = candidates[position];
    State state = chosen.state.load(std::memory_order_relaxed);
    if (state == State::Fresh) {
        state = State::Taking;
        for (const std::uint32_t before : chosen.within) {
            bool isRefused = false;  // a point that its area holds met that one first
            if (candidate(before, isRefused)) state = State::PassingOn;
        }
        if (state == State::Taking && !chosen.step) {
            const cs_GxIndexEntry_ entry{chosen.name,
                                         chosen.sourceDatum,
                                         chosen.targetDatum,
                                         0,
                                         false,
                                         static_cast<std::uint16_t>(chosen.method)};
            Error cause = Error::None;
            {
                const ErrorKept kept;
                chosen.owned = guardMemory([&] { return SetUpCache::take(entry, chosen.direction); });
                // A record whose method has changed since the conversion was made would run where the choice was laid
                // out, and reentrancy judged, by the method that it had: it is refused as a corrupt file.
                if (chosen.owned && chosen.owned->definition.method != chosen.method) {
                    chosen.owned.reset();
                    fail(Error::CorruptFile, chosen.name);
                }
                cause = chosen.owned ? Error::None : CS_lastErrorCode;
                if (isSevere(cause)) {
                    chosen.refusal = cause;
                    chosen.refusalMessage = CS_lastErrorMessage;
                    chosen.refusalName = CS_errorName;
                }
            }
            chosen.step = chosen.owned.get();
            state = chosen.step ? State::Taking : isSevere(cause) ? State::Refusing : State::PassingOn;
        }
        chosen.state.store(state, std::memory_order_release);
    }
    if (state == State::Taking) return chosen.step;
    if (state == State::Refusing) {
        refused = true;
        fail(chosen.refusal, chosen.refusalName);
        restoreErrorMessage(chosen.refusalMessage);
    }
    return nullptr;
}

std::size_t cs_RegionalChoice_::firstTaking(double longitude, double latitude, bool& refused, std::size_t start,
                                            double margin) const {
    for (std::size_t position = areas->firstHolding(longitude, latitude, start, margin); position < areas->size();
         position = areas->firstHolding(longitude, latitude, position + 1, margin)) {
        if (candidate(position, refused)) return position;
        if (refused) break;
    }
    return areas->size();
}

std::vector<const cs_GeodeticTransformObject_*> CS_datumShiftRegional(const cs_DatumConversion_& conversion) {
    std::vector<const cs_GeodeticTransformObject_*> regional;
    const ErrorKept kept;
    for (const cs_RegionalChoice_& choice : conversion.regional) {
        for (std::size_t position = 0; position < choice.candidates.size(); ++position) {
            bool refused = false;
            const cs_GeodeticTransformObject_* step = choice.candidate(position, refused);
            if (step && step != conversion.steps[choice.step].get()) regional.push_back(step);
        }
    }
    return regional;
}
