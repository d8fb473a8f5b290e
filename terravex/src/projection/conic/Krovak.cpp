// Krovak's oblique conformal conic (EPSG method 9819), good to 0.1 mm: the sphere of Gauss, then a cone about an
// oblique pole. Its own X runs south and its Y west. The scale leaves out that of the sphere, 1e-7 over Czechia and
// Slovakia.

#include "projection/conic/Krovak.h"

#include "projection/ConformalSphere.h"

namespace {

// The map reaches this many radii of the standard parallel from the cone's apex, both ways.
constexpr double kReach = 4;

// The grid is x = -Y, y = -X, after the false origin and the quadrant.
constexpr Affine kToEastAndNorth{.a1 = 0, .a2 = -1, .b1 = -1, .b2 = 0};

struct cs_KrovakParams_ {
    Frame frame;
    bool isAdjusted;  // by the polynomial of 1995
    cs_GaussSphere_ sphere;
    Xy pole;  // on the ellipsoid: radians, the longitude from the origin's
    SinCos poleOnSphere;
    double radius;  // the sphere's in system units, without the scale reduction
    double n;
    double rho0, rhoK;  // the radii of the standard parallel and of the oblique equator, signed like n
};

Complex CS_krovak95Correction(Complex point) {
    constexpr Complex kCentre{1089000, 654000};
    constexpr Complex kCoefficients[] = {
        {0.05839284707, 0.0471865841}, {8.227606925e-08, -3.337763709e-07}, {8.850984442e-12, 1.444547818e-12}};
    return CS_cplxPolyEval(point - kCentre, kCoefficients);
}

struct ObliquePoint {
    SinCos latitude;  // on the sphere
    LocalVector fromPole;
    double rho, theta;
    int status;
};

ObliquePoint CS_krovakOblique(const cs_KrovakParams_& p, double dLambda, double phi) {
    int status = kInside;
    const SpherePoint point = CS_gaussSphereForward(p.sphere, dLambda - p.pole.x, avoidPole(phi, status));
    const LocalVector v = seenFrom(p.poleOnSphere, point);
    const double rho = p.rhoK * std::exp(-p.n * isometricLatitude({v.up, v.across()}, 0));
    return {point.phi, v, rho, p.n * std::atan2(-v.east, -v.north), status};
}

ObliquePoint obliqueAt(const cs_KrovakParams_& p, const double ll[2]) {
    // Folded about the pole's meridian, where the map is, so that it may lie across 180 degrees.
    return CS_krovakOblique(p, CS_normalizeRadPi(ll[0] * kDegree - p.frame.lambda0 - p.pole.x) + p.pole.x,
                            ll[1] * kDegree);
}

Xy onCone(const cs_KrovakParams_& p, const ObliquePoint& point) {
    const SinCos theta = sinCos(point.theta);
    Complex plain(point.rho * theta.cos, point.rho * theta.sin);
    if (p.isAdjusted) plain -= CS_krovak95Correction(plain);
    return {plain.real(), plain.imag()};
}

int CS_krovakForward(const cs_KrovakParams_& p, double xy[2], const double ll[2]) {
    const ObliquePoint point = obliqueAt(p, ll);
    const Xy bare = onCone(p, point);
    p.frame.toGrid(xy, bare.x, bare.y);
    return std::fabs(point.rho / p.rho0) > kReach ? kOutsideDomain : point.status;
}

int CS_krovakInverse(const cs_KrovakParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    Complex plain(bare.x, bare.y);
    if (p.isAdjusted) plain += CS_krovak95Correction(plain);
    plain /= p.rho0;

    const double ratio = std::sqrt(std::norm(plain));
    if (const bool isFar = ratio > kReach; isFar || ratio < kAngleTolerance) {
        const bool isPole = isFar == (p.n < 0);
        p.frame.toGeographic(ll, isPole ? p.pole.x : CS_normalizeRadPi(p.pole.x - kPi), isPole ? p.pole.y : -p.pole.y);
        return isFar ? kOutsideDomain : kInside;
    }
    int status = kInside;
    const SinCos D = sinCos(clampTo(std::arg(plain) / p.n, kPi, status));
    const SinCos S = sphericalLatitudeOf(std::log(p.rhoK / p.rho0 / ratio) / p.n);
    const LocalPoint local =
        CS_gaussSphereInverse(p.sphere, pointAt(p.poleOnSphere, {-S.cos * D.sin, -S.cos * D.cos, S.sin}));
    p.frame.toGeographic(ll, local.dLambda + p.pole.x, local.phi);
    return status;
}

double CS_krovakGridScale(const cs_KrovakParams_& p, const double ll[2]) {
    const ObliquePoint point = obliqueAt(p, ll);
    const double cosS = point.fromPole.across();
    return cosS > kAngleTolerance ? p.n * point.rho / (p.radius * cosS) : kInfiniteScale;
}

// The azimuth of the oblique pole from the point, less the cone's angle.
double CS_krovakConvergence(const cs_KrovakParams_& p, const double ll[2]) {
    const auto [latitude, v, rho, theta, status] = obliqueAt(p, ll);
    if (status != kInside || latitude.cos <= kAngleTolerance) return kNoConvergence;
    return (std::atan2(-p.poleOnSphere.cos * v.east, p.poleOnSphere.sin - v.up * latitude.sin) - theta) * kRadian;
}

void CS_krovakSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double* given = definition.parameters;
    const SinCos standard = sinCos(given[2] * kDegree);
    cs_KrovakParams_ p{};
    p.frame = Frame::of(block);
    p.frame.affine = kToEastAndNorth;
    p.isAdjusted = block.code == ProjectionCode::Krovak95;
    p.sphere = CS_gaussSphereSetup(block.datum.eccentricity, definition.originLatitude * kDegree);
    p.pole = {given[0] * kDegree, given[1] * kDegree};
    p.poleOnSphere = CS_gaussSphereForward(p.sphere, 0, p.pole.y).phi;
    p.radius = Spheroid::inUnitsOf(block).a * p.sphere.radius;
    p.n = standard.sin;
    p.rho0 = p.radius * definition.scaleReduction * standard.cos / standard.sin;
    p.rhoK = p.rho0 * std::exp(p.n * isometricLatitude(standard, 0));

    setGeographicLimits(block, p.frame, {{given[0] - 25.5, 42}, {given[0] + 4.5, 55}});
    const auto image = [&](Xy corner) {
        return onCone(p, CS_krovakOblique(p, corner.x * kDegree, corner.y * kDegree));
    };
    setGridLimits(block, p.frame, {image(block.geographicLimits.min), image(block.geographicLimits.max)});
    bindSlots(block, p,
              {.forward = CS_krovakForward,
               .inverse = CS_krovakInverse,
               .gridScale = CS_krovakGridScale,
               .convergence = CS_krovakConvergence,
               .geoCheck = checkByForward<CS_krovakForward>,
               .gridCheck = acceptAll});
}

void CS_krovakCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    const double* p = definition.parameters;
    errors.require(isLongitude(p[0]), Error::InvalidPoleLongitude);
    checkWithinRow(p[1], kObliquePoleLatitudeRow, Error::InvalidPoleLatitude, errors);
    errors.require(std::fabs(p[2]) >= kDegreeTolerance && isWithinRow(p[2], kObliqueParallelRow),
                   Error::InvalidParallel);
}

}  // namespace

const ProjectionFamily kKrovakFamily{CS_krovakSetup, CS_krovakCheck};

double CS_krovakEllipsoidLatitude(double e2, double originLatitude, double colatitude) {
    const cs_GaussSphere_ sphere = CS_gaussSphereSetup(std::sqrt(e2), originLatitude * kDegree);
    return CS_gaussSphereInverse(sphere, {0, sinCos((90 - colatitude) * kDegree)}).phi * kRadian;
}

double CS_krovakSphereColatitude(double e2, double originLatitude, double latitude) {
    const cs_GaussSphere_ sphere = CS_gaussSphereSetup(std::sqrt(e2), originLatitude * kDegree);
    const SinCos onSphere = CS_gaussSphereForward(sphere, 0, latitude * kDegree).phi;
    return std::atan2(onSphere.cos, onSphere.sin) * kRadian;
}
