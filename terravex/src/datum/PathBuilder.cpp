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

// How many more hops the builder holds.
std::size_t roomLeft(const cs_DatumPathBuilder_& builder) {
    const std::size_t laid = builder.atSource.size() + builder.atTarget.size(), most = kMaxSteps;
    return laid < most ? most - laid : 0;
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

bool isGrid(const Hop& hop) { return isGrid(*hop.entry); }

// The place of a transformation among those between two datums, the best first. A conversion between two systems
// knows where it is used: first come the transformations whose area covers all of that, the most accurate first; then,
// should none, those that cover the most of it, the more accurate of two that cover as much, so that a shift made for
// one country or one shelf never stands for a continent. A conversion between two datums alone knows nothing of its
// points and takes the most accurate. Of equally accurate ones a grid comes first, then the widest, as the least likely
// to be run outside its area. The share covered and the widest, which take the surfaces of the boxes, are worked out
// only between two that they decide: most often one covers the whole area, and the rest differ in accuracy.
class Rank {
public:
    Rank(const Hop& hop, const std::optional<Box>& area)
        : m_box(areaOf(*hop.entry)),
          m_isPartial(area && !covers(m_box, *area)),
          m_area(m_isPartial ? *area : Box{}),
          m_accuracy(accuracyOf(hop)),
          m_isNotGrid(!isGrid(hop)) {}

    // In the order of the fields of (true, -share, accuracy, not a grid) for one that covers a part of the area, and of
    // (false, accuracy, not a grid, -surface) for one that covers all of it or where no area is known.
    bool operator<(const Rank& other) const {
        if (const auto order = compared(m_isPartial, other.m_isPartial)) return *order;
        if (m_isPartial) {
            if (const auto order = compared(-share(), -other.share())) return *order;
        }
        if (const auto order = compared(m_accuracy, other.m_accuracy)) return *order;
        if (const auto order = compared(m_isNotGrid, other.m_isNotGrid)) return *order;
        return !m_isPartial && -surfaceOf(m_box) < -surfaceOf(other.m_box);
    }

private:
    // Whether a comes first, when one of the two comes before the other.
    template <class Value>
    static std::optional<bool> compared(const Value& a, const Value& b) {
        if (a < b) return true;
        if (b < a) return false;
        return std::nullopt;
    }

    double share() const {
        if (!m_share) m_share = shareCovered(m_box, m_area);
        return *m_share;
    }

    Box m_box;
    bool m_isPartial;
    Box m_area;  // of the conversion, when the box covers only a part of it
    double m_accuracy;
    bool m_isNotGrid;
    mutable std::optional<double> m_share;
};

// Whether a grid transformation's files are found, which its set-up tells by opening them; the object made is kept for
// the steps. Why it cannot be set up is kept, and the error report is left as it was.
bool isUsable(const Hop& hop, std::vector<cs_PassedOver_>& passedOver) {
    if (!isGrid(hop)) return true;
    const ErrorKept kept;
    const bool usable = SetUpCache::canSetUp(*hop.entry, hop.direction);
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
    bool isThroughTwin = false;
};

// Whether the transformation changes no coordinates and claims no error: a translation of nothing between datums on
// one ellipsoid, whose accuracy is not given. The registry joins so a datum to its twin whose longitudes are counted
// from another meridian, which their systems carry; a point is then on both at once.
bool joinsTwins(const cs_GxIndexEntry_& entry) {
    if (entry.method != static_cast<std::uint16_t>(GxMethod::Geocentric) || entry.accuracy != 0 ||
        !entry.inverseAllowed || equalsNoCase(entry.sourceDatum, entry.targetDatum))
        return false;
    const ErrorKept kept;
    const Owned<cs_GeodeticTransform_> definition = CS_gxDictGet(entry.name);
    if (!definition || definition->method != GxMethod::Geocentric ||
        std::ranges::any_of(definition->block.analytical.shift.delta, [](double d) { return d != 0; }))
        return false;
    const Owned<cs_DatumSetup_> source = SetUpCache::datum(entry.sourceDatum);
    const Owned<cs_DatumSetup_> target = SetUpCache::datum(entry.targetDatum);
    return source && target && source->equatorialRadius == target->equatorialRadius &&
           source->eccentricity == target->eccentricity;
}

// The twin of a datum, and the transformation that joins the two.
struct Twin {
    std::string_view datum;
    const cs_GxIndexEntry_* entry;
    Direction leaving;  // the way that the entry runs from the datum asked about to its twin

    Hop from() const { return {entry, opposite(leaving)}; }  // from the twin back to the datum
    Hop to() const { return {entry, leaving}; }              // from the datum to the twin
};

// None for the pivot, which every datum that has a transformation at all is joined to directly, and whose list holds
// most of the index.
std::vector<Twin> twinsOf(std::string_view datum) {
    std::vector<Twin> twins;
    if (equalsNoCase(datum, kPivotDatum)) return twins;
    for (const int position : CS_gxIndexTouching(datum)) {
        const cs_GxIndexEntry_* const entry = CS_gxIndexEntry(position);
        if (!entry || entry->accuracy != 0) continue;
        const Direction way = equalsNoCase(entry->sourceDatum, datum)   ? Direction::Forward
                              : equalsNoCase(entry->targetDatum, datum) ? Direction::Inverse
                                                                        : Direction::None;
        if (way != Direction::None && joinsTwins(*entry)) twins.push_back({entry->to(way), entry, way});
    }
    return twins;
}

// The two datums between which a transformation is looked for, and the hops that join them to the two that were
// asked for when they are their twins.
struct Ends {
    std::string_view from, to;
    std::vector<Hop> before = {}, after = {};
};

// The datums between which a transformation may stand for one between `from` and `to`: those two first, then any twin
// of either in their place. Two datums that are twins of each other are joined by what joins them alone.
std::vector<Ends> endsBetween(std::string_view from, std::string_view to) {
    std::vector<Ends> ends{{from, to}};
    const std::vector<Twin> fromTwins = twinsOf(from), toTwins = twinsOf(to);
    const auto isTwin = [](const std::vector<Twin>& twins, std::string_view datum) {
        return std::ranges::any_of(twins, [&](const Twin& twin) { return equalsNoCase(twin.datum, datum); });
    };
    if (isTwin(fromTwins, to) || isTwin(toTwins, from)) return ends;
    for (const Twin& twin : fromTwins) ends.push_back({twin.datum, to, {twin.to()}});
    for (const Twin& twin : toTwins) ends.push_back({from, twin.datum, {}, {twin.from()}});
    for (const Twin& first : fromTwins) {
        for (const Twin& last : toTwins) ends.push_back({first.datum, last.datum, {first.to()}, {last.from()}});
    }
    return ends;
}

// The transformations that lead from one datum to another, in index order.
std::vector<Hop> hopsBetween(std::string_view from, std::string_view to) {
    std::vector<Hop> hops;
    // Each one stands in the lists of both datums, in index order; WGS84's list holds most of the index, and is not
    // read where the other is shorter.
    const bool isTargetShorter = CS_gxIndexTouchingCount(to) < CS_gxIndexTouchingCount(from);
    for (const int position : CS_gxIndexTouching(isTargetShorter ? to : from)) {
        const cs_GxIndexEntry_* const found = CS_gxIndexEntry(position);
        if (!found) continue;
        const cs_GxIndexEntry_& entry = *found;
        for (const Direction way : {Direction::Forward, Direction::Inverse}) {
            if ((way == Direction::Forward || entry.inverseAllowed) && equalsNoCase(entry.from(way), from) &&
                equalsNoCase(entry.to(way), to)) {
                hops.push_back({&entry, way});
                break;
            }
        }
    }
    return hops;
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

// A transformation between the ends of a search, or between twins of theirs, and its place among the others.
struct Ranked {
    Rank rank;
    Hop hop;
    std::size_t ends;  // which of the ends it joins
};

// The first by rank that can be set up; on a tie the first in the index, whichever way it runs, so that the way back
// takes the same one. When none can, the first by rank, whose set-up then says why.
Choice chosenAmong(std::vector<Ranked> candidates, const std::vector<Ends>& ends, const std::optional<Box>& area) {
    const std::vector<Ranked> inIndexOrder = area ? candidates : std::vector<Ranked>();
    std::ranges::stable_sort(candidates, std::less<>(), &Ranked::rank);
    Choice choice;
    auto chosen = std::ranges::find_if(
        candidates, [&](const Ranked& candidate) { return isUsable(candidate.hop, choice.passedOver); });
    if (chosen == candidates.end()) {
        if (candidates.empty()) return choice;
        chosen = candidates.begin();
        choice.usable = false;
    }
    Hop hop = chosen->hop;
    if (area && choice.usable) {
        std::vector<Hop> alike;
        for (const Ranked& candidate : inIndexOrder) {
            if (candidate.ends == chosen->ends) alike.push_back(candidate.hop);
        }
        hop.regional = regionalOrder(alike, *hop.entry);
    }
    const Ends& joined = ends[chosen->ends];
    choice.hops = joined.before;
    choice.hops.push_back(std::move(hop));
    choice.hops.insert(choice.hops.end(), joined.after.begin(), joined.after.end());
    return choice;
}

// The transformation between the two datums. A twin of either stands in for it only where none between the two
// covers the area of the conversion, or none can be set up, and where the one through the twin does better: it covers
// more of the area, or there is none between the two at all. The way through a twin takes more hops than `room` never.
Choice bestHop(std::string_view from, std::string_view to, const std::optional<Box>& area, std::size_t room) {
    std::vector<Ranked> direct;
    for (const Hop& hop : hopsBetween(from, to)) direct.push_back({Rank(hop, area), hop, 0});
    Choice choice = chosenAmong(std::move(direct), {{from, to}}, area);
    const bool isWhole = !choice.hops.empty() && choice.usable && (!area || coverageOf(choice.hops, *area) >= 1);
    if (isWhole) return choice;
    // Twins are looked for only now, since that reads the transformations of both datums.
    const std::vector<Ends> ends = endsBetween(from, to);
    std::vector<Ranked> throughTwins;
    for (std::size_t i = 1; i < ends.size(); ++i) {
        for (const Hop& hop : hopsBetween(ends[i].from, ends[i].to)) throughTwins.push_back({Rank(hop, area), hop, i});
    }
    if (throughTwins.empty()) return choice;
    Choice twin = chosenAmong(std::move(throughTwins), ends, area);
    twin.isThroughTwin = true;
    if (twin.hops.size() > room) return choice;
    if (!twin.usable) return choice.hops.empty() ? twin : choice;
    if (!choice.hops.empty() && choice.usable && coverageOf(twin.hops, *area) <= coverageOf(choice.hops, *area))
        return choice;
    twin.passedOver.insert(twin.passedOver.begin(), choice.passedOver.begin(), choice.passedOver.end());
    return twin;
}

// A stored path, else the best transformation; whether it can be set up goes to usable.
Leg storedOrIndexedLeg(std::string_view from, std::string_view to, const std::optional<Box>& area, std::size_t room,
                       std::vector<cs_PassedOver_>& passedOver, bool& usable) {
    Leg leg = storedLeg(from, to);
    if (leg && leg->hops.empty()) {
        Choice choice = bestHop(from, to, area, room);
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
        const std::size_t room = roomLeft(builder);
        const Leg first = storedOrIndexedLeg(CS_pathBuilderSourceEnd(builder), pivot->key, builder.area,
                                             room - std::min<std::size_t>(room, 1), bridge.passedOver, bridge.usable);
        if (!first) return Progress::Failed;
        if (first->hops.empty()) continue;
        const Leg second =
            storedOrIndexedLeg(pivot->key, CS_pathBuilderTargetEnd(builder), builder.area,
                               room - std::min(room, first->hops.size()), bridge.passedOver, bridge.usable);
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

// Where no transformation between the two ends covers the area of the conversion, the way through the pivot is taken
// instead when it covers more of it: ED50 and ETRS89 are joined by national shifts alone, while each of them joins
// WGS84 across Europe. Where none between the two ends can be set up (their grid files are missing), the way through
// the pivot is taken when it can, and what was passed over is told.
Progress CS_pathStepIndexed(cs_DatumPathBuilder_& builder) {
    if (CS_gxIndexLength() == 0) return Progress::Failed;
    Choice direct =
        bestHop(CS_pathBuilderSourceEnd(builder), CS_pathBuilderTargetEnd(builder), builder.area, roomLeft(builder));
    if (!direct.hops.empty()) {
        const double share = builder.area ? coverageOf(direct.hops, *builder.area) : 1;
        Bridge bridge;
        if ((!direct.usable || share < 1) && findBridge(builder, bridge) == Progress::Complete && bridge.usable &&
            (!direct.usable ||
             std::min(coverageOf(bridge.first, *builder.area), coverageOf(bridge.second, *builder.area)) > share)) {
            // What the way through a twin could not set up is no loss to the way through the pivot, which covers more.
            if (!direct.isThroughTwin || !direct.usable)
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
