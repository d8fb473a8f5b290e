// What the reader and the writers must agree on.
#pragma once

#include <terravex/naming/Flavours.h>
#include <terravex/support/Angles.h>

#include <initializer_list>

// The name mapper's numbers for parameters. Those up to kLastSlotParameter are rows of PrjParmKindTable.
enum WktParameter : std::uint32_t {
    kCentralMeridian = 1,
    kFirstParallel = 2,
    kSecondParallel = 3,
    kStandardParallel = 4,
    kFirstPointLongitude = 5,
    kFirstPointLatitude = 6,
    kSecondPointLongitude = 7,
    kSecondPointLatitude = 8,
    kCentreLongitude = 9,
    kCentreLatitude = 10,
    kCentreAzimuth = 11,
    kYAxisAzimuth = 12,
    kEasternMeridian = 13,
    kNorthernParallel = 14,
    kSouthernParallel = 15,
    kUtmZone = 27,
    kUtmHemisphere = 28,
    kGeoidHeight = 29,
    kElevation = 30,
    kPoleLongitude = 31,
    kPoleLatitude = 32,
    kConeParallel = 33,
    kStandardCircle = 34,
    kNormalParallel = 41,
    kDanishRegion = 42,
    kSkewAngle = 43,
    kLastSlotParameter = 48,

    kFalseEasting = 101,
    kFalseNorthing = 102,
    kOriginLongitude = 103,
    kOriginLatitude = 104,
    kScaleReduction = 105,

    kDeltaX = 151,
    kDeltaY = 152,
    kDeltaZ = 153,
    kRotationX = 154,
    kRotationY = 155,
    kRotationZ = 156,
    kDatumScale = 157,
};

template <class Value>
constexpr bool isAnyOf(Value value, std::initializer_list<Value> values) {
    return std::ranges::find(values, value) != values.end();
}

// The others give it in degrees, whatever the geographic system's unit.
constexpr bool hasPrimeMeridianInOwnUnit(WktFlavor flavour) {
    return isAnyOf(flavour, {WktFlavor::Oracle, WktFlavor::GeoTools, WktFlavor::Oracle9});
}

// Krovak's own axes, a southing and a westing, given westing first as every easting is.
constexpr int kWestingSouthing = 3;

// The quadrant with both axes reversed. A south-orientated projection runs west and south in quadrant 1 already.
constexpr int oppositeQuadrant(int quadrant) {
    const int size = quadrant < 0 ? -quadrant : quadrant;
    const int opposite = size > 2 ? size - 2 : size + 2;
    return quadrant < 0 ? -opposite : opposite;
}

// D of Snyder 1987, chapter 9: the ratio of the aposphere's scale to the ellipsoid's at an oblique Mercator's centre,
// never below 1.
inline double apospherePhaseOf(double eccentricity, double centreLatitude) {
    const double e2 = square(eccentricity);
    const auto [sinPhi, cosPhi] = sinCos(centreLatitude * kDegree);
    const double d = std::sqrt(1 - e2 + e2 * square(square(cosPhi))) / (cosPhi * std::sqrt(1 - e2 * square(sinPhi)));
    return std::max(d, 1.0);
}

// The azimuth of an oblique Mercator's central line where it crosses the equator of the aposphere, from that at its
// centre; gamma0 of Snyder 1987, chapter 9. All angles are degrees.
inline double skewAngleOf(double eccentricity, double centreLatitude, double centreAzimuth) {
    const double d = apospherePhaseOf(eccentricity, centreLatitude);
    return safeAsin(std::sin(centreAzimuth * kDegree) / d) * kRadian;
}

// How far along the central line an oblique Mercator's centre lies from its natural origin, in the radius's units
// times the scale factor: u of the centre.
inline double centreDistanceOf(double radius, double eccentricity, double centreLatitude, double centreAzimuth) {
    const double e2 = square(eccentricity), sinPhi = std::sin(centreLatitude * kDegree);
    const double d = apospherePhaseOf(eccentricity, centreLatitude);
    const double aOverB = radius * std::sqrt(1 - e2) / (1 - e2 * square(sinPhi));
    return aOverB * std::atan(std::sqrt(square(d) - 1) / std::fabs(std::cos(centreAzimuth * kDegree)));
}
