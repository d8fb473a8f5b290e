// The conversion of points from one geodetic datum to another: a chain of at most eight transformations.
//
// A set-up that fails gives null with an error posted. A run allocates nothing, and takes no lock unless a point lies
// outside a step's coverage or is the first to need a transformation chosen for each point, which is set up then;
// threads may share a conversion that is reentrant.
#pragma once

#include <terravex/datum/AreaList.h>
#include <terravex/datum/GeodeticTransformation.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What a run makes of a step that answers kNotShifted or kShiftedByFallback.
enum class ErrorMode : std::uint16_t {
    Fail,
    ReportEach,         // posts the warning and returns that status
    ReportCellsOrFail,  // returns kNotShifted once for each of nine one-degree cells; fails from the tenth on
    Ignore,
    ReportCells,  // as ReportCellsOrFail, but the tenth cell announces the end of the reports
};

// The first one-degree cells in which a conversion has met points outside its coverage.
struct CoverageLog {
    static constexpr int kCapacity = 10;

    std::mutex mutex;
    int count = 0;  // one more than the capacity once the end of the reports has been announced
    std::array<std::pair<int, int>, kCapacity> cells = {};
};

// A transformation more accurate than the one chosen that could not be set up, as a rule because a grid file of it is
// missing or damaged. The reason is the engine's message.
struct cs_PassedOver_ {
    std::string transformation;
    std::string file;  // the grid file that is missing or refused, when that is the reason
    std::string reason;
};

// The lock of the engine's process-wide state: recursive, and never destroyed. A conversion takes it to set up a
// candidate that a point is the first to need; the module holds it around every other call that reads or changes that
// state.
std::recursive_mutex& CS_engineLock();

// A transformation that a point may take in place of the whole-area step. The whole-area step and a grid, whose files
// the choice of the path opened already, are made with the conversion; any other is set up when a point first needs
// it, once between the threads, and a point that meets it then takes no lock.
struct cs_RegionalCandidate_ {
    enum class State : std::uint8_t {
        Fresh,
        Taking,     // its step takes the points that its area holds
        PassingOn,  // it cannot be set up, or one before it takes every point of its area
        Refusing,   // its set-up failed for a reason that is no mere absence: a damaged dictionary, no memory
    };

    // Of its index entry, for its set-up.
    std::string name, sourceDatum, targetDatum;
    Direction direction = Direction::None;
    GxMethod method = GxMethod::Null;
    // The candidates before it, not grids, whose areas hold all of its own: the first of them that can be set up
    // takes every point that it would.
    std::vector<std::uint32_t> within;

    mutable std::atomic<State> state = State::Fresh;
    mutable const cs_GeodeticTransformObject_* step = nullptr;
    mutable GxObjectPtr owned;  // the step, where the candidate is not the whole-area one
    mutable Error refusal = Error::None;
    mutable std::string refusalMessage, refusalName;
};

// A step of the chain that is chosen for each point: of the transformations between its two datums, the most accurate
// whose area holds the point. The point is judged in the datum where the whole-area step starts, before the step or
// after it, so that a conversion and the conversion back take the same transformation for a point and its image. A
// point that no area holds, or that the grid of the one whose area holds it does not cover, goes on to the next; the
// whole-area step is the last resort.
struct cs_RegionalChoice_ {
    std::size_t step = 0;  // the position in the chain of the whole-area step
    bool isJudgedAfter = false;
    std::vector<cs_RegionalCandidate_> candidates;  // in the order of the areas
    std::shared_ptr<const AreaList> areas;

    // The step of the candidate at the position, set up when first asked for. Null when the candidate passes its
    // points on; null with `refused` set and the error posted when its set-up failed, and the point must fail.
    const cs_GeodeticTransformObject_* candidate(std::size_t position, bool& refused) const {
        const cs_RegionalCandidate_& chosen = candidates[position];
        const cs_RegionalCandidate_::State state = chosen.state.load(std::memory_order_acquire);
        if (state == cs_RegionalCandidate_::State::Taking) return chosen.step;
        if (state == cs_RegionalCandidate_::State::PassingOn) return nullptr;
        return setUp(position, refused);
    }

    // The first position from `start` on whose area holds the point and whose candidate takes it; size() when none
    // does, and when a candidate's set-up failed, with `refused` set.
    std::size_t firstTaking(double longitude, double latitude, bool& refused, std::size_t start = 0,
                            double margin = AreaList::kRounding) const;

private:
    const cs_GeodeticTransformObject_* setUp(std::size_t position, bool& refused) const;
};

struct cs_DatumConversion_ {
    std::string sourceDatum, targetDatum;  // empty when it is made from a named path
    std::string pathName;                  // of the stored path that covers all of it, if any
    std::string description, source, group;
    ErrorMode errorMode = ErrorMode::ReportEach;
    std::vector<GxObjectPtr> steps;  // with none, every point stays as it is; each is the choice for the whole area
    std::vector<cs_RegionalChoice_> regional;  // in the order of their steps
    std::vector<cs_PassedOver_> passedOver;
    mutable CoverageLog log;
};
using DatumConversionPtr = std::unique_ptr<cs_DatumConversion_>;

// Chooses the chain: the source datum's own shift to WGS84 when no transformation leaves it; else a stored path, one
// transformation, a way through WGS84, or the only hops there are from either end; else a way through WGS84 by the
// shift that either datum carries itself. An empty datum key needs no step. Of several transformations between two
// datums, those whose grid files are found come first, and of them: where the area in which the conversion is used is
// given, the most accurate that covers it, else the one that covers the most of it, or else the way through WGS84 when
// that covers more; without an area, the most accurate. A transformation that does not say where it holds covers
// every area. Where the area is given, that is the choice for the whole area, and each transformation between two
// datums of the chain is chosen for each point as well: a point takes the most accurate whose area holds it.
DatumConversionPtr CS_datumShiftSetUp(const cs_DatumSetup_& source, const cs_DatumSetup_& target, ErrorMode mode,
                                      const std::optional<Box>& area = std::nullopt);

// Where a conversion from one system to the other is used, in degrees: the part of the earth where both are meant to
// be used, by their useful geographic ranges. A system without one is meant for the whole earth. When the two do not
// meet, the box around both, so that either way round the choice is the same.
Box CS_datumShiftArea(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target);

// Chooses by the area where the two systems are used, and refuses to join a non-earth system with another kind.
DatumConversionPtr CS_datumShiftSetUpCs(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target,
                                        ErrorMode mode);

// That test alone. It posts its error.
bool areJoinable(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target);

// One transformation. The datum keys are the definition's, whatever the direction.
DatumConversionPtr CS_dtcFromTransform(std::string_view name, Direction direction, ErrorMode mode);
DatumConversionPtr CS_dtcFromTransformDef(const cs_GeodeticTransform_& definition, Direction direction, ErrorMode mode);

// A stored path. The inverse of one that is not reversible is null with nothing posted.
DatumConversionPtr CS_dtcFromPath(std::string_view name, Direction direction, ErrorMode mode);
DatumConversionPtr CS_dtcFromPathDef(const cs_GeodeticPath_& path, Direction direction, ErrorMode mode);

// The candidates chosen for each point other than the whole-area steps, in the order of the chain, each set up now if
// no point has needed it yet: those that take a point where their areas hold it.
std::vector<const cs_GeodeticTransformObject_*> CS_datumShiftRegional(const cs_DatumConversion_& conversion);

// The steps that a point takes through the chain, as the 2D run takes them.
std::vector<const cs_GeodeticTransformObject_*> CS_datumShiftStepsTaken(const cs_DatumConversion_& conversion,
                                                                        const double in[3]);

// Each returns a ShiftStatus; kNotShifted from any step wins over kShiftedByFallback. `out` may be `in`, and equals it
// after a failure. The 2D form shifts the point at height 0 and copies its height.
int CS_datumShift2D(const cs_DatumConversion_& conversion, const double in[3], double out[3]);
int CS_datumShift3D(const cs_DatumConversion_& conversion, const double in[3], double out[3]);

// 1 when it may run without the engine lock, 0 when not, -1 on failure.
int CS_datumShiftIsReentrant(const cs_DatumConversion_& conversion);

inline void CS_datumShiftRelease(DatumConversionPtr& conversion) { conversion.reset(); }
