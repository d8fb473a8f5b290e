// The search for a chain of indexed transformations between two datums. Hops are laid forwards from the source and
// backwards from the target until the two ends meet.
#pragma once

#include <terravex/datum/DatumConversion.h>
#include <terravex/datum/TransformationIndex.h>
#include <terravex/support/Memory.h>

#include <optional>
#include <vector>

// The datum through which the path builder bridges two others, and to which a datum's own shift leads.
inline constexpr const char* kPivotDatum = "WGS84";

struct Candidate {
    const cs_GxIndexEntry_* entry;
    Direction direction;
};

// Whether the entry's transformation interpolates in grid files, which a set-up has to find.
inline bool isGrid(const cs_GxIndexEntry_& entry) {
    return entry.method == static_cast<std::uint16_t>(GxMethod::GridInterpolation);
}

struct Hop {
    const cs_GxIndexEntry_* entry;
    Direction direction;
    // Where the hop is chosen for each point: the transformations between its two datums that can be set up, in the
    // order in which a point takes the first whose area holds it, the hop's own among them. Empty when the hop serves
    // every point.
    std::vector<Candidate> regional = {};
};

struct DatumPath {
    std::vector<Hop> hops;
    Owned<cs_GeodeticPath_> stored;  // the stored path that leads all the way, if one does
    std::vector<cs_PassedOver_> passedOver = {};
};

// Nothing on failure; the error is Error::NoStoredPath when there is merely no way. Where the area in which the
// conversion is used is given, each transformation is chosen by it, and each point may take a more accurate one whose
// area holds it.
std::optional<DatumPath> findDatumPath(std::string_view source, std::string_view target,
                                       const std::optional<Box>& area);
