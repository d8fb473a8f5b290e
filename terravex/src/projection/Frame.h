// What all projections share: the way from degrees to the angles of the formulas, from their x and y to the grid, and
// back; the limits; the tests of parameters; and the slots that follow from a forward and an inverse alone.
#pragma once

#include <terravex/support/Geodesic.h>
#include <terravex/support/LatitudeSeries.h>

#include "projection/Families.h"

// A point as the formulas take it, in radians.
struct LocalPoint {
    double dLambda, phi;
    int status;
};

// Folds a latitude in radians that lies beyond a pole, and raises the status for it.
inline double foldLatitude(double phi, int& status) {
    if (std::fabs(phi) <= kHalfPi) return phi;
    status = kOutsideDomain;
    return CS_normalizeRadHalfPi(phi);
}

// A latitude in degrees, in radians: the status marks a pole and what lies beyond, which is folded.
inline double latitudeMarkingPoles(double degrees, int& status) {
    const double phi = degrees * kDegree;
    if (std::fabs(phi) > kNearPole) status = kOutsideRange;
    return foldLatitude(phi, status);
}

// The same, and takes a latitude within the tolerance of a pole as that pole.
inline double snapToPole(double phi, int& status) {
    phi = foldLatitude(phi, status);
    if (std::fabs(phi) <= kNearPole) return phi;
    status = std::max<int>(status, kOutsideRange);
    return std::copysign(kHalfPi, phi);
}

// Only raises the status for such a latitude.
inline void flagPole(double phi, int& status) {
    if (std::fabs(phi) > kNearPole) status = std::max<int>(status, kOutsideRange);
}

// Folds a latitude and keeps it off the poles, for a projection that does not reach them.
inline double avoidPole(double phi, int& status) {
    if (!(std::fabs(phi) > kNearPole)) return phi;
    status = kOutsideDomain;
    return std::clamp(CS_normalizeRadHalfPi(phi), -kNearPole, kNearPole);
}

// Clamps a value to ±limit, and raises the status when it lay beyond.
inline double clampTo(double value, double limit, int& status) {
    if (!(std::fabs(value) > limit)) return value;
    status = kOutsideDomain;
    return std::copysign(limit, value);
}

// Counter-clockwise, and clockwise.
inline Xy rotated(Xy p, SinCos turn) { return {turn.cos * p.x - turn.sin * p.y, turn.cos * p.y + turn.sin * p.x}; }
inline Xy rotatedBack(Xy p, SinCos turn) { return rotated(p, {-turn.sin, turn.cos}); }

constexpr Box centredBox(double halfWidth, double halfHeight) {
    return {{-halfWidth, -halfHeight}, {halfWidth, halfHeight}};
}

// The equatorial radius in the system's unit.
inline double scaledRadius(const cs_CoordsysSetup_& block) {
    return block.datum.equatorialRadius * block.definition.scale;
}

// X = a0 + a1 x + a2 y, Y = b0 + b1 x + b2 y: what two families apply after the false origin.
struct Affine {
    double a0 = 0, b0 = 0, a1 = 1, a2 = 0, b1 = 0, b2 = 1;

    static Affine of(const double p[6]) { return {p[0], p[1], p[2], p[3], p[4], p[5]}; }
    double determinant() const { return a1 * b2 - a2 * b1; }
    double scale() const { return std::hypot(a1, b1); }
    double rotation() const { return a2 == 0 && b2 == 0 ? 0 : -std::atan2(a2, b2); }
    Xy apply(Xy p) const { return {a1 * p.x + a0 + a2 * p.y, b1 * p.x + b0 + b2 * p.y}; }
    Xy remove(Xy p) const {
        return {((p.x - a0) * b2 - (p.y - b0) * a2) / determinant(),
                ((p.y - b0) * a1 - (p.x - a0) * b1) / determinant()};
    }
};

constexpr double kWideLongitude = 3 * kHalfPi;

// Folds a longitude difference that an inverse found beyond half a turn, which is a fault.
inline double foldBeyondHalfTurn(double dLambda, int& status) {
    if (!(std::fabs(dLambda) > kPi)) return dLambda;
    status = kOutsideDomain;
    return CS_normalizeRadPi(dLambda);
}

// The same for the maps that draw up to 270 degrees either side of their central meridian: a longitude difference of
// 270 degrees or more, or no number, is folded, which is a fault.
inline double foldBeyondWide(double dLambda, int& status) {
    if (std::fabs(dLambda) < kWideLongitude) return dLambda;
    status = kOutsideDomain;
    return CS_normalizeRadPi(dLambda);
}

// A longitude less a central meridian, both in radians, turned once towards it when it lies more than 270 degrees off;
// one still that far off is folded, which is a fault.
inline double wideLongitudeDifference(double lambda, double lambda0, int& status) {
    double d = lambda - lambda0;
    if (d > kWideLongitude && lambda0 < 0)
        d -= kTwoPi;
    else if (d < -kWideLongitude && lambda0 > 0)
        d += kTwoPi;
    if (!(std::fabs(d) >= kWideLongitude)) return d;
    status = kOutsideDomain;
    return CS_normalizeRadPi(d);
}

// A projection's central meridian, false origin and axes.
struct Frame {
    double lambda0 = 0;
    Xy falseOrigin;
    int quadrant = 0;
    std::optional<Affine> affine = {};

    static Frame of(const cs_CoordsysSetup_& block, double centralMeridianDegrees);
    static Frame of(const cs_CoordsysSetup_& block) { return of(block, block.definition.originLongitude); }

    // Crossing 180 degrees of longitude is no fault; a difference that is still above pi after that is.
    double longitudeDifference(double degrees, int& status) const {
        double dLambda = degrees * kDegree - lambda0;
        if (std::fabs(dLambda) <= kPi) return dLambda;
        if (dLambda * lambda0 < 0) dLambda -= std::copysign(kTwoPi, dLambda);
        if (std::fabs(dLambda) > kPi) status = kOutsideDomain;
        return CS_normalizeRadPiInclusive(dLambda);
    }

    // One turn is added or taken away; a difference still beyond pi is folded, which is a fault.
    double turnedOnce(double degrees, int& status) const {
        double dLambda = degrees * kDegree - lambda0;
        if (dLambda > kPi)
            dLambda -= kTwoPi;
        else if (dLambda < -kPi)
            dLambda += kTwoPi;
        return foldBeyondHalfTurn(dLambda, status);
    }

    // The world maps draw up to 270 degrees either side of the central meridian.
    double wideDifference(double degrees, int& status) const {
        return wideLongitudeDifference(degrees * kDegree, lambda0, status);
    }

    // For the families that fold silently.
    double foldedDifference(double degrees) const { return CS_normalizeRadPi(degrees * kDegree - lambda0); }

    LocalPoint toLocal(const double ll[2]) const {
        int status = kInside;
        const double dLambda = longitudeDifference(ll[0], status), phi = foldLatitude(ll[1] * kDegree, status);
        return {dLambda, phi, status};
    }

    Xy toGrid(Xy bare) const {
        const Xy point = CS_quadApply(bare, falseOrigin, quadrant);
        return affine ? affine->apply(point) : point;
    }

    void toGrid(double xy[2], double x, double y) const {
        const Xy point = toGrid({x, y});
        xy[0] = point.x;
        xy[1] = point.y;
    }

    Xy fromGrid(const double xy[2]) const {
        return CS_quadRemove(affine ? affine->remove({xy[0], xy[1]}) : Xy{xy[0], xy[1]}, falseOrigin, quadrant);
    }

    // The longitude is not folded: 181 is a valid answer.
    void toGeographic(double ll[2], double dLambda, double phi) const {
        ll[0] = (dLambda + lambda0) * kRadian;
        ll[1] = phi * kRadian;
    }
};

// Sets the block's central meridian and its geographic limits: the definition's, else `defaults`, whose longitudes
// count from the central meridian.
void setGeographicLimits(cs_CoordsysSetup_& block, const Frame& frame, const Box& defaults);

// Default geographic limits that reach so many degrees from the origin, but stop short of the poles.
Box boxAboutOrigin(const cs_CoordsysSetup_& block, double halfWidth, double halfHeight);

// Sets the grid limits: the definition's, else the box around `bare`, a box of the formulas' own x and y.
void setGridLimits(cs_CoordsysSetup_& block, const Frame& frame, const Box& bare);

// An ellipsoid, or one raised by a height in metres.
struct Spheroid {
    double a, e, e2;

    static Spheroid of(const cs_DatumSetup_& datum) { return {datum.equatorialRadius, datum.eccentricity, datum.e2()}; }
    static Spheroid inUnitsOf(const cs_CoordsysSetup_& block) {
        return {block.datum.equatorialRadius * block.definition.scale, block.datum.eccentricity, block.datum.e2()};
    }
    static Spheroid raised(const cs_DatumSetup_& datum, double height);
};

// Tests of a definition's values, in degrees. A NaN fails them.
inline bool isLongitude(double value) { return value > -180 && value <= 180; }
inline bool isLatitude(double value) { return std::fabs(value) <= 90; }
inline bool isScaleReduction(double value) { return value >= 0.5 && value <= 1.5; }
void checkOrigin(const cs_Csdef_& definition, ErrorList& errors);
void checkScaleReduction(const cs_Csdef_& definition, ErrorList& errors);
// The origin and scale reduction of a cone that touches along the origin's parallel, which may be neither the
// equator nor a pole.
void checkTangentCone(const cs_Csdef_& definition, ErrorList& errors);
void checkAffine(const double parameters[6], ErrorList& errors);

// Numbers of the parameter table's rows.
enum ParameterRow : std::size_t {
    kGeoidHeightRow = 29,
    kElevationRow = 30,
    kObliquePoleLatitudeRow = 32,
    kObliqueParallelRow = 33,
    kAffineRow = 35,
    kCartesianScaleRow = 46,
    kCartesianRotationRow = 47,
};

// The value lies within the limits of its row of the parameter table; a NaN does not.
bool isWithinRow(double value, std::size_t row);
void checkWithinRow(double value, std::size_t row, Error error, ErrorList& errors);

using Points = std::span<const Point3>;

// kOutsideDomain when the test holds for any of the points.
template <class Test>
int outsideIfAny(Points points, Test isOutside) {
    return std::ranges::any_of(points, [&](const Point3& point) { return isOutside(point.data()); }) ? kOutsideDomain
                                                                                                     : kInside;
}

// Whether the line between two neighbours, given as angles about a cone's apex, crosses the cone's cut.
template <class AngleOf>
bool crossesTheCut(Points points, AngleOf angleOf) {
    const auto crosses = [&](const Point3& a, const Point3& b) {
        return std::fabs(angleOf(a.data()) - angleOf(b.data())) > kPi;
    };
    return std::ranges::adjacent_find(points, crosses) != points.end();
}

// A line or a region must stay within 90 degrees of the central meridian; a lone point need not. Three points are
// neither a line nor a closed region, which posts an error.
int checkWithinQuarterTurn(const Frame& frame, Points points);

// The functions of a family whose record is P. One that is left out has the usual meaning.
template <class P>
struct Slots {
    int (*forward)(const P&, double xy[2], const double ll[2]);
    int (*inverse)(const P&, double ll[2], const double xy[2]);
    double (*gridScale)(const P&, const double ll[2]);
    double (*parallelScale)(const P&, const double ll[2]) = nullptr;  // the grid scale
    double (*meridianScale)(const P&, const double ll[2]) = nullptr;  // the grid scale
    double (*convergence)(const P&, const double ll[2]) = nullptr;    // from a short step north
    int (*geoCheck)(const P&, Points) = nullptr;                      // no latitude beyond a pole
    int (*gridCheck)(const P&, Points) = nullptr;                     // the inverse has status 0
    // Whether the inverse's answer for the grid point is sure without its forward: where the formula has no trouble.
    bool (*isSureInverse)(const P&, const double xy[2], const double ll[2]) = nullptr;  // never
    bool isGridCheckAfterInverse = false;  // the grid check runs after the usual one, on the points that it passes
    // The inverse's answer is outside the useful range where the forward says so of it; the formula's band of accuracy
    // is known only to the forward.
    bool isRangeOfForward = false;
};

// The usual meanings.
double numericConvergence(const cs_ProjectionSlots_& slots, const double ll[2]);
int checkLatitudes(Points points);
int checkByInverse(const cs_ProjectionSlots_& slots, Points points);

// The forward of a family whose `bare` gives the formulas' own x and y, and raises the status.
template <auto bare, class P>
int forwardOfBare(const P& p, double xy[2], const double ll[2]) {
    int status = kInside;
    const Xy point = bare(p, ll, status);
    p.frame.toGrid(xy, point.x, point.y);
    return status;
}

template <class P>
bool alwaysSure(const P&, const double[2], const double[2]) {
    return true;
}

template <class P>
double unitScale(const P&, const double[2]) {
    return 1.0;
}
template <class P>
double noConvergence(const P&, const double[2]) {
    return 0.0;
}

template <class P>
int acceptAll(const P&, Points) {
    return kInside;
}
template <auto forward, class P>
int checkByForward(const P& params, Points points) {
    return outsideIfAny(points, [&](const double* ll) {
        double xy[2];
        return forward(params, xy, ll) != kInside;
    });
}

template <auto inverse, class P>
int checkByInverseOf(const P& params, Points points) {
    return outsideIfAny(points, [&](const double* xy) {
        double ll[2];
        return inverse(params, ll, xy) != kInside;
    });
}

constexpr double kHalfArcSecondDegrees = 1.0 / 7200;

struct MeasuredScale {
    double scale;
    bool isInside;  // the forward gave no status for either end

    double ifInside() const { return isInside ? scale : kNoScale; }
};

// The grid distance between the images of two points over their distance on a spheroid in the grid's unit.
template <auto forward, class P>
MeasuredScale scaleBetween(const P& params, const Spheroid& spheroid, double from[2], double to[2]) {
    double ground = 0;
    CS_geodesicInverse(spheroid.a, spheroid.e2, from, to, ground);
    const int first = forward(params, from, from), second = forward(params, to, to);
    const double grid = std::hypot(to[0] - from[0], to[1] - from[1]);
    return {ground > 0 ? grid / ground : kInfiniteScale, first == kInside && second == kInside};
}

// The scale over one arc second of the meridian, or of the parallel.
template <auto forward, class P>
MeasuredScale scaleAlongMeridian(const P& params, const Spheroid& spheroid, const double ll[2]) {
    double south[] = {ll[0], ll[1] - kHalfArcSecondDegrees}, north[] = {ll[0], ll[1] + kHalfArcSecondDegrees};
    return scaleBetween<forward>(params, spheroid, south, north);
}
template <auto forward, class P>
MeasuredScale scaleAlongParallel(const P& params, const Spheroid& spheroid, const double ll[2]) {
    double west[] = {ll[0] - kHalfArcSecondDegrees, ll[1]}, east[] = {ll[0] + kHalfArcSecondDegrees, ll[1]};
    return scaleBetween<forward>(params, spheroid, west, east);
}

// The distance on the grid between two points, or nothing when the forward gives a status for either.
template <class P>
std::optional<double> gridDistance(const P& params, decltype(Slots<P>::forward) forward, const double from[2],
                                   const double to[2]) {
    double first[2], second[2];
    if (forward(params, first, from) != kInside || forward(params, second, to) != kInside) return std::nullopt;
    return std::hypot(second[0] - first[0], second[1] - first[1]);
}

// How closely a map's inverse must be undone by its forward, in the grid's unit, and the central meridian in degrees.
// A tolerance of 0 checks nothing.
struct RoundTrip {
    double tolerance = 0, centralMeridian = 0;
};

// The slots of a family, bound to its record. An inverse whose answer, with its longitude taken within half a turn of
// the central meridian, the forward does not take back to the grid point has answered for a point beyond the map or
// beyond its formula's reach: no inverse can tell all of those apart by itself, and its answer would pass for right.
template <class P>
class BoundSlots final : public cs_ProjectionSlots_ {
public:
    BoundSlots(P params, const Slots<P>& slots, RoundTrip roundTrip = {})
        : m_params(std::move(params)), m_slots(slots), m_roundTrip(roundTrip) {}

    int forward(double xy[2], const double ll[2]) const override {
        return vouch(m_slots.forward(m_params, xy, ll), xy);
    }
    int inverse(double ll[2], const double xy[2]) const override {
        const double given[] = {xy[0], xy[1]};
        const int status = vouch(m_slots.inverse(m_params, ll, xy), ll);
        // Beyond 270 degrees the geographic side would take a longitude for one out of reach: 280 comes back as -80.
        if (std::fabs(ll[0]) >= 270) ll[0] = std::remainder(ll[0], 360);
        if (status != kInside || m_roundTrip.tolerance == 0) return status;
        if (m_slots.isSureInverse && m_slots.isSureInverse(m_params, given, ll)) return kInside;
        const double centre = m_roundTrip.centralMeridian, turns = ll[0] - centre;
        const double folded = std::fabs(turns) <= 180 ? ll[0] : centre + std::remainder(turns, 360);
        double place[] = {folded, ll[1]};
        if (!isUndone(place, given)) return kOutsideDomain;
        ll[0] += place[0] - folded;
        ll[1] = place[1];
        double image[2];
        return m_slots.isRangeOfForward && m_slots.forward(m_params, image, place) == kOutsideRange ? kOutsideRange
                                                                                                    : kInside;
    }
    double gridScale(const double ll[2]) const override { return m_slots.gridScale(m_params, ll); }
    double parallelScale(const double ll[2]) const override {
        return m_slots.parallelScale ? m_slots.parallelScale(m_params, ll) : gridScale(ll);
    }
    double meridianScale(const double ll[2]) const override {
        return m_slots.meridianScale ? m_slots.meridianScale(m_params, ll) : gridScale(ll);
    }
    double convergence(const double ll[2]) const override {
        return m_slots.convergence ? m_slots.convergence(m_params, ll) : numericConvergence(*this, ll);
    }
    int geographicCheck(Points points) const override {
        return m_slots.geoCheck ? m_slots.geoCheck(m_params, points) : checkLatitudes(points);
    }
    int gridCheck(Points points) const override {
        if (!m_slots.gridCheck) return checkByInverse(*this, points);
        if (m_slots.isGridCheckAfterInverse && checkByInverse(*this, points) != kInside) return kOutsideDomain;
        return m_slots.gridCheck(m_params, points);
    }

    const P& params() const { return m_params; }
    const Slots<P>& slotTable() const { return m_slots; }
    RoundTrip roundTrip() const { return m_roundTrip; }

private:
    // Whether the forward takes the place back to the grid point. A place whose image lies within a metre is first
    // moved by Newton's method, with the forward's own derivatives, so that an inverse series that is a little off
    // the forward does not refuse a point inside the map.
    bool isUndone(double place[2], const double xy[2]) const {
        constexpr double kStep = 1e-7, kReach = 1000;  // degrees, and millimetres
        double image[2];
        m_slots.forward(m_params, image, place);
        double error = std::hypot(image[0] - xy[0], image[1] - xy[1]);
        for (int pass = 0; pass < 4 && error > m_roundTrip.tolerance && error < kReach * m_roundTrip.tolerance;
             ++pass) {
            const double east[] = {place[0] + kStep, place[1]}, north[] = {place[0], place[1] + kStep};
            double dEast[2], dNorth[2];
            m_slots.forward(m_params, dEast, east);
            m_slots.forward(m_params, dNorth, north);
            const double a = (dEast[0] - image[0]) / kStep, b = (dNorth[0] - image[0]) / kStep;
            const double c = (dEast[1] - image[1]) / kStep, d = (dNorth[1] - image[1]) / kStep;
            const double determinant = a * d - b * c, rx = xy[0] - image[0], ry = xy[1] - image[1];
            if (!(std::fabs(determinant) > 0)) break;
            place[0] += (d * rx - b * ry) / determinant;
            place[1] += (a * ry - c * rx) / determinant;
            m_slots.forward(m_params, image, place);
            error = std::hypot(image[0] - xy[0], image[1] - xy[1]);
        }
        return error <= m_roundTrip.tolerance && std::fabs(place[1]) <= 90;
    }

    // No formula's overflow may pass for a result.
    static int vouch(int status, const double result[2]) {
        return status == kInside && !std::isfinite(result[0] + result[1]) ? kOutsideDomain : status;
    }

    P m_params;
    Slots<P> m_slots;
    RoundTrip m_roundTrip;
};

// A millimetre, in the grid's unit. Geographic and non-georeferenced systems have no map to leave.
inline RoundTrip roundTripOf(const cs_CoordsysSetup_& block) {
    if (block.isGeographic() || block.isNonEarth()) return {};
    return {0.001 * block.definition.scale, block.centralMeridian};
}

template <class P>
void bindSlots(cs_CoordsysSetup_& block, P params, const Slots<std::type_identity_t<P>>& slots) {
    block.slots = std::make_shared<BoundSlots<P>>(std::move(params), slots, roundTripOf(block));
}
