// The sinusoidal projection (Snyder 1987, chapter 30), exact both ways on the sphere and, by the meridian arc, on the
// ellipsoid; optionally interrupted into lobes.

#include "projection/world/Lobes.h"

namespace {

struct cs_SinusParams_ {
    Frame frame;
    Lobes lobes;
    Spheroid spheroid;  // in system units; e is 0 on the sphere
    Xy extent;
    double threshold;
    // Filled in by the setup on the ellipsoid only; on the sphere they stay zero, so isSphere()
    // has to be asked before either is used.
    cs_MeridianArcCoefs_ arc{}, fromArc{};

    bool isSphere() const { return spheroid.e == 0; }
    double ka() const { return spheroid.a; }
};

int CS_sinusForward(const cs_SinusParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double phi = latitudeMarkingPoles(ll[1], status), lambda = ll[0] * kDegree;
    const LobeMeridian lobe = lobeOfPoint(p.lobes, p.frame, lambda, phi, status);
    // The difference is taken from the lobe's own meridian, not the frame's, and lobe.offset then
    // moves the result to the lobe's place on the map.
    const double d = wideLongitudeDifference(lambda, lobe.lambda0, status);
    const SinCos f = sinCos(phi);
    const double x = p.ka() * d * parallelRadius(f, p.spheroid.e2);
    p.frame.toGrid(xy, lobe.offset + x, p.isSphere() ? p.ka() * phi : CS_meridianArc(p.arc, phi, f));
    return status;
}

int CS_sinusInverse(const cs_SinusParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    int status = kInside;
    // The lobe has to be found before x is clamped, since its offset must come off first.
    const LobeMeridian lobe = lobeOfGrid(p.lobes, p.frame, bare, status);
    const double y = clampTo(bare.y, p.extent.y, status), x = clampTo(bare.x - lobe.offset, p.extent.x, status);
    double phi = p.isSphere() ? y / p.ka() : CS_meridianArcInverse(p.fromArc, y), d = 0;
    // Close to the pole the radius of the parallel goes to zero and the division would blow up, so
    // d stays 0 there.
    if (std::fabs(phi) < kNearPole) {
        d = x / (p.ka() * parallelRadius(phi, p.spheroid.e2));
    } else if (status == kInside) {
        phi = std::copysign(kHalfPi, phi);
        status = kOutsideRange;
    }
    d = foldBeyondWide(d, status);
    if (lobe.zone) {
        // A point in the gap beside a lobe would get a longitude belonging to a neighbour, so it
        // is moved to the lobe's edge and reported as outside.
        const double limited = std::clamp(d, -lobe.zone->westSpan, lobe.zone->eastSpan);
        if (limited != d) status = kOutsideDomain;
        d = limited;
    }
    ll[0] = (lobe.lambda0 + d) * kRadian;
    ll[1] = phi * kRadian;
    return status;
}

double CS_sinusGridScale(const cs_SinusParams_& p, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    // NaN fails both comparisons and gets kNoScale, as does a latitude past the pole.
    if (!(std::fabs(phi) <= kNearPole)) return std::fabs(phi) <= kHalfPi ? 1 : kNoScale;
    int ignored = kInside;
    const LobeMeridian lobe = lobeOfPoint(p.lobes, p.frame, ll[0] * kDegree, phi, ignored);
    if (ignored != kInside) return kNoScale;
    // On the sphere the meridian scale has a closed form, the root of 1 + (d * sin(phi))^2. At 90
    // degrees from the meridian and latitude 30 that is the root of 1 + 0.7854^2, about 1.272.
    if (p.isSphere()) return std::hypot(1, CS_normalizeRadPi(ll[0] * kDegree - lobe.lambda0) * std::sin(phi));
    // On the ellipsoid the scale is measured instead, between two points half an arc second south
    // and north of the given one.
    double south[] = {ll[0], ll[1] - kHalfArcSecondDegrees}, north[] = {ll[0], ll[1] + kHalfArcSecondDegrees};
    double ground = 0;
    CS_geodesicInverse(p.spheroid.a, p.spheroid.e2, south, north, ground);
    if (!(ground > p.threshold)) return kInfiniteScale;
    const MeasuredScale h = scaleBetween<CS_sinusForward>(p, p.spheroid, south, north);
    return h.isInside ? h.scale : kNoScale;
}

int CS_sinusGeoCheck(const cs_SinusParams_& p, Points points) {
    // Latitudes are checked first, so the search for a lobe below gets none that failed.
    if (checkLatitudes(points) != kInside) return kOutsideDomain;
    return checkOneLobe(p.lobes, points,
                        [&](const double* ll) { return p.lobes.findByLongitude(ll[0] * kDegree, ll[1] * kDegree); });
}

// By default the map reaches from the westmost lobe to the eastmost, and is measured from their middle.
void setWorldLimits(cs_CoordsysSetup_& block, const Frame& frame, const Lobes& lobes, Xy extent) {
    // A copy, because only the geographic limits are measured from the middle of the lobes; the
    // grid limits keep the frame's own meridian.
    Frame middle = frame;
    if (!lobes.empty()) middle.lambda0 = lobes.middleDegrees() * kDegree;
    setGeographicLimits(block, middle, lobes.empty() ? Box{{-180, -90}, {180, 90}} : lobes.limits());
    setGridLimits(block, frame, centredBox(extent.x, extent.y));
}

void CS_sinusSetup(cs_CoordsysSetup_& block) {
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const double ka = spheroid.a;
    cs_SinusParams_ p{Frame::of(block),
                      Lobes::of(block.definition, ka),
                      spheroid,
                      {kWideLongitude * ka, kHalfPi * ka},
                      0.001 * block.definition.scale};
    // This has to precede setWorldLimits and bindSlots, which take p as it stands. The arc to the
    // pole replaces the sphere's quarter circle as the y extent; {1, 0} are the sine and cosine of
    // 90 degrees.
    if (!p.isSphere()) {
        p.arc = CS_meridianArcSetup(ka, spheroid.e2);
        p.fromArc = CS_meridianArcInverseSetup(ka, spheroid.e2);
        p.extent.y = CS_meridianArc(p.arc, kHalfPi, {1, 0});
    }
    setWorldLimits(block, p.frame, p.lobes, p.extent);
    // x is d times the true radius of the parallel, so parallels keep their length and their scale
    // needs no measuring.
    bindSlots(block, p,
              {.forward = CS_sinusForward,
               .inverse = CS_sinusInverse,
               .gridScale = CS_sinusGridScale,
               .parallelScale = unitScale<cs_SinusParams_>,
               .geoCheck = CS_sinusGeoCheck,
               .gridCheck = checkLobesOnGrid<cs_SinusParams_>,
               .isGridCheckAfterInverse = true});
}

}  // namespace

const ProjectionFamily kSinusFamily{CS_sinusSetup, checkCentralMeridian};
