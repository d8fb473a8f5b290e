// The Mollweide projection (Snyder 1987, chapter 31) and Goode's homolosine (Snyder 1993), which joins the sinusoidal
// below 40°44' to Mollweide's above. Both are of the sphere of the equatorial radius, exact forwards to 4.85e-9
// radian of the auxiliary angle and exact backwards, and may be interrupted into lobes.

#include "projection/world/Lobes.h"

namespace {

// From this sine of theta on, the inverse answers with the pole instead of dividing by a vanishing
// cosine. Theta is then within 3.1e-4 radian of 90 degrees, but the latitude within 5.1e-6, about
// an arc second.
constexpr double kPoleSine = 0.9999999515;
// Here both projections draw the parallel equally long, 0.7577 of the radius per radian, so the
// two parts of Goode's map join without a step in x.
constexpr double kSwitchLatitude = 40.73666218973456 * kDegree;

struct cs_MollweidParams_ {
    Frame frame;
    Lobes lobes;
    double radius;  // in system units
    double xFactor, yFactor;
    double least;  // the shortest ground for a numeric scale
    // How far Mollweide's part is moved towards the equator to meet the sinusoidal. Zero means a
    // plain Mollweide map: isSinusoidal and setMollweideLimits tell the two maps apart by it.
    double yShift = 0;

    bool isSinusoidal(double phi) const { return yShift != 0 && std::fabs(phi) <= kSwitchLatitude; }
};

// The latitude and the cosine of theta, from 2 theta + sin 2 theta = pi sin phi, for a sine of theta in range.
struct MollweideLatitude {
    double phi, cosTheta;
};

// The sine must lie within -1 and 1, or asin gives NaN; each inverse sees to that before the call.
// A sine of 0.5 gives theta 30 degrees and a latitude of about 37.52.
MollweideLatitude latitudeOfSine(double sinTheta) {
    const double theta = std::asin(sinTheta);
    return {safeAsin((2 * theta + std::sin(2 * theta)) / kPi), std::cos(theta)};
}

int CS_mollweidForward(const cs_MollweidParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    // Both coordinates are read before toGrid writes, and must be: scaleOverStep passes one array
    // as input and output.
    const double phi = latitudeMarkingPoles(ll[1], status), lambda = ll[0] * kDegree;
    const LobeMeridian lobe = lobeOfPoint(p.lobes, p.frame, lambda, phi, status);
    const double d = wideLongitudeDifference(lambda, lobe.lambda0, status);
    const SinCos theta = sinCos(mollweideTheta(phi, kAngleTolerance / 10, 21, status));
    // x is counted from the lobe's meridian and then moved by that meridian's own x. At latitude
    // 30 a radian of longitude is 0.824 of the radius, and y is 0.571 of it.
    p.frame.toGrid(xy, lobe.offset + p.xFactor * d * theta.cos, p.yFactor * theta.sin);
    return status;
}

// Folds what lies more than 270 degrees from the central meridian, and adds that meridian.
void toGeographic(double ll[2], const LobeMeridian& lobe, double d, double phi, int& status) {
    ll[0] = (lobe.lambda0 + foldBeyondWide(d, status)) * kRadian;
    ll[1] = phi * kRadian;
}

int CS_mollweidInverse(const cs_MollweidParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    int status = kInside;
    const LobeMeridian lobe = lobeOfGrid(p.lobes, p.frame, bare, status);
    const double s = bare.y / p.yFactor;
    double phi, d = 0;
    // Negated so that a NaN also takes the pole's branch. There d stays 0, and the longitude is
    // that of the lobe's meridian.
    if (!(std::fabs(s) < kPoleSine)) {
        // Beyond the pole's line the point is outside the domain. Just short of it or on it, the
        // status is only raised, so that a worse one from the lobe lookup survives.
        status = std::fabs(s) > 1 ? kOutsideDomain : std::max<int>(status, kOutsideRange);
        phi = std::copysign(kHalfPi, s);
    } else {
        const MollweideLatitude latitude = latitudeOfSine(s);
        phi = latitude.phi;
        d = (bare.x - lobe.offset) / p.xFactor / latitude.cosTheta;
    }
    toGeographic(ll, lobe, d, phi, status);
    return status;
}

int CS_goodeForward(const cs_MollweidParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const double phi = latitudeMarkingPoles(ll[1], status), lambda = ll[0] * kDegree;
    const LobeMeridian lobe = lobeOfPoint(p.lobes, p.frame, lambda, phi, status);
    const double d = wideLongitudeDifference(lambda, lobe.lambda0, status);
    // The sinusoidal part has y = radius * phi, which lets the inverse choose its branch from y
    // alone. As in the plain forward, `ll` is not read after `xy` is written.
    if (p.isSinusoidal(phi)) {
        p.frame.toGrid(xy, lobe.offset + p.radius * d * std::cos(phi), p.radius * phi);
    } else {
        constexpr int kMostCorrections = 100;
        const SinCos theta = sinCos(mollweideTheta(phi, kAngleTolerance, kMostCorrections, status));
        // The shift goes towards the equator in either hemisphere. At the switch latitude 0.7638 -
        // 0.0528 gives 0.7110 of the radius, the y of the sinusoidal there.
        p.frame.toGrid(xy, lobe.offset + p.xFactor * d * theta.cos,
                       p.yFactor * theta.sin - std::copysign(p.yShift, phi));
    }
    return status;
}

int CS_goodeInverse(const cs_MollweidParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    int status = kInside;
    const LobeMeridian lobe = lobeOfGrid(p.lobes, p.frame, bare, status);
    const double x = bare.x - lobe.offset;
    double phi, d = 0;
    // The same inclusive limit as in isSinusoidal, turned into y. The cosine below is at least
    // 0.757, so the division needs no guard.
    if (std::fabs(bare.y) <= kSwitchLatitude * p.radius) {
        phi = bare.y / p.radius;
        d = x / (p.radius * std::cos(phi));
    } else {
        // The shift must be undone before dividing by yFactor, since the sine belongs to the
        // unshifted Mollweide map.
        const double s = clampTo((bare.y + std::copysign(p.yShift, bare.y)) / p.yFactor, 1, status);
        const MollweideLatitude latitude = latitudeOfSine(s);
        phi = latitude.phi;
        // The cosine of theta vanishes at the pole, so d is left at 0 and the point gets the
        // lobe's meridian.
        if (std::fabs(phi) >= kNearPole)
            status = std::max<int>(status, kOutsideRange);
        else
            d = x / p.xFactor / latitude.cosTheta;
    }
    toGeographic(ll, lobe, d, phi, status);
    return status;
}

template <auto forward>
double parallelScaleOf(const cs_MollweidParams_& p, const double ll[2]) {
    // The sinusoidal keeps lengths along every parallel, so no step is measured.
    if (p.isSinusoidal(ll[1] * kDegree)) return 1;
    const double reference = arcSecondOfParallel(p.radius, ll);
    return scaleOverStep<forward>(p, ll, kArcSecondEast, reference, p.least);
}

template <auto forward>
double meridianScaleOf(const cs_MollweidParams_& p, const double ll[2]) {
    // An arc second of the meridian is equally long at every latitude, so the least ground is 0,
    // unlike along the parallel.
    return scaleOverStep<forward>(p, ll, kArcSecondNorth, p.radius * kArcSecond, 0);
}

cs_MollweidParams_ mollweideOf(const cs_CoordsysSetup_& block, bool isGoode) {
    const double radius = scaledRadius(block), xFactor = std::sqrt(8.0) / kPi * radius;
    // Goode's map takes the least ground of a unit sphere only, Mollweide's that of any tiny one.
    const double a = block.datum.equatorialRadius;
    // On the earth in metres an arc second of the equator is about 31 m, so the parallel falls to
    // 0.01 m, and the scale becomes infinite, about an arc minute from the pole.
    const double least = (isGoode ? a == 1 : a <= 3) ? 2e-10 : 0.01 * block.definition.scale;
    // The lobes need the x per radian that the forward uses on the equator, the radius for Goode's
    // sinusoidal and xFactor for Mollweide's; with another, findByX would miss the lobe that a
    // point was drawn in.
    return {Frame::of(block),
            Lobes::of(block.definition, isGoode ? radius : xFactor),
            radius,
            xFactor,
            std::sqrt(2.0) * radius,
            least,
            isGoode ? 0.052803527368531 * radius : 0};
}

void setMollweideLimits(cs_CoordsysSetup_& block, const cs_MollweidParams_& p, double yExtent) {
    setGeographicLimits(block, p.frame, {{-180, -90}, {180, 90}});
    // The x factor is again the equator's, as for the lobes.
    setGridLimits(block, p.frame, centredBox(kWideLongitude * (p.yShift != 0 ? p.radius : p.xFactor), yExtent));
}

void CS_mollweidSetup(cs_CoordsysSetup_& block) {
    const cs_MollweidParams_ p = mollweideOf(block, false);
    // The pole is drawn at yFactor, so this box reaches past the map; the inverse gives points in
    // between a status.
    setMollweideLimits(block, p, kHalfPi * p.yFactor);
    bindSlots(block, p,
              {.forward = CS_mollweidForward,
               .inverse = CS_mollweidInverse,
               .gridScale = parallelScaleOf<CS_mollweidForward>,
               .meridianScale = meridianScaleOf<CS_mollweidForward>,
               .gridCheck = checkLobesOnGrid<cs_MollweidParams_>,
               .isGridCheckAfterInverse = true});
}

void CS_goodeSetup(cs_CoordsysSetup_& block) {
    const cs_MollweidParams_ p = mollweideOf(block, true);
    // Goode's pole lies at yFactor less the shift, 1.361 of the radius, inside this limit of
    // 1.414.
    setMollweideLimits(block, p, p.yFactor);
    bindSlots(block, p,
              {.forward = CS_goodeForward,
               .inverse = CS_goodeInverse,
               .gridScale = parallelScaleOf<CS_goodeForward>,
               .meridianScale = meridianScaleOf<CS_goodeForward>,
               .gridCheck = checkLobesOnGrid<cs_MollweidParams_>,
               .isGridCheckAfterInverse = true});
}

}  // namespace

// Each family pairs its setup with the check of the central meridian alone. The lobe triples are
// not tested there; Lobes::of passes over those it cannot use.
const ProjectionFamily kMollweidFamily{CS_mollweidSetup, checkCentralMeridian};
const ProjectionFamily kGoodeFamily{CS_goodeSetup, checkCentralMeridian};
