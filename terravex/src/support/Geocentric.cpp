#include <terravex/support/Angles.h>
#include <terravex/support/Error.h>
#include <terravex/support/Geocentric.h>

void CS_geographicToGeocentric(double xyz[3], const double llh[3], double a, double e2) {
    const SinCos lambda = sinCos(llh[0] * kDegree), phi = sinCos(llh[1] * kDegree);
    const double n = a / std::sqrt(1 - e2 * square(phi.sin)), height = llh[2];
    xyz[0] = (n + height) * phi.cos * lambda.cos;
    xyz[1] = (n + height) * phi.cos * lambda.sin;
    xyz[2] = (n * (1 - e2) + height) * phi.sin;
}

int CS_geocentricToGeographic(double llh[3], const double xyz[3], double a, double e2) {
    const double x = xyz[0], y = xyz[1], z = xyz[2];
    const double p = std::sqrt(x * x + y * y), ratio = std::sqrt(1 - e2);
    SinCos phi{z, p * (1 - e2)};  // in proportion only, until it is scaled below
    double height = 0;
    bool settled = false;
    for (int pass = 0; pass < 20 && !settled; ++pass) {
        const SinCos last = phi;
        const double scale = 1 / std::sqrt(square(ratio * last.sin) + square(last.cos));
        const double sinU = ratio * last.sin * scale, cosU = last.cos * scale;
        phi = {z + e2 * a / ratio * sinU * sinU * sinU, p - e2 * a * cosU * cosU * cosU};
        const double norm = 1 / std::sqrt(square(phi.sin) + square(phi.cos));
        phi = {phi.sin * norm, phi.cos * norm};
        height = p * phi.cos + z * phi.sin - a * std::sqrt(1 - e2 * square(phi.sin));
        // A pass leaves an error of less than a hundredth of the square of its correction.
        settled = std::fabs(phi.sin * cosU * ratio - phi.cos * sinU) < 1e-6;
    }
    llh[0] = (x > 0 ? std::atan(y / x) : std::atan2(y, x)) * kRadian;
    llh[1] = std::atan(phi.sin / std::fabs(phi.cos)) * kRadian;
    llh[2] = height;
    return settled ? 0 : fail(Error::GeocentricDiverges);
}
