// Lambert azimuthal equal-area (Snyder 1987, chapter 24), exact both ways in every aspect, on the sphere or through
// the authalic latitude of the ellipsoid. The grid may be turned by a y-axis azimuth.

#include <terravex/support/Authalic.h>

#include "projection/azimuthal/Aspect.h"

namespace {

// Filled once by the setup and read-only afterwards. In the polar aspects beta1 and d keep their
// defaults, since the polar formulas do not use them and computing d there would divide zero by
// zero.
struct cs_AzmeaParams_ {
    Frame frame;
    AspectOrigin origin;
    SinCos turn;
    Spheroid spheroid;  // in system units
    cs_AuthalicCoefs_ authalic;
    double originTolerance;
    SinCos beta1 = {0, 1};
    double rq = 0, d = 1;  // the authalic sphere's radius, and the scale that keeps the origin true

    double ka() const { return spheroid.a; }
    bool isSphere() const { return spheroid.e == 0; }
};

// qp - q(sin phi) for the north pole, or qp + q for the south, in the form that keeps its digits near that pole.
double areaToPole(const cs_AuthalicCoefs_& authalic, double phi, double sign) {
    // Near the pole 1 - s would subtract nearly equal numbers; the half-angle form does not.
    const double s = sign * std::sin(phi), w = 2 * square(std::sin((kHalfPi - sign * phi) / 2));  // 1 - s
    // The sphere needs its own branch because the general form divides by e.
    if (authalic.e == 0) return 2 * w;
    const double e = authalic.e, e2 = authalic.e2;
    return w * (1 + e2 * s) / (1 - e2 * s * s) + (1 - e2) * std::atanh(e * w / (1 - e2 * s)) / e;
}

int CS_azmeaForward(const cs_AzmeaParams_& p, double xy[2], const double ll[2]) {
    auto [dLambda, phi, status] = p.frame.toLocal(ll);
    flagOtherPole(p.origin, phi, status);
    const SinCos lambda = sinCos(dLambda);
    const double q = p.authalic.q(std::sin(phi)), qp = p.authalic.qp;
    Xy bare;
    if (p.origin.aspect == Aspect::NorthPolar) {
        const double rho = p.ka() * safeSqrt(areaToPole(p.authalic, phi, 1));
        bare = {rho * lambda.sin, -rho * lambda.cos};
    } else if (p.origin.aspect == Aspect::SouthPolar) {
        const double rho = p.ka() * safeSqrt(areaToPole(p.authalic, phi, -1));
        bare = {rho * lambda.sin, rho * lambda.cos};
    } else {
        // Rounding can carry q / qp just past 1 at a pole, which would make the root's argument
        // negative.
        const double sinBeta = std::clamp(q / qp, -1.0, 1.0), cosBeta = safeSqrt(1 - sinBeta * sinBeta);
        // One plus the cosine of the angular distance from the origin: 2 at the origin and 0 at
        // its antipode. The floor below keeps the division finite there.
        double t = 1 + p.beta1.sin * sinBeta + p.beta1.cos * cosBeta * lambda.cos;
        if (t < kAngleTolerance) {
            status = kOutsideDomain;
            t = kAngleTolerance;
        }
        const double b = p.rq * std::sqrt(2 / t);
        // Multiplying x by d and dividing y by it leaves areas unchanged.
        bare = {b * p.d * cosBeta * lambda.sin, b / p.d * (p.beta1.cos * sinBeta - p.beta1.sin * cosBeta * lambda.cos)};
    }
    const Xy turned = rotated(bare, p.turn);
    p.frame.toGrid(xy, turned.x, turned.y);
    return status;
}

// Undoes the forward's steps in reverse: grid to local first, then the turn. Near the origin the
// direction is undefined and the oblique formula would divide by rho, so the origin itself is
// returned.
int CS_azmeaInverse(const cs_AzmeaParams_& p, double ll[2], const double xy[2]) {
    const auto [x, y] = rotatedBack(p.frame.fromGrid(xy), p.turn);
    int status = kInside;
    double dLambda = 0, phi = p.origin.phi0;
    if (!(std::fabs(x) < p.originTolerance && std::fabs(y) < p.originTolerance)) {
        double beta;
        if (isPolar(p.origin.aspect)) {
            // The square of the radius at which the opposite pole is drawn as a circle. On the
            // sphere it is 4 ka squared, so rho = ka gives 1 - 2/4 = 0.5 and latitude 30, matching
            // the forward.
            const double most = 2 * p.ka() * p.ka() * p.authalic.qp;
            const double rho2 = clampTo(x * x + y * y, most, status);
            const bool isNorth = p.origin.aspect == Aspect::NorthPolar;
            beta = safeAsin(1 - 2 * rho2 / most) * (isNorth ? 1 : -1);
            dLambda = isNorth ? std::atan2(x, -y) : std::atan2(x, y);
        } else {
            // The factor d is taken out again to get a distance on the authalic sphere, whose
            // antipode lies at 2 rq.
            const double rho = clampTo(std::hypot(x / p.d, p.d * y), 2 * p.rq, status);
            const SinCos ce = sinCos(2 * safeAsin(rho / (2 * p.rq)));
            beta = safeAsin(ce.cos * p.beta1.sin + p.d * p.beta1.cos * y * ce.sin / rho);
            dLambda = std::atan2(x * ce.sin, p.d * p.beta1.cos * rho * ce.cos - p.d * p.d * p.beta1.sin * y * ce.sin);
        }
        phi = CS_authalicToGeodetic(p.authalic, beta);
    }
    // A pole that is not the origin has no single longitude. A status raised earlier by clamping
    // is kept.
    if (std::fabs(phi) > kNearPole && status == kInside && !isOriginPole(p.origin, phi)) status = kOutsideRange;
    p.frame.toGeographic(ll, dLambda, phi);
    return status;
}

double CS_azmeaGridScale(const cs_AzmeaParams_& p, const double ll[2]) {
    double phi = ll[1] * kDegree;
    if (std::fabs(phi) > kHalfPi) phi = std::fmod(phi, kHalfPi);
    if (isPolar(p.origin.aspect)) {
        const double sign = p.origin.aspect == Aspect::NorthPolar ? 1 : -1;
        // The opposite pole is a point drawn as a whole circle, so the scale has no bound.
        if (sign * phi < -kNearPole) return kInfiniteScale;
        const SinCos f = sinCos(phi);
        const double m = parallelRadius(f, p.spheroid.e2);
        // At the origin's pole both radius and parallel shrink to nothing; 1 is the limit of their
        // ratio.
        return std::fabs(m) <= kAngleTolerance ? 1 : safeSqrt(areaToPole(p.authalic, phi, sign)) / m;
    }
    if (p.isSphere()) {
        const SinCos f = sinCos(phi);
        // On the sphere the closed form is enough: 90 degrees from the origin t is 1 and the scale
        // is about 1.414.
        const double t =
            1 + p.origin.p.sin * f.sin + p.origin.p.cos * f.cos * std::cos(ll[0] * kDegree - p.frame.lambda0);
        return t <= kAngleTolerance ? kInfiniteScale : std::sqrt(2 / t);
    }
    const double origin[] = {p.frame.lambda0 * kRadian, p.origin.phi0 * kRadian};
    const MeasuredScale k = scaleAcrossRadius<CS_azmeaForward>(p, p.spheroid, origin, ll);
    return k.isInside ? k.scale : kNoScale;
}

// In an equal-area projection the scales along and across the radius multiply to 1, so this is the
// reciprocal. A negative result is passed on unchanged and an infinite one becomes 0.
double CS_azmeaMeridianScale(const cs_AzmeaParams_& p, const double ll[2]) {
    const double k = CS_azmeaGridScale(p, ll);
    return k < 0 ? k : k >= kInfiniteScale ? 0 : 1 / k;
}

void CS_azmeaSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const double a = block.datum.equatorialRadius;
    cs_AzmeaParams_ p{Frame::of(block),
                      aspectOf(definition.originLatitude * kDegree),
                      axisTurn(definition.parameters[0] * kDegree),
                      spheroid,
                      CS_authalicInverseSetup(spheroid.e2),
                      a == 1 || a == 3 ? 2e-10 : 0.001 * definition.scale};
    // On the sphere qp is 2, so rq equals the radius. It must be set before d, which divides by
    // it.
    p.rq = spheroid.a * std::sqrt(p.authalic.qp / 2);
    if (!isPolar(p.origin.aspect)) {
        const SinCos phi1 = p.origin.p;
        p.beta1 = sinCos(safeAsin(p.authalic.q(phi1.sin) / p.authalic.qp));
        // Makes the scale true in every direction at the origin. On the sphere beta1 equals the
        // origin latitude and d comes out as 1.
        p.d = spheroid.a * parallelRadius(phi1, spheroid.e2) / (p.rq * p.beta1.cos);
    }
    const bool isEquatorial = p.origin.aspect == Aspect::Equatorial;
    setGeographicLimits(block, p.frame, aspectLimits(p.origin, 75, isEquatorial ? 90 : 30, 30));
    // A polar cap spans all longitudes, so unless the definition sets a range the block's limits
    // are centred on 0.
    if (isPolar(p.origin.aspect) && !definition.geographicRange.isSet()) block.centralMeridian = 0;
    setGridLimits(block, p.frame, centredBox(spheroid.a, spheroid.a));
    bindSlots(block, p,
              {.forward = CS_azmeaForward,
               .inverse = CS_azmeaInverse,
               .gridScale = CS_azmeaGridScale,
               .meridianScale = CS_azmeaMeridianScale,
               .geoCheck = checkByForward<CS_azmeaForward>});
}

void CS_azmeaCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    checkOrigin(definition, errors);
    // The bound is strict: 180 and -180 are both refused.
    errors.require(std::fabs(definition.parameters[0]) < 180, Error::InvalidAzimuth);
}

}  // namespace

const ProjectionFamily kAzmeaFamily{CS_azmeaSetup, CS_azmeaCheck};
