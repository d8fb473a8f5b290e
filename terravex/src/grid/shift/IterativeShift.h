// What the formats share whose files give only the forward shift.
#pragma once

#include <terravex/support/Angles.h>

#include <algorithm>
#include <cmath>

#include "grid/GridFile.h"
#include "gridfile/GridFailure.h"

constexpr double kDegreesPerArcSecond = 1.0 / 3600;

// The point moved by degrees; `out` may be `in`.
inline int shiftPoint(double out[3], const double in[3], double east, double north) {
    out[0] = in[0] + east;
    out[1] = in[1] + north;
    out[2] = in[2];
    return kGridOk;
}

// Leaves the point as it is, and passes the status on.
inline int keepPoint(double out[3], const double in[3], int status) {
    for (int axis = 0; axis < 3; ++axis) out[axis] = in[axis];
    return status;
}

// How a format counts the iterations of its inverse, and tells that they ran out.
struct InverseRule {
    int firstIteration = 1;
    Error error = Error::GridInverseDiverges;
    int statusWithoutIteration = kGridFailed;
};

// Finds the point that `forward(out, in)` takes to `in`, by moving an estimate by what its image misses.
template <class Forward>
int invertShift(double out[3], const double in[3], const IterationLimits& limits, const InverseRule& rule,
                Forward forward) {
    double estimate[] = {in[0], in[1], in[2]};
    int status = rule.statusWithoutIteration;
    for (int iteration = rule.firstIteration; iteration < limits.maxIterations; ++iteration) {
        double image[3];
        if (const int failure = forward(image, estimate)) return keepPoint(out, in, failure);
        const double east = CS_longitudeDiffWrapped(in[0], image[0]), north = in[1] - image[1];
        // Written so that a NaN never counts as arrived.
        const bool eastArrived = std::abs(east) <= limits.convergenceValue;
        const bool northArrived = std::abs(north) <= limits.convergenceValue;
        if (!eastArrived) estimate[0] += east;
        if (!northArrived) estimate[1] += north;
        if (image[2] != estimate[2]) estimate[2] += in[2] - image[2];
        if (eastArrived && northArrived) return keepPoint(out, estimate, kGridOk);
        const bool near = std::abs(east) <= limits.errorValue && std::abs(north) <= limits.errorValue;
        status = near ? kGridOutside : kGridFailed;
    }
    CS_postError(rule.error);
    return keepPoint(out, in, status);
}

// A format whose 2D inverse iterates its 2D forward, which is called directly so that it can be inlined.
template <class Format>
class IterativeShift : public GridShift {
public:
    int inverse2D(double out[3], const double in[3]) const final {
        const auto& format = static_cast<const Format&>(*this);
        return invertShift(out, in, m_limits, m_rule,
                           [&format](double* image, const double* ll) { return format.forward2D(image, ll); });
    }

protected:
    explicit IterativeShift(const IterationLimits& limits, const InverseRule& rule = {})
        : m_limits(limits), m_rule(rule) {}

    const IterationLimits m_limits;
    const InverseRule m_rule;
};
