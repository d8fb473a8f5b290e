/*
 * Does great-circle geometry on the sphere for the azimuthal projections: a pair of points astride
 * a place, from which scale across the radius is measured, and the azimuth between two points.
 * Positions are longitude then latitude in degrees, and the trigonometry is in radians.
 */
#include "projection/azimuthal/Aspect.h"

void CS_perpendicularPointPair(const double from[2], const double at[2], double first[2], double second[2]) {
    constexpr SinCos kHalfArcSecond = {2.4240684055453e-06, 0.9999999999970619};
    const double phiF = from[1] * kDegree, lambdaA = at[0] * kDegree;
    // At a pole the longitude of `from` means nothing, so the difference is taken as 0 and the
    // azimuth back runs along the meridian of `at`.
    const bool isPole = !(std::fabs(phiF) < kNearPole);
    const SinCos f = sinCos(phiF), a = sinCos(at[1] * kDegree);
    const SinCos d = isPole ? SinCos{0, 1} : sinCos(lambdaA - from[0] * kDegree);
    // The azimuth back towards `from`, which is sound at any distance.
    const double alpha = std::atan2(-f.cos * d.sin, a.cos * f.sin - a.sin * f.cos * d.cos);
    const SinCos theta = sinCos(CS_normalizeRadPi(alpha + kHalfPi)), delta = kHalfArcSecond;
    const double along = a.sin * delta.cos, across = a.cos * delta.sin * theta.cos;
    first[1] = safeAsin(along + across) * kRadian;
    first[0] = CS_normalizeRadPi(lambdaA +
                                 std::atan2(delta.sin * theta.sin, a.cos * delta.cos - a.sin * delta.sin * theta.cos)) *
               kRadian;
    // The opposite direction flips the sign of both sine and cosine of theta, so the same products
    // serve with their signs changed.
    second[1] = safeAsin(along - across) * kRadian;
    second[0] = CS_normalizeRadPi(
                    lambdaA + std::atan2(-delta.sin * theta.sin, a.cos * delta.cos + a.sin * delta.sin * theta.cos)) *
                kRadian;
    CS_llNormalize(first);
    CS_llNormalize(second);
}

double CS_greatCircleAzimuth(const double from[2], const double to[2]) {
    const double dLambda = CS_normalizeRadPi((to[0] - from[0]) * kDegree);
    const SinCos f = sinCos(from[1] * kDegree), t = sinCos(to[1] * kDegree), d = sinCos(dLambda);
    const double u = t.cos * d.sin, v = f.cos * t.sin - f.sin * t.cos * d.cos;
    return std::fabs(u) <= 1e-8 && std::fabs(v) <= 1e-8 ? 0 : std::atan2(u, v) * kRadian;
}
