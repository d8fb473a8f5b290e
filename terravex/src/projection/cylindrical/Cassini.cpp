// Cassini-Soldner (Snyder 1987, chapter 13): closed formulas on the sphere; on the ellipsoid the fifth-order series
// in the longitude difference of EPSG method 9806. Those series are the method's definition, which the registry's
// systems are computed by, and so they are answered as they stand: the map made from geodesics, each perpendicular to
// the central meridian, parts from them by a millimetre 2.5 to 4.4 degrees from it, 16 mm at 5 degrees and 0.7 m at
// 10 at latitude 52. The map stops 90 degrees either side of the central meridian.

#include "projection/Frame.h"

namespace {

// Maps points by their distance from the central meridian and the position along it, with closed
// formulas on the sphere and series on the ellipsoid, chosen by isSphere. Forward is built on
// cassiniBare, which setup also calls for the grid limits. The inverse goes back through the foot
// of the perpendicular on the central meridian. Setup stores the sheet's bounds, which the inverse
// and the grid check hold points against, and the arc coefficients, which are filled for the
// ellipsoid alone.
struct cs_CassiniParams_ {
    Frame frame;
    Spheroid spheroid;  // in system units
    double phi0;
    double maxX;
    // Heights count from phi0, so these are the distances to the poles: on a sphere with origin
    // latitude 50, 140 degrees of arc down and 40 up.
    double lowestY, highestY;
    double ep2 = 0, m0 = 0;
    cs_MeridianArcCoefs_ arc{}, fromArc{};

    bool isSphere() const { return spheroid.e == 0; }

    // The series' easting, and the terms that the northing adds to it.
    double easting(double a3, double a5, double a, double t, double v, double n) const {
        // The caller passes the third and fifth powers of a, with t the squared tangent. The
        // forward and the scale share this, so both work from the same easting.
        return n * (a - t * a3 / 6 - (8 - t + 8 * v) * t * a5 / 120);
    }
};

Xy cassiniBare(const cs_CassiniParams_& p, const double ll[2], int& status) {
    const double phi = latitudeMarkingPoles(ll[1], status);
    const double dLambda = clampTo(p.frame.foldedDifference(ll[0]), kNearPole, status);
    const double ka = p.spheroid.a;
    const SinCos d = sinCos(dLambda), f = sinCos(phi);
    // Latitude 60 and 10 degrees of longitude give asin(0.1736 * 0.5) = 4.98 degrees of arc for x.
    // The foot of the perpendicular is at latitude 60.38, a little north of the point's own
    // parallel.
    if (p.isSphere()) return {ka * safeAsin(d.sin * f.cos), ka * (std::atan2(f.sin, f.cos * d.cos) - p.phi0)};
    const double a = dLambda * f.cos, a2 = a * a, tanPhi = f.sin / f.cos, t = tanPhi * tanPhi;
    const double v = p.ep2 * f.cos * f.cos, n = ka / std::sqrt(1 - p.spheroid.e2 * f.sin * f.sin);
    const double x = p.easting(a2 * a, a2 * a2 * a, a, t, v, n);
    const double y = CS_meridianArc(p.arc, phi, f) - p.m0 + n * tanPhi * (a2 / 2 + (5 - t + 6 * v) * a2 * a2 / 24);
    return {x, y};
}

constexpr auto CS_cassiniForward = forwardOfBare<cassiniBare, cs_CassiniParams_>;

int CS_cassiniInverse(const cs_CassiniParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    int status = kInside;
    const double x = clampTo(bare.x, p.maxX, status), y = bare.y, ka = p.spheroid.a;
    // Unlike x, a y beyond the bounds keeps its value and just sets the status; foldLatitude deals
    // with the latitude at the end.
    if (!(y >= p.lowestY && y <= p.highestY)) status = kOutsideDomain;
    double dLambda = 0, phi;
    if (p.isSphere()) {
        const SinCos d = sinCos(y / ka + p.phi0), s = sinCos(x / ka);
        phi = safeAsin(d.sin * s.cos);
        dLambda = std::atan2(s.sin, s.cos * d.cos);
        if (std::fabs(phi) > kNearPole && status == kInside) status = kOutsideRange;
    } else {
        // The latitude of the perpendicular's foot, whose arc from the equator is m0 + y. The
        // series then step away from it in powers of d, which is x over the radius n1.
        const double phi1 = CS_meridianArcInverse(p.fromArc, p.m0 + y);
        const SinCos f = sinCos(phi1);
        // At the pole the tangent and the division by the cosine break down, so the pole itself is
        // returned with a longitude difference of 0.
        const bool isPolar = !(std::fabs(f.cos) > kAngleTolerance);
        const double t1 = isPolar ? 1e32 : f.sin / f.cos, tt = t1 * t1;
        const double w = 1 - p.spheroid.e2 * f.sin * f.sin, n1 = ka / std::sqrt(w);
        const double r1 = ka * (1 - p.spheroid.e2) / (w * std::sqrt(w)), d = x / n1, d2 = d * d;
        phi = isPolar ? std::copysign(kHalfPi, phi1) : phi1 - (n1 * t1 / r1) * (d2 / 2 - (1 + 3 * tt) * d2 * d2 / 24);
        if (isPolar) {
            // An earlier status says more than the pole does, so it is kept.
            if (status == kInside) status = kOutsideRange;
        } else {
            dLambda = (d - tt * d2 * d / 3 + (1 + 3 * tt) * tt * d2 * d2 * d / 15) / f.cos;
        }
    }
    dLambda = foldBeyondHalfTurn(dLambda, status);
    p.frame.toGeographic(ll, dLambda, foldLatitude(phi, status));
    return status;
}

double CS_cassiniGridScale(const cs_CassiniParams_& p, const double ll[2]) {
    const double dLambda = p.frame.foldedDifference(ll[0]);
    const SinCos f = sinCos(ll[1] * kDegree);
    if (p.isSphere()) {
        const double b = std::sin(dLambda) * f.cos, rest = 1 - b * b;
        // This is 1 / cos(x / ka), which has no bound a quarter turn away. On the equator, 60
        // degrees from the central meridian, rest = 1 - 0.75 = 0.25 and the scale is 2.
        return rest > kAngleTolerance ? 1 / std::sqrt(rest) : kInfiniteScale;
    }
    const double a = dLambda * f.cos, a2 = a * a, v = p.ep2 * f.cos * f.cos;
    const double t = std::fabs(f.cos) > kAngleTolerance ? square(f.sin / f.cos) : 1e32;
    const double w = 1 - p.spheroid.e2 * f.sin * f.sin, ka = p.spheroid.a;
    const double x = p.easting(a2 * a, a2 * a2 * a, a, t, v, ka / std::sqrt(w));
    // The second-order term x^2 / (2 r n), where the product of the two radii of curvature is ka^2
    // (1 - e2) / w^2. At x = ka / 10 the scale is about 1.005.
    return 1 + square(x * w) / (2 * ka * ka * (1 - p.spheroid.e2));
}

int CS_cassiniGeoCheck(const cs_CassiniParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* ll) {
        // Written as negated comparisons, so that NaN counts as outside.
        return !(std::fabs(ll[1]) <= 90) || !(std::fabs(p.frame.foldedDifference(ll[0])) <= kNearPole);
    });
}

int CS_cassiniGridCheck(const cs_CassiniParams_& p, Points points) {
    return outsideIfAny(points, [&](const double* xy) {
        const auto [x, y] = p.frame.fromGrid(xy);
        return !(std::fabs(x) <= p.maxX) || !(y >= p.lowestY && y <= p.highestY);
    });
}

void CS_cassiniSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const double phi0 = definition.originLatitude * kDegree, ka = spheroid.a;
    cs_CassiniParams_ p{Frame::of(block, definition.parameters[0]),
                        spheroid,
                        phi0,
                        ka * kHalfPi,
                        (-kHalfPi - phi0) * ka,
                        (kHalfPi - phi0) * ka};
    // The bounds above hold for a sphere; on the ellipsoid the meridian arcs to the poles replace
    // them. The arc coefficients and m0 have to be set before the two bounds that use them.
    if (!p.isSphere()) {
        p.ep2 = spheroid.e2 / (1 - spheroid.e2);
        p.arc = CS_meridianArcSetup(ka, spheroid.e2);
        p.fromArc = CS_meridianArcInverseSetup(ka, spheroid.e2);
        p.m0 = CS_meridianArc(p.arc, phi0);
        p.highestY = CS_meridianArc(p.arc, kHalfPi, {1, 0}) - p.m0;
        p.lowestY = CS_meridianArc(p.arc, -kHalfPi, {-1, 0}) - p.m0;
    }
    setGeographicLimits(block, p.frame, {{-5, -75}, {5, 75}});
    const Box& limits = block.geographicLimits;
    const double meridian = block.centralMeridian;
    int ignored = kInside;
    const double west[] = {meridian + CS_normalizeDeg180(limits.min.x), definition.originLatitude},
                 north[] = {meridian, limits.max.y}, south[] = {meridian, limits.min.y};
    // The half width is taken on the origin's parallel at the western limit. It is negative there,
    // and its mirror image serves as the eastern limit.
    const double xMin = cassiniBare(p, west, ignored).x;
    setGridLimits(block, p.frame,
                  {{xMin, cassiniBare(p, south, ignored).y}, {-xMin, cassiniBare(p, north, ignored).y}});
    bindSlots(block, p,
              {.forward = CS_cassiniForward,
               .inverse = CS_cassiniInverse,
               .gridScale = CS_cassiniGridScale,
               .parallelScale = unitScale<cs_CassiniParams_>,
               .geoCheck = CS_cassiniGeoCheck,
               .gridCheck = CS_cassiniGridCheck});
}

void CS_cassiniCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    errors.require(isLongitude(definition.parameters[0]), Error::InvalidOriginLongitude);
    errors.require(isLatitude(definition.originLatitude), Error::InvalidOriginLatitude);
}

}  // namespace

const ProjectionFamily kCassiniFamily{CS_cassiniSetup, CS_cassiniCheck};
