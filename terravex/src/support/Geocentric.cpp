/*
 * Converts longitude, latitude in degrees and height to geocentric x, y, z and back through
 * GeocentricFrame.
 */
#include <terravex/support/Error.h>
#include <terravex/support/Geocentric.h>

void CS_geographicToGeocentric(double xyz[3], const double llh[3], double a, double e2) {
    GeocentricFrame(a, e2).toGeocentric(xyz, sinCos(llh[0] * kDegree), sinCos(llh[1] * kDegree), llh[2]);
}

int CS_geocentricToGeographic(double llh[3], const double xyz[3], double a, double e2) {
    const double x = xyz[0], y = xyz[1];
    const auto [phi, height, settled] = GeocentricFrame(a, e2).latitudeOf(std::sqrt(x * x + y * y), xyz[2]);
    llh[0] = (x > 0 ? std::atan(y / x) : std::atan2(y, x)) * kRadian;
    // The absolute cosine keeps the latitude within 90 degrees. All three results are written even
    // when the iteration has not settled.
    llh[1] = std::atan(phi.sin / std::fabs(phi.cos)) * kRadian;
    llh[2] = height;
    return settled ? 0 : fail(Error::GeocentricDiverges);
}
