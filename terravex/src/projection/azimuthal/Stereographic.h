// The stereographic projection of the unit sphere onto the plane that touches it at the centre.
#pragma once

#include "projection/ConformalSphere.h"

struct StereographicPoint {
    Xy point;
    double scale;
};

// Where 1 + cos(distance) falls below `least`, near the antipode, the point is held back and the status raised.
inline StereographicPoint toStereographic(const LocalVector& v, int& status, double least = kAngleTolerance) {
    if (1 + v.up < least) status = kOutsideDomain;
    const double scale = 2 / std::max(1 + v.up, least);
    return {{scale * v.east, scale * v.north}, scale};
}

// The same from the ellipsoid, about the sphere's origin.
inline StereographicPoint toStereographic(const cs_GaussSphere_& sphere, LocalPoint& local,
                                          double least = kAngleTolerance) {
    flagPole(local.phi, local.status);
    return toStereographic(seenFrom(sphere.origin, CS_gaussSphereForward(sphere, local.dLambda, local.phi)),
                           local.status, least);
}

inline LocalPoint fromStereographic(const cs_GaussSphere_& sphere, Xy point) {
    const double shrink = 4 / (4 + square(point.x) + square(point.y));
    LocalPoint local =
        CS_gaussSphereInverse(sphere, pointAt(sphere.origin, {shrink * point.x, shrink * point.y, 2 * shrink - 1}));
    flagPole(local.phi, local.status);
    return local;
}
