// What the oblique conformal projections share: they map the ellipsoid onto a sphere, look at that sphere from a centre
// of their own, and only then flatten it. Angles are radians.
#pragma once

#include "projection/Frame.h"

// The latitude on a sphere whose isometric latitude is psi.
inline SinCos sphericalLatitudeOf(double psi) {
    const double t = std::exp(-std::fabs(psi)), norm = 1 / (1 + t * t);
    return {std::copysign((1 - t * t) * norm, psi), 2 * t * norm};
}

// The longitude counts from the central meridian.
struct SpherePoint {
    double lambda;
    SinCos phi;
};

// A point of the unit sphere as seen from a centre on the central meridian.
struct LocalVector {
    double east, north, up;

    // The sine of the distance from the centre.
    double across() const { return std::sqrt(east * east + north * north); }
};

inline LocalVector seenFrom(SinCos centre, const SpherePoint& point) {
    const SinCos lambda = sinCos(point.lambda);
    const double outward = point.phi.cos * lambda.cos;
    return {point.phi.cos * lambda.sin, centre.cos * point.phi.sin - centre.sin * outward,
            centre.sin * point.phi.sin + centre.cos * outward};
}

inline SpherePoint pointAt(SinCos centre, const LocalVector& v) {
    const double outward = centre.cos * v.up - centre.sin * v.north;
    return {std::atan2(v.east, outward),
            {centre.sin * v.up + centre.cos * v.north, std::sqrt(v.east * v.east + outward * outward)}};
}

// A conformal map of the ellipsoid onto a sphere: longitudes are multiplied by alpha, and an isometric latitude psi
// becomes alpha psi + K. It is exact forwards, and good to 0.1 mm backwards.
struct cs_GaussSphere_ {
    double e, alpha, K;
    double radius;  // in equatorial radii
    SinCos origin;  // the origin's latitude on the sphere
    cs_ConformalCoefs_ fromConformal;

    double isometric(double phi) const { return alpha * isometricLatitude(phi, e) + K; }
};

// Gauss's own choice, which fits the ellipsoid to the third order along the normal parallel.
cs_GaussSphere_ CS_gaussSphereSetup(double e, double phi0, double normalParallel);
inline cs_GaussSphere_ CS_gaussSphereSetup(double e, double phi0) { return CS_gaussSphereSetup(e, phi0, phi0); }

// The sphere of the plain conformal latitude, with the radius that is true to scale at the origin.
cs_GaussSphere_ conformalLatitudeSphere(double e, double phi0);

inline SpherePoint CS_gaussSphereForward(const cs_GaussSphere_& sphere, double dLambda, double phi) {
    return {sphere.alpha * dLambda, sphericalLatitudeOf(sphere.isometric(phi))};
}

// Its status is kInside.
inline LocalPoint CS_gaussSphereInverse(const cs_GaussSphere_& sphere, const SpherePoint& point) {
    const double t = std::exp((sphere.K - isometricLatitude(point.phi, 0)) / sphere.alpha);
    return {point.lambda / sphere.alpha, latitudeOfT(sphere.fromConformal, t), kInside};
}

// The scale of the map at a latitude, from an ellipsoid of equatorial radius 1 to a sphere of radius 1.
inline double sphereScale(const cs_GaussSphere_& sphere, double phi) {
    return sphere.alpha * sphericalLatitudeOf(sphere.isometric(phi)).cos / parallelRadius(phi, square(sphere.e));
}
