/*
 * Builds ready-to-use coordinate system and datum set-ups from dictionary names or from
 * definitions in hand, and checks points against a system's limits. The ways to a system set-up
 * resolve default names, find a datum or ellipsoid, and end in one core function that checks the
 * definition and lets the projection's family finish the block. Datums asked for by name pass
 * through a small table for each thread, valid for one reading of the dictionaries.
 */
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/dictionary/Defaults.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Angles.h>
#include <terravex/support/Units.h>

#include <array>
#include <cstring>
#include <type_traits>

#include "dictionary/FileCache.h"

namespace {

// The datums that the thread last set up from the dictionaries by name, kept while one reading lasts: the systems of a
// conversion and its datum shift ask for the same ones, and within a reading the same name reads the same bytes and
// sets up the same datum. Only a name's own set-up is kept, never one built from a definition that was handed in, so
// that a datum of another make under the same key is never taken for it. Plain data, which keeps nothing of the
// module alive.
struct DatumsOfReading {
    static constexpr std::size_t kKept = 4;
    ReadingMark mark;
    // `count` is the number of filled slots and `next` the slot to be written next; once all are
    // filled, the oldest entry is overwritten.
    std::size_t count = 0, next = 0;
    std::array<std::array<char, kKeySize>, kKept> names;
    std::array<cs_DatumSetup_, kKept> setups;
};
static_assert(std::is_trivially_destructible_v<DatumsOfReading>);
thread_local DatumsOfReading t_datums;

// The pointer leads into the thread's table and holds only until a later datum is kept over that
// slot, so the caller copies at once.
const cs_DatumSetup_* keptDatum(std::string_view name, const ReadingMark& mark) {
    if (!mark.isInReading() || !(t_datums.mark == mark)) return nullptr;
    for (std::size_t slot = 0; slot < t_datums.count; ++slot) {
        const std::array<char, kKeySize>& kept = t_datums.names[slot];
        // The comparison is exact: a name in other letter case merely misses and is read from the
        // dictionary.
        if (name == std::string_view(kept.data(), strnlen(kept.data(), kept.size()))) return &t_datums.setups[slot];
    }
    return nullptr;
}

void keepDatum(std::string_view name, const ReadingMark& mark, const cs_DatumSetup_& setup) {
    // The mark was taken before the datum was read. If the current one differs, the bytes may
    // belong to another reading, and the set-up is not kept. A name must also leave room for a
    // closing zero.
    if (!mark.isInReading() || name.size() >= kKeySize || !(readingMark() == mark)) return;
    // A new reading empties the table by resetting the counters; the old slots are simply no
    // longer looked at.
    if (!(t_datums.mark == mark)) t_datums.mark = mark, t_datums.count = 0, t_datums.next = 0;
    const std::size_t slot = t_datums.next;
    t_datums.next = (slot + 1) % DatumsOfReading::kKept;
    // With four slots, the fifth datum goes to slot 0 and the count stays at max(4, 1) = 4.
    t_datums.count = std::max(t_datums.count, slot + 1);
    std::array<char, kKeySize>& kept = t_datums.names[slot];
    // Without the zeros, "ABC" written over "ABCDE" would still read as "ABCDE".
    kept.fill('\0');
    std::memcpy(kept.data(), name.data(), name.size());
    t_datums.setups[slot] = setup;
}

// The set-up, and whether it depends on nothing but the dictionaries' bytes: a default ellipsoid can be changed at any
// time.
Owned<cs_DatumSetup_> datumSetupFrom(const cs_Dtdef_& datum, bool& isOfBytesOnly) {
    cs_Dtdef_ own = datum;
    // A true answer means that a default was put in place of the name, so the result no longer
    // follows from the dictionaries alone.
    isOfBytesOnly = !CS_bracketNameToDefault(DefaultKind::Ellipsoid, own.ellipsoid);
    const Owned<cs_Eldef_> ellipsoid = CS_elDictGet(textOf(own.ellipsoid));
    return ellipsoid ? ownedCopy(CS_datumSetupBuild(&own, *ellipsoid)) : nullptr;
}

// A row without a family has no set-up routine to call, so it is refused like a name that is not
// found.
const cs_ProjectionRow_* supportedProjection(const cs_Csdef_& definition) {
    const cs_ProjectionRow_* row = findProjection(textOf(definition.projection));
    if (row && row->family) return row;
    fail(Error::UnknownProjection, textOf(definition.projection));
    return nullptr;
}

// The projection's own verdict comes first; the box is consulted only when that is kInside.
// Longitudes are compared relative to the meridian: with a meridian of -75, a point at -80 is
// tested as -5. No points at all count as inside.
int rangeCheck(int ownStatus, const Box& limits, double meridian, std::span<const Point3> points) {
    if (ownStatus != kInside) return ownStatus;
    return std::ranges::all_of(points,
                               [&](const Point3& point) { return limits.contains(point[0] - meridian, point[1]); })
               ? kInside
               : kOutsideRange;
}

}  // namespace

CoordsysSetupPtr CS_csSetupByName(std::string_view name) {
    const Owned<cs_Csdef_> definition = CS_csDictGet(name);
    return definition ? CS_csSetupFromDef(*definition) : nullptr;
}

// A named datum takes precedence, and the ellipsoid field is read only when the datum is empty.
// Default names are resolved in a copy, so the caller's definition stays as it was.
CoordsysSetupPtr CS_csSetupFromDef(const cs_Csdef_& definition) {
    const cs_ProjectionRow_* row = supportedProjection(definition);
    if (!row) return nullptr;
    cs_Csdef_ own = definition;
    CS_bracketNameToDefault(row->code == ProjectionCode::Ll ? DefaultKind::AngularUnit : DefaultKind::LinearUnit,
                            own.unit);
    if (*own.datum) {
        CS_bracketNameToDefault(DefaultKind::Datum, own.datum);
        const Owned<cs_DatumSetup_> datum = CS_datumSetupByName(textOf(own.datum));
        return datum ? CS_csSetupCore(own, *datum) : nullptr;
    }
    // With neither datum nor ellipsoid, the system is set up on an empty datum set-up instead of
    // being refused.
    if (!*own.ellipsoid) return CS_csSetupCore(own, {});
    CS_bracketNameToDefault(DefaultKind::Ellipsoid, own.ellipsoid);
    const Owned<cs_Eldef_> ellipsoid = CS_elDictGet(textOf(own.ellipsoid));
    return ellipsoid ? CS_csSetupFromDefs(own, nullptr, *ellipsoid) : nullptr;
}

CoordsysSetupPtr CS_csSetupFromDefs(const cs_Csdef_& definition, const cs_Dtdef_* datum, const cs_Eldef_& ellipsoid) {
    return CS_csSetupCore(definition, CS_datumSetupBuild(datum, ellipsoid));
}

// Checks the projection again, since callers can come here with a definition that did not pass
// through CS_csSetupFromDef.
CoordsysSetupPtr CS_csSetupCore(const cs_Csdef_& definition, const cs_DatumSetup_& datum) {
    const cs_ProjectionRow_* row = supportedProjection(definition);
    if (!row || !passesCheck(definition, 0)) return nullptr;
    auto block = std::make_unique<cs_CoordsysSetup_>();
    block->definition = definition;
    block->datum = datum;
    block->code = row->code;
    block->flags = row->flags;
    computeScales(block->definition, datum.equatorialRadius);
    // Runs last, because the family receives the whole block and must find the definition, datum,
    // flags and scales in place.
    row->family->setup(*block);
    return block;
}

Owned<cs_DatumSetup_> CS_datumSetupByName(std::string_view name) {
    // Taken before the dictionary is read, so that keepDatum can tell whether the same reading
    // still lasts afterwards.
    const ReadingMark mark = readingMark();
    if (const cs_DatumSetup_* kept = keptDatum(name, mark)) return ownedCopy(*kept);
    const Owned<cs_Dtdef_> datum = CS_dtDictGet(name);
    if (!datum) return nullptr;
    bool isOfBytesOnly = false;
    Owned<cs_DatumSetup_> setup = datumSetupFrom(*datum, isOfBytesOnly);
    if (setup && isOfBytesOnly) keepDatum(name, mark, *setup);
    return setup;
}

Owned<cs_DatumSetup_> CS_datumSetupFromDef(const cs_Dtdef_& datum) {
    bool unused = false;
    return datumSetupFrom(datum, unused);
}

// Without a datum the key stays empty, the method is None and the shift is a default one. The
// figures come from `ellipsoid` but its name from the datum, so the two arguments must belong
// together.
cs_DatumSetup_ CS_datumSetupBuild(const cs_Dtdef_* datum, const cs_Eldef_& ellipsoid) {
    cs_DatumSetup_ setup{"",
                         "",
                         ellipsoid.equatorialRadius,
                         ellipsoid.polarRadius,
                         ellipsoid.flattening,
                         ellipsoid.eccentricity,
                         datum ? datum->shift : SevenParameters(),
                         datum ? datum->method : DatumMethod::None,
                         "",
                         ""};
    if (datum) setText(setup.key, textOf(datum->key));
    setText(setup.ellipsoid, textOf(datum ? datum->ellipsoid : ellipsoid.key));
    setText(setup.description,
            datum ? textOf(datum->description) : "No Datum, cartographically referenced directly to an ellipsoid.");
    setText(setup.ellipsoidDescription, textOf(ellipsoid.description));
    return setup;
}

int CS_geographicRangeCheck(const cs_CoordsysSetup_& system, std::span<const Point3> points) {
    return rangeCheck(system.slots->geographicCheck(points), system.geographicLimits, system.centralMeridian, points);
}

int CS_gridRangeCheck(const cs_CoordsysSetup_& system, std::span<const Point3> points) {
    // Grid coordinates are compared as they are, hence a meridian of 0.
    return rangeCheck(system.slots->gridCheck(points), system.gridLimits, 0, points);
}

// Gives 1 or 0 for the reentrant flag of the system's projection, and -1 when that projection is
// not supported, so the result must not be read as a plain truth value.
int CS_csNameHasPrjFlag21(std::string_view name) {
    const Owned<cs_Csdef_> definition = CS_csDictGet(name);
    if (!definition) return fail(Error::CsNotFound, name);
    const cs_ProjectionRow_* row = supportedProjection(*definition);
    return row ? (row->flags & kReentrantFlag) != 0 : -1;
}
