// Meridian arcs and conformal latitudes as series: the arc in the third flattening to n^5 (Helmert), good to some
// micrometres on the Earth; the conformal latitude in e^2 to e^8 (Snyder 1987, 3-2 and 3-5), good to 1e-11. Radians.
#pragma once

#include <terravex/support/Angles.h>

// Each record serves the one direction that its set-up made it for.
struct cs_MeridianArcCoefs_ {
    double radius, t1, t2, t3, t4;
};

struct cs_ConformalCoefs_ {
    double t0, t1, t2, t3;

    // The difference of the two latitudes, from the sine and cosine of twice the given one.
    double correction(double sin2, double cos2) const { return sin2 * (t0 + cos2 * (t1 + cos2 * (t2 + cos2 * t3))); }
};

cs_MeridianArcCoefs_ CS_meridianArcSetup(double a, double e2);
cs_MeridianArcCoefs_ CS_meridianArcInverseSetup(double a, double e2);
cs_ConformalCoefs_ CS_conformalSetup(double e2);
cs_ConformalCoefs_ CS_conformalInverseSetup(double e2);

// From the equator, in the unit of a.
inline double CS_meridianArc(const cs_MeridianArcCoefs_& c, double phi, SinCos p) {
    const double sin2 = 2 * p.sin * p.cos, cos2 = p.cos * p.cos - p.sin * p.sin;
    return c.radius * (phi + sin2 * (c.t1 + cos2 * (c.t2 + cos2 * (c.t3 + cos2 * c.t4))));
}
inline double CS_meridianArc(const cs_MeridianArcCoefs_& c, double phi) { return CS_meridianArc(c, phi, sinCos(phi)); }

// The footpoint latitude of an arc.
inline double CS_meridianArcInverse(const cs_MeridianArcCoefs_& c, double arc) {
    const double mu = arc / c.radius;
    const auto [s, w] = sinCos(mu);
    const double q = w * w;
    return mu + s * w * (c.t1 + q * (c.t2 + q * (c.t3 + q * c.t4)));
}

// Geodetic to conformal latitude or back, as the coefficients decide.
inline double CS_conformalSeries(const cs_ConformalCoefs_& c, double latitude) {
    const auto [sin2, cos2] = sinCos(2 * latitude);
    return latitude + c.correction(sin2, cos2);
}
inline constexpr auto CS_conformalLatitude = CS_conformalSeries;

// The geodetic latitude of t = tan(pi/4 - chi/2), by the inverse coefficients.
inline double latitudeOfT(const cs_ConformalCoefs_& inverse, double t) {
    const double cosChi = 2 / (t + 1 / t), sinChi = 2 / (1 + t * t) - 1;
    return kHalfPi - 2 * std::atan(t) + inverse.correction(2 * sinChi * cosChi, cosChi * cosChi - sinChi * sinChi);
}

// For x = e sin(phi): below 0.1 the series is exact to the last bit, and much quicker than the library.
inline double smallAtanh(double x) {
    if (!(std::fabs(x) < 0.1)) return std::atanh(x);
    const double q = x * x, q2 = q * q;
    return x + x * q *
                   ((1. / 3 + q * (1. / 5)) +
                    q2 * ((1. / 7 + q * (1. / 9)) + q2 * ((1. / 11 + q * (1. / 13)) + q2 * (1. / 15))));
}

// The isometric latitude psi = -ln t, of a latitude between the poles.
inline double isometricLatitude(SinCos phi, double e) {
    return std::copysign(std::log((1 + std::fabs(phi.sin)) / phi.cos), phi.sin) - e * smallAtanh(e * phi.sin);
}
inline double isometricLatitude(double phi, double e) { return isometricLatitude(sinCos(phi), e); }

// Snyder's m: the radius of a parallel, in equatorial radii.
inline double parallelRadius(SinCos phi, double e2) { return phi.cos / std::sqrt(1 - e2 * phi.sin * phi.sin); }
inline double parallelRadius(double phi, double e2) { return parallelRadius(sinCos(phi), e2); }

inline double thirdFlattening(double e2) { return e2 / square(1 + std::sqrt(1 - e2)); }
