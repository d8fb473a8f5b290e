// The oblique stereographic projection, good to 0.1 mm, in its two forms. "OSTERO" goes through the sphere of Gauss
// (EPSG method 9809, the Dutch grid); "OSTEROUS" goes through the conformal latitude (Snyder 1987, chapter 21) and may
// turn its grid. They agree only on a sphere.

#include "projection/azimuthal/Stereographic.h"

namespace {

// Both forms share this record and the same forward and inverse. They differ in the sphere they
// are given, in the turn of the grid and in the least denominator.
struct cs_OsteroParams_ {
    Frame frame;
    cs_GaussSphere_ sphere;
    double k0;
    double radius;  // the sphere's, times k0, in system units
    // Sine 0 and cosine 1 make the rotation do nothing, which is what OSTERO relies on, since its
    // setup never sets a turn.
    SinCos turn = {0, 1};
    double leastDenominator = kAngleTolerance;
};

// The point goes from local angles to the sphere, to the unit stereographic plane, through the
// turn, and is scaled last. toStereographic may raise the status inside `local`, so it must be
// read after that call.
int CS_osteroForward(const cs_OsteroParams_& p, double xy[2], const double ll[2]) {
    LocalPoint local = p.frame.toLocal(ll);
    const Xy point = rotated(toStereographic(p.sphere, local, p.leastDenominator).point, p.turn);
    p.frame.toGrid(xy, p.radius * point.x, p.radius * point.y);
    return local.status;
}

// Undoes the forward steps in reverse order. No point of the plane is refused for its distance,
// because the whole plane maps back onto the sphere.
int CS_osteroInverse(const cs_OsteroParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = rotatedBack(p.frame.fromGrid(xy), p.turn);
    const auto [dLambda, phi, status] = fromStereographic(p.sphere, {bare.x / p.radius, bare.y / p.radius});
    p.frame.toGeographic(ll, dLambda, phi);
    return status;
}

// Multiplies the scale of ellipsoid to sphere by that of sphere to plane, the latter being 2 / (1
// + 1) = 1 at the centre. `local` is not const because its status is raised on the way, so callers
// compute the scale first and test the status afterwards.
double scaleAt(const cs_OsteroParams_& p, LocalPoint& local) {
    return p.k0 * p.sphere.radius * sphereScale(p.sphere, local.phi) *
           toStereographic(p.sphere, local, p.leastDenominator).scale;
}

double CS_osteroGridScale(const cs_OsteroParams_& p, const double ll[2]) {
    LocalPoint local = p.frame.toLocal(ll);
    const double scale = scaleAt(p, local);
    return local.status == kInside ? scale : kNoScale;
}

double CS_osterousGridScale(const cs_OsteroParams_& p, const double ll[2]) {
    // The latitude is tested here because the local point is built by hand below, without toLocal.
    if (!isLatitude(ll[1])) return kNoScale;
    LocalPoint local{p.frame.foldedDifference(ll[0]), ll[1] * kDegree, kInside};
    const double scale = scaleAt(p, local);
    // Unlike OSTERO's scale, this one still answers with a number where the status is raised only
    // for nearness to a pole; near the antipode it is infinite.
    return local.status == kOutsideDomain ? kInfiniteScale : scale;
}

cs_OsteroParams_ paramsOf(const cs_CoordsysSetup_& block, const cs_GaussSphere_& sphere) {
    const double k0 = block.definition.scaleReduction;
    // The sphere's radius counts in equatorial radii, so the product is in system units. The turn
    // and the least denominator keep their defaults.
    return {Frame::of(block), sphere, k0, block.datum.equatorialRadius * block.definition.scale * k0 * sphere.radius};
}

// An origin within the tolerance of the equator lies on it.
double originLatitudeOf(const cs_CoordsysSetup_& block) {
    const double phi0 = block.definition.originLatitude * kDegree;
    // Returns an exact 0, because setLimits compares the result with 0 by equality.
    return std::fabs(phi0) < kAngleTolerance ? 0 : phi0;
}

// By default the map reaches `degrees` north and south of an oblique origin, and `units` along each axis.
void setLimits(cs_CoordsysSetup_& block, const Frame& frame, double degrees, double units) {
    const bool isEquatorial = originLatitudeOf(block) == 0;
    setGeographicLimits(block, frame, isEquatorial ? Box{{-90, -89}, {90, 89}} : boxAboutOrigin(block, 90, degrees));
    setGridLimits(block, frame, {{-units, -units}, {units, units}});
}

void CS_osteroSetup(cs_CoordsysSetup_& block) {
    const cs_OsteroParams_ p = paramsOf(block, CS_gaussSphereSetup(block.datum.eccentricity, originLatitudeOf(block)));
    setLimits(block, p.frame, 90, p.radius);
    bindSlots(block, p,
              {.forward = CS_osteroForward,
               .inverse = CS_osteroInverse,
               .gridScale = CS_osteroGridScale,
               .geoCheck = checkByForward<CS_osteroForward>});
}

void CS_osterousSetup(cs_CoordsysSetup_& block) {
    cs_OsteroParams_ p = paramsOf(block, conformalLatitudeSphere(block.datum.eccentricity, originLatitudeOf(block)));
    p.turn = sinCos(block.definition.parameters[0] * kDegree);
    // Raises the floor of the denominator as the origin nears a pole: a cosine of 0.5 doubles it.
    // The check keeps the origin off the poles, so the cosine is not 0.
    if (p.sphere.e != 0) p.leastDenominator /= p.sphere.origin.cos;
    // Dividing by the sphere's radius leaves the equatorial radius times k0, in system units.
    setLimits(block, p.frame, 89, p.radius / p.sphere.radius);
    bindSlots(block, p,
              {.forward = CS_osteroForward,
               .inverse = CS_osteroInverse,
               .gridScale = CS_osterousGridScale,
               .geoCheck = checkByForward<CS_osteroForward>});
}

// Serves both families; the code decides whether the turn, which only OSTEROUS reads, is checked
// as well.
void CS_osteroCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    errors.require(isLongitude(definition.originLongitude), Error::InvalidOriginLongitude);
    errors.require(std::fabs(definition.originLatitude) <= kNearPoleDegrees, Error::OriginPolar);
    if (code == ProjectionCode::Osterous)
        errors.require(std::fabs(definition.parameters[0]) < 180, Error::InvalidAzimuth);
    checkScaleReduction(definition, errors);
}

}  // namespace

const ProjectionFamily kOsteroFamily{CS_osteroSetup, CS_osteroCheck};
const ProjectionFamily kOsterousFamily{CS_osterousSetup, CS_osteroCheck};
