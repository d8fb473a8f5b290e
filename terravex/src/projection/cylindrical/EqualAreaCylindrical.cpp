// The cylindrical equal-area projection (Snyder 1987, chapter 10), exact both ways: in the normal aspect with a
// standard parallel, and in the transverse aspect with a scale reduction on the central meridian. The ellipsoid's
// latitudes return through the authalic series, good to 1e-10 degree; a sphere is the ellipsoid with e = 0.

#include <terravex/support/Authalic.h>

#include "projection/Frame.h"

namespace {

// Turns geographic coordinates into an equal-area grid and back, in a normal and a transverse
// aspect. In both, a setup function derives the constants, sets the limits and binds the
// conversion, scale and check functions to a parameter struct that they read as const. The normal
// aspect keeps x and y independent. The transverse aspect goes through a second latitude, on the
// central meridian, whose meridian arc gives y, and it measures its scales by running its own
// forward conversion.
struct cs_NeacylParams_ {
    Frame frame;
    Spheroid spheroid;  // in system units
    double k0s;         // the scale along the equator
    cs_AuthalicCoefs_ authalic;
    double maxY;
};

// x is multiplied by k0s and y divided by it, so area is kept. With a standard parallel of 60
// degrees on a sphere, k0s is 0.5 and q is 2 sin(phi): x is 0.5 a dLambda and y is 2 a sin(phi).
int CS_neacylForward(const cs_NeacylParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double phi = foldLatitude(ll[1] * kDegree, status), dLambda = p.frame.wideDifference(ll[0], status);
    p.frame.toGrid(xy, p.spheroid.a * p.k0s * dLambda, p.spheroid.a / (2 * p.k0s) * p.authalic.q(std::sin(phi)));
    return status;
}

int CS_neacylInverse(const cs_NeacylParams_& p, double ll[2], const double xy[2]) {
    const auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    const double dLambda = clampTo(x / (p.spheroid.a * p.k0s), kWideLongitude, status);
    // What is left of y is q / qp, the sine of the authalic latitude. The clamp comes before the
    // arcsine, which would give NaN for a y past the pole.
    const double sinBeta = clampTo(y * 2 * p.k0s / (p.spheroid.a * p.authalic.qp), 1, status);
    p.frame.toGeographic(ll, dLambda, CS_authalicToGeodetic(p.authalic, std::asin(sinBeta)));
    return status;
}

double CS_neacylGridScale(const cs_NeacylParams_& p, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    // The cosine below goes to 0 at the poles, so latitudes past kNearPole get a fixed answer:
    // infinite up to 90 degrees, none beyond.
    if (!(std::fabs(phi) <= kNearPole)) return std::fabs(phi) > kHalfPi ? kNoScale : kInfiniteScale;
    const SinCos s = sinCos(phi);
    return p.k0s * std::sqrt(1 - p.spheroid.e2 * s.sin * s.sin) / s.cos;
}

// The two scales of an equal-area projection are reciprocal: a k of 2, as at 60 degrees on a
// sphere true at the equator, gives 0.5 here. A zero, negative or tiny k is answered before the
// division.
double CS_neacylMeridianScale(const cs_NeacylParams_& p, const double ll[2]) {
    const double k = CS_neacylGridScale(p, ll);
    return k <= 0 ? kNoScale : k <= 0.0001 ? kInfiniteScale : 1 / k;
}

void CS_neacylSetup(cs_CoordsysSetup_& block) {
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const SinCos s = sinCos(block.definition.parameters[0] * kDegree);
    const double k0s = s.cos / std::sqrt(1 - spheroid.e2 * s.sin * s.sin);
    const cs_AuthalicCoefs_ authalic = CS_authalicInverseSetup(spheroid.e2);
    const cs_NeacylParams_ p{Frame::of(block), spheroid, k0s, authalic, spheroid.a / (2 * k0s) * authalic.qp};
    setGeographicLimits(block, p.frame, {{-180, -90}, {180, 90}});
    setGridLimits(block, p.frame, centredBox(kPi * spheroid.a * k0s, spheroid.e == 0 ? kHalfPi * p.maxY : p.maxY));
    bindSlots(block, p,
              {.forward = CS_neacylForward,
               .inverse = CS_neacylInverse,
               .gridScale = CS_neacylGridScale,
               .meridianScale = CS_neacylMeridianScale,
               .convergence = noConvergence});
}

void CS_neacylCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    errors.require(isLongitude(definition.originLongitude), Error::InvalidOriginLongitude);
    errors.require(std::fabs(definition.parameters[0]) < 80, Error::InvalidParallel);
}

struct cs_TeacylParams_ {
    Frame frame;
    Spheroid spheroid;  // in system units
    // k0 multiplies y and divides x, which keeps areas equal.
    double phi0, k0;
    cs_AuthalicCoefs_ authalic;
    cs_MeridianArcCoefs_ arc, fromArc;
    double m0 = 0, mPole = 0;
    double maxX = 0;

    double arcOf(double phi) const { return CS_meridianArc(arc, phi); }
};

// The latitude in the transverse aspect, of an authalic latitude; the point lies beyond 90 degrees of longitude when
// the cosine is negative.
double transverseLatitude(double beta, double cosDLambda, int& status) {
    // tan(betaR) = tan(beta) / cos(dLambda): 45 degrees at a longitude difference of 60 gives
    // atan(1 / 0.5), or 63.43 degrees. Near a cosine of 0 the quotient has no bound, so its limit
    // is taken below: 90 degrees with the sign of beta, or 0 on the equator.
    if (std::fabs(cosDLambda) > kAngleTolerance) return std::atan(std::tan(beta) / cosDLambda);
    status = kOutsideDomain;
    return std::fabs(beta) > kAngleTolerance ? std::copysign(kHalfPi, beta) : 0;
}

// Gives x and y before the false origin; setup uses it too, for the grid limits. On a sphere at
// latitude 60, 30 degrees from the central meridian, betaR is 63.43 degrees and x is 0.5 * 0.5 * a
// / k0.
Xy teacylBare(const cs_TeacylParams_& p, const double ll[2], int& status) {
    const double dLambda = p.frame.foldedDifference(ll[0]);
    const double phi = latitudeMarkingPoles(ll[1], status);
    if (std::fabs(dLambda) > kHalfPi) status = kOutsideDomain;
    const SinCos d = sinCos(dLambda);
    const double beta = CS_authalicLatitude(p.authalic, phi), betaR = transverseLatitude(beta, d.cos, status);
    const double phiR = CS_authalicToGeodetic(p.authalic, betaR), y = (p.arcOf(phiR) - p.m0) * p.k0;
    const double kaOverK0 = p.spheroid.a / p.k0;
    if (std::fabs(d.cos) <= kAngleTolerance) {
        // A quarter round from the central meridian: the sphere knows x exactly, the ellipsoid takes the rim.
        return {p.spheroid.e == 0 ? kaOverK0 * std::cos(phi) * d.sin : std::copysign(kaOverK0, d.sin), y};
    }
    const SinCos r = sinCos(phiR);
    const double cosBetaR = std::cos(betaR), cosBeta = std::cos(beta);
    const double x =
        cosBeta == 0 ? 0
                     : kaOverK0 * cosBeta * r.cos * d.sin / (cosBetaR * std::sqrt(1 - p.spheroid.e2 * r.sin * r.sin));
    return {x, y};
}

constexpr auto CS_teacylForward = forwardOfBare<teacylBare, cs_TeacylParams_>;

int CS_teacylInverse(const cs_TeacylParams_& p, double ll[2], const double xy[2]) {
    const auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    double dLambda = 0, phi;
    // y is an arc times k0, counted from the origin latitude; undoing both gives the arc from the
    // equator.
    const double phiR = CS_meridianArcInverse(p.fromArc, y / p.k0 + p.m0);
    const SinCos r = sinCos(phiR);
    // The division by r.cos below breaks down here and the longitude is undetermined: it stays 0,
    // and phi takes the pole on the same side.
    if (std::fabs(r.cos) <= kAngleTolerance) {
        status = kOutsideRange;
        phi = std::copysign(kHalfPi, r.sin);
    } else {
        const double betaR = CS_authalicLatitude(p.authalic, phiR), cosBetaR = std::cos(betaR);
        const double s = x * p.k0 / p.spheroid.a * std::sqrt(1 - p.spheroid.e2 * r.sin * r.sin) * cosBetaR / r.cos;
        // w is the angle away from the central meridian. Going back from the forward example, s is
        // 0.25, so tan(dLambda) is 0.25 / (0.968 * 0.447), giving 30 degrees, and sin(beta) is
        // 0.968 * 0.894, giving 60 degrees.
        const SinCos w = sinCos(std::asin(clampTo(s, 1, status)));
        dLambda = std::atan2(w.sin, w.cos * cosBetaR);
        phi = CS_authalicToGeodetic(p.authalic, safeAsin(w.cos * std::sin(betaR)));
    }
    p.frame.toGeographic(ll, dLambda, foldLatitude(phi, status));
    return status;
}

double CS_teacylGridScale(const cs_TeacylParams_& p, const double ll[2]) {
    const MeasuredScale k = scaleAlongParallel<CS_teacylForward>(p, p.spheroid, ll);
    return k.isInside && k.scale > 0 ? k.scale : kNoScale;
}

double CS_teacylMeridianScale(const cs_TeacylParams_& p, const double ll[2]) {
    return scaleAlongMeridian<CS_teacylForward>(p, p.spheroid, ll).ifInside();
}

int CS_teacylGeoCheck(const cs_TeacylParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* ll) {
        // The negated <= makes a NaN latitude count as outside.
        return !(std::fabs(ll[1]) <= 90) || std::fabs(p.frame.foldedDifference(ll[0])) > kNearPole;
    });
}

int CS_teacylGridCheck(const cs_TeacylParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* xy) {
        const auto [x, y] = p.frame.fromGrid(xy);
        // m0 is added back because the poles lie at equal arcs from the equator, not from the
        // origin latitude.
        return !(std::fabs(x) <= p.maxX) || !(std::fabs(y / p.k0 + p.m0) <= p.mPole);
    });
}

void CS_teacylSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const double k0 = definition.scaleReduction;
    cs_TeacylParams_ p{Frame::of(block),
                       spheroid,
                       definition.originLatitude * kDegree,
                       k0,
                       CS_authalicInverseSetup(spheroid.e2),
                       CS_meridianArcSetup(spheroid.a, spheroid.e2),
                       CS_meridianArcInverseSetup(spheroid.a, spheroid.e2)};
    // teacylBare subtracts m0, so it must be set before the grid limits are worked out below.
    p.m0 = p.arcOf(p.phi0);
    p.mPole = p.arcOf(kHalfPi);
    p.maxX = spheroid.a / k0 / (1 - spheroid.e2);
    // Beyond a scale reduction of 1 the lines of true scale are gone; ten degrees is what remains useful.
    const double halfWidth = (k0 < 1 ? 2 * std::acos(k0) * kRadian : 0) + 10;
    setGeographicLimits(block, p.frame, {{-halfWidth, -84}, {halfWidth, 84}});
    int ignored = kInside;
    // Reads the western limit back from the block, so setGeographicLimits has to run first.
    const double west[] = {definition.originLongitude + CS_normalizeDeg180(block.geographicLimits.min.x),
                           definition.originLatitude},
                 south[] = {definition.originLongitude, -84}, north[] = {definition.originLongitude, 84};
    const double xMin = teacylBare(p, west, ignored).x;
    setGridLimits(block, p.frame, {{xMin, teacylBare(p, south, ignored).y}, {-xMin, teacylBare(p, north, ignored).y}});
    bindSlots(block, p,
              {.forward = CS_teacylForward,
               .inverse = CS_teacylInverse,
               .gridScale = CS_teacylGridScale,
               .meridianScale = CS_teacylMeridianScale,
               .geoCheck = CS_teacylGeoCheck,
               .gridCheck = CS_teacylGridCheck});
}

void CS_teacylCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    checkOrigin(definition, errors);
    checkScaleReduction(definition, errors);
}

}  // namespace

const ProjectionFamily kNeacylFamily{CS_neacylSetup, CS_neacylCheck};
const ProjectionFamily kTeacylFamily{CS_teacylSetup, CS_teacylCheck};
