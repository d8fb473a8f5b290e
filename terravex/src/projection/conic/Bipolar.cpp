// The bipolar oblique conformal conic of Miller and Briesemeister (Snyder 1987, chapter 17), on a sphere of the
// equatorial radius: two cones, joined along the great circle through their poles, of which the second lies to the
// east. Near that seam the radii are stretched to meet; there the map is not conformal, and the inverse iterates to 1
// mm.

#include "projection/ConformalSphere.h"

namespace {

// Angles about the first pole count eastwards, and about the second westwards, so that the halves mirror each other.
struct Half {
    Frame meridian;  // the pole's
    SinCos latitude;
    double side;     // -1 for the first half and 1 for the second: the sign of its points' x
    double azimuth;  // of the other pole
};

struct cs_BipolarParams_ {
    Frame frame;  // its central meridian is the centre's
    Half first, second;
    double radius, tolerance;
    double Z;  // the distance of the poles
    double n, T, F;
    double rhoC;  // from either apex to the origin
    SinCos turn;

    double power(double z) const { return std::pow(std::tan(z / 2), n); }

    // The angle within which radii are stretched at distance z; 0 near the standard circles, where there is none.
    double alpha(double z) const { return safeAcos((power(std::min(z, Z)) + power(std::max(Z - z, 0.0))) / T); }
};

struct Bearing {
    double distance, azimuth;
};

Bearing bearingFrom(const Half& half, double longitude, SinCos phi, int& status) {
    const LocalVector v = seenFrom(half.latitude, {half.meridian.longitudeDifference(longitude, status), phi});
    const double across = v.across();
    return {std::atan2(across, v.up),
            across > kAngleTolerance ? std::atan2(-half.side * v.east, v.north) : half.azimuth};
}

Xy project(const cs_BipolarParams_& p, double longitude, double latitude, int& status) {
    const SinCos phi = sinCos(foldLatitude(latitude * kDegree, status));
    Bearing bearing = bearingFrom(p.second, longitude, phi, status);
    const bool isSecond = bearing.azimuth < p.second.azimuth && bearing.azimuth > p.second.azimuth - kPi;
    const Half& half = isSecond ? p.second : p.first;
    if (!isSecond) bearing = bearingFrom(half, longitude, phi, status);

    const double u = half.azimuth - bearing.azimuth, theta = p.n * CS_normalizeRadPi(u);
    if (std::fabs(u) > kPi || bearing.distance > p.Z) status = kOutsideDomain;
    const double alpha = p.alpha(bearing.distance);
    const double rho =
        p.F * p.power(bearing.distance) / (alpha > std::fabs(theta) ? std::cos(alpha - half.side * theta) : 1);
    const SinCos angle = sinCos(theta);
    return rotatedBack({-rho * angle.sin, half.side * (p.rhoC - rho * angle.cos)}, p.turn);
}

int CS_bipolarForward(const cs_BipolarParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const Xy bare = project(p, ll[0], ll[1], status);
    p.frame.toGrid(xy, bare.x, bare.y);
    return status;
}

// With the seam as the y axis, the first apex at y = rhoC and the second at -rhoC.
Xy alongSeam(const cs_BipolarParams_& p, const double xy[2]) {
    const Xy point = rotated(p.frame.fromGrid(xy), p.turn);
    return {-point.x, -point.y};
}

// The distance from the pole of a point whose radius may have been stretched. `theta` counts from the seam.
double distanceOf(const cs_BipolarParams_& p, double stretched, double theta, int& status) {
    constexpr int kMaxPasses = 50;
    const auto distanceAt = [&](double rho) {
        return clampTo(2 * std::atan(std::pow(rho / p.F, 1 / p.n)), p.Z, status);
    };
    double rho = stretched, z = distanceAt(rho);
    if (z == p.Z || !(theta < p.alpha(z))) return z;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const double alpha = p.alpha(z);
        const double previous = std::exchange(rho, alpha > 0 ? stretched * std::cos(alpha - theta) : stretched);
        z = distanceAt(rho);
        if (std::fabs(rho - previous) < p.tolerance) return z;
    }
    status = kOutsideDomain;
    return z;
}

int CS_bipolarInverse(const cs_BipolarParams_& p, double ll[2], const double xy[2]) {
    const auto [x, y] = alongSeam(p, xy);
    const Half& half = x < 0 ? p.first : p.second;
    const double fromApex = p.rhoC + half.side * y;
    int status = kInside;
    const double theta = clampTo(std::atan2(x, fromApex), p.n * kPi, status);
    const SinCos z = sinCos(distanceOf(p, std::hypot(x, fromApex), std::fabs(theta), status));
    const SinCos azimuth = sinCos(half.azimuth - theta / p.n);
    const SpherePoint point = pointAt(half.latitude, {-half.side * z.sin * azimuth.sin, z.sin * azimuth.cos, z.cos});
    const double phi = std::atan2(point.phi.sin, point.phi.cos);
    flagPole(phi, status);
    half.meridian.toGeographic(ll, point.lambda, phi);
    return status;
}

double CS_bipolarGridScale(const cs_BipolarParams_& p, const double ll[2]) {
    const double west[] = {ll[0] - kHalfArcSecondDegrees, ll[1]}, east[] = {ll[0] + kHalfArcSecondDegrees, ll[1]};
    const std::optional<double> distance = gridDistance(p, CS_bipolarForward, west, east);
    const double arc = kArcSecond * p.radius * std::cos(ll[1] * kDegree);
    return !distance ? kNoScale : arc > p.tolerance ? *distance / arc : kInfiniteScale;
}

int CS_bipolarGridCheck(const cs_BipolarParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* xy) {
        const auto [x, y] = alongSeam(p, xy);
        return std::fabs(y) > p.rhoC || std::fabs(x) > p.F * p.power(p.Z);
    });
}

// The cosine of the poles' difference of longitude, when their distance is given.
double cosLongitudeGap(const double given[5]) {
    const SinCos first = sinCos(given[1] * kDegree), second = sinCos(given[3] * kDegree);
    return (std::cos(given[4] * kDegree) - first.sin * second.sin) / (first.cos * second.cos);
}

// A given distance takes the place of the second pole's longitude.
void placePoles(cs_BipolarParams_& p, const double given[5]) {
    const double lambda1 = given[0] * kDegree;
    const double gap = given[4] > 0 ? safeAcos(cosLongitudeGap(given)) : given[2] * kDegree - lambda1;
    const SinCos phi1 = sinCos(given[1] * kDegree), phi2 = sinCos(given[3] * kDegree);
    const LocalVector second = seenFrom(phi1, {gap, phi2}), first = seenFrom(phi2, {-gap, phi1});
    p.first = {{lambda1, {}}, phi1, -1, std::atan2(std::fabs(second.east), second.north)};
    p.second = {{lambda1 + gap, {}}, phi2, 1, std::atan2(std::fabs(first.east), first.north)};
    p.Z = std::atan2(second.across(), second.up);
}

// The scale is as far above 1 on the standard circles as it is below 1 midway between the poles.
void shapeCones(cs_BipolarParams_& p, double s1, double s2) {
    p.n = std::log(std::sin(s1) / std::sin(s2)) / std::log(std::tan(s1 / 2) / std::tan(s2 / 2));
    p.T = p.power(s1) + p.power(s2);
    const double F0 = p.radius * std::sin(s1) / (p.n * p.power(s1));
    p.F = F0 * 2 / (1 + p.n * F0 * p.power(p.Z / 2) / (p.radius * std::sin(p.Z / 2)));
    p.rhoC = p.F * p.T / 2;
}

// The grid is turned so that north is up at the centre, a point of the seam.
void placeCentre(cs_BipolarParams_& p) {
    const SinCos z = sinCos(2 * std::atan(std::pow(p.T / 2, 1 / p.n))), azimuth = sinCos(p.first.azimuth);
    const SpherePoint centre = pointAt(p.first.latitude, {z.sin * azimuth.sin, z.sin * azimuth.cos, z.cos});
    p.frame.lambda0 = p.first.meridian.lambda0 + centre.lambda;
    p.turn = sinCos(safeAsin(p.first.latitude.cos * azimuth.sin / centre.phi.cos));
}

void CS_bipolarSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    cs_BipolarParams_ p{};
    p.frame = Frame::of(block);
    p.radius = Spheroid::inUnitsOf(block).a;
    p.tolerance = block.datum.equatorialRadius == 1 ? 2e-9 : 0.01 * definition.scale;
    placePoles(p, definition.parameters);
    shapeCones(p, definition.parameters[5] * kDegree, definition.parameters[6] * kDegree);
    placeCentre(p);

    setGeographicLimits(block, p.frame, {{-90, -90}, {90, 90}});
    int ignored = kInside;
    const double meridian = block.centralMeridian;
    const double x = project(p, CS_normalizeDeg180(meridian + block.geographicLimits.min.x), 0, ignored).x;
    setGridLimits(block, p.frame,
                  {{x, project(p, meridian, 90, ignored).y}, {-x, project(p, meridian, -90, ignored).y}});
    bindSlots(block, p,
              {.forward = CS_bipolarForward,
               .inverse = CS_bipolarInverse,
               .gridScale = CS_bipolarGridScale,
               .geoCheck = checkByForward<CS_bipolarForward>,
               .gridCheck = CS_bipolarGridCheck});
}

// Degrees.
double checkPoleDistance(const double given[5], ErrorList& errors) {
    constexpr double kFarthest = 179.9997222;
    if (given[4] != 0) {
        const bool isPossible = given[4] > 0 && given[4] < kFarthest && std::fabs(cosLongitudeGap(given)) <= 1;
        return errors.require(isPossible, Error::PolesTooFar) ? given[4] : kFarthest;
    }
    errors.require(std::fabs(given[3]) < kNearPoleDegrees, Error::InvalidPoleLatitude);
    const double distance = CS_greatCircleDistanceDeg(given, given + 2);
    errors.require(distance >= kDegreeTolerance, Error::PolesTooClose);
    return distance;
}

void CS_bipolarCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    const double* given = definition.parameters;
    errors.require(isLongitude(given[0]), Error::InvalidPoleLongitude);
    errors.require(std::fabs(given[1]) < kNearPoleDegrees, Error::InvalidPoleLatitude);
    errors.require(isLongitude(given[2]), Error::InvalidPoleLongitude);
    const double distance = checkPoleDistance(given, errors), s1 = given[5], s2 = given[6];
    errors.require(std::min(s1, s2) >= kDegreeTolerance, Error::ZeroParallel);
    errors.require(std::max(s1, s2) <= kNearPoleDegrees, Error::ParallelBeyond90);
    errors.require(std::fabs(s2 - s1) > kDegreeTolerance, Error::EqualParallels);
    errors.require(s2 >= s1, Error::ParallelDistanceOrder);
    errors.require(std::max(s1, s2) <= distance, Error::ParallelNotBetweenPoles);
    errors.require(std::fabs(s1 + s2 - distance) <= kDegreeTolerance, Error::ParallelsNotEquidistant);
}

}  // namespace

const ProjectionFamily kBipolarFamily{CS_bipolarSetup, CS_bipolarCheck};
