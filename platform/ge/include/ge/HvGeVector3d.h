#pragma once

#include <alloc/HvAlloc.h>
#include <ge/HvGeTolerance.h>

#include <cmath>

class HvGeMatrix3d;

// A direction and a length in space.
struct HV_EXPORT HvGeVector3d {
    double x = 0;
    double y = 0;
    double z = 0;

    static const HvGeVector3d kXAxis, kYAxis, kZAxis;

    constexpr HvGeVector3d() = default;
    constexpr HvGeVector3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr HvGeVector3d operator+(const HvGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr HvGeVector3d operator-(const HvGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr HvGeVector3d operator-() const { return {-x, -y, -z}; }
    constexpr HvGeVector3d operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr HvGeVector3d operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    friend constexpr HvGeVector3d operator*(double factor, const HvGeVector3d& v) { return v * factor; }
    constexpr HvGeVector3d& operator+=(const HvGeVector3d& v) { return *this = *this + v; }
    bool operator==(const HvGeVector3d&) const = default;

    constexpr double dotProduct(const HvGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr HvGeVector3d crossProduct(const HvGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }

    constexpr double lengthSqrd() const { return dotProduct(*this); }
    double length() const { return std::sqrt(lengthSqrd()); }
    bool isZeroLength(double tolerance = gTol) const { return length() <= tolerance; }
    bool isEqualTo(const HvGeVector3d& v, double tolerance = gTol) const { return (*this - v).isZeroLength(tolerance); }

    // Gives the vector the length 1 and returns the length that it had. One of no length stays as it is.
    double normalizeGetLength() {
        const double size = length();
        if (size > 0) *this = *this / size;
        return size;
    }
    HvGeVector3d normal() const {
        HvGeVector3d unit = *this;
        unit.normalizeGetLength();
        return unit;
    }

    // In either sense. A vector of no length is parallel to nothing.
    bool isParallelTo(const HvGeVector3d& v, double tolerance = gTol) const;

    // Some unit vector at right angles to this one.
    HvGeVector3d perpVector() const;

    // Counter-clockwise as seen from the tip of the axis, in radians.
    HvGeVector3d& rotateBy(double angle, const HvGeVector3d& axis);

    // By the linear part of the matrix alone.
    HvGeVector3d& transformBy(const HvGeMatrix3d& matrix);
};

inline constexpr HvGeVector3d HvGeVector3d::kXAxis{1, 0, 0};
inline constexpr HvGeVector3d HvGeVector3d::kYAxis{0, 1, 0};
inline constexpr HvGeVector3d HvGeVector3d::kZAxis{0, 0, 1};
