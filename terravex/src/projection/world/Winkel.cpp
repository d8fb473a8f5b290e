// Winkel's tripel projection (Snyder 1993): the mean of the equirectangular projection about a standard parallel and
// of Aitoff's, of the sphere of the equatorial radius. Exact forwards; the inverse is Newton's, to a millimetre.

#include "projection/world/Lobes.h"

namespace {

constexpr int kMostIterations = 40;

struct cs_WinkelParams_ {
    Frame frame;
    // The inverse divides by cosPhi1, so it must not be zero; CS_winkelCheck sees to that.
    double radius, cosPhi1;
    double tolerance;
};

// The bare x and y of a longitude difference and latitude, in radians.
Xy CS_winkelXY(const cs_WinkelParams_& p, double d, double phi) {
    const SinCos f = sinCos(phi), half = sinCos(d / 2);
    const double u = f.cos * half.sin, v = f.sin, h = std::hypot(u, v);
    // The arc tangent stays accurate for small angles, where an arc cosine would lose digits.
    const double alpha = std::atan2(h, f.cos * half.cos);
    // h is 0 at the centre of the map, where u / h would be 0 / 0; both Aitoff terms are 0 there.
    const double xa = h == 0 ? 0 : 2 * p.radius * alpha * u / h, ya = h == 0 ? 0 : p.radius * alpha * v / h;
    return {(xa + p.radius * d * p.cosPhi1) / 2, (ya + p.radius * phi) / 2};
}

int CS_winkelForward(const cs_WinkelParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double phi = foldLatitude(ll[1] * kDegree, status);
    double d = p.frame.wideDifference(ll[0], status);
    // The half angle in CS_winkelXY does not repeat after a full turn, so a difference beyond half
    // a turn has to be folded first.
    if (std::fabs(d) > kPi) d = CS_normalizeRadPi(d);
    const Xy bare = CS_winkelXY(p, d, phi);
    p.frame.toGrid(xy, bare.x, bare.y);
    return status;
}

int CS_winkelInverse(const cs_WinkelParams_& p, double ll[2], const double xy[2]) {
    const Xy target = p.frame.fromGrid(xy);
    constexpr double kStep = 1e-7;
    double phi = target.y / p.radius;
    // Only a starting point: the equirectangular longitude, stretched by up to 1.38 at the
    // equator.
    double d = target.x / (p.radius * p.cosPhi1) * (1 + 0.38 * std::cos(phi));
    d = std::clamp(d, -kPi + kAngleTolerance, kPi - kAngleTolerance);
    // Stays so unless some round finds the point within tolerance; the last estimate is returned
    // either way.
    int status = kNotConverged;
    for (int i = 0; i < kMostIterations; ++i) {
        const Xy at = CS_winkelXY(p, d, phi), dx = {at.x - target.x, at.y - target.y};
        // Judged before the step, yet the step is still taken, so the answer is one Newton round
        // better than the test demands.
        const bool isClose = std::hypot(dx.x, dx.y) <= p.tolerance;
        // Newton's step with a forward-difference Jacobian; where that fails, the step along the axes.
        const Xy byD = CS_winkelXY(p, d + kStep, phi), byPhi = CS_winkelXY(p, d, phi + kStep);
        const double a = (byD.x - at.x) / kStep, b = (byPhi.x - at.x) / kStep;
        const double c = (byD.y - at.y) / kStep, e = (byPhi.y - at.y) / kStep, det = a * e - b * c;
        // With a zero or non-finite determinant the division would spoil both unknowns for good.
        if (std::isfinite(det) && det != 0) {
            d -= (e * dx.x - b * dx.y) / det;
            phi -= (a * dx.y - c * dx.x) / det;
        } else {
            // Each axis is corrected on its own as if the map were equirectangular, shortened to
            // 0.9 of the step.
            phi -= 0.9 * dx.y / p.radius;
            d -= 0.9 * dx.x / (p.radius * p.cosPhi1);
        }
        // A wild step is held to the world, so the next round starts from a real place.
        d = std::clamp(d, -kPi, kPi);
        phi = std::clamp(phi, -kHalfPi, kHalfPi);
        if (isClose) {
            status = kInside;
            break;
        }
    }
    const double lambda = p.frame.lambda0 + d;
    // Only values at or past half a turn are normalised; the others are passed on without further
    // rounding.
    ll[0] = (std::fabs(lambda) >= kPi ? CS_normalizeRadPi(lambda) : lambda) * kRadian;
    ll[1] = phi * kRadian;
    return status;
}

double CS_winkelMeridianScale(const cs_WinkelParams_& p, const double ll[2]) {
    return scaleAlongCentredMeridian<CS_winkelForward>(p, ll, p.tolerance);
}

void CS_winkelSetup(cs_CoordsysSetup_& block) {
    const double radius = scaledRadius(block);
    const cs_WinkelParams_ p{Frame::of(block), radius, std::cos(block.definition.parameters[0] * kDegree),
                             0.001 * block.definition.scale};
    setGeographicLimits(block, p.frame, {{-180, -90}, {180, 90}});
    // At the edge of the equator Aitoff's x is kPi * radius and the equirectangular one that times
    // cosPhi1; the extent is their mean.
    setGridLimits(block, p.frame, centredBox(kPi * radius * (1 + p.cosPhi1) / 2, kNearPole * radius));
    bindSlots(block, p,
              {.forward = CS_winkelForward,
               .inverse = CS_winkelInverse,
               .gridScale = scaleAlongCentredParallel<CS_winkelForward, cs_WinkelParams_>,
               .meridianScale = CS_winkelMeridianScale});
}

void CS_winkelCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    checkCentralMeridian(definition, code, errors);
    // Keeps cosPhi1 above about 0.0349, the cosine of 88 degrees, and with it the divisions in the
    // inverse.
    errors.require(std::fabs(definition.parameters[0]) < 88, Error::InvalidParallel);
}

}  // namespace

const ProjectionFamily kWinkelFamily{CS_winkelSetup, CS_winkelCheck};
