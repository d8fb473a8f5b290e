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

template <bool is3D>
int runStep(const cs_GeodeticTransformObject_& step, double point[3]) {
    switch (step.direction) {
        case Direction::Forward: return (is3D ? CS_gxObjectForward3D : CS_gxObjectForward2D)(step, point, point);
        case Direction::Inverse: return (is3D ? CS_gxObjectInverse3D : CS_gxObjectInverse2D)(step, point, point);
        default: return fail(Error::Internal, is3D ? "CS_datum::13" : "CS_datum::14");
    }
}

template <bool is3D>
int CS_datumShiftRun(const cs_DatumConversion_& conversion, const double in[3], double out[3]) {
    double point[] = {in[0], in[1], is3D ? in[2] : 0};
    int status = kShifted;
    Error warning = Error::None;
    for (const GxObjectPtr& step : conversion.steps) {
        const int stepStatus = runStep<is3D>(*step, point);
        if (stepStatus == kShifted) continue;
        if (status != kNotShifted || stepStatus < 0) status = stepStatus;
        warning = stepStatus == kNotShifted ? Error::OutsideCoverage : Error::FallbackUsed;
        if (status < 0 || conversion.errorMode == ErrorMode::Fail) break;
    }
    if (status > 0) status = reportCoverage(conversion, in, status, warning);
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
