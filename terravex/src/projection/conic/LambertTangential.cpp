// The Lambert conformal conic that touches the ellipsoid along the origin's parallel, as the French grids define it
// (Snyder 1987, chapter 15); the inverse is good to 0.1 mm. It differs from "LM1SP" in its limits and at the poles.

#include "projection/conic/Cone.h"

namespace {

// Turns longitude and latitude into grid coordinates on a tangent cone and back, and gives the
// scale and the domain checks. Setup derives the cone's constants once, uses them for the limits
// and binds them to the functions. Forward goes through project and then the frame, while the
// inverse and the grid check share the polar coordinates about the cone's apex. For a southern
// origin n, rho0 and K are negative together, so the same formulas serve both hemispheres.
struct cs_LmtanParams_ {
    Frame frame;
    Spheroid spheroid;  // in system units
    cs_ConformalCoefs_ fromConformal;
    double n;
    double rho0, K;  // the radii of the origin's parallel and of the equator, signed like n
    double minRho, maxRho;
};

Xy project(const cs_LmtanParams_& p, double dLambda, double phi) {
    // The pole on the origin's side is the apex, with radius 0. The opposite pole lies at infinity
    // and gets the finite maxRho instead, signed like the other radii.
    const double atPole = phi * p.n > 0 ? 0 : std::copysign(p.maxRho, p.n);
    const double rho =
        std::fabs(phi) > kNearPole ? atPole : p.K * std::exp(-p.n * isometricLatitude(phi, p.spheroid.e));
    const SinCos theta = sinCos(p.n * dLambda);
    return {rho * theta.sin, p.rho0 - rho * theta.cos};
}

int CS_lmtanForward(const cs_LmtanParams_& p, double xy[2], const double ll[2]) {
    auto [dLambda, phi, status] = p.frame.toLocal(ll);
    if (phi * p.n > 0) flagPole(phi, status);
    const Xy bare = project(p, dLambda, phi);
    p.frame.toGrid(xy, bare.x, bare.y);
    return status;
}

// Clamped to the map.
Polar CS_lmtanPolarCheck(const cs_LmtanParams_& p, const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    // For a southern cone both offsets from the apex change sign, which leaves theta equal to n
    // times the longitude difference, as in project.
    const double sign = std::copysign(1.0, p.n), x = sign * bare.x, y = sign * (p.rho0 - bare.y);
    int status = kInside;
    const double rho = clampTo(std::sqrt(x * x + y * y), p.maxRho, status);
    // This close to the apex the direction means nothing, so theta is 0 and the inverse answers
    // with the central meridian. The status set so far is replaced.
    if (rho <= p.minRho) return {rho, 0, kOutsideRange};
    const double theta = clampTo(std::atan2(x, y), std::fabs(p.n) * kPi, status);
    return {rho, theta, status};
}

int CS_lmtanInverse(const cs_LmtanParams_& p, double ll[2], const double xy[2]) {
    const auto [rho, theta, status] = CS_lmtanPolarCheck(p, xy);
    // Solves rho = K t^n for t = exp(-isometric latitude). The polar radius is positive, hence the
    // absolute value of K; the sign of 1 / n picks the hemisphere.
    p.frame.toGeographic(ll, theta / p.n, latitudeOfT(p.fromConformal, std::pow(rho / std::fabs(p.K), 1 / p.n)));
    return status;
}

// n rho / (a m), closed: a difference of two points near a pole, where the scale grows without bound, is far off.
// The scale is unbounded at both poles.
double CS_lmtanGridScale(const cs_LmtanParams_& p, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    // The negated test also catches NaN, which fails the second comparison too and gives kNoScale,
    // like a latitude beyond 90 degrees.
    if (!(std::fabs(phi) <= kNearPole)) return std::fabs(phi) <= kHalfPi ? kInfiniteScale : kNoScale;
    const double rho = p.K * std::exp(-p.n * isometricLatitude(phi, p.spheroid.e));
    return std::min(p.n * rho / (p.spheroid.a * parallelRadius(phi, p.spheroid.e2)), kInfiniteScale);
}

double CS_lmtanMeridianScale(const cs_LmtanParams_& p, const double ll[2]) {
    double xy[2];
    return CS_lmtanForward(p, xy, ll) == kInside ? CS_lmtanGridScale(p, ll) : kNoScale;
}

int CS_lmtanGeoCheck(const cs_LmtanParams_& p, Points points) {
    if (crossesTheCut(points, [&](const double* ll) { return p.frame.foldedDifference(ll[0]); })) return kOutsideDomain;
    return outsideIfAny(points, [](const double* ll) { return std::fabs(ll[1] * kDegree) > kNearPole; });
}

int CS_lmtanGridCheck(const cs_LmtanParams_& p, Points points) {
    if (crossesTheCut(points, [&](const double* xy) { return CS_lmtanPolarCheck(p, xy).theta; })) return kOutsideDomain;
    return outsideIfAny(points, [&](const double* xy) { return CS_lmtanPolarCheck(p, xy).status != kInside; });
}

void CS_lmtanSetup(cs_CoordsysSetup_& block) {
    constexpr double kMillimetre = 0.001;
    const cs_Csdef_& definition = block.definition;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const SinCos phi0 = sinCos(definition.originLatitude * kDegree);
    // n must not be 0, so the origin cannot lie on the equator. At latitude 30 on a sphere without
    // reduction, n = 0.5 and rho0 = 0.866 a / 0.5 = 1.732 a.
    const double n = phi0.sin, rho0 = spheroid.a * definition.scaleReduction * parallelRadius(phi0, spheroid.e2) / n;
    const double K = rho0 * std::exp(n * isometricLatitude(phi0, spheroid.e));
    const cs_LmtanParams_ p{Frame::of(block),
                            spheroid,
                            CS_conformalInverseSetup(spheroid.e2),
                            n,
                            rho0,
                            K,
                            kMillimetre * definition.scale,
                            std::fabs(K) * std::pow(std::tan(kNearPole), std::fabs(n))};

    setGeographicLimits(block, p.frame, boxAboutOrigin(block, 45, 15));
    const Box& limits = block.geographicLimits;
    const Xy south = project(p, limits.min.x * kDegree, limits.min.y * kDegree);
    const Xy north = project(p, limits.min.x * kDegree, limits.max.y * kDegree);
    // The sheet is widest along the edge farther from the apex: the southern one for a northern
    // cone, the northern one for a southern cone. The eastern side mirrors it.
    const double west = n > 0 ? south.x : north.x;
    setGridLimits(block, p.frame, {{west, south.y}, {-west, north.y}});
    bindSlots(block, p,
              {.forward = CS_lmtanForward,
               .inverse = CS_lmtanInverse,
               .gridScale = CS_lmtanGridScale,
               .meridianScale = CS_lmtanMeridianScale,
               .geoCheck = CS_lmtanGeoCheck,
               .gridCheck = CS_lmtanGridCheck});
}

void CS_lmtanCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    checkTangentCone(definition, errors);
}

}  // namespace

const ProjectionFamily kLmtanFamily{CS_lmtanSetup, CS_lmtanCheck};
