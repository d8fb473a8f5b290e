/*
 * Computes the Transverse Mercator family both ways: on a sphere by closed formulas, on an
 * ellipsoid by Redfearn's series near the central meridian and by Krüger's beyond it, or
 * throughout when isKruger is set. CS_tmSetup turns the definition into one TmSystem, derives the
 * limits from it and binds it to the slots, whose functions read it without changing it. Forward
 * goes from local angles to bare x and y, then through the grid correction if there is one, then
 * through the frame; the inverse undoes these in reverse order.
 */
#include "projection/cylindrical/TransverseMercator.h"

#include <terravex/projection/Zones.h>

#include "projection/cylindrical/OstnCorrection.h"

namespace {

using enum ProjectionCode;

// Redfearn's series keeps within a millimetre of the exact projection this far in longitude from the central meridian,
// and Krüger's, in six powers of the third flattening, this far on its conformal sphere (eta, about 4,800 km on the
// equator).
constexpr double kRedfearnReach = 4.5 * kDegree, kKrugerReach = 0.8;

// z + the sum of c[j] sin(2 (j + 1) z), by Clenshaw's recurrence.
Complex krugerSeries(Complex z, const std::array<double, 6>& c) {
    // z is xi + i eta. The complex sine and cosine of 2z are split into real and hyperbolic parts,
    // so one sine-cosine pair and one exponential serve all six terms.
    const SinCos xi = sinCos(2 * z.real());
    const double grow = std::exp(2 * z.imag()), sinh = (grow - 1 / grow) / 2, cosh = (grow + 1 / grow) / 2;
    const Complex twoCos(2 * xi.cos * cosh, -2 * xi.sin * sinh);
    Complex sum, previous;
    // Runs from the last coefficient to the first. The new sum is worked out from the old sum and
    // the old previous before exchange hands the old sum on, so the step needs no temporary.
    for (std::size_t j = c.size(); j-- > 0;) previous = std::exchange(sum, twoCos * sum - previous + c[j]);
    return z + sum * Complex(xi.sin * cosh, xi.cos * sinh);
}

// Returns eta, then xi. Eta is infinite on the equator a quarter turn away. Xi runs on over the
// pole: latitude 60 on the opposite meridian gives 120 degrees.
Xy projectOnSphere(double dLambda, double phi) {
    const SinCos lambda = sinCos(dLambda), p = sinCos(phi);
    return {std::atanh(p.cos * lambda.sin), std::atan2(p.sin, p.cos * lambda.cos)};
}

Xy projectByRedfearn(const cs_TmParams_& tm, double dLambda, double phi) {
    const SinCos p = sinCos(phi);
    const double n = tm.spheroid.a / std::sqrt(1 - tm.spheroid.e2 * p.sin * p.sin);
    // In powers of sine and cosine, not of the tangent, so that the poles need no case of their own.
    const double s = p.sin * p.sin, c = p.cos * p.cos, q = tm.ePrime2 * c, l = dLambda * dLambda;
    // The cos^2 that goes with each dLambda^2 is multiplied in: cos^2 (1 - tan^2 + q) becomes c (1
    // + q) - s, which is plainly -1 at a pole.
    const double x3 = (c * (1 + q) - s) * (1. / 6);
    const double x5 = (c * c * (5 + 14 * q) - s * c * (18 + 58 * q) + s * s) * (1. / 120);
    const double x7 = (c * c * (61 * c - 479 * s) + s * s * (179 * c - s)) * (1. / 5040);
    const double y4 = (c * (5 + q * (9 + 4 * q)) - s) * (1. / 12);
    const double y6 = (c * c * (61 + 270 * q) - s * c * (58 + 330 * q) + s * s) * (1. / 360);
    return {
        tm.k * n * dLambda * p.cos * (1 + l * (x3 + l * (x5 + l * x7))),
        tm.k * (CS_meridianArc(tm.arc, phi, p) - tm.originArc + n * p.sin * p.cos * l / 2 * (1 + l * (y4 + l * y6)))};
}

Xy projectByKruger(const cs_TmParams_& tm, double dLambda, double phi, int& status) {
    const auto [eta, xi] = projectOnSphere(dLambda, CS_conformalLatitude(tm.toConformal, phi));
    // Written as a negated comparison so that a NaN also counts as out of reach. The maximum keeps
    // a worse status that came in.
    if (!(std::fabs(eta) <= kKrugerReach)) status = std::max<int>(status, kOutsideRange);
    const Complex z = krugerSeries({xi, eta}, tm.alpha);
    const double radius = tm.arc.radius * tm.k;
    // The real part is the northing and the imaginary part the easting. The radius already holds
    // k, but the origin's arc does not.
    return {radius * z.imag(), radius * z.real() - tm.k * tm.originArc};
}

// Beyond the reach of Redfearn's series, Krüger's takes over; beyond that of Krüger's the status says so.
Xy project(const cs_TmParams_& tm, double dLambda, double phi, int& status) {
    if (tm.spheroid.e == 0) {
        const double radius = tm.arc.radius * tm.k;
        const auto [eta, xi] = projectOnSphere(dLambda, phi);
        return {radius * eta, radius * (xi - tm.phi0)};
    }
    // With a dLambda of 4.4 degrees this takes Redfearn's series, with 4.6 Krüger's. unproject
    // changes over at the same longitude.
    if (!tm.isKruger && std::fabs(dLambda) <= kRedfearnReach) return projectByRedfearn(tm, dLambda, phi);
    return projectByKruger(tm, dLambda, phi, status);
}

// For the limits and maxX, where the position is wanted and the status is not.
Xy project(const cs_TmParams_& tm, double dLambda, double phi) {
    int status = kInside;
    return project(tm, dLambda, phi, status);
}

LocalPoint unprojectOnSphere(double eta, double xi) {
    const SinCos d = sinCos(xi);
    const double sinh = std::sinh(eta);
    // The hypotenuse stands for the cosine of the latitude, which keeps precision near the poles
    // where an arcsine would lose it. A negative d.cos, beyond the pole, gives a longitude of more
    // than a quarter turn.
    return {std::atan2(sinh, d.cos), std::atan2(d.sin, std::hypot(sinh, d.cos)), kInside};
}

LocalPoint unprojectByRedfearn(const cs_TmParams_& tm, double x, double y) {
    // The footpoint: the latitude on the central meridian whose arc length is this northing. The
    // series below step away from it.
    const double phi1 = CS_meridianArcInverse(tm.footpoint, y / tm.k + tm.originArc);
    const SinCos p = sinCos(phi1);
    // At a pole the secant has no finite value and any longitude names the point, so 0 is given.
    if (std::fabs(p.cos) < kAngleTolerance) return {0, std::copysign(kHalfPi, phi1), kOutsideRange};
    const double secant = 1 / p.cos, tan = p.sin * secant, t = tan * tan, q = tm.ePrime2 * p.cos * p.cos;
    const double d = x * std::sqrt(1 - tm.spheroid.e2 * p.sin * p.sin) / (tm.k * tm.spheroid.a), d2 = d * d;
    const double l3 = (1 + 2 * t + q) * (1. / 6), l5 = (5 + t * (28 + 24 * t) + q * (6 + 8 * t)) * (1. / 120);
    const double l7 = (61 + t * (662 + t * (1320 + 720 * t))) * (1. / 5040);
    const double p4 = (5 + 3 * t + q * (1 - 9 * t - 4 * q)) * (1. / 12);
    const double p6 = (61 + t * (90 + 45 * t) + q * (46 - t * (252 + 90 * t))) * (1. / 360);
    const double phi = phi1 - tan * (1 + q) / 2 * d2 * (1 - d2 * (p4 - d2 * p6));
    return {d * (1 - d2 * (l3 - d2 * (l5 - d2 * l7))) * secant, phi,
            std::fabs(phi) > kHalfPi ? kOutsideDomain : kInside};
}

LocalPoint unproject(const cs_TmParams_& tm, double x, double y) {
    if (tm.spheroid.e != 0 && !tm.isKruger) {
        const LocalPoint point = unprojectByRedfearn(tm, x, y);
        // A result within the band is what the forward series would have started from. One beyond
        // it is dropped and worked out again by Krüger's series.
        if (point.status != kInside || std::fabs(point.dLambda) <= kRedfearnReach) return point;
    }
    const double radius = tm.arc.radius * tm.k;
    if (tm.spheroid.e == 0) {
        const double xi = y / radius + tm.phi0;
        const LocalPoint point = unprojectOnSphere(x / radius, xi);
        // Next to a pole the longitude is mere rounding noise, so it is set to 0 and the latitude
        // is kept.
        return std::fabs(std::cos(xi)) > kAngleTolerance ? point : LocalPoint{0, point.phi, kOutsideRange};
    }
    int status = kInside;
    const double xi = (y + tm.k * tm.originArc) / radius;
    // The northing is held to a quarter turn from the equator. The easting needs no clamp here,
    // since CS_tmInverse has already held it to maxX.
    const Complex z = krugerSeries({clampTo(xi, kHalfPi + kAngleTolerance, status), x / radius}, tm.beta);
    // This is eta on the conformal sphere, after the series, and so the same quantity that
    // projectByKruger tests before its own.
    if (!(std::fabs(z.imag()) <= kKrugerReach)) status = std::max<int>(status, kOutsideRange);
    const LocalPoint point = unprojectOnSphere(z.imag(), z.real());
    return {point.dLambda, CS_conformalSeries(tm.fromConformal, point.phi), status};
}

// The grid is in metres from the national false origin, whatever the system's unit and axes.
bool correct(const cs_TmParams_& tm, Xy& bare, bool (GridCorrection::*step)(Xy&) const) {
    const Xy origin = tm.frame.falseOrigin;
    // Bare coordinates lack the false origin, which the grid counts from: a bare easting of
    // 100,000 m is looked up at 500,000 m. It comes off again below because the frame adds it
    // later.
    Xy metres{(bare.x + origin.x) / tm.unitsPerMetre, (bare.y + origin.y) / tm.unitsPerMetre};
    if (!(*tm.correction.*step)(metres)) return false;
    bare = {metres.x * tm.unitsPerMetre - origin.x, metres.y * tm.unitsPerMetre - origin.y};
    return true;
}

// The elevation factor of the Minnesota grids is held as an affine step, but counts neither in scale nor in
// convergence.
struct TmSystem : cs_TmParams_ {
    Affine ownAffine = {};
};

double CS_tmGridScale(const TmSystem& tm, const double ll[2]) {
    const SinCos p = sinCos(std::clamp(ll[1] * kDegree, -kHalfPi, kHalfPi));
    const double dLambda = tm.frame.foldedDifference(ll[0]), k0 = tm.k0 * tm.ownAffine.scale();
    if (tm.spheroid.e == 0) {
        const double rest = 1 - square(std::sin(dLambda) * p.cos);
        // The scale grows without bound towards the point a quarter turn away on the equator. The
        // cut falls where it reaches about 316 times k0.
        return rest <= 1e-5 ? kInfiniteScale : k0 / std::sqrt(rest);
    }
    const double s = square(p.sin), c = square(p.cos), q = tm.ePrime2 * c, l = square(dLambda);
    return k0 * (1 + (1 + q) / 2 * l * c * (1 + (c * (5 + 9 * q) - s * (4 + 24 * q)) / 12 * l));
}

double CS_tmConvergence(const TmSystem& tm, const double ll[2]) {
    const SinCos p = sinCos(std::clamp(ll[1] * kDegree, -kHalfPi, kHalfPi));
    // Kept short of a quarter turn, as the series in dLambda would run away beyond it.
    const double dLambda = std::clamp(tm.frame.foldedDifference(ll[0]), -kNearPole, kNearPole);
    const double c = square(p.cos), q = tm.ePrime2 * c, l = square(dLambda);
    const double gamma = p.sin * dLambda * (1 + l * c * ((1 + q * (3 + 2 * q)) / 3 + l * (2 * c - square(p.sin)) / 15));
    return (gamma + tm.ownAffine.rotation()) * kRadian;
}

// Within the band of Redfearn's series, well off the poles, its two series undo each other to a fifth of a
// millimetre; the band is narrower on the grid towards the poles, where the inverse series fails first.
bool isSureRedfearn(const TmSystem& tm, const double xy[2], const double ll[2]) {
    // The bound holds for Redfearn's pair of series alone, so a sphere, Krüger's series or a shift
    // grid does not qualify.
    if (tm.spheroid.e == 0 || tm.isKruger || tm.correction) return false;
    // The band in grid units shrinks with the cosine of the latitude: at 60 degrees it is half as
    // wide as on the equator. A tenth is kept as margin.
    const double halfWidth = kRedfearnReach * tm.k * tm.spheroid.a * std::cos(ll[1] * kDegree);
    return std::fabs(tm.frame.foldedDifference(ll[0])) <= kRedfearnReach &&
           std::fabs(tm.frame.fromGrid(xy).x) <= 0.9 * halfWidth;
}

int CS_tmGridCheck(const TmSystem& tm, Points points) {
    return outsideIfAny(points, [&](const double* xy) { return std::fabs(tm.frame.fromGrid(xy).x) > tm.maxX; });
}

TmSystem systemOf(const cs_CoordsysSetup_& block) {
    // A copy, because the built-in origin and reduction are written over it. That has to come
    // before phi0 and the parameters of the system are taken from it.
    cs_Csdef_ definition = block.definition;
    const double* p = definition.parameters;
    const bool isNational = block.code == Ostn97 || block.code == Ostn02;
    const std::optional<BuiltInOrigin> builtIn = builtInOrigin(block.code, p);
    Frame frame = Frame::of(block, builtIn ? builtIn->degrees.x : p[0]);
    if (builtIn) {
        const Xy metres = builtIn->falseOriginMetres;
        frame.falseOrigin = {metres.x * definition.scale, metres.y * definition.scale};
        definition.originLatitude = builtIn->degrees.y;
        definition.scaleReduction = builtIn->scaleReduction;
    }
    if (block.code == Gaussk || block.code == TmMndot) definition.scaleReduction = 1;
    // Both axes are turned about, whatever the definition's quadrant says; one that is already
    // negated turns back.
    if (block.code == Sotm) frame.quadrant ^= kNegateX | kNegateY;
    // The elevation p[2] is in system units and the geoid height p[1] in metres: 1000 ft over a
    // geoid at -30 m raises the ellipsoid by 304.8 - 30 = 274.8 m.
    const Spheroid spheroid = block.code == TmWccs ? Spheroid::raised(block.datum, p[2] * definition.unitScale + p[1])
                                                   : Spheroid::of(block.datum);
    const double phi0 = definition.originLatitude * kDegree;
    if (block.code == Tmaf) frame.affine = Affine::of(p + 1);
    if (block.code == TmMndot) {
        // This is 1 + h / N, with N the radius of curvature in the prime vertical at the origin. A
        // height of 300 m gives about 1.000047.
        const double factor =
            1 + p[1] * definition.unitScale * std::sqrt(1 - spheroid.e2 * square(std::sin(phi0))) / spheroid.a;
        frame.affine = Affine{.a1 = factor, .b2 = factor};
    }
    TmSystem tm{{frame, spheroid, phi0, definition.scaleReduction, definition.scale, block.code == Trmrkrg}};
    if (block.code == Tmaf) tm.ownAffine = *frame.affine;
    if (isNational) tm.correction = ostnCorrection(block.code);
    return tm;
}

Box defaultLimits(const cs_CoordsysSetup_& block, const cs_TmParams_& tm) {
    if (block.code == Utm)
        return block.definition.parameters[1] < 0 ? Box{{-3.5, -80}, {3.5, 1}} : Box{{-3.5, -1}, {3.5, 84}};
    constexpr double kMetresPerDegree = 111000;
    // The scale is back to 1 at about acos(k0) from the meridian, and the limits reach twice as
    // far and half a degree more: 0.9996 gives 3.74 degrees. With no reduction there is no such
    // line, hence the fixed width.
    const double halfWidth = tm.k0 < 1 ? 2 * std::acos(tm.k0) * kRadian + 0.5 : 1.75;
    const double towards = block.code == Sotm ? -1 : 1;  // the way that northings grow
    // Starts about where the northing is 0 and goes a quarter turn the way northings grow. An
    // origin at 40 degrees with a false northing of 1,110,000 m gives 30 to 90 degrees. For Sotm
    // the second corner lies south of the first.
    const double start =
        std::clamp(tm.phi0 * kRadian - towards * tm.frame.falseOrigin.y / kMetresPerDegree, -90.0, 90.0);
    return boxAround({{-halfWidth, start}, {halfWidth, std::clamp(start + towards * 90, -90.0, 90.0)}});
}

void CS_tmSetup(cs_CoordsysSetup_& block) {
    const TmSystem tm = systemOf(block);
    setGeographicLimits(block, tm.frame, defaultLimits(block, tm));
    const Box& limits = block.geographicLimits;
    const double latitudes[] = {tm.phi0, limits.min.y * kDegree, limits.max.y * kDegree};
    // A degree of longitude is widest nearest the equator, so of the three latitudes the one with
    // the smallest square gives the largest x.
    const double widest = *std::ranges::min_element(latitudes, {}, square);
    const double x = project(tm, limits.max.x * kDegree, widest).x;
    setGridLimits(block, tm.frame,
                  {{-x, project(tm, 0, limits.min.y * kDegree).y}, {x, project(tm, 0, limits.max.y * kDegree).y}});
    bindSlots(block, tm,
              {.forward = [](const TmSystem& own, double* xy, const double* ll) { return CS_tmForward(own, xy, ll); },
               .inverse = [](const TmSystem& own, double* ll, const double* xy) { return CS_tmInverse(own, ll, xy); },
               .gridScale = CS_tmGridScale,
               .convergence = CS_tmConvergence,
               .geoCheck = [](const TmSystem& own, Points points) { return CS_tmGeoCheck(own.frame, points); },
               .gridCheck = CS_tmGridCheck,
               .isSureInverse = isSureRedfearn});
}

}  // namespace

// Systems whose origin follows from the code. For the rest systemOf reads it from the definition.
// A fractional zone is cut to its whole number, and a negative second parameter means the southern
// hemisphere.
std::optional<BuiltInOrigin> builtInOrigin(ProjectionCode code, const double parameters[2]) {
    if (code == Utm) {
        const double zone = std::trunc(parameters[0]), falseNorthing = parameters[1] < 0 ? kUtmSouthFalseNorthing : 0;
        return BuiltInOrigin{{CS_utmZoneMeridian(zone), 0}, {kUtmFalseEasting, falseNorthing}, kUtmScaleReduction};
    }
    if (code == Ostn97 || code == Ostn02) return BuiltInOrigin{{-2, 49}, {400000, -100000}, 0.9996012717};
    return std::nullopt;
}

bool CS_tmCentralMeridianSet(cs_CoordsysSetup_& block, double lambda0) {
    // Slots bound to other parameters, such as those of the Snyder series, do not match this type,
    // and the block is left as it was.
    const auto* bound = dynamic_cast<const BoundSlots<TmSystem>*>(block.slots.get());
    if (!bound) return false;
    TmSystem own = bound->params();
    own.frame.lambda0 = lambda0;
    // New slots are made rather than the old ones changed, so whoever shares the old ones keeps
    // the old meridian. The round trip is given the new meridian too, in degrees.
    block.slots = std::make_shared<BoundSlots<TmSystem>>(own, bound->slotTable(),
                                                         RoundTrip{bound->roundTrip().tolerance, lambda0 * kRadian});
    return true;
}

namespace {

void CS_tmCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    const double* p = definition.parameters;
    if (code == Ostn97) {
        errors.require(hasOstnFile(code), Error::Ostn97Missing);
    } else if (code == Ostn02) {
        errors.require(hasOstnFile(code), Error::Ostn02Missing);
    } else if (code == Utm) {
        // Tested before the fraction is cut off, so 60.5 is refused although it would become 60.
        errors.require(p[0] >= 1 && p[0] <= 60, Error::InvalidUtmZone);
        errors.require(std::fabs(p[1]) <= 1, Error::InvalidHemisphere);
    } else {
        errors.require(isLongitude(p[0]), Error::InvalidOriginLongitude);
        errors.require(isLatitude(definition.originLatitude), Error::InvalidOriginLatitude);
        // systemOf sets the reduction of Gaussk to 1, so what the definition says there does not
        // matter.
        if (code != Gaussk) checkScaleReduction(definition, errors);
        if (code == Trmrkrg)
            errors.require(std::fabs(definition.originLatitude) <= kDegreeTolerance, Error::KrugerOriginLatitude);
        if (code == Tmaf) checkAffine(p + 1, errors);
        if (code == TmWccs) checkWithinRow(p[1], kGeoidHeightRow, Error::InvalidElevation, errors);
        if (code == TmWccs || code == TmMndot)
            checkWithinRow(p[code == TmWccs ? 2 : 1], kElevationRow, Error::InvalidElevation, errors);
    }
}

}  // namespace

// Several members are built from others: k from k0, arc from spheroid, originArc from arc and
// phi0. C++ initialises in the order of declaration and not of this list, so the class must
// declare each before those that use it.
cs_TmParams_::cs_TmParams_(const Frame& ownFrame, const Spheroid& ownSpheroid, double originLatitude,
                           double scaleReduction, double scale, bool byKruger)
    : frame(ownFrame),
      spheroid(ownSpheroid),
      phi0(originLatitude),
      k0(scaleReduction),
      unitsPerMetre(scale),
      k(k0 * scale),
      ePrime2(spheroid.e2 / (1 - spheroid.e2)),
      isKruger(byKruger),
      arc(CS_meridianArcSetup(spheroid.a, spheroid.e2)),
      footpoint(CS_meridianArcInverseSetup(spheroid.a, spheroid.e2)),
      originArc(CS_meridianArc(arc, phi0)),
      toConformal(CS_conformalSetup(spheroid.e2)),
      fromConformal(CS_conformalInverseSetup(spheroid.e2)) {
    const double n = thirdFlattening(spheroid.e2), n2 = n * n, n3 = n2 * n, n4 = n2 * n2;
    const double n5 = n4 * n, n6 = n3 * n3;
    // Alpha leads from the conformal sphere to the grid, beta back. The signs of beta are already
    // turned, so krugerSeries adds in both directions.
    alpha = {n / 2 - 2. / 3 * n2 + 5. / 16 * n3 + 41. / 180 * n4 - 127. / 288 * n5 + 7891. / 37800 * n6,
             13. / 48 * n2 - 3. / 5 * n3 + 557. / 1440 * n4 + 281. / 630 * n5 - 1983433. / 1935360 * n6,
             61. / 240 * n3 - 103. / 140 * n4 + 15061. / 26880 * n5 + 167603. / 181440 * n6,
             49561. / 161280 * n4 - 179. / 168 * n5 + 6601661. / 7257600 * n6,
             34729. / 80640 * n5 - 3418889. / 1995840 * n6,
             212378941. / 319334400 * n6};
    beta = {-(n / 2 - 2. / 3 * n2 + 37. / 96 * n3 - n4 / 360 - 81. / 512 * n5 + 96199. / 604800 * n6),
            -(n2 / 48 + n3 / 15 - 437. / 1440 * n4 + 46. / 105 * n5 - 1118711. / 3870720 * n6),
            -(17. / 480 * n3 - 37. / 840 * n4 - 209. / 4480 * n5 + 5569. / 90720 * n6),
            -(4397. / 161280 * n4 - 11. / 504 * n5 - 830251. / 7257600 * n6),
            -(4583. / 161280 * n5 - 108847. / 3991680 * n6),
            -20648693. / 638668800 * n6};
    // Comes last, as project reads the finished members. The 1 % leaves room for what the series
    // adds to eta: for an n of about 0.00168 that is some 0.002 on 0.8, against a margin of 0.008.
    maxX = spheroid.e != 0 ? arc.radius * k * kKrugerReach * 1.01 : project(*this, kNearPole, 0).x;
}

int CS_tmForward(const cs_TmParams_& tm, double xy[2], const double ll[2]) {
    // The point is read in full before xy is written, so both may be the same array, as in
    // bareImage for a sphere.
    auto [dLambda, phi, status] = toTransverse(tm.frame, ll);
    Xy bare = project(tm, dLambda, phi, status);
    // On failure the uncorrected coordinates are still written, marked by the status.
    if (tm.correction && !correct(tm, bare, &GridCorrection::apply)) status = kOutsideDomain;
    tm.frame.toGrid(xy, bare.x, bare.y);
    return status;
}

int CS_tmInverse(const cs_TmParams_& tm, double ll[2], const double xy[2]) {
    Xy bare = tm.frame.fromGrid(xy);
    int status = !tm.correction || correct(tm, bare, &GridCorrection::remove) ? kInside : kOutsideDomain;
    // The clamp may raise the status, which is merged with that of the point below.
    const LocalPoint point = unproject(tm, clampTo(bare.x, tm.maxX, status), bare.y);
    tm.frame.toGeographic(ll, CS_normalizeRadPiInclusive(point.dLambda), point.phi);
    // Tests the longitude before normalising; the normalised one written above never shows that it
    // had gone past half a turn.
    return std::fabs(point.dLambda) > kPi ? kOutsideDomain : std::max(status, point.status);
}

// Takes the frame alone, so the Snyder family can use it too. The two points on the equator a
// quarter turn off the meridian are refused, since their easting is infinite.
int CS_tmGeoCheck(const Frame& frame, Points points) {
    const auto offMeridian = [&](const double* ll) { return std::fabs(frame.foldedDifference(ll[0])); };
    const auto isSingular = [&](const double* ll) {
        return std::fabs(ll[1] * kDegree) < kAngleTolerance && std::fabs(offMeridian(ll) - kHalfPi) < kAngleTolerance;
    };
    if (checkLatitudes(points) != kInside || outsideIfAny(points, isSingular) != kInside) return kOutsideDomain;
    return checkWithinQuarterTurn(frame, points);
}

const ProjectionFamily kTmFamily{CS_tmSetup, CS_tmCheck};
