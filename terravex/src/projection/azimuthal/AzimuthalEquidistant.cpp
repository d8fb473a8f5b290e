// The azimuthal equidistant projection (Snyder 1987, chapter 25). Exact on the sphere and, by the meridian arc, in the
// polar aspects of the ellipsoid; its other aspects take the distance and azimuth of the engine's geodesics, good to a
// tenth of a millimetre, and stop at 90 degrees from the origin. "AZMED-ELEV" raises the equatorial radius.

#include "projection/azimuthal/Aspect.h"

namespace {

using enum ProjectionCode;

// The lengths share the system's unit, and both arc coefficient sets must come from the same
// radius and eccentricity, or forward and inverse would disagree.
struct cs_AzmedParams_ {
    Frame frame;
    AspectOrigin origin;
    SinCos turn;
    Spheroid spheroid;  // in system units, raised for "AZMED-ELEV"
    double originTolerance;
    double maxRadius;
    cs_MeridianArcCoefs_ arc, fromArc;
    double mp = 0;  // the meridian arc to the pole

    double ka() const { return spheroid.a; }
    bool isSphere() const { return spheroid.e == 0; }
};

// The exact distance and azimuth from the origin, by the engine's geodesics; 90 degrees of arc from it is the edge.
Xy geodesicPoint(const cs_AzmedParams_& p, const double ll[2], double phi, int& status) {
    const double origin[] = {p.frame.lambda0 * kRadian, p.origin.phi0 * kRadian}, place[] = {ll[0], phi * kRadian};
    // Beyond 90 degrees the status is raised but the point is still computed.
    if (CS_greatCircleDistanceDeg(origin, place) > 90) status = kOutsideDomain;
    double distance = 0;
    // The call returns the azimuth and fills in `distance`, so it has to run before the distance
    // is used in the result.
    const SinCos az = sinCos(CS_geodesicInverse(p.ka(), p.spheroid.e2, origin, place, distance) * kDegree);
    return {distance * az.sin, distance * az.cos};
}

int CS_azmedForward(const cs_AzmedParams_& p, double xy[2], const double ll[2]) {
    auto [dLambda, phi, status] = p.frame.toLocal(ll);
    flagOtherPole(p.origin, phi, status);
    const SinCos lambda = sinCos(dLambda);
    Xy bare;
    if (isPolar(p.origin.aspect)) {
        const bool isNorth = p.origin.aspect == Aspect::NorthPolar;
        // The arc is signed from the equator. From the north pole rho is 0 at the pole, mp at the
        // equator and 2 mp at the south pole; the southern aspect mirrors this.
        const double m = CS_meridianArc(p.arc, phi), rho = isNorth ? p.mp - m : p.mp + m;
        bare = {rho * lambda.sin, isNorth ? -rho * lambda.cos : rho * lambda.cos};
    } else if (p.isSphere()) {
        const SinCos f = sinCos(phi), o = p.origin.p;
        const double east = f.cos * lambda.sin, north = o.cos * f.sin - o.sin * f.cos * lambda.cos;
        // The arctangent of both components keeps its precision near 0 and 180 degrees, where an
        // arccosine loses digits.
        const double cosZ = o.sin * f.sin + o.cos * f.cos * lambda.cos, z = std::atan2(std::hypot(east, north), cosZ);
        // This cosine is reached about 0.018 degrees from the antipode, where the direction from
        // the origin is no longer well defined.
        if (cosZ < -0.9999999515) status = kOutsideDomain;
        // The vector (east, north) has length sin z, so this factor stretches it to the arc length
        // ka times z. At 90 degrees it is ka times pi / 2. At the origin 0 avoids dividing zero by
        // zero.
        const double factor = z < kAngleTolerance ? 0 : p.ka() * z / std::sin(z);
        bare = {factor * east, factor * north};
    } else {
        bare = geodesicPoint(p, ll, phi, status);
    }
    const Xy turned = rotated(bare, p.turn);
    p.frame.toGrid(xy, turned.x, turned.y);
    return status;
}

int CS_azmedInverse(const cs_AzmedParams_& p, double ll[2], const double xy[2]) {
    auto [x, y] = rotatedBack(p.frame.fromGrid(xy), p.turn);
    int status = kInside;
    double rho = std::hypot(x, y), dLambda = 0, phi = p.origin.phi0;
    // No direction can be read from a point this close to the origin, and the spherical formula
    // divides by rho, so the origin is returned directly.
    if (!(rho >= p.originTolerance)) {
        p.frame.toGeographic(ll, 0, phi);
        return kInside;
    }
    // A point beyond the rim is pulled back along its own direction, so its azimuth survives. Here
    // x and y must be scaled before rho is overwritten.
    if (!(rho < p.maxRadius)) {
        status = kOutsideDomain;
        x *= p.maxRadius / rho;
        y *= p.maxRadius / rho;
        rho = p.maxRadius;
    }
    const SinCos o = p.origin.p;
    if (p.origin.aspect == Aspect::NorthPolar) {
        dLambda = std::atan2(x, -y);
        // Turns the distance from the pole back into an arc from the equator: rho = mp gives 0,
        // the equator, and rho = 2 mp gives -mp, the south pole.
        phi = CS_meridianArcInverse(p.fromArc, p.mp - rho);
    } else if (p.origin.aspect == Aspect::SouthPolar) {
        dLambda = std::atan2(x, y);
        phi = CS_meridianArcInverse(p.fromArc, rho - p.mp);
    } else if (p.isSphere()) {
        const SinCos z = sinCos(rho / p.ka());
        phi = safeAsin(y / rho * z.sin * o.cos + z.cos * o.sin);
        dLambda = std::atan2(x * z.sin, rho * z.cos * o.cos - y * z.sin * o.sin);
    } else {
        const double origin[] = {p.frame.lambda0 * kRadian, p.origin.phi0 * kRadian};
        double place[2];
        // The geodesic is run from the origin with the azimuth clockwise from north, hence x
        // before y. A nonzero return counts as outside the domain.
        if (CS_geodesicDirect(p.ka(), p.spheroid.e2, origin, std::atan2(x, y) * kRadian, rho, place) != 0)
            status = kOutsideDomain;
        // The same 90 degree edge as in geodesicPoint, so both directions flag the same region.
        if (CS_greatCircleDistanceDeg(origin, place) > 90) status = kOutsideDomain;
        dLambda = CS_normalizeRadPi(place[0] * kDegree - p.frame.lambda0);
        phi = place[1] * kDegree;
    }
    if (std::fabs(phi) > kNearPole && !isOriginPole(p.origin, phi)) status = kOutsideRange;
    p.frame.toGeographic(ll, dLambda, phi);
    return status;
}

// This is the scale across the radius; along it distances are true. The polar aspects and the
// sphere have closed forms, and the remaining case is measured numerically through the forward.
double CS_azmedGridScale(const cs_AzmedParams_& p, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    if (isPolar(p.origin.aspect)) {
        const double sign = p.origin.aspect == Aspect::NorthPolar ? 1 : -1;
        if (sign * phi >= kNearPole) return 1;
        if (sign * phi <= -kNearPole) return kInfiniteScale;
        const SinCos f = sinCos(phi);
        const double rho = p.mp - sign * CS_meridianArc(p.arc, phi, f);
        // A circle of radius rho on the grid stands for a parallel, so the scale is the ratio of
        // the two radii. On the sphere, the equator seen from a pole gives pi / 2, about 1.571.
        return rho / (p.ka() * parallelRadius(f, p.spheroid.e2));
    }
    if (p.isSphere()) {
        const SinCos f = sinCos(phi), o = p.origin.p;
        const double cosZ = f.sin * o.sin + f.cos * o.cos * std::cos(p.frame.foldedDifference(ll[0]));
        // The two cut-offs keep z / sin z from dividing by zero: its limit is 1 at the origin, and
        // it grows without bound at the antipode.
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
        // The negated comparison also refuses a NaN latitude.
        return !(std::fabs(phi) <= kHalfPi) || isAntipode;
    });
}

int CS_azmedGridCheck(const cs_AzmedParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* xy) {
        // The turn is not undone because a rotation leaves the distance from the origin unchanged.
        const Xy bare = p.frame.fromGrid(xy);
        return !(std::hypot(bare.x, bare.y) <= p.maxRadius);
    });
}

void CS_azmedSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    // The second parameter is read only for AzmedElev, and unitScale brings it to the unit of the
    // equatorial radius.
    const double elevation = block.code == AzmedElev ? definition.parameters[1] * definition.unitScale : 0;
    // The elevation is added before scaling to system units: with a radius of 6378137, an
    // elevation of 1000 and scale 1, ka is 6379137. The eccentricity is not changed, so the
    // ellipsoid grows but keeps its shape.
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
    // Needs the arc coefficients built just above. The exact sine and cosine of the pole are
    // passed in, so no rounding of kHalfPi enters.
    p.mp = CS_meridianArc(p.arc, kHalfPi, {1, 0});
    // Replaces the provisional pi times ka with the true pole-to-pole length. The two agree on the
    // sphere, but on an ellipsoid the meridian is shorter.
    p.maxRadius = 2 * p.mp;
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
    // Checked only for the code whose setup reads it. Both ends are allowed, and the limits apply
    // to the parameter as given, before unitScale.
    if (code == AzmedElev)
        errors.require(definition.parameters[1] >= -25000 && definition.parameters[1] <= 50000,
                       Error::InvalidElevation);
}

}  // namespace

const ProjectionFamily kAzmedFamily{CS_azmedSetup, CS_azmedCheck};
