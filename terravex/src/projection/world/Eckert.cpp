// Eckert's fourth and sixth projections (Snyder 1987, chapter 32), equal-area, of the sphere of the equatorial
// radius: exact backwards, and forwards to Newton's tolerance on the auxiliary angle.

#include "projection/world/Lobes.h"

namespace {

constexpr int kMostCorrections = 100;

struct cs_EckertParams_ {
    Frame frame;
    bool isSixth;
    double radius, xCoefficient, yCoefficient;
    double tolerance, least;
    double poleReach;  // 2e-13 of the radius, a micrometre on the earth

    double area() const { return isSixth ? 1 + kHalfPi : 2 + kHalfPi; }
};

// The auxiliary angle theta, from its equation by Newton's method.
double thetaOf(const cs_EckertParams_& p, double phi, int& status) {
    if (!p.isSixth && std::fabs(phi) > kNearPole) return std::copysign(kHalfPi, phi);
    const double target = p.area() * std::sin(phi);
    double theta = p.isSixth ? phi : phi / 2;
    for (int i = 0; i < kMostCorrections; ++i) {
        const SinCos t = sinCos(theta);
        const double delta = p.isSixth ? (target - theta - t.sin) / (1 + t.cos)
                                       : (target - theta - t.sin * t.cos - 2 * t.sin) / (2 * t.cos * (1 + t.cos));
        theta += delta;
        if (std::fabs(delta) < p.tolerance) return theta;
    }
    status = kOutsideDomain;
    return theta;
}

int CS_eckertForward(const cs_EckertParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double d = p.frame.turnedOnce(ll[0], status), phi = foldLatitude(ll[1] * kDegree, status);
    const double theta = thetaOf(p, phi, status);
    const SinCos t = sinCos(theta);
    p.frame.toGrid(xy, p.xCoefficient * d * (1 + t.cos), p.yCoefficient * (p.isSixth ? theta : t.sin));
    return status;
}

int CS_eckertInverse(const cs_EckertParams_& p, double ll[2], const double xy[2]) {
    const auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    double phi, cosTheta;
    if (p.isSixth) {
        // About a pole the latitude goes as the square root of the distance from the pole's line, so that the image
        // of a pole given to a micrometre would come back a metre from it. Within a micrometre of that line, the
        // rounding of such a point, the answer is the pole.
        const bool isAtPole = std::fabs(std::fabs(y) - kHalfPi * p.yCoefficient) <= p.poleReach;
        const double theta = isAtPole ? std::copysign(kHalfPi, y) : clampTo(y / p.yCoefficient, kHalfPi, status);
        const SinCos t = sinCos(theta);
        phi = safeAsin((theta + t.sin) / p.area());
        cosTheta = t.cos;
    } else {
        const double s = clampTo(y / p.yCoefficient, 1, status);
        cosTheta = std::sqrt(1 - s * s);
        phi = std::asin(clampTo((s * cosTheta + std::asin(s) + 2 * s) / p.area(), 1, status));
    }
    p.frame.toGeographic(ll, foldBeyondWide(x / p.xCoefficient / (1 + cosTheta), status), phi);
    return status;
}

double CS_eckertGridScale(const cs_EckertParams_& p, const double ll[2]) {
    const double reference = arcSecondOfParallel(p.radius, ll);
    return scaleOverStep<CS_eckertForward>(p, ll, kArcSecondEast, reference, p.least);
}

double CS_eckertMeridianScale(const cs_EckertParams_& p, const double ll[2]) {
    return scaleOverStep<CS_eckertForward>(p, ll, kArcSecondAlongMeridian, p.radius * kArcSecond, 0);
}

int CS_eckertGeoCheck(const cs_EckertParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* ll) {
        int status = kInside;
        p.frame.wideDifference(ll[0], status);
        return !(std::fabs(ll[1]) <= 90) || status != kInside;
    });
}

void setUpEckert(cs_CoordsysSetup_& block, bool isSixth) {
    const double radius = scaledRadius(block);
    const double xCoefficient = isSixth ? radius / std::sqrt(2 + kPi) : 2 / std::sqrt(kPi * (4 + kPi)) * radius;
    const double yCoefficient = isSixth ? 2 * xCoefficient : 2 * std::sqrt(kPi / (4 + kPi)) * radius;
    const cs_EckertParams_ p{Frame::of(block),
                             isSixth,
                             radius,
                             xCoefficient,
                             yCoefficient,
                             isSixth ? 1e-10 : kAngleTolerance / 10,
                             block.datum.equatorialRadius == 1 ? 2e-10 : 0.01 * block.definition.scale,
                             2e-13 * radius};
    setGeographicLimits(block, p.frame, {{-180, -90}, {180, 90}});
    setGridLimits(block, p.frame, centredBox(kTwoPi * xCoefficient, (isSixth ? kHalfPi : 1) * yCoefficient));
    bindSlots(block, p,
              {.forward = CS_eckertForward,
               .inverse = CS_eckertInverse,
               .gridScale = CS_eckertGridScale,
               .meridianScale = CS_eckertMeridianScale,
               .geoCheck = CS_eckertGeoCheck});
}

void CS_eckert4Setup(cs_CoordsysSetup_& block) { setUpEckert(block, false); }
void CS_eckert6Setup(cs_CoordsysSetup_& block) { setUpEckert(block, true); }

}  // namespace

const ProjectionFamily kEckert4Family{CS_eckert4Setup, checkCentralMeridian};
const ProjectionFamily kEckert6Family{CS_eckert6Setup, checkCentralMeridian};
