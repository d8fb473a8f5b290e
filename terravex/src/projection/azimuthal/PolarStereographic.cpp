/*
 * Converts between geographic and grid coordinates around either pole. Setup takes the pole from
 * the sign of the origin latitude and the scale there from the definition or from a standard
 * parallel, and CS_pstroParamsOf turns these into the constants that forward, inverse and grid
 * scale share. All three work with the latitude as seen from the projection's own pole, so one set
 * of formulas serves both hemispheres and only the direction of the y axis differs.
 */
#include "projection/azimuthal/PolarStereographic.h"

#include <terravex/support/Numeric.h>

namespace {

using enum ProjectionCode;

// tan(pi/4 - phi/2) / ((1 - e sin phi) / (1 + e sin phi))^(e/2)
double tOf(double phi, double e) {
    // The result is 0 at the north pole and 1 on the equator, and grows without bound towards the
    // south pole. With e = 0 the power is 1 and the tangent alone remains.
    const double eSin = e * std::sin(phi);
    return std::tan(kPi / 4 - phi / 2) * std::pow((1 + eSin) / (1 - eSin), e / 2);
}

double eTermOf(double e) { return std::sqrt(std::pow(1 + e, 1 + e) * std::pow(1 - e, 1 - e)); }

// The latitude as seen from the projection's own pole.
double towardsThePole(const cs_PstroParams_& p, double phi) { return p.pole == Pole::South ? -phi : phi; }

double CS_pstroGridScale(const cs_PstroParams_& p, const double ll[2]) {
    const double phi = towardsThePole(p, ll[1] * kDegree);
    if (!(std::fabs(phi) <= kHalfPi)) return kNoScale;
    // Towards the opposite pole the radius on the map grows without bound while the parallel
    // shrinks to nothing.
    if (phi < -kNearPole) return kInfiniteScale;
    const double m = parallelRadius(phi, p.e * p.e);
    // At the pole both the map radius and the parallel's radius go to 0, so their quotient is
    // replaced by its limit, the scale at the pole freed of the unit factor.
    if (m * p.twoKa / 2 < p.minDistance * p.k) return p.k / p.inUnits;
    // The radius on the map over the true radius of the parallel; twoKa / (2 k) gives back the
    // equatorial radius.
    return p.twoKa * tOf(phi, p.e) / p.eTerm / (p.twoKa / (2 * p.k) * m) / p.inUnits;
}

void CS_pstroSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double e = block.datum.eccentricity;
    const Pole pole = definition.originLatitude < 0 ? Pole::South : Pole::North;
    double k0 = definition.scaleReduction;
    if (block.code == Psterosl) {
        const double phiC = std::fabs(definition.parameters[0]) * kDegree;
        // Chooses the scale at the pole that makes the given parallel true to scale. On a sphere
        // at 60 degrees, m is 0.5 and t is 0.26795, which gives 0.9330.
        k0 = parallelRadius(phiC, e * e) / tOf(phiC, e) * 0.5 * eTermOf(e);
    }
    const Frame frame = Frame::of(block);
    const cs_PstroParams_ p = CS_pstroParamsOf(block.datum.equatorialRadius, e, pole, k0, definition.scale, frame);
    setGeographicLimits(block, frame, pole == Pole::North ? Box{{-180, 1}, {180, 90}} : Box{{-180, -90}, {180, -1}});
    const double ka = p.twoKa / 2;
    setGridLimits(block, frame, centredBox(ka, ka));
    bindSlots(block, p,
              {.forward = CS_pstroForward,
               .inverse = CS_pstroInverse,
               .gridScale = CS_pstroGridScale,
               .geoCheck = checkByForward<CS_pstroForward>});
}

void CS_pstroCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    const bool isNorth = CS_doublesMatch(definition.originLatitude, 90);
    errors.require(isLongitude(definition.originLongitude), Error::InvalidOriginLongitude);
    errors.require(isNorth || CS_doublesMatch(definition.originLatitude, -90), Error::OriginNotPolar);
    if (code == Pstero) checkScaleReduction(definition, errors);
    const double circle = definition.parameters[0];
    // The parallel must lie in the pole's own hemisphere. The pole itself is excluded because
    // there the quotient in setup would be 0 over 0.
    if (code == Psterosl)
        errors.require(isNorth ? circle > 0 && circle < 90 : circle > -90 && circle < 0, Error::InvalidParallel);
}

}  // namespace

cs_PstroParams_ CS_pstroParamsOf(double a, double e, Pole pole, double k0, double inUnits, const Frame& frame) {
    cs_PstroParams_ p{frame, pole};
    p.phi0 = pole == Pole::South ? -kHalfPi : kHalfPi;
    // Scale and unit factor are joined here, before twoKa, which is built from k.
    p.k = k0 * inUnits;
    p.e = e;
    p.eTerm = eTermOf(e);
    p.twoKa = 2 * a * p.k;
    p.minDistance = 0.001 * inUnits;
    p.fromConformal = CS_conformalInverseSetup(e * e);
    p.inUnits = inUnits;
    return p;
}

int CS_pstroForward(const cs_PstroParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double phi = latitudeMarkingPoles(ll[1], status);
    const SinCos d = sinCos(p.frame.foldedDifference(ll[0]));
    const double rho = p.twoKa * tOf(towardsThePole(p, phi), p.e) / p.eTerm;
    // The central meridian runs down the grid from the north pole and up it from the south pole.
    p.frame.toGrid(xy, rho * d.sin, p.pole == Pole::North ? -rho * d.cos : rho * d.cos);
    // The pole at the origin is a point of the map like any other; only the opposite one lies beyond it.
    return status == kOutsideRange && towardsThePole(p, phi) > 0 ? kInside : status;
}

int CS_pstroInverse(const cs_PstroParams_& p, double ll[2], const double xy[2]) {
    const auto [x, y] = p.frame.fromGrid(xy);
    const double rho = std::hypot(x, y);
    // At the pole no longitude can be told from x and y, so the central meridian is returned. The
    // negated test sends a NaN radius here too.
    if (!(rho > p.minDistance)) {
        p.frame.toGeographic(ll, 0, p.phi0);
        return kInside;
    }
    const bool isSouth = p.pole == Pole::South;
    const double dLambda = isSouth ? -std::atan2(-x, y) : std::atan2(x, -y);
    // Solves the forward's radius formula for t. The latitude comes out as seen from the
    // projection's pole and changes sign for the south.
    const double phi = latitudeOfT(p.fromConformal, rho * p.eTerm / p.twoKa);
    p.frame.toGeographic(ll, dLambda, isSouth ? -phi : phi);
    return kInside;
}

const ProjectionFamily kPstroFamily{CS_pstroSetup, CS_pstroCheck};
