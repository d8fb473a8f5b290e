// Hotine's oblique Mercator (Snyder 1987, chapter 9), good to 0.1 mm. His aposphere is the sphere of Gauss at the
// centre. On it u runs along the central line from where that crosses the equator, at azimuth gamma0, and v across it.
// The seven keys differ in how they give the line, and in how they turn u and v into the grid.

#include "projection/ConformalSphere.h"

namespace {

using enum ProjectionCode;

// The sine of a latitude, true or oblique, beyond which it counts as a pole's: some 2 km from it.
constexpr double kPoleSine = 0.9999999515;
constexpr double kMaxU = kPi - kAngleTolerance;

bool hasTwoPoints(ProjectionCode code) { return code == Hom2uv || code == Hom2xy; }
bool isUnrectified(ProjectionCode code) { return code == Hom1uv || code == Hom2uv; }

// Radians.
struct CentralLine {
    Xy centre;
    double azimuth;  // at the centre
    double lambda0, gamma0;
};

// u and v are in radians of the sphere.
struct cs_HomParams_ {
    Frame frame;  // its central meridian is where u begins
    cs_GaussSphere_ sphere;
    double k0, radius;
    SinCos gamma0;
    Xy pole;  // of the central line, in radians
    double uOfOrigin = 0;
    std::optional<SinCos> turn = {};  // without one, x is u and y is v
    bool isPlainSphere = false;       // the unrectified keys on a sphere, where v grows to the left

    Xy toBare(double u, double v) const {
        const double along = radius * (u - uOfOrigin), across = radius * (isPlainSphere ? -v : v);
        return turn ? rotatedBack({across, along}, *turn) : Xy{along, across};
    }

    // u, then v.
    Xy fromBare(Xy bare) const {
        const auto [across, along] = turn ? rotated(bare, *turn) : Xy{bare.y, bare.x};
        return {along / radius + uOfOrigin, (isPlainSphere ? -across : across) / radius};
    }
};

struct SkewPoint {
    double u, sinLeft;  // the sine of the distance to the left of the central line
    double cosLambda;
    int status;
};

SkewPoint CS_homUV(const cs_HomParams_& p, double dLambda, double phi) {
    const auto [angle, b] = CS_gaussSphereForward(p.sphere, dLambda, phi);
    const SinCos lambda = sinCos(angle);
    const auto [right, ahead] = rotated({b.cos * lambda.sin, b.sin}, p.gamma0);
    const bool isSingular =
        std::fabs(right) > kPoleSine || (std::fabs(lambda.cos) < kAngleTolerance && std::fabs(phi) <= kNearPole);
    return {std::atan2(ahead, b.cos * lambda.cos), std::clamp(-right, -kPoleSine, kPoleSine), lambda.cos,
            isSingular ? kOutsideDomain : kInside};
}

int CS_homForward(const cs_HomParams_& p, double xy[2], const double ll[2]) {
    auto [dLambda, phi, status] = p.frame.toLocal(ll);
    flagPole(phi, status);
    const SkewPoint skew = CS_homUV(p, dLambda, phi);
    const Xy bare = p.toBare(skew.u, -std::atanh(skew.sinLeft));
    p.frame.toGrid(xy, bare.x, bare.y);
    return std::max(status, skew.status);
}

int CS_homInverse(const cs_HomParams_& p, double ll[2], const double xy[2]) {
    const Xy uv = p.fromBare(p.frame.fromGrid(xy));
    int status = kInside;
    const SinCos u = sinCos(clampTo(uv.x, kMaxU, status));
    const SinCos v = sphericalLatitudeOf(clampTo(uv.y, std::atanh(kPoleSine), status));
    const auto [east, north] = rotatedBack({v.sin, v.cos * u.sin}, p.gamma0);
    if (std::fabs(north) > kPoleSine && !p.isPlainSphere) {
        p.frame.toGeographic(ll, 0, std::copysign(kHalfPi, north));
        return std::max<int>(status, kOutsideRange);
    }
    const LocalPoint local = CS_gaussSphereInverse(p.sphere, pointAt({0, 1}, {east, north, v.cos * u.cos}));
    p.frame.toGeographic(ll, local.dLambda, local.phi);
    return status;
}

// Finite all round the globe but at the poles of the central line, and at the geographic poles of an ellipsoid, where
// the conformal sphere's scale has no limit but 0 or infinity.
double CS_homGridScale(const cs_HomParams_& p, const double ll[2]) {
    const double given = ll[1] * kDegree, phi = std::clamp(given, -kNearPole, kNearPole);
    if (!(std::fabs(given) <= kHalfPi)) return kNoScale;
    // On the ellipsoid the scale falls to 0 at a pole as the power B - 1 of the distance from it, so slowly that it is
    // still near 1 a hair away: it is taken at the latitude given, and is 0 at the pole itself.
    const bool isEllipsoid = p.sphere.e != 0;
    if (isEllipsoid && std::fabs(given) >= kHalfPi) return 0;
    const SkewPoint skew = CS_homUV(p, p.frame.foldedDifference(ll[0]), phi);
    if (!(std::fabs(skew.sinLeft) < kPoleSine)) return kInfiniteScale;
    return p.k0 * p.sphere.radius * sphereScale(p.sphere, isEllipsoid ? given : phi) /
           std::sqrt(1 - square(skew.sinLeft));
}

bool CS_homPoleTest(const cs_HomParams_& p, const double ll[2]) {
    const double point[] = {ll[0] * kDegree, ll[1] * kDegree};
    const double pole[] = {p.pole.x, p.pole.y}, antipode[] = {p.pole.x + kPi, -p.pole.y};
    return std::min(CS_greatCircleDistance(point, pole), CS_greatCircleDistance(point, antipode)) < kAngleTolerance;
}

int CS_homGeoCheck(const cs_HomParams_& p, Points points) {
    const int status = outsideIfAny(points, [&](const double* ll) { return CS_homPoleTest(p, ll); });
    return status != kInside ? status : checkWithinQuarterTurn(p.frame, points);
}

// The central line on a plain sphere, on which gamma0 is the latitude of its northern pole.
CentralLine lineOnSphere(const cs_Csdef_& definition, ProjectionCode code) {
    const double* given = definition.parameters;
    const Xy first{given[0] * kDegree, given[1] * kDegree};
    const SinCos phi1 = sinCos(first.y);
    CentralLine line{first, given[2] * kDegree, 0, 0};
    if (hasTwoPoints(code)) {
        const double dLambda = CS_normalizeRadPi(given[2] * kDegree - first.x);
        const LocalVector second = seenFrom(phi1, {dLambda, sinCos(given[3] * kDegree)});
        line.centre = {CS_normalizeRadPi(first.x + dLambda / 2), definition.originLatitude * kDegree};
        line.azimuth = std::atan2(second.east, second.north);
    }
    const SinCos heading = sinCos(line.azimuth);
    const SpherePoint left = pointAt(phi1, {-heading.cos, heading.sin, 0});
    line.gamma0 = std::atan2(std::fabs(left.phi.sin), left.phi.cos);
    line.lambda0 = CS_normalizeRadPi(first.x + left.lambda + (left.phi.sin < 0 ? -kHalfPi : kHalfPi));
    return line;
}

// An azimuth that points south gives the line of 180 degrees less it, as the published formulas do.
void fitToAzimuth(CentralLine& line, const cs_GaussSphere_& sphere, bool isGivenAtEquator) {
    const SinCos b0 = sphere.origin;
    line.gamma0 = isGivenAtEquator ? line.azimuth : std::asin(std::sin(line.azimuth) * b0.cos);
    if (isGivenAtEquator) line.azimuth = safeAsin(std::sin(line.gamma0) / b0.cos);
    line.lambda0 = line.centre.x - safeAsin(b0.sin / b0.cos * std::tan(line.gamma0)) / sphere.alpha;
}

void fitToPoints(CentralLine& line, const cs_GaussSphere_& sphere, const double given[4]) {
    const double lambda1 = given[0] * kDegree, dLambda = CS_normalizeRadPi(given[2] * kDegree - lambda1);
    const double psi1 = sphere.isometric(given[1] * kDegree), psi2 = sphere.isometric(given[3] * kDegree);
    const double J = std::tanh((psi1 + psi2) / 2), P = std::tanh((psi1 - psi2) / 2), B = sphere.alpha;
    line.lambda0 = CS_normalizeRadPi(line.centre.x + std::atan(J * std::tan(B * dLambda / 2) / P) / B);
    line.gamma0 = std::atan(std::sin(B * CS_normalizeRadPi(lambda1 - line.lambda0)) / std::sinh(psi1));
    line.azimuth = safeAsin(std::sin(line.gamma0) / sphere.origin.cos);
}

void setLimits(cs_CoordsysSetup_& block, const cs_HomParams_& p, const CentralLine& line) {
    constexpr double kHalfLength = 10;
    const double halfWidth = 2 * safeAcos(p.k0) * kRadian + 0.25, latitude = line.centre.y * kRadian;
    const double s = std::fabs(std::sin(line.azimuth)), c = std::fabs(std::cos(line.azimuth));
    const double east = kHalfLength * s + halfWidth * c, north = kHalfLength * c + halfWidth * s;
    setGeographicLimits(block, {.lambda0 = line.centre.x, .falseOrigin = {}},
                        {{-east, latitude - north}, {east, latitude + north}});

    const double maxV = std::atanh(kPoleSine);
    setGridLimits(
        block, p.frame,
        boxAround({p.toBare(-kMaxU, -maxV), p.toBare(-kMaxU, maxV), p.toBare(kMaxU, -maxV), p.toBare(kMaxU, maxV)}));
}

void CS_homSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const bool isPlainSphere = spheroid.e == 0 && isUnrectified(block.code);
    CentralLine line = lineOnSphere(definition, block.code);
    const Xy pole{line.lambda0 - kHalfPi, line.gamma0};
    if (isPlainSphere) line.centre.y = 0;

    const cs_GaussSphere_ sphere = CS_gaussSphereSetup(spheroid.e, line.centre.y);
    if (!isPlainSphere)
        hasTwoPoints(block.code) ? fitToPoints(line, sphere, definition.parameters)
                                 : fitToAzimuth(line, sphere, block.code == Rskewo);

    const double k0 = definition.scaleReduction;
    cs_HomParams_ p{Frame::of(block, line.lambda0 * kRadian),
                    sphere,
                    k0,
                    spheroid.a * k0 * sphere.radius,
                    sinCos(line.gamma0),
                    pole};
    p.isPlainSphere = isPlainSphere;
    if (!isUnrectified(block.code))
        p.turn = sinCos(block.code == Hom1xy || block.code == Hom2xy ? line.azimuth : line.gamma0);
    if (block.code == Rskewc)
        p.uOfOrigin = std::atan2(sphere.origin.sin, sphere.origin.cos * std::fabs(std::cos(line.azimuth)));

    setLimits(block, p, line);
    bindSlots(block, p,
              {.forward = CS_homForward,
               .inverse = CS_homInverse,
               .gridScale = CS_homGridScale,
               .geoCheck = CS_homGeoCheck,
               .gridCheck = acceptAll});
}

void CS_homCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    const double* given = definition.parameters;
    errors.require(isLongitude(given[0]), Error::InvalidLongitude);
    errors.require(std::fabs(given[1]) < kNearPoleDegrees, Error::InvalidLatitude);
    checkScaleReduction(definition, errors);
    if (!hasTwoPoints(code)) {
        const double azimuth = given[2];
        errors.require(std::fabs(azimuth) >= kDegreeTolerance && azimuth > -180 && azimuth < 360,
                       Error::InvalidAxisAzimuth);
        const auto isNear = [&](double degrees) { return std::fabs(std::fabs(azimuth) - degrees) <= kDegreeTolerance; };
        errors.require(!isNear(90) && !isNear(270), Error::AzimuthIs90);
        return;
    }
    const auto isOffThePoles = [](double latitude) {
        return latitude > -kNearPoleDegrees && latitude <= kNearPoleDegrees;
    };
    errors.require(isOffThePoles(definition.originLatitude), Error::InvalidLatitude);
    errors.require(isLongitude(given[2]), Error::InvalidLongitude);
    errors.require(isOffThePoles(given[3]), Error::InvalidLatitude);
    errors.require(std::fabs(given[1]) >= kDegreeTolerance, Error::InvalidLatitude);
    errors.require(std::fabs(given[1] - given[3]) > kDegreeTolerance, Error::CircleIsParallel);
}

}  // namespace

const ProjectionFamily kHomFamily{CS_homSetup, CS_homCheck};
