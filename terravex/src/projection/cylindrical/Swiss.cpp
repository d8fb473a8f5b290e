// The Swiss oblique cylindrical projection (Rosenmund 1903): the sphere of Gauss, then a Mercator projection whose
// equator runs east through the origin. "OBQCYL" fits the sphere at a parallel of its own, and has a scale reduction.
// Both ways it is good to 0.1 mm.

#include "projection/ConformalSphere.h"

namespace {

struct cs_SwissParams_ {
    Frame frame;
    Spheroid spheroid;  // in system units
    cs_GaussSphere_ sphere;
    double radius;  // the sphere's, times k0, in system units
};

// The point on the Gauss sphere is resolved into east, north and up at the origin. Mercator then
// runs about the north axis: x is the angle from up towards east, and y the isometric latitude of
// the angle towards north.
Xy project(const cs_SwissParams_& p, double dLambda, double phi, int& status) {
    const LocalVector v = seenFrom(p.sphere.origin, CS_gaussSphereForward(p.sphere, dLambda, avoidPole(phi, status)));
    const double obliqueCos = std::sqrt(square(v.east) + square(v.up));
    // On the north axis itself y would be infinite. The floor on the cosine below keeps it finite,
    // and the status tells that the point has no true image.
    if (obliqueCos < kAngleTolerance) status = kOutsideDomain;
    return {p.radius * std::atan2(v.east, v.up),
            p.radius * isometricLatitude({v.north, std::max(obliqueCos, kAngleTolerance)}, 0)};
}

int CS_swissForward(const cs_SwissParams_& p, double xy[2], const double ll[2]) {
    auto [dLambda, phi, status] = p.frame.toLocal(ll);
    const Xy bare = project(p, dLambda, phi, status);
    p.frame.toGrid(xy, bare.x, bare.y);
    return status;
}

int CS_swissInverse(const cs_SwissParams_& p, double ll[2], const double xy[2]) {
    // An isometric latitude of 10 lies about 0.005 degrees from the oblique pole (1 / cosh 10 is
    // 0.00009 radians), so the clamp cuts off next to nothing.
    constexpr double kMaxIsometric = 10;
    const auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    const SinCos longitude = sinCos(clampTo(x / p.radius, kPi, status));
    const SinCos latitude = sphericalLatitudeOf(clampTo(y / p.radius, kMaxIsometric, status));
    // The same axes as in project, rebuilt from the two oblique angles: cos cos is up, cos sin is
    // east.
    const LocalVector v{latitude.cos * longitude.sin, latitude.sin, latitude.cos * longitude.cos};
    const LocalPoint local = CS_gaussSphereInverse(p.sphere, pointAt(p.sphere.origin, v));
    p.frame.toGeographic(ll, local.dLambda, local.phi);
    return status;
}

double CS_swissGridScale(const cs_SwissParams_& p, const double ll[2]) {
    return scaleAlongMeridian<CS_swissForward>(p, p.spheroid, ll).scale;
}

void CS_swissSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const bool isGeneral = block.code == ProjectionCode::Obqcyl;
    const double phi0 = definition.originLatitude * kDegree;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    // Without a parallel of its own the sphere is fitted at the origin latitude, so both latitudes
    // are the same.
    const cs_GaussSphere_ sphere =
        CS_gaussSphereSetup(spheroid.e, phi0, isGeneral ? definition.parameters[0] * kDegree : phi0);
    const cs_SwissParams_ p{Frame::of(block), spheroid, sphere,
                            spheroid.a * sphere.radius * (isGeneral ? definition.scaleReduction : 1)};

    setGeographicLimits(block, p.frame, boxAboutOrigin(block, 45, 15));
    // The corners serve to size the grid box, so their status is dropped.
    int ignored = kInside;
    const auto image = [&](Xy corner) { return project(p, corner.x * kDegree, corner.y * kDegree, ignored); };
    setGridLimits(block, p.frame, {image(block.geographicLimits.min), image(block.geographicLimits.max)});
    bindSlots(block, p,
              {.forward = CS_swissForward,
               .inverse = CS_swissInverse,
               .gridScale = CS_swissGridScale,
               .geoCheck = checkByForward<CS_swissForward>,
               .gridCheck = acceptAll});
}

void CS_swissCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    checkOrigin(definition, errors);
    // The set-up reads the parallel and the reduction for Obqcyl alone, so for the other code
    // their values do not matter.
    if (code != ProjectionCode::Obqcyl) return;
    errors.require(isLatitude(definition.parameters[0]), Error::InvalidParallels);
    checkScaleReduction(definition, errors);
}

}  // namespace

const ProjectionFamily kSwissFamily{CS_swissSetup, CS_swissCheck};
