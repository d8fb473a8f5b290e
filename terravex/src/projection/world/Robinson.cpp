// Robinson's projection (Snyder 1993): his table of 1974 in steps of five degrees, interpolated by Stirling's formula
// as Snyder does. It is a compromise, neither conformal nor equal-area; the inverse meets the forward within a
// hundredth of a millimetre.

#include "projection/world/Lobes.h"

namespace {

// Latitudes beyond this still convert but are marked kOutsideRange, and both scale functions
// answer kInfiniteScale there.
constexpr double kNearPoleLatitude = 89.9997222;

// The first entry is never read; the second mirrors 5 degrees, the third is the equator.
constexpr double kLength[] = {0.0,    0.9986, 1.0,   0.9986, 0.9954, 0.99,   0.9822, 0.973,  0.96,   0.9427, 0.9216,
                              0.8962, 0.8679, 0.835, 0.7986, 0.7597, 0.7186, 0.6732, 0.6213, 0.5722, 0.5322};
constexpr double kDistance[] = {0.0,    -0.062, 0.0,    0.062,  0.124,  0.186,  0.248,  0.31,   0.372,  0.434, 0.4958,
                                0.5571, 0.6176, 0.6769, 0.7346, 0.7903, 0.8435, 0.8936, 0.9394, 0.9761, 1.0};

// A place in the tables, held as i whole steps of five degrees from the equator plus a remainder p
// in steps. The entry for step i sits at index i + 2. So 47 degrees is 9.4 steps, i = 9 and p =
// 0.4, and the middle entry read is t[11], the one for 45 degrees.
struct TablePoint {
    int i;
    double p;

    static TablePoint of(double latitudeDegrees) {
        const double steps = std::fabs(latitudeDegrees) / 5;
        // The cap of 17 keeps t[i + 3] within the 21 entries, so 90 degrees becomes i = 17 with p
        // = 1. NaN is caught first because converting it to int is undefined; p stays NaN and
        // carries it into the result.
        const int i = std::isnan(steps) ? 0 : static_cast<int>(std::min(steps, 17.0));
        return {i, steps - i};
    }

    double in(const double (&t)[21]) const {
        // A parabola through three neighbouring entries. At p = 0 it gives t[i + 2] and at p = 1
        // exactly t[i + 3], so the pole yields the last entry.
        return t[i + 2] + p / 2 * (t[i + 3] - t[i + 1]) + p * p / 2 * (t[i + 3] - 2 * t[i + 2] + t[i + 1]);
    }
};

struct cs_RobinsonParams_ {
    Frame frame;
    double radius, xCoefficient, yCoefficient;
    Xy extent;
    double threshold;
    double inverseTolerance;  // of y, in the grid's unit
};

double robinsonLatitude(double degrees, int& status) {
    // This only marks the latitude; past 90 degrees the next test overrides the mark and folds the
    // value as well.
    if (std::fabs(degrees) > kNearPoleLatitude) status = kOutsideRange;
    if (std::fabs(degrees) > 90) {
        status = kOutsideDomain;
        degrees = CS_normalizeDeg90(degrees);
    }
    return degrees;
}

int CS_robinsonForward(const cs_RobinsonParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double latitude = robinsonLatitude(ll[1], status), d = p.frame.wideDifference(ll[0], status);
    const TablePoint at = TablePoint::of(latitude);
    // The tables hold one hemisphere, so the sign is put back here. The test for zero keeps a
    // latitude of -0.0 from giving y = -0.0.
    const double y = latitude == 0 ? 0 : std::copysign(p.yCoefficient * at.in(kDistance), latitude);
    p.frame.toGrid(xy, p.xCoefficient * d * at.in(kLength), y);
    return status;
}

int CS_robinsonInverse(const cs_RobinsonParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    int status = kInside;
    const double x = clampTo(bare.x, p.extent.x, status), y = clampTo(bare.y, p.extent.y, status);
    const double v = std::fabs(y) / p.yCoefficient;
    // The tabled distance is never below latitude / 90, so this guess starts at or above the right
    // step and the loop walks down. For v = 0.5 it starts at i = 9, whose entry 0.5571 is too
    // large, and settles at i = 8 (0.4958) with a fraction of about 0.068, or 40.34 degrees.
    int i = std::isnan(v) ? 1 : std::clamp(static_cast<int>(90 * v / 5), 1, 17);
    double fraction = 0;
    for (;; --i) {
        const double f0 = kDistance[i + 2], d1 = kDistance[i + 3] - kDistance[i + 1];
        const double d2 = kDistance[i + 3] - 2 * kDistance[i + 2] + kDistance[i + 1];
        const double u = 2 * (v - f0) / d1, q = d2 / d1;
        // The parabola reads u = p + q * p * p; this is its inverse as a series cut off after the
        // cubic term, hence the corrections below.
        fraction = (1 - q * u * (1 - 2 * q * u)) * u;
        if (fraction > 0 || i < 2) break;
    }
    double latitude = std::copysign(5 * (i + fraction), y);
    constexpr int kMostCorrections = 100;
    for (int n = 0; n < kMostCorrections; ++n) {
        const double estimate = std::copysign(p.yCoefficient * TablePoint::of(latitude).in(kDistance), y);
        // Written as a negation so that NaN ends the loop too.
        if (!(std::fabs(estimate - y) > p.inverseTolerance)) break;
        // The mean slope, 90 degrees for the whole of yCoefficient, stands in for the derivative.
        // Near the equator the table climbs about 1.12 times as fast, so a round leaves some 12
        // percent of the error; towards the pole, where it flattens, rounds gain less.
        latitude -= (estimate - y) * 90 / p.yCoefficient;
    }
    latitude = robinsonLatitude(latitude, status);
    double d = x / p.xCoefficient / TablePoint::of(latitude).in(kLength);
    if (!(std::fabs(d) < kWideLongitude)) {
        status = kOutsideDomain;
        d = CS_normalizeRadPiInclusive(d);
    }
    p.frame.toGeographic(ll, d, latitude * kDegree);
    return status;
}

double CS_robinsonGridScale(const cs_RobinsonParams_& p, const double ll[2]) {
    // The last kLength entry is 0.5322, not 0, so the pole is drawn as a line while the parallels
    // on the ground shrink to a point.
    if (std::fabs(ll[1]) > kNearPoleLatitude) return kInfiniteScale;
    const double reference = arcSecondOfParallel(p.radius, ll);
    return scaleOverStep<CS_robinsonForward>(p, ll, kArcSecondEast, reference, p.threshold);
}

double CS_robinsonMeridianScale(const cs_RobinsonParams_& p, const double ll[2]) {
    if (std::fabs(ll[1]) > kNearPoleLatitude) return kInfiniteScale;
    return scaleOverStep<CS_robinsonForward>(p, ll, kArcSecondAlongMeridian, p.radius * kArcSecond, 0);
}

int CS_robinsonGeoCheck(const cs_RobinsonParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* ll) {
        // The negated comparisons count NaN as outside.
        return !(std::fabs(ll[1]) <= 90) || !(std::fabs(ll[0] * kDegree - p.frame.lambda0) <= kPi);
    });
}

void CS_robinsonSetup(cs_CoordsysSetup_& block) {
    // Both tables peak at 1, so these coefficients are also the greatest y and, per radian of
    // longitude, the greatest x; p.extent is built on that.
    const double radius = scaledRadius(block), xCoefficient = 0.8487 * radius, yCoefficient = 1.3523 * radius;
    const cs_RobinsonParams_ p{Frame::of(block),
                               radius,
                               xCoefficient,
                               yCoefficient,
                               {kWideLongitude * xCoefficient, yCoefficient},
                               block.datum.equatorialRadius <= 1 ? 2e-9 : 0.01 * block.definition.scale,
                               1e-5 * block.definition.scale};
    setGeographicLimits(block, p.frame, {{-180, -90}, {180, 90}});
    setGridLimits(block, p.frame, centredBox(p.extent.x, p.extent.y));
    bindSlots(block, p,
              {.forward = CS_robinsonForward,
               .inverse = CS_robinsonInverse,
               .gridScale = CS_robinsonGridScale,
               .meridianScale = CS_robinsonMeridianScale,
               .geoCheck = CS_robinsonGeoCheck});
}

}  // namespace

const ProjectionFamily kRobinsonFamily{CS_robinsonSetup, checkCentralMeridian};
