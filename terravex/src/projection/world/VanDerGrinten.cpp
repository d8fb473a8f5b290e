// Van der Grinten's projection (Snyder 1987, chapter 29) of the sphere of the equatorial radius, in closed form both
// ways; exact, with the formulas arranged so that nothing cancels near the central meridian.

#include "projection/world/Lobes.h"

namespace {

struct cs_VdgrntnParams_ {
    Frame frame;
    double radius;
    double threshold;
};

// Works on absolute values, in the north-east quarter, and puts both signs back at the end.
int CS_vdgrntnForward(const cs_VdgrntnParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double d = p.frame.longitudeDifference(ll[0], status), phi = latitudeMarkingPoles(ll[1], status);
    const double latitude = std::fabs(phi), dLambda = std::fabs(d), piR = kPi * p.radius;
    double x, y;
    // The special cases must come first. The general formulas divide by st + ct - 1, which is 0 at
    // the equator and at the pole, and by dLambda, which is 0 on the central meridian.
    if (latitude > kNearPole) {
        x = 0;
        y = piR;
    } else if (latitude <= kAngleTolerance) {
        x = dLambda * p.radius;
        y = 0;
    } else if (dLambda < kAngleTolerance) {
        x = 0;
        // At 45 degrees the ratio is 0.5, its arc sine 30 degrees, and y = piR * tan(15 degrees),
        // about 0.268 * piR.
        y = piR * std::tan(std::asin(latitude / kHalfPi) / 2);
    } else {
        const double st = latitude / kHalfPi, ct = std::sqrt(1 - st * st);
        const double a = std::fabs(kPi / dLambda - dLambda / kPi) / 2, g = ct / (st + ct - 1), pp = g * (2 / st - 1);
        const double q = a * a + g, p2 = pp * pp, a2 = a * a, gp = g - p2;
        x = piR * (a * gp + safeSqrt(a2 * gp * gp - (p2 + a2) * (g * g - p2))) / (p2 + a2);
        y = piR * (pp * q - a * safeSqrt(a2 * (p2 + 1 - 2 * g) + p2 - g * g)) / (p2 + a2);
    }
    p.frame.toGrid(xy, d < 0 ? -x : x, phi < 0 ? -y : y);
    return status;
}

int CS_vdgrntnInverse(const cs_VdgrntnParams_& p, double ll[2], const double xy[2]) {
    auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    const double piR = kPi * p.radius, rho = std::hypot(x, y);
    // The whole world lies in a circle of radius piR. A point outside is drawn in along its own
    // radius, so its direction from the centre is kept and r2 below does not exceed 1 but for
    // rounding.
    if (rho > piR) {
        status = kOutsideDomain;
        x *= piR / rho;
        y *= piR / rho;
    }
    const double bx = x / piR, by = y / piR, xx = bx * bx, yy = by * by, r2 = xx + yy;
    double phi = 0, d = 0;
    if (std::fabs(y) > p.threshold) {
        // b1 is never positive, so b3 is at least 1 and can be divided by. Latitude is a root of a
        // cubic, found by the trigonometric solution.
        const double b1 = -std::fabs(by) * (1 + r2), b2 = b1 - 2 * yy + xx, b3 = -2 * b1 + 1 + 2 * yy + r2 * r2;
        const double d3 = yy / b3 + (2 * b2 * b2 * b2 / (b3 * b3 * b3) - 9 * b1 * b2 / (b3 * b3)) / 27;
        const double a1 = (b1 - b2 * b2 / (3 * b3)) / b3, m1 = 2 * safeSqrt(-a1 / 3);
        // Rounding may carry the quotient slightly past 1, where acos would return NaN.
        const double w = std::clamp(3 * d3 / (a1 * m1), -1.0, 1.0), theta1 = std::acos(w) / 3;
        phi = std::copysign(kPi * (-m1 * std::cos(theta1 + kPi / 3) - b2 / (3 * b3)), y);
    }
    if (std::fabs(x) >= p.threshold) {
        const double root = std::sqrt(1 + 2 * (xx - yy) + r2 * r2);
        // On the equator root is 1 + r2, the divisor 2 and d = kPi * bx, the reverse of the
        // forward's x = dLambda * radius. The divisor vanishes only at the poles of the map, where
        // x is 0 and the test above skips this.
        d = 2 * kPi * bx / (root + 1 - r2);
    }
    d = clampTo(d, kPi, status);
    flagPole(phi, status);
    phi = clampTo(phi, kHalfPi, status);
    p.frame.toGeographic(ll, d, phi);
    return status;
}

double CS_vdgrntnMeridianScale(const cs_VdgrntnParams_& p, const double ll[2]) {
    return scaleAlongCentredMeridian<CS_vdgrntnForward>(p, ll, p.threshold);
}

void CS_vdgrntnSetup(cs_CoordsysSetup_& block) {
    const double radius = scaledRadius(block);
    const cs_VdgrntnParams_ p{Frame::of(block), radius,
                              block.datum.equatorialRadius <= 3 ? 2e-10 : 0.001 * block.definition.scale};
    setGeographicLimits(block, p.frame, {{-180, -90}, {180, 90}});
    // The box is the square around the circle, so its corners pass these limits yet lie off the
    // map; the inverse tests the radius itself.
    setGridLimits(block, p.frame, centredBox(kPi * radius, kPi * radius));
    bindSlots(block, p,
              {.forward = CS_vdgrntnForward,
               .inverse = CS_vdgrntnInverse,
               .gridScale = scaleAlongCentredParallel<CS_vdgrntnForward, cs_VdgrntnParams_>,
               .meridianScale = CS_vdgrntnMeridianScale});
}

}  // namespace

const ProjectionFamily kVdgrntnFamily{CS_vdgrntnSetup, checkCentralMeridian};
