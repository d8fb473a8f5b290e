// Angles, and folding them into a range. Folding is modular, not a reflection: 100 degrees of latitude become -80. A
// NaN stays as it is.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = 2 * kPi;
constexpr double kDegree = 0.017453292519943295;  // in radians
constexpr double kRadian = 57.29577951308232;     // in degrees
constexpr double kArcSecond = kDegree / 3600;

// A hundredth of an arc second, some 30 cm on the ground: in radians, and in degrees as the definition checks use it.
constexpr double kAngleTolerance = 4.85e-8;
constexpr double kNearPole = kHalfPi - kAngleTolerance;
constexpr double kDegreeTolerance = 2.78e-5;
constexpr double kNearPoleDegrees = 89.9997222;

constexpr double square(double x) { return x * x; }

struct SinCos {
    double sin, cos;
};

inline SinCos sinCos(double angle) {
    SinCos result;
    ::sincos(angle, &result.sin, &result.cos);
    return result;
}

// For arguments that rounding may have pushed out of the domain.
inline double safeAsin(double x) { return std::asin(std::clamp(x, -1.0, 1.0)); }
inline double safeAcos(double x) { return std::acos(std::clamp(x, -1.0, 1.0)); }
inline double safeSqrt(double x) { return std::sqrt(std::max(x, 0.0)); }

// Into (-limit, limit], by whole periods.
inline double foldAngle(double x, double limit, double period) {
    if (!(x <= -limit || x > limit)) return x;
    x = std::fmod(x, period);
    return x <= -limit ? x + period : x > limit ? x - period : x;
}

inline double CS_normalizeDeg90(double x) { return foldAngle(x, 90, 180); }
inline double CS_normalizeDeg180(double x) { return foldAngle(x, 180, 360); }
inline double CS_normalizeDeg270(double x) { return foldAngle(x, 270, 360); }
inline double CS_normalizeRadPi(double x) { return foldAngle(x, kPi, kTwoPi); }

// These two keep their lower limit as well.
inline double CS_normalizeRadHalfPi(double x) { return x == -kHalfPi ? x : foldAngle(x, kHalfPi, kPi); }
inline double CS_normalizeRadPiInclusive(double x) {
    if (std::fabs(x) <= kPi) return x;
    x = std::fmod(x, kTwoPi);
    return x == -kPi ? x : CS_normalizeRadPi(x);
}

// Reflects a latitude beyond a pole, folds a longitude beyond 270 degrees, and returns whether it did either.
inline bool CS_llNormalize(double ll[2]) {
    const bool changes = std::fabs(ll[0]) > 270 || std::fabs(ll[1]) > 90;
    ll[1] = std::fmod(ll[1], 180);
    if (std::fabs(ll[1]) > 90) ll[1] = std::copysign(180, ll[1]) - ll[1];
    if (std::fabs(ll[0]) > 270) ll[0] = CS_normalizeDeg180(ll[0]);
    return changes;
}

// b - a in degrees, the short way round; half a turn is +180.
inline double CS_longitudeDiff180(double a, double b) {
    const double d = CS_normalizeDeg180(b) - CS_normalizeDeg180(a);
    return std::fabs(std::fabs(d) - 180) < 1e-10 ? 180.0 : CS_normalizeDeg180(d);
}

// a - b in degrees, for two longitudes near each other that may lie on either side of the date line.
inline double CS_longitudeDiffWrapped(double a, double b) {
    const double d = a - b;
    return std::fabs(d) > 90 ? d - std::copysign(360.0, d) : d;
}
