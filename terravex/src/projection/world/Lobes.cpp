/*
 * Turns a definition's lobe triples into zones with matching edges in longitude and in x, finds
 * the zone of a point from either, and solves for Mollweide's auxiliary angle. A forward goes
 * through lobeOfPoint and an inverse through lobeOfGrid. Both hand back the meridian to measure
 * from and its x, so the two directions agree only if the zones were built with the projection's
 * own x per radian on the equator. A failed lookup or iteration raises the caller's status and
 * still returns a fallback value.
 */
#include "projection/world/Lobes.h"

namespace {

// Into [0, 2 pi).
double eastwards(double angle) {
    const double folded = std::fmod(angle, kTwoPi);
    return folded < 0 ? folded + kTwoPi : folded;
}

}  // namespace

Lobes Lobes::of(const cs_Csdef_& definition, double factor) {
    Lobes lobes;
    const double lambda0 = definition.originLongitude * kDegree;
    for (int i = 0; i < 8; ++i) {
        const double* triple = definition.parameters + 3 * i;
        // Only the two edges decide: with both at 0 the triple is skipped whatever its central
        // meridian.
        if (triple[0] == 0 && triple[2] == 0) continue;
        if (!std::isfinite(triple[0] + triple[1] + triple[2])) continue;
        // A west edge of -1160 gives digit 1, a northern lobe, and leaves -160 degrees for the
        // edge below; 2020 gives 2, a southern lobe from 20 degrees.
        const int digit = static_cast<int>(std::fmod(std::trunc(std::fabs(triple[0]) / 1000), 4));
        cs_InterruptZone_& zone = lobes.m_zones[lobes.m_count++];
        zone.hemisphere = digit == 1 ? 1 : digit == 2 ? -1 : 0;
        zone.west = CS_normalizeRadPiInclusive(std::fmod(triple[0], 1000) * kDegree);
        zone.centralMeridian = CS_normalizeRadPi(triple[1] * kDegree);
        zone.east = CS_normalizeRadPi(triple[2] * kDegree);
        // Counting eastwards keeps the spans of a lobe across the 180th meridian positive: from a
        // west edge of 160 to a meridian of -170 is -330, folded to 30.
        zone.westSpan = eastwards(zone.centralMeridian - zone.west);
        zone.eastSpan = eastwards(zone.east - zone.centralMeridian);
        zone.offset = (zone.centralMeridian - lambda0) * factor;
        zone.minX = zone.offset - zone.westSpan * factor;
        zone.maxX = zone.offset + zone.eastSpan * factor;
    }
    const auto zones = lobes.m_zones.begin(), end = zones + lobes.m_count;
    // Ties go to the earliest; the edges are compared as given, so that a tie is exact.
    const auto eastmost = std::max_element(
        zones, end, [](const cs_InterruptZone_& a, const cs_InterruptZone_& b) { return a.east < b.east; });
    if (eastmost != end) eastmost->isEastmost = true;
    return lobes;
}

namespace {

// The equator counts as northern. Only the sign matters, so findByX can pass y for the latitude.
bool isInHemisphere(const cs_InterruptZone_& zone, double latitude) {
    return latitude >= 0 ? zone.hemisphere != -1 : zone.hemisphere != 1;
}

}  // namespace

const cs_InterruptZone_* Lobes::findByLongitude(double lambda, double phi) const {
    for (const cs_InterruptZone_& zone : zones()) {
        if (!isInHemisphere(zone, phi)) continue;
        // Turned once only: +180 is not the start of a lobe whose west edge is -180.
        double d = lambda - zone.west, width = zone.east - zone.west;
        if (d < 0) d += kTwoPi;
        if (width < 0) width += kTwoPi;
        // Half open, so that an edge shared by two lobes belongs to the eastern one.
        if (d < width || (d == width && zone.isEastmost)) return &zone;
    }
    return nullptr;
}

const cs_InterruptZone_* Lobes::findByX(double x, double y) const {
    for (const cs_InterruptZone_& zone : zones()) {
        if (!isInHemisphere(zone, y)) continue;
        if (x >= zone.minX && (x < zone.maxX || (x == zone.maxX && zone.isEastmost))) return &zone;
    }
    return nullptr;
}

// Unfolded edges keep their order across the 180th meridian: a meridian of 170 with spans of 30
// and 20 gives 140 to 190, not -170. With no lobe the span stays inverted, 360 to -360.
Lobes::Span Lobes::span() const {
    Span span{kTwoPi, -kTwoPi};
    for (const cs_InterruptZone_& zone : zones()) {
        span.west = std::min(span.west, zone.centralMeridian - zone.westSpan);
        span.east = std::max(span.east, zone.centralMeridian + zone.eastSpan);
    }
    return span;
}

Box Lobes::limits() const {
    const auto [west, east] = span();
    const double middle = (west + east) / 2;
    return {{(west - middle) * kRadian, -90}, {(east - middle) * kRadian, 90}};
}

double Lobes::middleDegrees() const {
    const auto [west, east] = span();
    return (west + east) / 2 * kRadian;
}

LobeMeridian lobeOfPoint(const Lobes& lobes, const Frame& frame, double lambda, double phi, int& status) {
    if (lobes.empty()) return {frame.lambda0, 0, nullptr};
    const cs_InterruptZone_* zone = lobes.findByLongitude(lambda, phi);
    if (zone) return {zone->centralMeridian, zone->offset, zone};
    status = kOutsideDomain;
    return {frame.lambda0, 0, nullptr};
}

LobeMeridian lobeOfGrid(const Lobes& lobes, const Frame& frame, Xy bare, int& status) {
    if (lobes.empty()) return {frame.lambda0, 0, nullptr};
    const cs_InterruptZone_* zone = lobes.findByX(bare.x, bare.y);
    if (zone) return {zone->centralMeridian, zone->offset, zone};
    status = kOutsideDomain;
    return {frame.lambda0, 0, nullptr};
}

namespace {

// u - sin u, without the loss of digits of a small u.
double lessItsSine(double u) {
    // The subtraction is good enough here; below, the first term that the series drops is under
    // 2e-15 of the result.
    if (u > 0.1) return u - std::sin(u);
    const double u2 = u * u;
    return u * u2 * (1. / 6 - u2 * (1. / 120 - u2 * (1. / 5040 - u2 * (1. / 362880))));
}

// Near a pole Newton's method on theta crawls, and 2 theta + sin 2 theta loses the digits that x needs. With
// u = pi - 2 |theta| the equation is u - sin u = pi (1 - |sin phi|), whose root starts at the cube root of six times
// the right side.
double thetaNearPole(double phi) {
    // 1 - |sin phi| in half-angle form, which keeps its digits near the pole. At 89.5 degrees c is
    // 1.196e-4, u about 0.0895 and theta about 87.43 degrees.
    const double c = kPi * 2 * square(std::sin((kHalfPi - std::fabs(phi)) / 2));
    double u = std::cbrt(6 * c);
    // The test of u keeps a zero root from dividing by 1 - cos 0.
    for (int i = 0; i < 8 && u > 0; ++i) u -= (lessItsSine(u) - c) / (1 - std::cos(u));
    return std::copysign((kPi - u) / 2, phi);
}

}  // namespace

double mollweideTheta(double phi, double tolerance, int mostCorrections, int& status) {
    constexpr double kPolarCap = 89 * kDegree;
    if (std::fabs(phi) > kNearPole) return std::copysign(kHalfPi, phi);
    if (std::fabs(phi) > kPolarCap) return thetaNearPole(phi);
    const double target = kPi * std::sin(phi);
    // t stands for 2 theta, and so does the tolerance. The slope 1 + cos t vanishes at the pole,
    // hence the separate cap above. For 30 degrees t runs 0.524, 0.817, 0.832, and theta is 23.8
    // degrees.
    double t = phi;
    for (int i = 0; i < mostCorrections; ++i) {
        const double delta = (target - t - std::sin(t)) / (1 + std::cos(t));
        t += delta;
        if (std::fabs(delta) < tolerance) return t / 2;
    }
    status = kOutsideDomain;
    return t / 2;
}

void checkCentralMeridian(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    errors.require(isLongitude(definition.originLongitude), Error::InvalidOriginLongitude);
}
