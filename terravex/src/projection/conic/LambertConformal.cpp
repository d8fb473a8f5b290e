// Lambert conformal conic (Snyder 1987, chapter 15); the inverse is good to 0.1 mm. Its variants turn the grid
// (Belgium), raise or scale the ellipsoid (Wisconsin, Minnesota, Michigan), or add an affine step.

#include "projection/conic/Cone.h"

namespace {

using enum ProjectionCode;

constexpr double kBelgianAngle = 29.2985 * kArcSecond;

struct cs_LmParams_ {
    Frame frame;
    Spheroid spheroid;
    cs_ConformalCoefs_ fromConformal;
    // In radians, taken from the polar angle by the forward and added back by the inverse.
    double turn;  // of the grid about the apex
    double n = 0;
    double aFk = 0;     // the radius of the equator's arc, signed like n
    // Without the axis and the system's scale, so that n * scaleF * power(phi) / m is the scale
    // factor directly.
    double scaleF = 0;  // the same for the scale factor
    double rho0 = 0, maxRho = 0;

    // rho = a F t^n = a F exp(-n psi)
    double power(double phi) const { return std::exp(-n * isometricLatitude(phi, spheroid.e)); }
    double radiusAt(double phi) const { return aFk * power(phi); }
};

int CS_lmForward(const cs_LmParams_& lm, double xy[2], const double ll[2]) {
    auto [dLambda, phi, status] = lm.frame.toLocal(ll);
    double rho = 0;
    if (std::fabs(phi) < kNearPole) {
        rho = lm.radiusAt(phi);
    } else if (phi * lm.n > 0) {
        // The pole at the apex has an image, the point rho = 0, so it is only out of range.
        status = std::max<int>(status, kOutsideRange);
    } else {
        // The other pole lies at infinity. The radius stops at maxRho, signed like n, to keep the
        // result finite.
        rho = std::copysign(lm.maxRho, lm.n);
        status = kOutsideDomain;
    }
    const SinCos theta = sinCos(lm.n * dLambda - lm.turn);
    lm.frame.toGrid(xy, rho * theta.sin, lm.rho0 - rho * theta.cos);
    return status;
}

// The turned grid of Belgium turns the cut with it: a sliver of the polar angles within the cone's own lies beyond half
// a turn of longitude, where no place has its image.
Polar CS_lmPolarCheck(const cs_LmParams_& lm, const double xy[2]) {
    const Xy bare = lm.frame.fromGrid(xy);
    const double sign = std::copysign(1.0, lm.n), x = sign * bare.x, y = sign * (lm.rho0 - bare.y),
                 rho = std::sqrt(x * x + y * y);
    // The exact 0 returned as the radius is the mark by which the inverse knows the apex; it also
    // spares it the logarithm of 0.
    if (rho <= std::fabs(lm.aFk) * kAngleTolerance) return {0, 0, kOutsideRange};
    int status = rho > lm.maxRho ? kOutsideDomain : kInside;
    const double theta = clampTo(y > 0 ? std::atan(x / y) : std::atan2(x, y), std::fabs(lm.n) * kPi, status);
    if (std::fabs(theta + lm.turn) > std::fabs(lm.n) * kPi) status = kOutsideDomain;
    return {rho, theta, status};
}

int CS_lmInverse(const cs_LmParams_& lm, double ll[2], const double xy[2]) {
    auto [rho, theta, status] = CS_lmPolarCheck(lm, xy);
    // Undoes rho = aFk * t^n as t = (rho / |aFk|)^(1/n). The ratio is positive in both
    // hemispheres, since rho is a plain distance here. At the apex the latitude is the pole on the
    // side of n.
    const double phi = rho == 0 ? std::copysign(kHalfPi, lm.n)
                                : latitudeOfT(lm.fromConformal, std::exp(std::log(rho / std::fabs(lm.aFk)) / lm.n));
    lm.frame.toGeographic(ll, clampTo((theta + lm.turn) / lm.n, kPi, status), phi);
    return status;
}

double CS_lmGridScale(const cs_LmParams_& lm, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    // The scale has no bound towards either pole. Towards the apex it grows as the power n - 1 of the distance, and at
    // the apex itself, where the map is not conformal, it has no value.
    if (std::fabs(phi) >= kNearPole) return phi * lm.n >= 0 ? kNoScale : kInfiniteScale;
    // n and scaleF share their sign, so the product is positive. At the first standard parallel it
    // comes to k0, before the affine step.
    return lm.n * lm.scaleF * lm.power(phi) / parallelRadius(phi, lm.spheroid.e2) *
           lm.frame.affine.value_or(Affine()).scale();
}

double CS_lmConvergence(const cs_LmParams_& lm, const double ll[2]) {
    return (lm.frame.foldedDifference(ll[0]) * lm.n - lm.turn + lm.frame.affine.value_or(Affine()).rotation()) *
           kRadian;
}

int CS_lmGeoCheck(const cs_LmParams_& lm, Points points) {
    if (crossesTheCut(points, [&](const double* ll) { return lm.frame.foldedDifference(ll[0]); }))
        return kOutsideDomain;
    return outsideIfAny(points, [&](const double* ll) {
        // The latitude in radians, counted positive towards the apex, so that one test serves both
        // hemispheres. The apex pole itself passes, while the far one fails from kNearPole on.
        const double towardsApex = std::copysign(kDegree, lm.n) * ll[1];
        return towardsApex < -kNearPole || towardsApex > kHalfPi;
    });
}

int CS_lmGridCheck(const cs_LmParams_& lm, Points points) {
    if (crossesTheCut(points, [&](const double* xy) { return CS_lmPolarCheck(lm, xy).theta; })) return kOutsideDomain;
    // Only kOutsideDomain fails, so the apex, which is kOutsideRange, is accepted as it is in the
    // geographic check.
    return outsideIfAny(points, [&](const double* xy) { return CS_lmPolarCheck(lm, xy).status == kOutsideDomain; });
}

cs_LmParams_ coneOf(const cs_CoordsysSetup_& block, double phi1, double phi2) {
    const cs_Csdef_& definition = block.definition;
    const double* p = definition.parameters;
    Spheroid spheroid = block.code == LmWccs ? Spheroid::raised(block.datum, p[3] * definition.unitScale + p[2])
                                             : Spheroid::of(block.datum);
    // Only the axis grows; the eccentricity stays, unlike a spheroid built anew. The system's
    // scale is applied to the sum later, in aFk.
    if (block.code == LmMndot) spheroid.a += p[2] * definition.unitScale;
    cs_LmParams_ lm{Frame::of(block), spheroid, CS_conformalInverseSetup(spheroid.e2),
                    block.code == Lmblgn ? kBelgianAngle : 0};
    if (block.code == Lmaf) lm.frame.affine = Affine::of(p + 2);
    const double m1 = parallelRadius(phi1, spheroid.e2), m2 = parallelRadius(phi2, spheroid.e2);
    // Chosen so that both parallels get the same scale. On a sphere, 30 and 60 degrees give
    // ln(0.8660 / 0.5) / (1.3170 - 0.5493) = 0.7156. For a single parallel the quotient would be
    // 0/0, and sin(phi1) is its limit.
    lm.n = std::fabs(phi1 - phi2) > kAngleTolerance
               ? std::log(m1 / m2) / (isometricLatitude(phi2, spheroid.e) - isometricLatitude(phi1, spheroid.e))
               : std::sin(phi1);
    // The scale on the standard parallels. Michigan's factor counts only on an ellipsoid; on a
    // sphere it is ignored and 1 is used.
    const double k0 = block.code == Lm1sp                       ? definition.scaleReduction
                      : block.code == LmMich && spheroid.e != 0 ? p[2]
                                                                : 1;
    // power reads n, so n must be set first; radiusAt in turn needs aFk, so rho0 and maxRho come
    // last.
    lm.scaleF = k0 * m1 / (lm.n * lm.power(phi1));
    lm.aFk = spheroid.a * definition.scale * lm.scaleF;
    const double phi0 = definition.originLatitude * kDegree;
    // An origin at the apex pole has an infinite isometric latitude, so its radius is given as 0
    // outright.
    lm.rho0 = std::fabs(phi0) >= kNearPole && phi0 * lm.n > 0 ? 0 : lm.radiusAt(phi0);
    // The radius at kNearPole on the side away from the apex, the last latitude before the forward
    // gives up.
    lm.maxRho = std::fabs(lm.radiusAt(std::copysign(kNearPole, -lm.n)));
    return lm;
}

void CS_lmSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double first = block.code == Lm1sp ? definition.originLatitude : definition.parameters[0];
    const double second = block.code == Lm1sp ? first : definition.parameters[1];
    const cs_LmParams_ lm = coneOf(block, first * kDegree, second * kDegree);
    // Half the spread on either side, or half a degree for a single parallel: 45 and 49 give 43 to
    // 51, and 45 alone gives 44.5 to 45.5.
    const double margin = std::fabs(first - second) * kDegree < kAngleTolerance ? 0.5 : std::fabs(first - second) / 2;
    setGeographicLimits(block, lm.frame,
                        {{-10, std::max(std::min(first, second) - margin, -kNearPoleDegrees)},
                         {10, std::min(std::max(first, second) + margin, kNearPoleDegrees)}});
    setGridLimits(block, lm.frame,
                  coneBox(block.geographicLimits, lm.n, lm.rho0, [&](double phi) { return lm.radiusAt(phi); }));
    bindSlots(block, lm,
              {.forward = CS_lmForward,
               .inverse = CS_lmInverse,
               .gridScale = CS_lmGridScale,
               .convergence = CS_lmConvergence,
               .geoCheck = CS_lmGeoCheck,
               .gridCheck = CS_lmGridCheck,
               .isSureInverse = alwaysSure<cs_LmParams_>});  // the cone undoes itself everywhere
}

// The third parameter changes its meaning with the code: a scale for Michigan, a geoid height for
// Wisconsin, an elevation for Minnesota, the first affine coefficient for Lmaf. coneOf reads the
// same places, so the two must change together.
void CS_lmCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    const double* p = definition.parameters;
    if (code == Lm1sp) return checkTangentCone(definition, errors);
    checkCone(definition, code, errors);
    if (code == LmMich) errors.require(p[2] >= 0.999 && p[2] <= 1.0001, Error::InvalidEllipsoidScale);
    if (code == Lmaf) checkAffine(p + 2, errors);
    if (code == LmWccs) checkWithinRow(p[2], kGeoidHeightRow, Error::InvalidElevation, errors);
    if (code == LmWccs || code == LmMndot)
        checkWithinRow(p[code == LmWccs ? 3 : 2], kElevationRow, Error::InvalidElevation, errors);
}

}  // namespace

const ProjectionFamily kLmFamily{CS_lmSetup, CS_lmCheck};
