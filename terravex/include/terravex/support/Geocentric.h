// Between longitude and latitude in degrees with ellipsoidal height, and geocentric X, Y and Z, in metres. The output
// may be the input.
#pragma once

#include <terravex/support/Angles.h>

void CS_geographicToGeocentric(double xyz[3], const double llh[3], double a, double e2);

// -1, with an error posted, when the latitude does not settle; the output is written all the same.
int CS_geocentricToGeographic(double llh[3], const double xyz[3], double a, double e2);

// The same on sines and cosines, for callers that have them and convert many points on one ellipsoid.
struct GeocentricFrame {
    struct Latitude {
        SinCos phi;  // in proportion only
        double height;
        bool settled;
    };

    GeocentricFrame(double radius, double eccentricitySquared)
        : a(radius), e2(eccentricitySquared), bOverA(std::sqrt(1 - e2)), ePrime2B(e2 * a / bOverA) {}

    void toGeocentric(double xyz[3], SinCos lambda, SinCos phi, double height) const {
        const double n = a / std::sqrt(1 - e2 * square(phi.sin));
        xyz[0] = (n + height) * phi.cos * lambda.cos;
        xyz[1] = (n + height) * phi.cos * lambda.sin;
        xyz[2] = (n * (1 - e2) + height) * phi.sin;
    }

    // At the distance p from the axis, by Bowring's formula (Survey Review 23, 1976), repeated until it settles.
    Latitude latitudeOf(double p, double z) const {
        SinCos phi{z, p * (1 - e2)};
        bool settled = false;
        for (int pass = 0; pass < 20 && !settled; ++pass) {
            const double scale = 1 / std::sqrt(square(bOverA * phi.sin) + square(phi.cos));
            const double sinU = bOverA * phi.sin * scale, cosU = phi.cos * scale;
            phi = {z + ePrime2B * sinU * sinU * sinU, p - e2 * a * cosU * cosU * cosU};
            // A pass leaves an error of less than a hundredth of the square of its correction.
            settled = square(phi.sin * cosU * bOverA - phi.cos * sinU) < 1e-12 * (square(phi.sin) + square(phi.cos));
        }
        const double norm2 = square(phi.sin) + square(phi.cos);
        const double height =
            (p * phi.cos + z * phi.sin - a * std::sqrt(norm2 - e2 * square(phi.sin))) / std::sqrt(norm2);
        return {phi, height, settled};
    }

    double a, e2, bOverA, ePrime2B;
};
