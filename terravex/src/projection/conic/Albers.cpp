// Albers equal-area conic (Snyder 1987, chapter 14), exact both ways.

#include <terravex/support/Authalic.h>

#include "projection/conic/Cone.h"

namespace {

struct cs_AeParams_ {
    Cone cone;
    cs_AuthalicCoefs_ authalic;
    double c = 0;
    double kaOverN = 0;
    double equatorSine = 0, sinePerArea = 0;  // sin(beta) = equatorSine - sinePerArea rho^2
    double poleReach = 0;                     // 2e-13 of the radius, a micrometre on the earth

    // n rho / ka
    double root(double q) const { return safeSqrt(c - cone.n * q); }
    double radiusAt(double phi) const { return kaOverN * root(authalic.q(std::sin(phi))); }
};

int CS_aeForward(const cs_AeParams_& ae, double xy[2], const double ll[2]) {
    const auto [dLambda, phi, status] = ae.cone.frame.toLocal(ll);
    ae.cone.toGrid(xy, ae.radiusAt(phi), dLambda);
    return status;
}

int CS_aeInverse(const cs_AeParams_& ae, double ll[2], const double xy[2]) {
    const auto [rho, theta, status] = ae.cone.toPolar(xy, ae.poleReach);
    double sinBeta = std::clamp(ae.equatorSine - ae.sinePerArea * rho * rho, -1.0, 1.0);
    // About a pole the latitude goes as the square root of the distance from the pole's radius, so that the image of a
    // pole given to a micrometre would come back two metres from it. Within a micrometre of that radius, the rounding
    // of such a point, the answer is the pole.
    const bool isAtPole =
        std::fabs(rho - ae.cone.minRho) <= ae.poleReach || std::fabs(rho - ae.cone.maxRho) <= ae.poleReach;
    if (isAtPole) sinBeta = std::copysign(1.0, sinBeta);
    ae.cone.frame.toGeographic(ll, theta / ae.cone.n, latitudeOfAuthalicSine(ae.authalic, sinBeta));
    return status;
}

double CS_aeGridScale(const cs_AeParams_& ae, const double ll[2]) {
    if (std::fabs(ll[1] * kDegree) > kNearPole) return kInfiniteScale;
    const SinCos phi = sinCos(ll[1] * kDegree);
    return ae.root(ae.authalic.q(phi.sin)) / parallelRadius(phi, ae.authalic.e2);
}

double CS_aeMeridianScale(const cs_AeParams_& ae, const double ll[2]) { return 1 / CS_aeGridScale(ae, ll); }

cs_AeParams_ albersOf(const cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double e2 = block.datum.e2();
    const double phi1 = definition.parameters[0] * kDegree, phi2 = definition.parameters[1] * kDegree;
    cs_AeParams_ ae{{Frame::of(block)}, CS_authalicInverseSetup(e2)};
    const double m1 = parallelRadius(phi1, e2), m2 = parallelRadius(phi2, e2);
    const double q1 = ae.authalic.q(std::sin(phi1)), q2 = ae.authalic.q(std::sin(phi2));
    const double n = ae.cone.n = std::fabs(phi1 - phi2) <= kAngleTolerance ? std::sin(phi1)
                                 : e2 == 0                                 ? (q1 + q2) / 4
                                                                           : (m1 * m1 - m2 * m2) / (q2 - q1);
    ae.c = m1 * m1 + n * q1;
    ae.kaOverN = scaledRadius(block) / n;
    ae.equatorSine = ae.c / (n * ae.authalic.qp);
    ae.sinePerArea = 1 / (square(ae.kaOverN) * n * ae.authalic.qp);
    ae.poleReach = 2e-13 * scaledRadius(block);
    ae.cone.setRadii(ae.radiusAt(definition.originLatitude * kDegree), ae.radiusAt(kHalfPi), ae.radiusAt(-kHalfPi));
    return ae;
}

void CS_aeSetup(cs_CoordsysSetup_& block) {
    const cs_AeParams_ ae = albersOf(block);
    const auto sphericalRadius = [&](double phi) { return ae.kaOverN * ae.root(2 * std::sin(phi)); };
    setGeographicLimits(block, ae.cone.frame, limitsAboutParallels(block.definition));
    setGridLimits(block, ae.cone.frame, coneBox(block.geographicLimits, ae.cone.n, ae.cone.rho0, sphericalRadius));
    bindSlots(block, ae,
              {.forward = CS_aeForward,
               .inverse = CS_aeInverse,
               .gridScale = CS_aeGridScale,
               .meridianScale = CS_aeMeridianScale,
               .geoCheck = [](const cs_AeParams_& own, Points points) { return own.cone.geoCheck(points); },
               .gridCheck = [](const cs_AeParams_& own, Points points) { return own.cone.gridCheck(points); },
               .isSureInverse = alwaysSure<cs_AeParams_>});  // the cone undoes itself everywhere
}

}  // namespace

const ProjectionFamily kAeFamily{CS_aeSetup, checkCone};
