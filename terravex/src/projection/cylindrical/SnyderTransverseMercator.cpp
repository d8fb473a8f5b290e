// Transverse Mercator by the series of Snyder 1987, chapter 8, which grids made with them need to the letter. They are
// good to a millimetre within about 4 degrees of the central meridian on the equator, 4.4 at 35 degrees of latitude
// and 10 near the poles, and worsen quickly beyond: 0.4 m at 10 degrees, 950 m at 30. Beyond that band, which the
// set-up measures for the system's own ellipsoid and scale, a point is outside the useful range.

#include "projection/cylindrical/TransverseMercator.h"

namespace {

// The band is held for every half degree of latitude from the south pole, in radians of longitude either side of the
// central meridian, and a point between two rows takes the narrower; negative where no longitude is within it. The
// error is not steady in the latitude (it rises to a hump, falls and rises again), so each row holds the narrowest of
// its own measure and its neighbours'.
constexpr std::size_t kBandRows = 361;
constexpr double kRowsPerDegree = 2;

// On a sphere there are no series, and the ordinary functions serve.
struct cs_TmsnyderParams_ : cs_TmParams_ {
    std::array<double, kBandRows> band{};

    bool isSphere() const { return spheroid.e == 0; }
    double primeVertical(SinCos phi) const { return k * spheroid.a / std::sqrt(1 - spheroid.e2 * square(phi.sin)); }

    bool isWithinBand(double dLambda, double phi) const {
        if (isSphere()) return true;
        if (!(std::fabs(phi) <= kHalfPi)) return false;
        const double row = std::clamp((phi + kHalfPi) * kRadian * kRowsPerDegree, 0.0, kBandRows - 1.0);
        const auto south = static_cast<std::size_t>(std::min(row, kBandRows - 2.0));
        return std::fabs(dLambda) <= std::min(band[south], band[south + 1]);
    }
};

// Snyder's arc stops at e^6: M = a (m1 phi - m2 sin 2 phi + m3 sin 4 phi - m4 sin 6 phi).
cs_MeridianArcCoefs_ truncatedArc(const Spheroid& spheroid) {
    const double e2 = spheroid.e2, e4 = e2 * e2, e6 = e4 * e2;
    const double m1 = 1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256;
    const double m2 = 3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024;
    const double m3 = 15 * e4 / 256 + 45 * e6 / 1024;
    const double m4 = 35 * e6 / 3072;
    return {spheroid.a * m1, (m4 - m2) / m1, 2 * m3 / m1, -4 * m4 / m1, 0};
}

// A pole's cosine is not quite 0, so the powers of its tangent stay finite, and those of A cancel them.
int CS_tmsnyderForward(const cs_TmsnyderParams_& p, double xy[2], const double ll[2]) {
    if (p.isSphere()) return CS_tmForward(p, xy, ll);
    const auto [dLambda, latitude, status] = toTransverse(p.frame, ll);
    const SinCos phi = sinCos(latitude);
    const double tan = phi.sin / phi.cos, T = tan * tan, G = p.ePrime2 * square(phi.cos);
    const double A = dLambda * phi.cos, A2 = A * A, N = p.primeVertical(phi);

    const double x3 = (1 - T + G) / 6;
    const double x5 = (5 - 18 * T + T * T + 72 * G - 58 * p.ePrime2) / 120;
    const double y4 = (5 - T + 9 * G + 4 * G * G) / 24;
    const double y6 = (61 - 58 * T + T * T + 600 * G - 330 * p.ePrime2) / 720;
    const double M = p.k * (CS_meridianArc(p.arc, latitude, phi) - p.originArc);
    p.frame.toGrid(xy, N * A * (1 + A2 * (x3 + A2 * x5)), M + N * tan * A2 * (0.5 + A2 * (y4 + A2 * y6)));
    return p.isWithinBand(dLambda, latitude) ? status : std::max<int>(status, kOutsideRange);
}

int CS_tmsnyderInverse(const cs_TmsnyderParams_& p, double ll[2], const double xy[2]) {
    if (p.isSphere()) return CS_tmInverse(p, ll, xy);
    const auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    const double phi1 = CS_meridianArcInverse(p.footpoint, y / p.k + p.originArc);
    const SinCos foot = sinCos(phi1);
    const double tan = foot.sin / foot.cos, T = tan * tan, G = p.ePrime2 * square(foot.cos);
    const double D = clampTo(x, p.maxX, status) / p.primeVertical(foot), D2 = D * D;

    const double l3 = (1 + 2 * T + G) / 6;
    const double l5 = (5 - 2 * G + 28 * T - 3 * G * G + 8 * p.ePrime2 + 24 * T * T) / 120;
    const double p4 = (5 + 3 * T + 10 * G - 4 * G * G - 9 * p.ePrime2) / 24;
    const double p6 = (61 + 90 * T + 298 * G + 45 * T * T - 252 * p.ePrime2 - 3 * G * G) / 720;
    const double dLambda = D * (1 - D2 * (l3 - D2 * l5)) / foot.cos;
    const double phi = phi1 - tan * (1 + G) * D2 * (0.5 - D2 * (p4 - D2 * p6));
    p.frame.toGeographic(ll, dLambda, phi);
    return std::fabs(phi) > kHalfPi + kAngleTolerance || std::fabs(dLambda) > kPi ? kOutsideDomain : status;
}

SinCos latitudeOf(const double ll[2]) { return sinCos(std::clamp(ll[1] * kDegree, -kHalfPi, kHalfPi)); }

double CS_tmsnyderGridScale(const cs_TmsnyderParams_& p, const double ll[2]) {
    const double dLambda = p.frame.foldedDifference(ll[0]);
    const SinCos phi = latitudeOf(ll);
    if (p.isSphere()) return std::min(p.k0 / std::sqrt(1 - square(std::sin(dLambda) * phi.cos)), kInfiniteScale);
    const double T = square(phi.sin / phi.cos), G = p.ePrime2 * square(phi.cos), A2 = square(dLambda * phi.cos);
    const double k4 = (5 - 4 * T + 42 * G + 13 * G * G - 28 * p.ePrime2) / 24;
    const double k6 = (61 - 148 * T + 16 * T * T) / 720;
    return p.k0 * (1 + A2 * ((1 + G) / 2 + A2 * (k4 + A2 * k6)));
}

double CS_tmsnyderConvergence(const cs_TmsnyderParams_& p, const double ll[2]) {
    const double dLambda = std::clamp(p.frame.foldedDifference(ll[0]), -kNearPole, kNearPole);
    const SinCos phi = latitudeOf(ll);
    const double T = square(phi.sin / phi.cos), G = p.ePrime2 * square(phi.cos), A2 = square(dLambda * phi.cos);
    return dLambda * phi.sin * (1 + A2 * ((1 + 3 * G) / 3 + A2 * (2 - T) / 15)) * kRadian;
}

int CS_tmsnyderGridCheck(const cs_TmsnyderParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* xy) { return std::fabs(p.frame.fromGrid(xy).x) > p.maxX; });
}

// The formulas' own x and y of a point in degrees from the central meridian.
Xy bareImage(cs_TmsnyderParams_ p, double longitude, double latitude) {
    double point[] = {longitude, latitude};
    p.frame = {};
    CS_tmsnyderForward(p, point, point);
    return {point[0], point[1]};
}

// How far from the central meridian, at a latitude in degrees, the series keep within a millimetre of Krüger's, which
// is good to some micrometres there. The error grows steadily with the longitude, so a scan finds its first step
// beyond the millimetre and halving narrows that step.
double bandAt(const cs_TmsnyderParams_& p, const cs_TmParams_& exact, double latitude) {
    const double tolerance =
        0.00099 * p.unitsPerMetre;  // short of the millimetre, for Krüger's own error and the latitudes between rows
    const auto isClose = [&](double dLambda) {
        const Xy series = bareImage(p, dLambda, latitude);
        const double ll[] = {dLambda, latitude};
        double xy[2];
        CS_tmForward(exact, xy, ll);
        return std::hypot(series.x - xy[0], series.y - xy[1]) <= tolerance;
    };
    constexpr double kStep = 0.5, kWidest = 30;  // degrees
    if (!isClose(0)) return -1;
    double inside = 0;
    while (inside < kWidest && isClose(inside + kStep)) inside += kStep;
    if (inside >= kWidest) return kWidest * kDegree;
    double outside = inside + kStep;
    for (int pass = 0; pass < 10; ++pass) {
        const double middle = (inside + outside) / 2;
        (isClose(middle) ? inside : outside) = middle;
    }
    return inside * kDegree;
}

void CS_tmsnyderSetup(cs_CoordsysSetup_& block) {
    constexpr double kLastLatitude = 84;
    const cs_Csdef_& definition = block.definition;
    cs_TmsnyderParams_ p{{Frame::of(block, definition.parameters[0]), Spheroid::of(block.datum),
                          definition.originLatitude * kDegree, definition.scaleReduction, definition.scale}};
    p.arc = truncatedArc(p.spheroid);
    p.footpoint.radius = p.arc.radius;
    p.originArc = CS_meridianArc(p.arc, p.phi0);
    p.maxX = bareImage(p, kNearPole * kRadian, 0).x;
    if (!p.isSphere()) {
        const cs_TmParams_ exact{{}, p.spheroid, p.phi0, p.k0, p.unitsPerMetre, true};
        std::array<double, kBandRows> measured{};
        for (std::size_t row = 0; row < kBandRows; ++row)
            measured[row] = bandAt(p, exact, static_cast<double>(row) / kRowsPerDegree - 90);
        for (std::size_t row = 0; row < kBandRows; ++row)
            p.band[row] = std::min({measured[row], measured[std::max<std::size_t>(row, 1) - 1],
                                    measured[std::min(row + 1, kBandRows - 1)]});
    }

    const double halfWidth = 2 * safeAcos(p.k0) * kRadian + 3;
    setGeographicLimits(block, p.frame, {{-halfWidth, -kLastLatitude}, {halfWidth, kLastLatitude}});
    const double x = bareImage(p, block.geographicLimits.max.x, definition.originLatitude).x;
    setGridLimits(block, p.frame, {{-x, bareImage(p, 0, -kLastLatitude).y}, {x, bareImage(p, 0, kLastLatitude).y}});
    bindSlots(
        block, p,
        {.forward = CS_tmsnyderForward,
         .inverse = CS_tmsnyderInverse,
         .gridScale = CS_tmsnyderGridScale,
         .convergence = CS_tmsnyderConvergence,
         .geoCheck = [](const cs_TmsnyderParams_& own, Points points) { return CS_tmGeoCheck(own.frame, points); },
         .gridCheck = CS_tmsnyderGridCheck,
         .isRangeOfForward = true});
}

void CS_tmsnyderCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    kTmFamily.check(definition, ProjectionCode::Tm, errors);
}

}  // namespace

const ProjectionFamily kTmsnyderFamily{CS_tmsnyderSetup, CS_tmsnyderCheck};
