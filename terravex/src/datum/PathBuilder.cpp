#include "datum/PathBuilder.h"

#include <common/Format.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/datum/GeodeticTransformation.h>
#include <terravex/datum/PathCheck.h>
#include <terravex/dictionary/Definitions.h>

#include <algorithm>
#include <limits>
#include <tuple>

#include "datum/AreaOfUse.h"
#include "datum/PathElements.h"
#include "datum/SetUpCache.h"

namespace {

constexpr const char* CS_datumPivotTable[] = {kPivotDatum};

enum class Progress { Open, Complete, Failed };

// The hops laid at each end are continuous, and in the order in which a point passes them.
struct cs_DatumPathBuilder_ {
    std::string source, target;
    std::optional<Box> area;  // where the conversion is used, when that is known
    std::vector<Hop> atSource = {}, atTarget = {};
    Owned<cs_GeodeticPath_> stored = nullptr;
    std::vector<cs_PassedOver_> passedOver = {};
};

std::string_view CS_pathBuilderSourceEnd(const cs_DatumPathBuilder_& builder) {
    if (builder.atSource.empty()) return builder.source;
    return builder.atSource.back().entry->to(builder.atSource.back().direction);
}

std::string_view CS_pathBuilderTargetEnd(const cs_DatumPathBuilder_& builder) {
    if (builder.atTarget.empty()) return builder.target;
    return builder.atTarget.front().entry->from(builder.atTarget.front().direction);
}

Progress CS_pathBuilderStatus(const cs_DatumPathBuilder_& builder) {
    if (builder.atSource.size() + builder.atTarget.size() > kMaxSteps) {
        fail(Error::TooManySteps, common::format("%s to %s", builder.source.c_str(), builder.target.c_str()));
        return Progress::Failed;
    }
    return equalsNoCase(CS_pathBuilderSourceEnd(builder), CS_pathBuilderTargetEnd(builder)) ? Progress::Complete
                                                                                            : Progress::Open;
}

Progress CS_pathBuilderAddAtSource(cs_DatumPathBuilder_& builder, const std::vector<Hop>& hops) {
    builder.atSource.insert(builder.atSource.end(), hops.begin(), hops.end());
    return CS_pathBuilderStatus(builder);
}

Progress CS_pathBuilderAddAtTarget(cs_DatumPathBuilder_& builder, const std::vector<Hop>& hops) {
    builder.atTarget.insert(builder.atTarget.begin(), hops.begin(), hops.end());
    return CS_pathBuilderStatus(builder);
}

Progress internalError(const char* tag) {
    fail(Error::Internal, tag);
    return Progress::Failed;
}

// The result of a search: no hops when there is no way, and nothing when it failed.
using Leg = std::optional<DatumPath>;

Leg storedLeg(std::string_view from, std::string_view to) {
    Direction way;
    DatumPath leg{{}, CS_gpFindByDatums(way, from, to)};
    if (!leg.stored) {
        // A damaged dictionary may hold the very path, which no other chain must then stand in for.
        const Error cause = CS_lastErrorCode;
        if (cause == Error::NoMemory || cause == Error::InputOutput || cause == Error::CorruptFile) return std::nullopt;
        return leg;
    }
    if (!CS_gpIsUsable(*leg.stored)) return std::nullopt;
    for (const cs_GeodeticPathElement_& element : elementsInOrder(*leg.stored, way))
        leg.hops.push_back({indexEntryOf(element), element.direction});
    return leg;
}

// The hop that a search of the index finds, if any.
template <class Find, class... Datums>
std::vector<Hop> indexedHop(Find find, Datums... datums) {
    Direction direction;
    const cs_GxIndexEntry_* entry = CS_gxIndexEntry(find(direction, datums...));
    return entry ? std::vector<Hop>{{entry, direction}} : std::vector<Hop>();
}

// An accuracy of 0 is unknown, and ranks after every known one.
double accuracyOf(const Hop& hop) {
    return hop.entry->accuracy > 0 ? hop.entry->accuracy : std::numeric_limits<double>::infinity();
}

// The place of a transformation among those between two datums, the best first. A conversion between two systems
// knows where it is used: first come the transformations whose area covers all of that, the most accurate first; then,
// should none, those that cover the most of it, the more accurate of two that cover as much, so that a shift made for
// one country or one shelf never stands for a continent. A conversion between two datums alone knows nothing of its
// points and takes the most accurate. Of equally accurate ones a grid comes first, then the widest, as the least likely
// to be run outside its area.
using Rank = std::tuple<bool, double, double, bool, double>;

bool isGrid(const Hop& hop) { return hop.entry->method == static_cast<std::uint16_t>(GxMethod::GridInterpolation); }

Rank rankOf(const Hop& hop, const std::optional<Box>& area) {
    const Box box = areaOf(*hop.entry);
    if (!area || covers(box, *area)) return {false, accuracyOf(hop), 0.0, !isGrid(hop), -surfaceOf(box)};
    return {true, -shareCovered(box, *area), accuracyOf(hop), !isGrid(hop), 0.0};
}

// Whether a grid transformation's files are found, which its set-up tells by opening them; the object made is kept for
// the steps. Why it cannot be set up is kept, and the error report is left as it was.
bool isUsable(const Hop& hop, std::vector<cs_PassedOver_>& passedOver) {
    if (!isGrid(hop)) return true;
    const ErrorKept kept;
    const bool usable = SetUpCache::canSetUp(hop.entry->name, hop.direction);
    if (!usable) {
        passedOver.push_back({std::string(hop.entry->name), CS_gxIsGridFileError(CS_lastErrorCode) ? CS_errorName : "",
                              CS_lastErrorMessage});
    }
    return usable;
}

// The order in which a point takes the transformations between two datums: the most accurate whose area holds it, and
// of equally accurate ones the one chosen for the whole area, then a grid, then the first in the index. Those whose
// grid files are not found are no candidates. Empty when there is no other than the one chosen.
std::vector<Candidate> regionalOrder(std::vector<Hop> hops, const cs_GxIndexEntry_& chosen) {
    std::ranges::stable_sort(hops, {}, [&](const Hop& hop) {
        return std::tuple{accuracyOf(hop), hop.entry != &chosen, !isGrid(hop)};
    });
    std::vector<Candidate> order;
    std::vector<cs_PassedOver_> unreported;
    for (const Hop& hop : hops) {
        if (hop.entry == &chosen || isUsable(hop, unreported)) order.push_back({hop.entry, hop.direction});
    }
    if (order.size() == 1) order.clear();
    return order;
}

// The transformation chosen between two datums, and whether it can be set up.
struct Choice {
    std::vector<Hop> hops;
    bool usable = true;
    std::vector<cs_PassedOver_> passedOver = {};  // those ranked before it that cannot be set up
};

// Of the transformations between the two datums, the first by rank that can be set up; on a tie the first in the
// index, whichever way it runs, so that the way back takes the same one. When none can, the first by rank, whose
// set-up then says why.
Choice bestHop(std::string_view from, std::string_view to, const std::optional<Box>& area) {
    std::vector<std::pair<Rank, Hop>> candidates;
    // Each one stands in the lists of both datums, in index order; WGS84's list holds most of the index.
    const std::span<const int> fromList = CS_gxIndexTouching(from), toList = CS_gxIndexTouching(to);
    for (const int position : toList.size() < fromList.size() ? toList : fromList) {
        const cs_GxIndexEntry_* const found = CS_gxIndexEntry(position);
        if (!found) continue;
        const cs_GxIndexEntry_& entry = *found;
        for (const Direction way : {Direction::Forward, Direction::Inverse}) {
            if ((way == Direction::Forward || entry.inverseAllowed) && equalsNoCase(entry.from(way), from) &&
                equalsNoCase(entry.to(way), to)) {
                const Hop hop{&entry, way};
                candidates.emplace_back(rankOf(hop, area), hop);
                break;
            }
        }
    }
    std::vector<Hop> inIndexOrder;
    if (area) {
        for (const auto& candidate : candidates) inIndexOrder.push_back(candidate.second);
    }
    std::ranges::stable_sort(candidates, {}, [](const auto& candidate) { return candidate.first; });
    Choice choice;
    const auto usable = std::ranges::find_if(
        candidates, [&](const auto& candidate) { return isUsable(candidate.second, choice.passedOver); });
    if (usable != candidates.end()) {
        choice.hops = {usable->second};
        if (area) choice.hops[0].regional = regionalOrder(inIndexOrder, *usable->second.entry);
    } else if (!candidates.empty()) {
        choice.hops = {candidates[0].second};
        choice.usable = false;
    }
    return choice;
}

// A stored path, else the best transformation; whether it can be set up goes to usable.
Leg storedOrIndexedLeg(std::string_view from, std::string_view to, const std::optional<Box>& area,
                       std::vector<cs_PassedOver_>& passedOver, bool& usable) {
    Leg leg = storedLeg(from, to);
    if (leg && leg->hops.empty()) {
        Choice choice = bestHop(from, to, area);
        leg->hops = std::move(choice.hops);
        usable = usable && choice.usable;
        if (choice.usable) passedOver.insert(passedOver.end(), choice.passedOver.begin(), choice.passedOver.end());
    }
    return leg;
}

Progress CS_pathStepStored(cs_DatumPathBuilder_& builder) {
    const std::string_view from = CS_pathBuilderSourceEnd(builder), to = CS_pathBuilderTargetEnd(builder);
    Leg leg = storedLeg(from, to);
    if (!leg) return Progress::Failed;
    if (equalsNoCase(from, builder.source) && equalsNoCase(to, builder.target)) builder.stored = std::move(leg->stored);
    return CS_pathBuilderAddAtSource(builder, leg->hops);
}

// The two halves of a way through a pivot datum, each chosen as one leg.
struct Bridge {
    std::vector<Hop> first, second;
    std::vector<cs_PassedOver_> passedOver;
    bool usable = true;  // whether both halves can be set up
};

// Complete with the way through the first pivot that joins both ends; Open when none does. An end that is the pivot
// itself has no way through it but the direct one, which the search has weighed already.
Progress findBridge(const cs_DatumPathBuilder_& builder, Bridge& bridge) {
    for (const char* name : CS_datumPivotTable) {
        if (equalsNoCase(CS_pathBuilderSourceEnd(builder), name) ||
            equalsNoCase(CS_pathBuilderTargetEnd(builder), name))
            continue;
        const Owned<cs_DatumSetup_> pivot = SetUpCache::datum(name);
        if (!pivot) return internalError("CS_datum::7");
        bridge = {};
        const Leg first = storedOrIndexedLeg(CS_pathBuilderSourceEnd(builder), pivot->key, builder.area,
                                             bridge.passedOver, bridge.usable);
        if (!first) return Progress::Failed;
        if (first->hops.empty()) continue;
        const Leg second = storedOrIndexedLeg(pivot->key, CS_pathBuilderTargetEnd(builder), builder.area,
                                              bridge.passedOver, bridge.usable);
        if (!second) return Progress::Failed;
        if (second->hops.empty()) continue;
        bridge.first = first->hops;
        bridge.second = second->hops;
        return Progress::Complete;
    }
    return Progress::Open;
}

Progress layBridge(cs_DatumPathBuilder_& builder, const Bridge& bridge) {
    builder.passedOver.insert(builder.passedOver.end(), bridge.passedOver.begin(), bridge.passedOver.end());
    CS_pathBuilderAddAtSource(builder, bridge.first);
    return CS_pathBuilderAddAtTarget(builder, bridge.second);
}

// The share of the area that every hop covers.
double coverageOf(const std::vector<Hop>& hops, const Box& area) {
    double share = 1;
    for (const Hop& hop : hops) {
        const Box box = areaOf(*hop.entry);
        share = std::min(share, covers(box, area) ? 1 : shareCovered(box, area));
    }
    return share;
}

// Where no transformation between the two ends covers the area of the conversion, the way through the pivot is taken
// instead when it covers more of it: ED50 and ETRS89 are joined by national shifts alone, while each of them joins
// WGS84 across Europe. Where none between the two ends can be set up (their grid files are missing), the way through
// the pivot is taken when it can, and what was passed over is told.
Progress CS_pathStepIndexed(cs_DatumPathBuilder_& builder) {
    if (CS_gxIndexLength() == 0) return Progress::Failed;
    Choice direct = bestHop(CS_pathBuilderSourceEnd(builder), CS_pathBuilderTargetEnd(builder), builder.area);
    if (!direct.hops.empty()) {
        const double share = builder.area ? coverageOf(direct.hops, *builder.area) : 1;
        Bridge bridge;
        if ((!direct.usable || share < 1) && findBridge(builder, bridge) == Progress::Complete && bridge.usable &&
            (!direct.usable ||
             std::min(coverageOf(bridge.first, *builder.area), coverageOf(bridge.second, *builder.area)) > share)) {
            bridge.passedOver.insert(bridge.passedOver.begin(), direct.passedOver.begin(), direct.passedOver.end());
            return layBridge(builder, bridge);
        }
    }
    if (direct.usable)
        builder.passedOver.insert(builder.passedOver.end(), direct.passedOver.begin(), direct.passedOver.end());
    return CS_pathBuilderAddAtSource(builder, direct.hops);
}

Progress CS_pathStepBridge(cs_DatumPathBuilder_& builder) {
    Bridge bridge;
    const Progress found = findBridge(builder, bridge);
    return found == Progress::Complete ? layBridge(builder, bridge) : found;
}

// Whether the way laid at one end has passed the datum already: a hop back to it goes round in a circle.
bool passes(const std::string& end, const std::vector<Hop>& hops, std::string_view datum, bool isSource) {
    if (equalsNoCase(end, datum)) return true;
    return std::ranges::any_of(hops, [&](const Hop& hop) {
        return equalsNoCase(isSource ? hop.entry->to(hop.direction) : hop.entry->from(hop.direction), datum);
    });
}

// Fails when neither end can move on to a datum it has not passed, and the builder holds eight hops at most: so every
// search ends, and a datum whose only transformation is to one that leads nowhere else is told to have no way.
Progress CS_pathStepOneSided(cs_DatumPathBuilder_& builder) {
    std::vector<Hop> leaving = indexedHop(CS_gxIndexFindSource, CS_pathBuilderSourceEnd(builder));
    std::vector<Hop> reaching = indexedHop(CS_gxIndexFindTarget, CS_pathBuilderTargetEnd(builder));
    if (!leaving.empty() && passes(builder.source, builder.atSource, leaving[0].entry->to(leaving[0].direction), true))
        leaving.clear();
    if (!reaching.empty() &&
        passes(builder.target, builder.atTarget, reaching[0].entry->from(reaching[0].direction), false))
        reaching.clear();
    if (leaving.empty() && reaching.empty()) return Progress::Failed;
    CS_pathBuilderAddAtSource(builder, leaving);
    return CS_pathBuilderAddAtTarget(builder, reaching);
}

}  // namespace

std::optional<DatumPath> findDatumPath(std::string_view source, std::string_view target,
                                       const std::optional<Box>& area) {
    constexpr decltype(&CS_pathStepStored) kSteps[] = {CS_pathStepStored, CS_pathStepIndexed, CS_pathStepBridge,
                                                       CS_pathStepOneSided};
    cs_DatumPathBuilder_ builder{std::string(source), std::string(target), area};
    Progress progress = CS_pathBuilderStatus(builder);
    for (std::size_t turn = 0; progress == Progress::Open; ++turn) progress = kSteps[turn % std::size(kSteps)](builder);
    if (progress == Progress::Failed) {
        // The last search may have been of a part of the way, through the pivot: the refusal names the whole of it.
        if (CS_lastErrorCode == Error::NoStoredPath || CS_lastErrorCode == Error::None)
            fail(Error::NoStoredPath, datumPairText(source, target));
        return std::nullopt;
    }
    builder.atSource.insert(builder.atSource.end(), builder.atTarget.begin(), builder.atTarget.end());
    return DatumPath{std::move(builder.atSource), std::move(builder.stored), std::move(builder.passedOver)};
}
