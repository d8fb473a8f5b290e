// The American polyconic (Snyder 1987, chapter 18), exact forwards; the inverse is Newton's on the latitude, good to
// 4.85e-8 radian. True to scale along every parallel and along the central meridian.

#include "projection/conic/Cone.h"

namespace {

// Unrolls a separate cone for each parallel, so a point's place follows from its cone's radius,
// the angle at that cone's apex and the meridian arc. Forward is built on plycnBare, which setup
// also calls to turn the geographic limits into grid limits. The inverse has no closed form: it
// corrects the latitude with the arc and its derivative, then reads the longitude off x. Heights
// are counted from the origin's latitude, so the inverse and the grid check first shift them to
// the equator.
constexpr int kMostCorrections = 11;

// The derivative of the meridian arc's series by the latitude, in equatorial radii, as a cubic in cos 2 phi.
struct cs_MeridianArcRateCoefs_ {
    double r0, r1, r2, r3;
};

cs_MeridianArcRateCoefs_ CS_meridianArcRateSetup(double e2) {
    const double e4 = e2 * e2, e6 = e4 * e2;
    // Differentiating the arc c0 phi - c2 sin 2 phi + c4 sin 4 phi - c6 sin 6 phi leaves cosines
    // of 2, 4 and 6 phi. With k = cos 2 phi, cos 4 phi = 2 k^2 - 1 and cos 6 phi = 4 k^3 - 3 k
    // make it a cubic; t4 is 4 c4 and t3 is 6 c6. For e2 = 0 the coefficients are 1, 0, 0, 0.
    const double t6 = 45.0 / 1024 * e6, t4 = 4 * (15.0 / 256 * e4 + t6), t3 = 6 * 35.0 / 3072 * e6;
    return {1 - e2 / 4 - 3.0 / 64 * e4 - 5.0 / 256 * e6 - t4, 3 * t3 - 2 * (3.0 / 8 * e2 + 3.0 / 32 * e4 + t6), 2 * t4,
            -4 * t3};
}

double CS_meridianArcRate(const cs_MeridianArcRateCoefs_& c, double phi) {
    const double k = std::cos(2 * phi);
    return ((c.r3 * k + c.r2) * k + c.r1) * k + c.r0;
}

struct cs_PlycnParams_ {
    Frame frame;
    Spheroid spheroid;  // in system units; e is 0 on the sphere
    double phi0;
    cs_MeridianArcCoefs_ arc;
    cs_MeridianArcRateCoefs_ rate;
    double m0 = 0, quarterMeridian = 0;

    double equatorY() const { return -m0; }
};

Xy plycnBare(const cs_PlycnParams_& p, const double ll[2], int& status) {
    double phi = ll[1] * kDegree;
    if (std::fabs(phi) > kNearPole) status = kOutsideRange;
    phi = foldLatitude(phi, status);
    double dLambda = p.frame.longitudeDifference(ll[0], status);
    if (!(std::fabs(dLambda) < kHalfPi)) {
        status = kOutsideDomain;
        dLambda = std::clamp(CS_normalizeRadHalfPi(dLambda), -kNearPole, kNearPole);
    }
    const double ka = p.spheroid.a;
    // The cone's radius grows without bound towards the equator, which is therefore drawn as a
    // straight line.
    if (std::fabs(phi) <= kAngleTolerance) return {ka * dLambda, p.equatorY()};
    // The angle at the cone's apex: at latitude 30, 10 degrees of longitude make 5 degrees.
    const SinCos f = sinCos(phi), e = sinCos(dLambda * f.sin);
    const double nCot = ka / std::sqrt(1 - p.spheroid.e2 * f.sin * f.sin) * f.cos / f.sin;
    return {nCot * e.sin, CS_meridianArc(p.arc, phi, f) - p.m0 + nCot * (1 - e.cos)};
}

constexpr auto CS_plycnForward = forwardOfBare<plycnBare, cs_PlycnParams_>;

int CS_plycnInverse(const cs_PlycnParams_& p, double ll[2], const double xy[2]) {
    auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    double aboveEquator = y - p.equatorY();
    const double reach = std::hypot(x, aboveEquator);
    // A point too far out is pulled back along its ray from the equator's crossing with the
    // central meridian: at twice the quarter meridian both offsets are halved.
    if (reach > p.quarterMeridian) {
        status = kOutsideDomain;
        x *= p.quarterMeridian / reach;
        aboveEquator *= p.quarterMeridian / reach;
    }
    const double ka = p.spheroid.a, e2 = p.spheroid.e2;
    double dLambda, phi;
    // The loop divides by ct and s2, both 0 on the equator, so that line is answered directly.
    if (std::fabs(aboveEquator) < kAngleTolerance * ka) {
        phi = 0;
        dLambda = x / ka;
    } else {
        const double a = aboveEquator / ka, b = square(x / ka) + a * a;
        // Starts from the latitude that has this arc length on a sphere.
        phi = a;
        double change = 0, ct = 0;
        for (int i = 0; i < kMostCorrections; ++i) {
            const SinCos f = sinCos(phi);
            ct = std::sqrt(1 - e2 * f.sin * f.sin) * f.sin / f.cos;
            const double mn = CS_meridianArc(p.arc, phi, f) / ka, ma = CS_meridianArcRate(p.rate, phi);
            const double s2 = 2 * f.sin * f.cos;
            const double numerator = a * (ct * mn + 1) - mn - ct * (mn * mn + b) / 2;
            const double denominator =
                e2 * s2 * (mn * mn + b - 2 * a * mn) / (4 * ct) + (a - mn) * (ct * ma - 2 / s2) - ma;
            change = numerator / denominator;
            phi -= change;
            // Negated so that NaN ends the loop too. The test after the loop then reports NaN or a
            // last correction that was still too large, and falls back on the starting latitude.
            if (!(std::fabs(change) > kAngleTolerance)) break;
        }
        if (!(std::fabs(change) <= kAngleTolerance)) {
            status = kOutsideDomain;
            phi = a;
        }
        if (std::fabs(phi) >= kNearPole) {
            dLambda = 0;
            status = std::max<int>(status, kOutsideRange);
        } else {
            const SinCos f = sinCos(phi);
            // The loop's ct belongs to the latitude before the last correction, so it is computed
            // again. The sine of the apex angle is x ct / ka, and the clamp keeps asin within its
            // domain.
            ct = std::sqrt(1 - e2 * f.sin * f.sin) * f.sin / f.cos;
            dLambda = std::asin(std::clamp(x * ct / ka, -1.0, 1.0)) / f.sin;
        }
    }
    // Dividing by the sine of the latitude can exceed half a turn: an apex angle of 60 degrees at
    // latitude 10 gives about 345.5.
    dLambda = foldBeyondHalfTurn(dLambda, status);
    p.frame.toGeographic(ll, dLambda, phi);
    return status;
}

double CS_plycnGridScale(const cs_PlycnParams_& p, const double ll[2]) {
    const double phi = ll[1] * kDegree, e2 = p.spheroid.e2;
    if (std::fabs(phi) > kNearPole) return 1;
    const double dLambda = p.frame.foldedDifference(ll[0]);
    // The limit of the formula below, which would divide by the tangent of 0. On a sphere, 10
    // degrees from the central meridian give 1 + 0.1745^2 / 2 = 1.015.
    if (std::fabs(phi) < kAngleTolerance) return (dLambda * dLambda / 2 + CS_meridianArcRate(p.rate, 0)) / (1 - e2);
    const SinCos f = sinCos(phi);
    const double e = dLambda * f.sin, t = f.sin / f.cos, q = e2 * f.sin * f.sin;
    const double d = std::cos(std::atan((e - std::sin(e)) / (1 / (f.cos * f.cos) - std::cos(e) - q / (1 - q))));
    return ((1 - e2) + 2 * (1 - q) * square(std::sin(e / 2)) / (t * t)) / ((1 - e2) * d);
}

int CS_plycnGeoCheck(const cs_PlycnParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* ll) {
        int status = kInside;
        return !(std::fabs(p.frame.longitudeDifference(ll[0], status)) <= kHalfPi) || !(std::fabs(ll[1]) <= 90);
    });
}

int CS_plycnGridCheck(const cs_PlycnParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* xy) {
        const Xy bare = p.frame.fromGrid(xy);
        return !(std::hypot(bare.x, bare.y - p.equatorY()) <= p.quarterMeridian);
    });
}

void CS_plycnSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const double phi0 = definition.originLatitude * kDegree;
    cs_PlycnParams_ p{Frame::of(block, definition.parameters[0]), spheroid, phi0,
                      CS_meridianArcSetup(spheroid.a, spheroid.e2), CS_meridianArcRateSetup(spheroid.e2)};
    p.m0 = CS_meridianArc(p.arc, phi0);
    // The pole's sine and cosine are given as exactly 1 and 0, because a computed cos(pi / 2) is
    // not quite 0.
    p.quarterMeridian = CS_meridianArc(p.arc, kHalfPi, {1, 0});
    const double latitude = definition.originLatitude;
    setGeographicLimits(
        block, p.frame,
        latitude >= 0 ? Box{{-10, latitude}, {10, latitude + 10}} : Box{{-10, latitude - 10}, {10, latitude}});
    const Box& limits = block.geographicLimits;
    const double meridian = block.centralMeridian;
    // Parallels are longer nearer the equator, so the sheet's width is taken there: limits of 40
    // to 50 degrees use 40.
    const double nearer = std::fabs(limits.max.y) < std::fabs(limits.min.y) ? limits.max.y : limits.min.y;
    int ignored = kInside;
    const double west[] = {CS_normalizeDeg180(limits.min.x + meridian), nearer}, south[] = {meridian, limits.min.y},
                 north[] = {meridian, limits.max.y};
    const double xMin = plycnBare(p, west, ignored).x;
    setGridLimits(block, p.frame, {{xMin, plycnBare(p, south, ignored).y}, {-xMin, plycnBare(p, north, ignored).y}});
    bindSlots(block, p,
              {.forward = CS_plycnForward,
               .inverse = CS_plycnInverse,
               .gridScale = CS_plycnGridScale,
               .parallelScale = unitScale<cs_PlycnParams_>,
               .geoCheck = CS_plycnGeoCheck,
               .gridCheck = CS_plycnGridCheck});
}

void CS_plycnCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    errors.require(isLongitude(definition.parameters[0]), Error::InvalidOriginLongitude);
    errors.require(isLatitude(definition.originLatitude), Error::InvalidOriginLatitude);
}

}  // namespace

const ProjectionFamily kPlycnFamily{CS_plycnSetup, CS_plycnCheck};
