// Equidistant conic (Snyder 1987, chapter 16), as exact as the meridian arc.

#include "projection/conic/Cone.h"

namespace {

struct cs_EdcncParams_ {
    Cone cone;
    double ka, e2;
    cs_MeridianArcCoefs_ arc, footpoint;
    // Signed like n. It must be set before radiusAt is used, which measures each latitude's arc
    // from it.
    double equatorRho = 0;

    double radiusAt(double phi) const { return equatorRho - CS_meridianArc(arc, phi); }
};

int CS_edcncForward(const cs_EdcncParams_& edcnc, double xy[2], const double ll[2]) {
    const auto [dLambda, phi, status] = edcnc.cone.frame.toLocal(ll);
    edcnc.cone.toGrid(xy, edcnc.radiusAt(phi), dLambda);
    return status;
}

int CS_edcncInverse(const cs_EdcncParams_& edcnc, double ll[2], const double xy[2]) {
    const Cone& cone = edcnc.cone;
    const auto [rho, theta, status] = cone.toPolar(xy);
    // toPolar gives a distance without sign, so the sign of n is put back before the arc is taken.
    // Clamping to the radii of the two poles keeps the arc on the meridian; the status still
    // reports a point beyond them.
    const double arc = edcnc.equatorRho - std::copysign(std::clamp(rho, cone.minRho, cone.maxRho), cone.n);
    cone.frame.toGeographic(ll, theta / cone.n,
                            std::clamp(CS_meridianArcInverse(edcnc.footpoint, arc), -kHalfPi, kHalfPi));
    return status;
}

double CS_edcncGridScale(const cs_EdcncParams_& edcnc, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    // The poles are arcs of some length on this cone, while the parallel's true radius shrinks to
    // 0, so the scale along the parallel has no bound.
    if (std::fabs(phi) >= kNearPole) return kInfiniteScale;
    return edcnc.cone.n * edcnc.radiusAt(phi) / (edcnc.ka * parallelRadius(phi, edcnc.e2));
}

cs_EdcncParams_ equidistantConeOf(const cs_CoordsysSetup_& block) {
    constexpr double kOneParallel = 2.78e-5;  // radians
    const cs_Csdef_& definition = block.definition;
    const double ka = scaledRadius(block), e2 = block.datum.e2();
    const double phi1 = definition.parameters[0] * kDegree, phi2 = definition.parameters[1] * kDegree;
    cs_EdcncParams_ edcnc{{Frame::of(block)}, ka, e2, CS_meridianArcSetup(ka, e2), CS_meridianArcInverseSetup(ka, e2)};
    const double r1 = ka * parallelRadius(phi1, e2), arc1 = CS_meridianArc(edcnc.arc, phi1);
    // The slope of the parallels' radii against the arc between them; for one parallel it would be
    // 0/0, and its limit sin(phi1) is used. On a sphere, 20 and 60 degrees give (0.5 - 0.9397) /
    // (0.3491 - 1.0472) = 0.63.
    edcnc.cone.n = std::fabs(phi1 - phi2) <= kOneParallel
                       ? std::sin(phi1)
                       : (ka * parallelRadius(phi2, e2) - r1) / (arc1 - CS_meridianArc(edcnc.arc, phi2));
    // Makes radiusAt(phi1) equal r1 / n, so the first parallel is true to scale. It needs n, and
    // the radii set next need it.
    edcnc.equatorRho = r1 / edcnc.cone.n + arc1;
    edcnc.cone.setRadii(edcnc.radiusAt(definition.originLatitude * kDegree), edcnc.radiusAt(kHalfPi),
                        edcnc.radiusAt(-kHalfPi));
    return edcnc;
}

void CS_edcncSetup(cs_CoordsysSetup_& block) {
    const cs_EdcncParams_ edcnc = equidistantConeOf(block);
    const Cone& cone = edcnc.cone;
    // Serves the default grid box alone; the forward and the inverse use the meridian arc.
    const auto sphericalRadius = [&](double phi) { return edcnc.equatorRho - edcnc.ka * phi; };
    setGeographicLimits(block, cone.frame, limitsAboutParallels(block.definition));
    setGridLimits(block, cone.frame, coneBox(block.geographicLimits, cone.n, cone.rho0, sphericalRadius));
    bindSlots(block, edcnc,
              {.forward = CS_edcncForward,
               .inverse = CS_edcncInverse,
               .gridScale = CS_edcncGridScale,
               .meridianScale = unitScale,
               .geoCheck = [](const cs_EdcncParams_& own, Points points) { return own.cone.geoCheck(points); },
               .gridCheck = [](const cs_EdcncParams_& own, Points points) { return own.cone.gridCheck(points); }});
}

}  // namespace

const ProjectionFamily kEdcncFamily{CS_edcncSetup, checkCone};
