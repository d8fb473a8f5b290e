// What the methods share that shift by a formula: 2D as 3D at height 0, and the inverse by iteration.
#pragma once

#include <terravex/support/Angles.h>

#include "datum/methods/Methods.h"

// Writes the point, and passes the status on.
inline int givePoint(double out[3], Point3 point, int status = kShifted) {
    for (int axis = 0; axis < 3; ++axis) out[axis] = point[axis];
    return status;
}

inline Point3 pointAt(const double in[3]) { return {in[0], in[1], in[2]}; }

// Runs a 3D `shift(out, in)` at height 0, and takes its longitude and latitude unless it fails.
template <class Shift>
int shiftOnEllipsoid(double out[3], const double in[3], Shift shift) {
    double point[] = {in[0], in[1], 0};
    const int status = shift(point, point);
    return givePoint(out, status < 0 ? pointAt(in) : Point3{point[0], point[1], in[2]}, status);
}

// The search for the point that a forward shift takes to a given one.
struct Inversion {
    Point3 guess;
    double heightChange = 0;  // that the forward shift made in the last pass
    double miss = INFINITY;   // in the last pass, the larger of the two, in degrees
    int status = kShifted;    // of the forward shift that ended the search by not shifting
    bool converged = false;
};

// Moves the guess by what its image misses. A shift by a fallback counts as a shift.
template <class Forward>
Inversion invert(const double in[3], const IterationLimits& limits, Forward forward) {
    Inversion search{pointAt(in)};
    for (int pass = 0; pass < limits.maxIterations && !search.converged; ++pass) {
        double image[3];
        if (const int status = forward(image, search.guess.data()); status == kNotShifted || status < 0) {
            search.status = status;
            break;
        }
        const double misses[] = {CS_longitudeDiffWrapped(in[0], image[0]), in[1] - image[1]};
        search.heightChange = image[2] - search.guess[2];
        search.miss = std::max(std::fabs(misses[0]), std::fabs(misses[1]));
        search.converged = true;
        for (int axis = 0; axis < 2; ++axis) {
            if (std::fabs(misses[axis]) <= limits.convergenceValue) continue;
            search.guess[axis] += misses[axis];
            search.converged = false;
        }
    }
    return search;
}

// The 2D inverse of a method's 2D forward. One that does not converge posts the error and gives its last guess.
template <class Method>
int iterateInverse2D(const Method& method, double out[3], const double in[3], const IterationLimits& limits,
                     Error divergence) {
    const Inversion search =
        invert(in, limits, [&](double* image, const double* guess) { return method.forward2D(image, guess); });
    if (search.status < 0) return givePoint(out, pointAt(in), search.status);
    if (!search.converged) CS_postError(divergence);
    return givePoint(out, search.guess, search.converged ? kShifted : kNotShifted);
}
