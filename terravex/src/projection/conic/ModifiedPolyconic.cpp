// Lallemand's modified polyconic projection of the international map of the world at 1:1 000 000 (Snyder 1987,
// chapter 18): one sheet between two standard parallels, whose meridians are straight lines through their points on
// those parallels. Exact forwards; the inverse iterates on the forward to a millimetre.

#include "projection/conic/Cone.h"

namespace {

// Projects a sheet by intersecting two curves: the meridian, a straight line through its points on
// the two standard parallels, and the parallel, a circle centred on the central meridian. Setup
// fixes the cone radii, the shift of the northern parallel and the straightened eastern meridian,
// in that order, because CS_modpcXY reads them. The forward, the inverse's iteration and the
// sheet's vertical extent use that one function, and the two scales are measured by projecting
// neighbouring points.
constexpr int kMostEvaluations = 12;

// A coordinate that runs linearly in the meridian arc M: c0 + c1 M.
struct AlongArc {
    double c0 = 0, c1 = 0;

    double at(double m) const { return c0 + c1 * m; }
};

struct cs_ModpcParams_ {
    Frame frame;
    Spheroid spheroid;  // in system units
    double lambdaE, phi1, phi2;
    // One spacing of the standard parallels beyond each of them, short of the poles: parallels at
    // 40 and 36 degrees give 44 and 32.
    double northLimit, southLimit;
    double tolerance;
    // The cone radii nc1 and nc2 are negative in the south and stay 0 for a parallel on the
    // equator, which onParallel draws as a straight line without them.
    double nc1 = 0, nc2 = 0, y1Offset = 0;
    AlongArc eastX{}, eastY{};  // the straightened eastern standard meridian
    cs_MeridianArcCoefs_ arc{};
    double xExtent = 0, yMin = 0, yMax = 0;

    double ka() const { return spheroid.a; }
    // The radius of the parallel's cone, ka cot(phi) / sqrt(1 - e2 sin^2 phi).
    double coneRadius(double phi) const {
        // The equator has no finite radius, so callers branch off before phi gets there.
        const SinCos f = sinCos(phi);
        return ka() * f.cos / f.sin / std::sqrt(1 - spheroid.e2 * f.sin * f.sin);
    }
    // A meridian's point on a standard parallel, before the shift of the northern one.
    Xy onParallel(double phi, double nc, double d) const {
        if (phi == 0) return {ka() * d, 0};
        const SinCos e = sinCos(d * std::sin(phi));
        return {nc * e.sin, nc * (1 - e.cos)};
    }
};

struct ModpcPoint {
    Xy xy;
    double y2;  // of the same meridian on the southern standard parallel
};

ModpcPoint CS_modpcXY(const cs_ModpcParams_& p, double lambda, double phi, int& status) {
    // A latitude off the sheet is reported and then computed at the nearest limit. NaN fails both
    // comparisons, so it is tested separately and passed on as it is.
    if (phi > p.northLimit || phi < p.southLimit || std::isnan(phi)) {
        status = kOutsideDomain;
        phi = std::isnan(phi) ? phi : std::clamp(phi, p.southLimit, p.northLimit);
    }
    double d = lambda - p.frame.lambda0;
    // Undoes a difference taken across the 180 degree meridian: lambda0 = -177 and lambda = 179
    // degrees give 356, which becomes -4.
    if (d > kPi && p.frame.lambda0 < 0)
        d -= kTwoPi;
    else if (d < -kPi && p.frame.lambda0 > 0)
        d += kTwoPi;
    d = clampTo(d, kPi / 4, status);
    const double m = CS_meridianArc(p.arc, phi);
    // The eastern standard meridian's point at this latitude, which the parallel's circle has to
    // pass through.
    const double xP = p.eastX.at(m), yP = p.eastY.at(m);
    const Xy second = p.onParallel(p.phi2, p.nc2, d);
    Xy first = p.onParallel(p.phi1, p.nc1, d);
    first.y += p.y1Offset;
    // Taken as x per unit of y, since the central meridian is vertical and has slope 0 this way.
    const double slope = (first.x - second.x) / (first.y - second.y);
    // On the equator the circle opens into the horizontal line y = yP, so the meridian is simply
    // evaluated at that height.
    if (!(std::fabs(phi) > kAngleTolerance)) return {{second.x + slope * (yP - second.y), yP}, second.y};
    const double nc = p.coneRadius(phi);
    const auto rootOf = [&](double value) {
        if (value > 0) return std::sqrt(value);
        status = kOutsideDomain;
        return 0.0;
    };
    const double r0 = rootOf(nc * nc - xP * xP);
    // The circle's centre lies on the central meridian at height q: r0 above yP in the north, r0
    // below it in the south. As nc is negative in the south, q = yc + nc holds for both.
    const double yc = phi > 0 ? yP - nc + r0 : yP - nc - r0, q = yc + nc;
    // Putting the line into the circle's equation gives a quadratic in x, with b the line's x at
    // height q. Of its two roots the one on the equator's side of the centre is taken, below it in
    // the north and above it in the south.
    const double a = (1 + slope * slope) * nc * nc, b = slope * (q - second.y) + second.x;
    const double root = rootOf(a - b * b) * slope;
    const double x = (phi > 0 ? b - root : b + root) / (1 + slope * slope), r = rootOf(nc * nc - x * x);
    return {{x, phi >= 0 ? q - r : q + r}, second.y};
}

int CS_modpcForward(const cs_ModpcParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const Xy bare = CS_modpcXY(p, ll[0] * kDegree, ll[1] * kDegree, status).xy;
    p.frame.toGrid(xy, bare.x, bare.y);
    return status;
}

int CS_modpcInverse(const cs_ModpcParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    int status = kInside;
    const double x = clampTo(bare.x, p.xExtent, status);
    double y = bare.y;
    if (!(y >= p.yMin && y <= p.yMax)) {
        status = kOutsideDomain;
        y = std::isnan(y) ? y : std::clamp(y, p.yMin, p.yMax);
    }
    const double lambda0 = p.frame.lambda0;
    // The start has to differ from phi2, because the latitude step below multiplies phi - phi2 and
    // could not move away from 0.
    double lambda = lambda0 + x / (p.ka() * std::cos(p.phi1)), phi = p.phi1;
    bool hasConverged = false;
    for (int i = 0; i < kMostEvaluations && !hasConverged; ++i) {
        int own = kInside;
        const ModpcPoint at = CS_modpcXY(p, lambda, phi, own);
        // A single guess off the sheet marks the result as outside, even if later guesses come
        // back and converge.
        if (own != kInside) status = kOutsideDomain;
        hasConverged = std::fabs(x - at.xy.x) <= p.tolerance && std::fabs(y - at.xy.y) <= p.tolerance;
        if (hasConverged) break;
        // Both steps are proportional: a guess 2 degrees from lambda0 that lands at x = 100 km
        // where 110 km is wanted becomes 2.2 degrees. A step is skipped when its divisor is within
        // the tolerance, as on the central meridian.
        if (std::fabs(at.xy.x) > p.tolerance) lambda = lambda0 + (lambda - lambda0) * x / at.xy.x;
        if (std::fabs(at.xy.y - at.y2) > p.tolerance) phi = p.phi2 + (phi - p.phi2) * (y - at.y2) / (at.xy.y - at.y2);
    }
    if (!hasConverged) status = kOutsideDomain;
    if (std::fabs(phi) > kNearPole && status == kInside) status = kOutsideRange;
    ll[0] = lambda * kRadian;
    ll[1] = phi * kRadian;
    return status;
}

double CS_modpcGridScale(const cs_ModpcParams_& p, const double ll[2]) {
    // Measured over one second of latitude centred on the point, about 31 m on the earth. A ground
    // distance within the tolerance is too short to divide by and counts as infinite scale.
    double south[] = {ll[0], ll[1] - kHalfArcSecondDegrees}, north[] = {ll[0], ll[1] + kHalfArcSecondDegrees};
    double ground = 0;
    CS_geodesicInverse(p.spheroid.a, p.spheroid.e2, south, north, ground);
    const MeasuredScale h = scaleBetween<CS_modpcForward>(p, p.spheroid, south, north);
    return !h.isInside ? kNoScale : ground > p.tolerance ? h.scale : kInfiniteScale;
}

double CS_modpcParallelScale(const cs_ModpcParams_& p, const double ll[2]) {
    double west[] = {ll[0] - kHalfArcSecondDegrees, ll[1]}, east[] = {ll[0] + kHalfArcSecondDegrees, ll[1]};
    double ground = 0;
    CS_geodesicInverse(p.spheroid.a, p.spheroid.e2, west, east, ground);
    const MeasuredScale k = scaleBetween<CS_modpcForward>(p, p.spheroid, west, east);
    return !k.isInside ? kNoScale : ground > p.tolerance ? k.scale : kInfiniteScale;
}

int CS_modpcGeoCheck(const cs_ModpcParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* ll) {
        const double phi = ll[1] * kDegree;
        int ignored = kInside;
        return !(phi <= p.northLimit && phi >= p.southLimit) ||
               !(std::fabs(p.frame.longitudeDifference(ll[0], ignored)) <= kPi / 4);
    });
}

int CS_modpcGridCheck(const cs_ModpcParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* xy) {
        const Xy bare = p.frame.fromGrid(xy);
        return !(std::fabs(bare.x) <= p.xExtent) || !(bare.y >= p.yMin && bare.y <= p.yMax);
    });
}

// Snaps to exactly 0, because onParallel and the setup compare with 0 and would otherwise divide
// by a tiny sine.
double onEquator(double phi) { return std::fabs(phi) < kAngleTolerance ? 0 : phi; }

void CS_modpcSetup(cs_CoordsysSetup_& block) {
    const double* parameters = block.definition.parameters;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const double phi1 = onEquator(parameters[2] * kDegree), phi2 = onEquator(parameters[3] * kDegree);
    cs_ModpcParams_ p{Frame::of(block, parameters[0]),
                      spheroid,
                      parameters[1] * kDegree,
                      phi1,
                      phi2,
                      std::min(2 * phi1 - phi2, kNearPole),
                      std::max(2 * phi2 - phi1, -kNearPole),
                      0.001 * block.definition.scale};
    p.arc = CS_meridianArcSetup(spheroid.a, spheroid.e2);
    if (phi2 != 0) p.nc2 = p.coneRadius(phi2);
    if (phi1 != 0) p.nc1 = p.coneRadius(phi1);
    const double m1 = CS_meridianArc(p.arc, phi1), m2 = CS_meridianArc(p.arc, phi2), dm = m1 - m2;
    const double d = p.lambdaE - p.frame.lambda0;
    const Xy second = p.onParallel(phi2, p.nc2, d), first = p.onParallel(phi1, p.nc1, d);
    // The straightened eastern meridian keeps its true length dm between the standard parallels,
    // so the height follows from Pythagoras. The whole northern parallel then moves by y1Offset to
    // meet it.
    const double straightened = std::sqrt(dm * dm - square(first.x - second.x)) + second.y;
    p.y1Offset = straightened - first.y;
    // The line is fitted so that at(m1) gives the northern point and at(m2) the southern one. It
    // needs dm other than 0, hence two distinct parallels.
    p.eastX = {(m1 * second.x - m2 * first.x) / dm, (first.x - second.x) / dm};
    p.eastY = {(m1 * second.y - m2 * straightened) / dm, (straightened - second.y) / dm};
    p.xExtent = kPi / 4 * std::max(std::fabs(p.nc1), std::fabs(p.nc2));
    int ignored = kInside;
    p.yMin = CS_modpcXY(p, p.frame.lambda0, p.southLimit, ignored).xy.y;
    p.yMax = CS_modpcXY(p, p.frame.lambda0, p.northLimit, ignored).xy.y;
    setGeographicLimits(block, p.frame, {{-45, p.southLimit * kRadian}, {45, p.northLimit * kRadian}});
    setGridLimits(block, p.frame, {{-p.xExtent, p.yMin}, {p.xExtent, p.yMax}});
    bindSlots(block, p,
              {.forward = CS_modpcForward,
               .inverse = CS_modpcInverse,
               .gridScale = CS_modpcGridScale,
               .parallelScale = CS_modpcParallelScale,
               .geoCheck = CS_modpcGeoCheck,
               .gridCheck = CS_modpcGridCheck});
}

void CS_modpcCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    const double* parameters = definition.parameters;
    const double d = parameters[1] - parameters[0], p = parameters[2] - parameters[3];
    errors.require(isLongitude(parameters[0]), Error::InvalidOriginLongitude);
    errors.require(isLongitude(parameters[1]), Error::InvalidMeridian);
    // Here d is a longitude difference, so this error is raised when the eastern standard meridian
    // coincides with the central one.
    errors.require(!(std::fabs(d) < kDegreeTolerance), Error::FirstPointOnEquator);
    if (errors.require(!(d < 0), Error::MeridianNotEast)) errors.require(!(d > 15), Error::MeridianTooFar);
    errors.require(std::fabs(parameters[2]) < kNearPoleDegrees, Error::ParallelOrder);
    errors.require(std::fabs(parameters[3]) < kNearPoleDegrees, Error::SouthernParallelOrder);
    errors.require(!(std::fabs(p) < kDegreeTolerance), Error::EqualLatitudes);
    errors.require(!(p < 0 || p > 15), Error::SouthernNotSouth);
}

}  // namespace

const ProjectionFamily kModpcFamily{CS_modpcSetup, CS_modpcCheck};
