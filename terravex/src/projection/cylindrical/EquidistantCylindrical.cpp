// The equidistant cylindrical projection (Snyder 1987, chapter 12), exact both ways: on the sphere, or with the
// meridian arc of the ellipsoid. "EDCYL" always takes the sphere of the equatorial radius; "PCARREE" has its standard
// parallel on the equator.

#include "projection/Frame.h"

namespace {

using enum ProjectionCode;

// Spaces the meridians evenly and the parallels by distance along the meridian, so x depends on
// longitude alone and y on latitude alone. Setup settles whether the figure is a sphere or an
// ellipsoid, and the conversions branch on that same test: the sphere multiplies angles by its
// radius, the ellipsoid uses the arc coefficients that setup prepares.
struct cs_EdcylParams_ {
    Frame frame;
    Spheroid spheroid;  // in system units; e is 0 for the sphere
    double phi0, cosPhiS, nuS;
    double xFactor;
    double m0 = 0;  // the meridian arc to the origin
    // Left zeroed on the sphere, so isSphere() has to be tested before either is used.
    cs_MeridianArcCoefs_ arc{}, fromArc{};

    bool isSphere() const { return spheroid.e == 0; }
};

int CS_edcylForward(const cs_EdcylParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double phi = foldLatitude(ll[1] * kDegree, status), dLambda = p.frame.wideDifference(ll[0], status);
    p.frame.toGrid(xy, dLambda * p.xFactor,
                   p.isSphere() ? (phi - p.phi0) * p.spheroid.a : CS_meridianArc(p.arc, phi) - p.m0);
    return status;
}

int CS_edcylInverse(const cs_EdcylParams_& p, double ll[2], const double xy[2]) {
    const auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    const double dLambda = foldBeyondWide(x / p.xFactor, status);
    const double phi = p.isSphere() ? y / p.spheroid.a + p.phi0 : CS_meridianArcInverse(p.fromArc, y + p.m0);
    p.frame.toGeographic(ll, dLambda, foldLatitude(phi, status));
    return status;
}

double CS_edcylGridScale(const cs_EdcylParams_& p, const double ll[2]) {
    const SinCos phi = sinCos(ll[1] * kDegree);
    if (std::fabs(ll[1] * kDegree) > kNearPole) return std::fabs(ll[1]) > 90 ? kNoScale : kInfiniteScale;
    // The radius of the standard parallel over that of the parallel at phi: 1 on the standard
    // parallel itself, and 0.5 on the equator of a sphere true at 60 degrees.
    return p.nuS * std::sqrt(1 - p.spheroid.e2 * phi.sin * phi.sin) * p.cosPhiS / phi.cos;
}

double CS_edcylMeridianScale(const cs_EdcylParams_& p, const double ll[2]) {
    if (p.isSphere()) return 1;
    const MeasuredScale h = scaleAlongMeridian<CS_edcylForward>(p, p.spheroid, ll);
    return h.isInside ? h.scale : kNoScale;
}

void CS_edcylSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double phiS = block.code == Pcarree ? 0 : definition.parameters[0] * kDegree;
    Spheroid spheroid = Spheroid::inUnitsOf(block);
    // Both go to 0 together, since isSphere() looks at e and the formulas at e2. It has to happen
    // before nuS and the struct are filled from them.
    if (block.code == Edcyl) spheroid.e = spheroid.e2 = 0;
    const SinCos s = sinCos(phiS);
    const double nuS = 1 / std::sqrt(1 - spheroid.e2 * s.sin * s.sin);
    cs_EdcylParams_ p{Frame::of(block),        spheroid, definition.originLatitude * kDegree, s.cos, nuS,
                      spheroid.a * nuS * s.cos};
    if (!p.isSphere()) {
        p.arc = CS_meridianArcSetup(spheroid.a, spheroid.e2);
        p.fromArc = CS_meridianArcInverseSetup(spheroid.a, spheroid.e2);
        // The arc coefficients must be in place before this call; on the sphere m0 stays 0 and
        // phi0 is subtracted as an angle instead.
        p.m0 = CS_meridianArc(p.arc, p.phi0);
    }
    setGeographicLimits(block, p.frame, {{-180, -90}, {180, 90}});
    const auto northingOf = [&](double phi) {
        return p.isSphere() ? (phi - p.phi0) * spheroid.a : CS_meridianArc(p.arc, phi) - p.m0;
    };
    setGridLimits(block, p.frame, {{-kPi * p.xFactor, northingOf(-kHalfPi)}, {kPi * p.xFactor, northingOf(kHalfPi)}});
    bindSlots(block, p,
              {.forward = CS_edcylForward,
               .inverse = CS_edcylInverse,
               .gridScale = CS_edcylGridScale,
               .meridianScale = CS_edcylMeridianScale,
               .convergence = noConvergence});
}

void CS_edcylCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    checkOrigin(definition, errors);
    // The inverse divides by xFactor, which falls to 0 with the cosine at 90 degrees. Pcarree is
    // exempt because setup ignores its parameter.
    if (code != Pcarree) errors.require(std::fabs(definition.parameters[0]) < 88, Error::InvalidParallel);
}

}  // namespace

const ProjectionFamily kEdcylFamily{CS_edcylSetup, CS_edcylCheck};
