// What the azimuthal families of equal area and equal distance share: the aspect that the origin gives, the turn of
// the grid by a y-axis azimuth, and a numeric scale across the radius for the ellipsoid's oblique aspects.
#pragma once

#include "projection/Frame.h"

enum class Aspect { NorthPolar = 1, SouthPolar, Equatorial, Oblique };

struct AspectOrigin {
    Aspect aspect;
    double phi0;
    SinCos p;  // of phi0
};

// A latitude within the tolerance of a pole or of the equator is taken as that.
inline AspectOrigin aspectOf(double phi0) {
    if (phi0 > kNearPole) return {Aspect::NorthPolar, kHalfPi, {1, 0}};
    if (phi0 < -kNearPole) return {Aspect::SouthPolar, -kHalfPi, {-1, 0}};
    if (std::fabs(phi0) < kAngleTolerance) return {Aspect::Equatorial, 0, {0, 1}};
    return {Aspect::Oblique, phi0, sinCos(phi0)};
}

inline bool isPolar(Aspect aspect) { return aspect == Aspect::NorthPolar || aspect == Aspect::SouthPolar; }

// Whether a latitude is the pole at the origin of a polar aspect: a point of the map like any other, whose image is
// the origin, though no longitude or convergence belongs to it.
inline bool isOriginPole(const AspectOrigin& origin, double phi) {
    return isPolar(origin.aspect) && std::fabs(phi) > kNearPole && phi * origin.phi0 > 0;
}

// flagPole, but for the pole at a polar origin.
inline void flagOtherPole(const AspectOrigin& origin, double phi, int& status) {
    if (!isOriginPole(origin, phi)) flagPole(phi, status);
}

// The y-axis azimuth, in radians; one within the tolerance of 0 is 0.
inline SinCos axisTurn(double azimuth) { return std::fabs(azimuth) < kAngleTolerance ? SinCos{0, 1} : sinCos(azimuth); }

// The usual limits: a cap about a pole, else a box about the origin.
inline Box aspectLimits(const AspectOrigin& origin, double capLatitude, double halfWidth, double halfHeight) {
    const double latitude = origin.phi0 * kRadian;
    switch (origin.aspect) {
        case Aspect::NorthPolar: return {{-180, capLatitude}, {180, 90}};
        case Aspect::SouthPolar: return {{-180, -90}, {180, -capLatitude}};
        default:
            return {{-halfWidth, std::max(latitude - halfHeight, -90.0)},
                    {halfWidth, std::min(latitude + halfHeight, 90.0)}};
    }
}

// Two points half an arc second either side of `at`, on the great circle through it that is square to the one from
// `from`. Degrees.
void CS_perpendicularPointPair(const double from[2], const double at[2], double first[2], double second[2]);

// The scale across the radius from the origin: the grid distance of the images of that pair over their distance on
// the spheroid. kNoScale when the forward gives a status for either.
template <auto forward, class P>
MeasuredScale scaleAcrossRadius(const P& params, const Spheroid& spheroid, const double origin[2], const double ll[2]) {
    double first[2], second[2];
    CS_perpendicularPointPair(origin, ll, first, second);
    return scaleBetween<forward>(params, spheroid, first, second);
}

// The azimuth at `from` of the great circle to `to`, in degrees; 0 from a point to itself or to its antipode.
double CS_greatCircleAzimuth(const double from[2], const double to[2]);
