#include <terravex/datum/DatumConversion.h>

#include <algorithm>

namespace {

// Returns whether the cell is known to have been met before. A full log is no longer searched.
bool logCell(CoverageLog& log, std::pair<int, int> cell) {
    if (log.count >= CoverageLog::kCapacity) return false;
    if (std::count(log.cells.begin(), log.cells.begin() + log.count, cell) > 0) return true;
    log.cells[log.count++] = cell;
    return false;
}

int warn(Error warning, int status) {
    CS_postError(warning);
    return status;
}

// The status of a run in which a step did not cover the point.
int reportCoverage(const cs_DatumConversion_& conversion, const double point[3], int status, Error warning) {
    CS_errorPositionSet(point[0], point[1]);
    const ErrorMode mode = conversion.errorMode;
    if (mode == ErrorMode::Fail) return fail(Error::NadconNoData);

    CoverageLog& log = conversion.log;
    const std::scoped_lock lock(log.mutex);
    const bool isRepeat = logCell(log, {CS_errorLongitude, CS_errorLatitude});
    if (mode == ErrorMode::ReportEach) return warn(warning, status);
    if (mode > ErrorMode::ReportCells) return fail(Error::Internal, "CS_datum::15");
    if (mode == ErrorMode::Ignore || isRepeat) return kShifted;
    if (log.count < CoverageLog::kCapacity) return warn(warning, kNotShifted);
    if (mode == ErrorMode::ReportCellsOrFail) return fail(Error::TenthCoverageError, conversion.sourceDatum);
    if (log.count > CoverageLog::kCapacity) return kShifted;
    ++log.count;
    return warn(Error::CoverageSuppressed, kNotShifted);
}

// The step the way it runs in the chain, or the other way.
template <bool is3D, bool isBackwards = false>
int runStep(const cs_GeodeticTransformObject_& step, double point[3]) {
    const Direction way = isBackwards && step.direction != Direction::None ? opposite(step.direction) : step.direction;
    switch (way) {
        case Direction::Forward: return (is3D ? CS_gxObjectForward3D : CS_gxObjectForward2D)(step, point, point);
        case Direction::Inverse: return (is3D ? CS_gxObjectInverse3D : CS_gxObjectInverse2D)(step, point, point);
        default: return fail(Error::Internal, is3D ? "CS_datum::13" : "CS_datum::14");
    }
}

// Where a step is chosen before it runs: the first candidate whose area holds the point, on to the next when its grid
// does not cover the point, and the whole-area step when none takes it. `Run` runs a candidate on the point. Null, with
// the status failed, when a candidate that would have been tried could not be set up.
template <class Run>
const cs_GeodeticTransformObject_* chosenBefore(const cs_RegionalChoice_& choice,
                                                const cs_GeodeticTransformObject_& whole, const double start[3],
                                                double point[3], int& status, Run run) {
    const AreaList& areas = *choice.areas;
    bool refused = false;
    for (std::size_t position = choice.firstTaking(start[0], start[1], refused);;
         position = choice.firstTaking(start[0], start[1], refused, position + 1)) {
        if (refused) {
            status = kShiftFailed;
            return nullptr;
        }
        const cs_GeodeticTransformObject_* step =
            position < areas.size() ? choice.candidate(position, refused) : &whole;
        std::copy(start, start + 3, point);
        status = run(*step, point);
        if (status <= 0 || step == &whole) return step;
    }
}

// Judged after the step, the point takes the candidate by which the way back would have brought it there: of those
// whose area lies near the point, the first whose image the way back would give to it. The way back is not one to
// one at the edge of an area across which the shift moves points, and the more accurate is then taken.
template <bool is3D>
const cs_GeodeticTransformObject_* chosenAfter(const cs_RegionalChoice_& choice,
                                               const cs_GeodeticTransformObject_& whole, const double start[3],
                                               double point[3], int& status) {
    const AreaList& areas = *choice.areas;
    bool refused = false;
    for (std::size_t position = choice.firstTaking(start[0], start[1], refused, 0, AreaList::kNear);
         position < areas.size();
         position = choice.firstTaking(start[0], start[1], refused, position + 1, AreaList::kNear)) {
        const cs_GeodeticTransformObject_* step = choice.candidate(position, refused);
        std::copy(start, start + 3, point);
        status = runStep<is3D>(*step, point);
        if (status < 0) return step;
        if (status > 0) continue;
        // The way back tries this one first, and covers the point with it.
        const std::size_t first = choice.firstTaking(point[0], point[1], refused);
        if (refused) break;
        if (first == position) return step;
        double image[3];
        int backStatus = kShifted;
        const cs_GeodeticTransformObject_* back =
            chosenBefore(choice, whole, point, image, backStatus, runStep<is3D, true>);
        if (back == step) return step;
        if (!back) {
            refused = true;
            break;
        }
    }
    if (refused) {
        status = kShiftFailed;
        return nullptr;
    }
    std::copy(start, start + 3, point);
    status = runStep<is3D>(whole, point);
    return &whole;
}

template <bool is3D>
int CS_datumShiftRun(const cs_DatumConversion_& conversion, const double in[3], double out[3],
                     const cs_GeodeticTransformObject_** taken = nullptr) {
    double point[] = {in[0], in[1], is3D ? in[2] : 0};
    int status = kShifted;
    Error warning = Error::None;
    const cs_RegionalChoice_* choice = conversion.regional.data();
    const cs_RegionalChoice_* const lastChoice = choice + conversion.regional.size();
    for (std::size_t position = 0; position < conversion.steps.size(); ++position) {
        const cs_GeodeticTransformObject_* step = conversion.steps[position].get();
        int stepStatus = kShifted;
        if (choice != lastChoice && choice->step == position) {
            const double start[] = {point[0], point[1], point[2]};
            step = choice->isJudgedAfter ? chosenAfter<is3D>(*choice, *step, start, point, stepStatus)
                                         : chosenBefore(*choice, *step, start, point, stepStatus, runStep<is3D>);
            ++choice;
        } else {
            stepStatus = runStep<is3D>(*step, point);
        }
        if (taken) taken[position] = step;
        if (stepStatus == kShifted) continue;
        if (status != kNotShifted || stepStatus < 0) status = stepStatus;
        warning = stepStatus == kNotShifted ? Error::OutsideCoverage : Error::FallbackUsed;
        if (status < 0 || conversion.errorMode == ErrorMode::Fail) break;
    }
    // A look at the steps taken is no run of the conversion, and leaves its reports alone.
    if (status > 0 && !taken) status = reportCoverage(conversion, in, status, warning);
    if (!is3D) point[2] = in[2];
    const double* result = status < 0 ? in : point;
    for (int axis = 0; axis < 3; ++axis) out[axis] = result[axis];
    return status;
}

}  // namespace

int CS_datumShift2D(const cs_DatumConversion_& conversion, const double in[3], double out[3]) {
    return CS_datumShiftRun<false>(conversion, in, out);
}

int CS_datumShift3D(const cs_DatumConversion_& conversion, const double in[3], double out[3]) {
    return CS_datumShiftRun<true>(conversion, in, out);
}

std::vector<const cs_GeodeticTransformObject_*> CS_datumShiftStepsTaken(const cs_DatumConversion_& conversion,
                                                                        const double in[3]) {
    std::vector<const cs_GeodeticTransformObject_*> taken(conversion.steps.size(), nullptr);
    double out[3];
    const ErrorKept kept;  // nor does a failing step's error stay
    CS_datumShiftRun<false>(conversion, in, out, taken.data());
    std::erase(taken, nullptr);
    return taken;
}
