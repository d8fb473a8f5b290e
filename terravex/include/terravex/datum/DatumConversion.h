// The conversion of points from one geodetic datum to another: a chain of at most eight transformations.
//
// A set-up that fails gives null with an error posted. A run allocates nothing, and takes no lock unless a point lies
// outside a step's coverage; threads may share a conversion that is reentrant.
#pragma once

#include <terravex/datum/AreaList.h>
#include <terravex/datum/GeodeticTransformation.h>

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

// A step of the chain that is chosen for each point: of the transformations between its two datums, the most accurate
// whose area holds the point. The point is judged in the datum where the whole-area step starts, before the step or
// after it, so that a conversion and the conversion back take the same transformation for a point and its image. A
// point that no area holds, or that the grid of the one whose area holds it does not cover, goes on to the next; the
// whole-area step is the last resort.
struct cs_RegionalChoice_ {
    std::size_t step = 0;  // the position in the chain of the whole-area step
    bool isJudgedAfter = false;
    std::vector<const cs_GeodeticTransformObject_*> candidates;  // in the order of the areas
    std::shared_ptr<const AreaList> areas;
    std::vector<GxObjectPtr> owned;  // the candidates other than the whole-area step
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
