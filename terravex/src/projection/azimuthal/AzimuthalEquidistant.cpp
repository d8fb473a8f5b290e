// The azimuthal equidistant projection (Snyder 1987, chapter 25). Exact on the sphere and, by the meridian arc, in the
// polar aspects of the ellipsoid; its other aspects use the series in the distance of Snyder's 25-19 to 25-24, 8 mm
// off at 100 km and 4 m at 800 km, and stop at 90 degrees from the origin. "AZMED-ELEV" raises the equatorial radius.

#include "projection/azimuthal/Aspect.h"

namespace {

using enum ProjectionCode;

struct cs_AzmedParams_ {
    Frame frame;
    AspectOrigin origin;
    SinCos turn;
    Spheroid spheroid;  // in system units, raised for "AZMED-ELEV"
    double originTolerance;
    double maxRadius;
    cs_MeridianArcCoefs_ arc, fromArc;
    double mp = 0;  // the meridian arc to the pole
    double n0 = 0, g = 0;

    double ka() const { return spheroid.a; }
    bool isSphere() const { return spheroid.e == 0; }
};

// Distance and azimuth from the origin, on the ellipsoid, to the fifth power of the distance.
Xy seriesPoint(const cs_AzmedParams_& p, double dLambda, double phi, int& status) {
    const double e2 = p.spheroid.e2;
    const SinCos f = sinCos(phi), o = p.origin.p, d = sinCos(dLambda);
    double psi = std::copysign(kHalfPi, phi);
    if (std::fabs(phi) <= kNearPole) {
        const double n = p.ka() / std::sqrt(1 - e2 * f.sin * f.sin);
        psi = std::atan((1 - e2) * f.sin / f.cos + e2 * p.n0 * o.sin / (n * f.cos));
    }
    const SinCos s = sinCos(psi);
    const double u = s.cos * d.sin, v = s.sin * o.cos - o.sin * s.cos * d.cos;
    const double az = std::hypot(u, v) < 1e-12 ? (v < 0 ? -kPi : 0) : std::atan2(u, v);
    const double distance = std::atan2(std::hypot(u, v), o.sin * s.sin + o.cos * s.cos * d.cos);
    if (distance > kHalfPi) status = kOutsideDomain;
    const SinCos a = sinCos(az);
    const double h = p.spheroid.e * o.cos * a.cos / std::sqrt(1 - e2), h2 = h * h, g = p.g;
    const double s2 = distance * distance;
    const double z =
        p.n0 * distance *
        (1 - s2 * h2 * (1 - h2) / 6 + (s2 * distance / 8) * g * h * (1 - 2 * h2) +
         (s2 * s2 / 120) * (h2 * (4 - 7 * h2) - 3 * g * g * (1 - 7 * h2)) - (s2 * s2 * distance / 48) * g * h);
    return {z * a.sin, z * a.cos};
}

int CS_azmedForward(const cs_AzmedParams_& p, double xy[2], const double ll[2]) {
    auto [dLambda, phi, status] = p.frame.toLocal(ll);
    flagPole(phi, status);
    const SinCos lambda = sinCos(dLambda);
    Xy bare;
    if (isPolar(p.origin.aspect)) {
        const bool isNorth = p.origin.aspect == Aspect::NorthPolar;
        const double m = CS_meridianArc(p.arc, phi), rho = isNorth ? p.mp - m : p.mp + m;
        bare = {rho * lambda.sin, isNorth ? -rho * lambda.cos : rho * lambda.cos};
    } else if (p.isSphere()) {
        const SinCos f = sinCos(phi), o = p.origin.p;
        const double east = f.cos * lambda.sin, north = o.cos * f.sin - o.sin * f.cos * lambda.cos;
        const double cosZ = o.sin * f.sin + o.cos * f.cos * lambda.cos, z = std::atan2(std::hypot(east, north), cosZ);
        if (cosZ < -0.9999999515) status = kOutsideDomain;
        const double factor = z < kAngleTolerance ? 0 : p.ka() * z / std::sin(z);
        bare = {factor * east, factor * north};
    } else {
        bare = seriesPoint(p, dLambda, phi, status);
    }
    const Xy turned = rotated(bare, p.turn);
    p.frame.toGrid(xy, turned.x, turned.y);
    return status;
}

int CS_azmedInverse(const cs_AzmedParams_& p, double ll[2], const double xy[2]) {
    auto [x, y] = rotatedBack(p.frame.fromGrid(xy), p.turn);
    int status = kInside;
    double rho = std::hypot(x, y), dLambda = 0, phi = p.origin.phi0;
    if (!(rho >= p.originTolerance)) {
        p.frame.toGeographic(ll, 0, phi);
        return isPolar(p.origin.aspect) ? kOutsideRange : kInside;
    }
    if (!(rho < p.maxRadius)) {
        status = kOutsideDomain;
        x *= p.maxRadius / rho;
        y *= p.maxRadius / rho;
        rho = p.maxRadius;
    }
    const SinCos o = p.origin.p;
    if (p.origin.aspect == Aspect::NorthPolar) {
        dLambda = std::atan2(x, -y);
        phi = CS_meridianArcInverse(p.fromArc, p.mp - rho);
    } else if (p.origin.aspect == Aspect::SouthPolar) {
        dLambda = std::atan2(x, y);
        phi = CS_meridianArcInverse(p.fromArc, rho - p.mp);
    } else if (p.isSphere()) {
        const SinCos z = sinCos(rho / p.ka());
        phi = safeAsin(y / rho * z.sin * o.cos + z.cos * o.sin);
        dLambda = std::atan2(x * z.sin, rho * z.cos * o.cos - y * z.sin * o.sin);
    } else {
        const double e2 = p.spheroid.e2, az = std::atan2(x, y);
        const SinCos a = sinCos(az);
        const double bigA = -square(p.spheroid.e * o.cos) * a.cos * a.cos / (1 - e2);
        const double bigB = 3 * e2 * (1 - bigA) * o.sin * o.cos * a.cos / (1 - e2);
        const double d = rho / p.n0, d3 = d * d * d;
        const double bigE = d - bigA * (1 + bigA) * d3 / 6 - bigB * (1 + 3 * bigA) * d3 * d / 24;
        if (bigE > kHalfPi) status = kOutsideDomain;
        const double bigF = 1 - bigA * bigE * bigE / 2 - bigB * bigE * bigE * bigE / 6;
        const SinCos e = sinCos(bigE);
        const double sinPsi = std::clamp(o.sin * e.cos + o.cos * e.sin * a.cos, -1.0, 1.0);
        dLambda = std::atan2(a.sin * e.sin, o.cos * e.cos - o.sin * e.sin * a.cos);
        phi = std::atan2(sinPsi - e2 * bigF * o.sin, (1 - e2) * safeSqrt(1 - sinPsi * sinPsi));
    }
    if (std::fabs(phi) > kNearPole) status = kOutsideRange;
    p.frame.toGeographic(ll, dLambda, phi);
    return status;
}

double CS_azmedGridScale(const cs_AzmedParams_& p, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    if (isPolar(p.origin.aspect)) {
        const double sign = p.origin.aspect == Aspect::NorthPolar ? 1 : -1;
        if (sign * phi >= kNearPole) return 1;
        if (sign * phi <= -kNearPole) return kInfiniteScale;
        const SinCos f = sinCos(phi);
        const double rho = p.mp - sign * CS_meridianArc(p.arc, phi, f);
        return rho / (p.ka() * parallelRadius(f, p.spheroid.e2));
    }
    if (p.isSphere()) {
        const SinCos f = sinCos(phi), o = p.origin.p;
        const double cosZ = f.sin * o.sin + f.cos * o.cos * std::cos(p.frame.foldedDifference(ll[0]));
        if (cosZ > 0.9999999515) return 1;
        if (cosZ < -0.9999999515) return kInfiniteScale;
        const double z = std::acos(cosZ);
        return z / std::sin(z);
    }
    const double origin[] = {p.frame.lambda0 * kRadian, p.origin.phi0 * kRadian};
    const MeasuredScale k = scaleAcrossRadius<CS_azmedForward>(p, p.spheroid, origin, ll);
    return k.isInside ? k.scale : kNoScale;
}

int CS_azmedGeoCheck(const cs_AzmedParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* ll) {
        const double phi = ll[1] * kDegree;
        const bool isAntipode = std::fabs(phi + p.origin.phi0) <= kAngleTolerance &&
                                std::fabs(std::fabs(p.frame.foldedDifference(ll[0])) - kPi) <= kAngleTolerance;
        return !(std::fabs(phi) <= kHalfPi) || isAntipode;
    });
}

int CS_azmedGridCheck(const cs_AzmedParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* xy) {
        const Xy bare = p.frame.fromGrid(xy);
        return !(std::hypot(bare.x, bare.y) <= p.maxRadius);
    });
}

void CS_azmedSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double elevation = block.code == AzmedElev ? definition.parameters[1] * definition.unitScale : 0;
    const double a = block.datum.equatorialRadius, k = definition.scale, ka = (a + elevation) * k;
    const Spheroid spheroid{ka, block.datum.eccentricity, block.datum.e2()};
    cs_AzmedParams_ p{Frame::of(block),
                      aspectOf(definition.originLatitude * kDegree),
                      axisTurn(definition.parameters[0] * kDegree),
                      spheroid,
                      a <= 3 ? ka / 6.3e9 : 0.001 * k,
                      kPi * ka,
                      CS_meridianArcSetup(ka, spheroid.e2),
                      CS_meridianArcInverseSetup(ka, spheroid.e2)};
    p.mp = CS_meridianArc(p.arc, kHalfPi, {1, 0});
    p.maxRadius = 2 * p.mp;
    const double eSin = spheroid.e * p.origin.p.sin;
    p.n0 = ka / std::sqrt(1 - eSin * eSin);
    p.g = eSin / std::sqrt(1 - spheroid.e2);
    setGeographicLimits(block, p.frame, aspectLimits(p.origin, 60, 10, 10));
    setGridLimits(block, p.frame, centredBox(k * 1.2e6, k * 1.2e6));
    bindSlots(block, p,
              {.forward = CS_azmedForward,
               .inverse = CS_azmedInverse,
               .gridScale = CS_azmedGridScale,
               .meridianScale = unitScale<cs_AzmedParams_>,
               .geoCheck = CS_azmedGeoCheck,
               .gridCheck = CS_azmedGridCheck});
}

void CS_azmedCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    checkOrigin(definition, errors);
    errors.require(std::fabs(definition.parameters[0]) < 180, Error::InvalidAzimuth);
    if (code == AzmedElev)
        errors.require(definition.parameters[1] >= -25000 && definition.parameters[1] <= 50000,
                       Error::InvalidElevation);
}

}  // namespace

const ProjectionFamily kAzmedFamily{CS_azmedSetup, CS_azmedCheck};
