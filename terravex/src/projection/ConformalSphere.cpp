/*
 * Sets up two conformal maps of the ellipsoid onto a sphere: Gauss's, whose alpha and K bring phi0
 * to the sphere's origin, and the plain conformal latitude, which leaves longitudes and isometric
 * latitudes as they are.
 */
#include "projection/ConformalSphere.h"

cs_GaussSphere_ CS_gaussSphereSetup(double e, double phi0, double normalParallel) {
    const double e2 = e * e;
    const SinCos normal = sinCos(normalParallel), given = sinCos(phi0);
    const double excess = e2 * square(square(normal.cos)) / (1 - e2), alpha = std::sqrt(1 + excess);
    // The squares add up to (1 + excess) / alpha² = 1, so sine and cosine belong together without
    // an arcsine.
    const SinCos origin{given.sin / alpha, std::sqrt(excess + square(given.cos)) / alpha};
    const double K = isometricLatitude(origin, 0) - alpha * isometricLatitude(given, e);
    return {e, alpha, K, std::sqrt(1 - e2) / (1 - e2 * square(normal.sin)), origin, CS_conformalInverseSetup(e2)};
}

cs_GaussSphere_ conformalLatitudeSphere(double e, double phi0) {
    const SinCos origin = sphericalLatitudeOf(isometricLatitude(phi0, e));
    return {e, 1, 0, parallelRadius(phi0, e * e) / origin.cos, origin, CS_conformalInverseSetup(e * e)};
}
