// The authalic latitude: that on the sphere of an ellipsoid's area (Snyder 1987, 3-11 to 3-18). The series are good to
// 3e-10 on the Earth; the other functions are exact. Radians. All of them serve a sphere too.
#pragma once

#include <terravex/support/LatitudeSeries.h>

// The series is that of the one direction that the set-up made the record for.
struct cs_AuthalicCoefs_ {
    double e, e2, qp, a1, a2, a3;

    // The area between the equator and a parallel, in units of pi a^2; qp at the pole.
    double q(double sinPhi) const {
        return e == 0 ? 2 * sinPhi : (1 - e2) * (sinPhi / (1 - e2 * sinPhi * sinPhi) + smallAtanh(e * sinPhi) / e);
    }
    double polynomial(double cos2) const { return a1 + cos2 * (a2 + cos2 * a3); }
};

cs_AuthalicCoefs_ CS_authalicSetup(double e2);
cs_AuthalicCoefs_ CS_authalicInverseSetup(double e2);

// Geodetic to authalic latitude or back, as the coefficients decide.
double CS_authalicSeries(const cs_AuthalicCoefs_& c, double latitude);
inline constexpr auto CS_authalicInverseSeries = CS_authalicSeries;

// By either kind of coefficients.
inline double CS_authalicLatitude(const cs_AuthalicCoefs_& c, double phi) {
    return safeAsin(c.q(std::sin(phi)) / c.qp);
}

// The geodetic latitude of an authalic one, or of its sine, by the inverse coefficients.
double CS_authalicToGeodetic(const cs_AuthalicCoefs_& inverse, double beta);
double latitudeOfAuthalicSine(const cs_AuthalicCoefs_& inverse, double sinBeta);
