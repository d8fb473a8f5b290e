// Miller cylindrical, on the sphere (Snyder 1987, chapter 11), exact both ways.

#include "projection/Frame.h"

namespace {

// Draws the sphere on a cylinder by taking Mercator's northing at 0.8 of the latitude and dividing
// it by 0.8, which keeps the poles at a finite distance. Setup stores the scaled radius and the
// grid limits, and the inverse clamps to those limits before it solves for longitude and latitude.
constexpr double kPoleArgument = 3.685460063;  // ln((1 + sin 72°) / (1 - sin 72°)), a little short of it

struct cs_MillerParams_ {
    Frame frame;
    double ka;
    Xy limit;

    double yFactor() const { return 0.625 * ka; }
};

int CS_millerForward(const cs_MillerParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double phi = foldLatitude(ll[1] * kDegree, status), dLambda = p.frame.turnedOnce(ll[0], status);
    // 0.625 * 2 is 1 / 0.8, and atanh(sin) is Mercator's northing on a sphere. A pole enters as 72
    // degrees and comes out near 2.303 ka.
    p.frame.toGrid(xy, p.ka * dLambda, p.yFactor() * 2 * std::atanh(std::sin(0.8 * phi)));
    return status;
}

int CS_millerInverse(const cs_MillerParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    int status = kInside;
    const double x = clampTo(bare.x, p.limit.x, status), y = clampTo(bare.y, p.limit.y, status);
    // At a y of 0 the arctangent is pi / 4, and 2.5 times that equals the 5 pi / 8 subtracted,
    // giving the equator.
    p.frame.toGeographic(ll, x / p.ka, 2.5 * std::atan(std::exp(0.8 * y / p.ka)) - 5 * kPi / 8);
    return status;
}

double CS_millerGridScale(const cs_MillerParams_&, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    return std::fabs(phi) < kNearPole ? 1 / std::cos(phi) : kInfiniteScale;
}

double CS_millerMeridianScale(const cs_MillerParams_&, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    // The 1 / 0.8 of the northing cancels the 0.8 from its derivative. The result stays finite at
    // a pole: 1 / cos(72 degrees) is about 3.236.
    return std::fabs(phi) <= kHalfPi ? 1 / std::cos(0.8 * phi) : kNoScale;
}

void CS_millerSetup(cs_CoordsysSetup_& block) {
    const double ka = scaledRadius(block);
    const cs_MillerParams_ p{
        Frame::of(block, block.definition.parameters[0]), ka, {kWideLongitude * ka, 0.625 * ka * kPoleArgument}};
    setGeographicLimits(block, p.frame, {{-270, -90}, {270, 90}});
    setGridLimits(block, p.frame, centredBox(p.limit.x, p.limit.y));
    bindSlots(block, p,
              {.forward = CS_millerForward,
               .inverse = CS_millerInverse,
               .gridScale = CS_millerGridScale,
               .meridianScale = CS_millerMeridianScale,
               .convergence = noConvergence,
               .geoCheck = checkByForward<CS_millerForward>});
}

void CS_millerCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    errors.require(isLongitude(definition.parameters[0]), Error::InvalidOriginLongitude);
}

}  // namespace

const ProjectionFamily kMillerFamily{CS_millerSetup, CS_millerCheck};
