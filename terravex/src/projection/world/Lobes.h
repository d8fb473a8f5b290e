// What the world maps share: the central meridian, which they may split into lobes; the wide longitude step that lets
// them draw up to 270 degrees either side of it; and Mollweide's auxiliary angle.
#pragma once

#include "projection/Frame.h"

// One lobe of an interrupted map. Its x values are the map's own, about the map's central meridian, without the false
// origin or quadrant; its spans count from its own central meridian.
struct cs_InterruptZone_ {
    double west, centralMeridian, east;  // radians
    double westSpan, eastSpan;           // radians west and east of its central meridian
    double minX, maxX, offset;           // the x of its edges and of its central meridian on the equator
    int hemisphere;                      // +1 northern only, -1 southern only, 0 both
    bool isEastmost;                     // takes a point on its east edge
};

// Up to eight lobes, from the triples of the definition's parameters: west edge (with a hemisphere digit in its
// thousands), central meridian, east edge, in degrees. An all-zero triple is no lobe.
class Lobes {
public:
    // `factor` turns a longitude difference on the equator into x.
    static Lobes of(const cs_Csdef_& definition, double factor);

    bool empty() const { return m_count == 0; }
    std::span<const cs_InterruptZone_> zones() const { return {m_zones.data(), static_cast<std::size_t>(m_count)}; }

    const cs_InterruptZone_* findByLongitude(double lambda, double phi) const;
    const cs_InterruptZone_* findByX(double x, double y) const;

    // The middle of the lobes, and their span about it, in degrees.
    double middleDegrees() const;
    Box limits() const;

private:
    // The westmost and eastmost edges, in radians, unfolded.
    struct Span {
        double west, east;
    };
    Span span() const;

    std::array<cs_InterruptZone_, 8> m_zones{};
    int m_count = 0;
};

// The meridian that a point is measured from: a lobe's, or the map's.
struct LobeMeridian {
    double lambda0, offset;  // radians, and the bare x of that meridian
    const cs_InterruptZone_* zone;
};

// A point in no lobe is measured from the map's central meridian, with the status raised.
LobeMeridian lobeOfPoint(const Lobes& lobes, const Frame& frame, double lambda, double phi, int& status);
LobeMeridian lobeOfGrid(const Lobes& lobes, const Frame& frame, Xy bare, int& status);

// Points of a line or region must stay in one lobe.
template <class LobeOf>
int checkOneLobe(const Lobes& lobes, Points points, LobeOf lobeOf) {
    if (lobes.empty()) return kInside;
    const cs_InterruptZone_* previous = nullptr;
    for (const Point3& point : points) {
        const cs_InterruptZone_* zone = lobeOf(point.data());
        if (!zone) return kOutsideDomain;
        if (previous &&
            (zone->centralMeridian != previous->centralMeridian || zone->hemisphere != previous->hemisphere))
            return kOutsideDomain;
        previous = zone;
    }
    return kInside;
}

// The points lie in one lobe. It runs after the usual grid check, through the inverse.
template <class P>
int checkLobesOnGrid(const P& p, Points points) {
    return checkOneLobe(p.lobes, points, [&](const double* xy) {
        const Xy bare = p.frame.fromGrid(xy);
        return p.lobes.findByX(bare.x, bare.y);
    });
}

// A numeric scale: the grid distance between the images of two points near `ll`, over `reference`, the ground between
// them. The points lie `step` degrees apart along the parallel or the meridian, either side of `ll` or from it.
// kNoScale when the forward gives a status for either; kInfiniteScale when the reference is no more than `least`.
struct ScaleStep {
    double degrees;
    bool isAlongParallel, isCentred;
};

template <auto forward, class P>
double scaleOverStep(const P& p, const double ll[2], ScaleStep step, double reference, double least) {
    const int axis = step.isAlongParallel ? 0 : 1;
    double from[] = {ll[0], ll[1]}, to[] = {ll[0], ll[1]};
    from[axis] -= step.isCentred ? step.degrees / 2 : 0;
    to[axis] += step.isCentred ? step.degrees / 2 : step.degrees;
    if (forward(p, from, from) != kInside || forward(p, to, to) != kInside) return kNoScale;
    if (!(reference > least)) return kInfiniteScale;
    return std::hypot(to[0] - from[0], to[1] - from[1]) / reference;
}

constexpr ScaleStep kArcSecondEast{1.0 / 3600, true, false}, kArcSecondNorth{1.0 / 3600, false, false},
    kArcSecondAlongParallel{1.0 / 3600, true, true}, kArcSecondAlongMeridian{1.0 / 3600, false, true};

// An arc second of the parallel through `ll`, on the sphere of `radius`.
inline double arcSecondOfParallel(double radius, const double ll[2]) {
    return radius * kArcSecond * std::cos(ll[1] * kDegree);
}

// The scale along the parallel over an arc second about `ll`, and along the meridian over a ten-thousandth of a degree
// about it, on the sphere of p.radius; the meridian gives kInfiniteScale for a step no longer than `least`.
template <auto forward, class P>
double scaleAlongCentredParallel(const P& p, const double ll[2]) {
    return scaleOverStep<forward>(p, ll, kArcSecondAlongParallel, arcSecondOfParallel(p.radius, ll), 0);
}
template <auto forward, class P>
double scaleAlongCentredMeridian(const P& p, const double ll[2], double least) {
    constexpr ScaleStep kStep{0.0001, false, true};
    constexpr double kStepRadians = 1.74532925e-6;  // the step, rounded
    return scaleOverStep<forward>(p, ll, kStep, p.radius * kStepRadians, least);
}

// The only parameter test of most world maps.
void checkCentralMeridian(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors);

// Mollweide's theta, from 2 theta + sin 2 theta = pi sin phi by Newton's method; status 2 when it has not settled.
double mollweideTheta(double phi, double tolerance, int mostCorrections, int& status);
