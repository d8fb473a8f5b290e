// Bonne pseudoconical (Snyder 1987, chapter 19), exact both ways on the ellipsoid and the sphere, with its equatorial
// case (the sinusoidal) and its polar case (the Werner). True to scale along every parallel.

#include "projection/conic/Cone.h"

namespace {

// CS_bonneSetup picks the case from the origin latitude. Equatorial has no apex, since a * m /
// sin(phi1) would divide by zero, so it takes a branch of its own; Polar shares the formulas of
// Normal with its apex at y = 0.
enum class BonneCase { Normal, Polar, Equatorial };

struct cs_BonneParams_ {
    Frame frame;
    Spheroid spheroid;  // in system units; e is 0 on the sphere
    BonneCase kind;
    bool isSouthern;
    // A length in system units, not an angle: a radius shorter than this counts as the apex
    // itself.
    double threshold;
    double apexY = 0, apexDistance = 0;  // of the cone's apex, and the apex's distance from the equator
    cs_MeridianArcCoefs_ arc, fromArc;
};

// The radius is the apex's distance from the equator less the meridian arc, and the angle e is the
// true length along the parallel, a * m * dLambda, over that radius. With the origin at 45 degrees
// on a sphere of radius 1, apexDistance is 1 + 0.7854, so the equator has rho = 1.7854. The setup
// calls this too, for the grid limits.
Xy bonneBare(const cs_BonneParams_& p, const double ll[2], int& status) {
    const double dLambda = p.frame.longitudeDifference(ll[0], status);
    const double phi = snapToPole(ll[1] * kDegree, status);
    // The cosine of a pole is set to exactly 0, because the cosine of a rounded pi/2 is about
    // 6e-17 and would leave the pole a parallel of some length.
    const SinCos f = std::fabs(phi) == kHalfPi ? SinCos{std::copysign(1.0, phi), 0} : sinCos(phi);
    const double ka = p.spheroid.a, m = parallelRadius(f, p.spheroid.e2), arc = CS_meridianArc(p.arc, phi, f);
    if (p.kind == BonneCase::Equatorial) return {ka * dLambda * m, arc};
    const double rho = p.apexDistance - arc;
    // At the Werner's pole both the radius and the parallel vanish, and the quotient would be 0/0.
    // Any angle serves there, as the radius scales its sine and cosine away.
    const double e = std::fabs(rho) < p.threshold ? 0 : ka * m * dLambda / rho;
    const SinCos s = sinCos(e);
    return {rho * s.sin, p.apexY - rho * s.cos};
}

constexpr auto CS_bonneForward = forwardOfBare<bonneBare, cs_BonneParams_>;

// A latitude at or beyond a pole ends there, with its status.
bool isClampedToPole(double& phi, int& status) {
    // True tells the inverse to leave dLambda at 0, since the parallel's radius, by which it would
    // divide, is close to nothing here.
    if (!(std::fabs(phi) > kNearPole)) return false;
    status = std::max<int>(status, kOutsideRange);
    if (std::fabs(phi) > kHalfPi) {
        status = kOutsideDomain;
        phi = std::copysign(kHalfPi, phi);
    }
    return true;
}

int CS_bonneInverse(const cs_BonneParams_& p, double ll[2], const double xy[2]) {
    const auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    const double ka = p.spheroid.a;
    double dLambda = 0, phi;
    if (p.kind == BonneCase::Equatorial) {
        phi = CS_meridianArcInverse(p.fromArc, y);
        if (!isClampedToPole(phi, status)) dLambda = x / (ka * parallelRadius(phi, p.spheroid.e2));
    } else {
        const double fromApex = p.apexY - y, sign = p.isSouthern ? -1 : 1;
        // With a southern origin the radii are negative, so the distance takes that sign, and both
        // arguments of atan2 flip with it, or e would be half a turn off. Origin -45 on the unit
        // sphere: the equator on the central meridian has y = 0.7854 and fromApex = -1.7854, so
        // rho = -1.7854, and the arc and e are both 0.
        const double rho = sign * std::hypot(x, fromApex);
        phi = CS_meridianArcInverse(p.fromArc, p.apexDistance - rho);
        if (!isClampedToPole(phi, status)) {
            const double e = std::atan2(sign * x, sign * fromApex);
            dLambda = rho * e / (ka * parallelRadius(phi, p.spheroid.e2));
        }
    }
    dLambda = foldBeyondHalfTurn(dLambda, status);
    p.frame.toGeographic(ll, dLambda, phi);
    return status;
}

double CS_bonneGridScale(const cs_BonneParams_& p, const double ll[2]) {
    const MeasuredScale h = scaleAlongMeridian<CS_bonneForward>(p, p.spheroid, ll);
    // The comparison is false for NaN too, so a failed measurement also ends as infinite.
    return h.isInside && h.scale < kInfiniteScale ? h.scale : kInfiniteScale;
}

int CS_bonneGeoCheck(const cs_BonneParams_& p, Points points) {
    if (outsideIfAny(points, [&](const double* ll) {
            int status = kInside;
            p.frame.longitudeDifference(ll[0], status);
            // Written as a negation so that a NaN latitude fails as well.
            return !(std::fabs(ll[1]) <= 90) || status != kInside;
        }))
        return kOutsideDomain;
    const auto dLambda = [&](const double* ll) {
        int status = kInside;
        return p.frame.longitudeDifference(ll[0], status);
    };
    return crossesTheCut(points, dLambda) ? kOutsideDomain : kInside;
}

int CS_bonneGridCheck(const cs_BonneParams_& p, Points points) {
    const auto fails = [&](const double* xy) {
        double ll[2];
        // Stricter than the inverse alone: a point close to a pole gets coordinates there, but its
        // status is not kInside, so it fails here.
        return CS_bonneInverse(p, ll, xy) != kInside;
    };
    const auto dLambda = [&](const double* xy) {
        double ll[2];
        CS_bonneInverse(p, ll, xy);
        return ll[0] * kDegree - p.frame.lambda0;
    };
    return outsideIfAny(points, fails) != kInside || crossesTheCut(points, dLambda) ? kOutsideDomain : kInside;
}

void CS_bonneSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const double phi1 = definition.originLatitude * kDegree, ka = spheroid.a;
    const BonneCase kind = std::fabs(phi1) < kAngleTolerance ? BonneCase::Equatorial
                           : std::fabs(phi1) > kNearPole     ? BonneCase::Polar
                                                             : BonneCase::Normal;
    cs_BonneParams_ p{Frame::of(block),
                      spheroid,
                      kind,
                      phi1 < 0,
                      kAngleTolerance * ka * std::sqrt(1 - spheroid.e2),
                      0,
                      0,
                      CS_meridianArcSetup(ka, spheroid.e2),
                      CS_meridianArcInverseSetup(ka, spheroid.e2)};
    if (kind == BonneCase::Normal) p.apexY = ka * parallelRadius(phi1, spheroid.e2) / std::sin(phi1);
    const double pole = std::copysign(kHalfPi, phi1);
    // The arc to the origin is added to apexY, so that the origin itself falls on y = 0. For the
    // Werner that arc runs to the pole, with an exact sine and cosine.
    p.apexDistance = p.apexY + (kind == BonneCase::Polar ? CS_meridianArc(p.arc, pole, {std::copysign(1.0, phi1), 0})
                                                         : CS_meridianArc(p.arc, phi1));
    setGeographicLimits(block, p.frame,
                        {{-90, kind == BonneCase::Equatorial || phi1 < 0 ? -90.0 : 0.0},
                         {90, kind == BonneCase::Equatorial || phi1 >= 0 ? 90.0 : 0.0}});
    const Box& limits = block.geographicLimits;
    const double meridian = block.centralMeridian;
    int ignored = kInside;
    const double north[] = {meridian, limits.max.y}, south[] = {meridian, limits.min.y}, east[] = {meridian + 90, 0};
    // Taken on the equator, 90 degrees from the central meridian. For the Werner on the unit
    // sphere rho is 1.5708 and e is 1 radian, so xMax = 1.5708 * sin(1) = 1.3218.
    const double xMax = bonneBare(p, east, ignored).x;
    setGridLimits(block, p.frame, {{-xMax, bonneBare(p, south, ignored).y}, {xMax, bonneBare(p, north, ignored).y}});
    bindSlots(block, p,
              {.forward = CS_bonneForward,
               .inverse = CS_bonneInverse,
               .gridScale = CS_bonneGridScale,
               .parallelScale = unitScale<cs_BonneParams_>,
               .geoCheck = CS_bonneGeoCheck,
               .gridCheck = CS_bonneGridCheck});
}

void CS_bonneCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) { checkOrigin(definition, errors); }

}  // namespace

const ProjectionFamily kBonneFamily{CS_bonneSetup, CS_bonneCheck};
