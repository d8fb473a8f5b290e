/*
 * Represents places in space and keeps them apart from displacements: two points subtract to a
 * vector, and a vector moves a point. Equality is exact with == and by distance with isEqualTo.
 * The matrix type is only declared at this stage, because its own header needs the complete point.
 */
#pragma once

#include <ge/HvGePoint2d.h>
#include <ge/HvGeVector3d.h>

// A place in space.
struct HV_EXPORT HvGePoint3d {
    double x = 0;
    double y = 0;
    double z = 0;

    static const HvGePoint3d kOrigin;

    constexpr HvGePoint3d() = default;
    constexpr HvGePoint3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr HvGePoint3d operator+(const HvGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr HvGePoint3d operator-(const HvGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr HvGeVector3d operator-(const HvGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    bool operator==(const HvGePoint3d&) const = default;

    constexpr HvGeVector3d asVector() const { return {x, y, z}; }
    constexpr HvGePoint2d xy() const { return {x, y}; }
    // Tells apart infinities as well as values that are not numbers.
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    double distanceTo(const HvGePoint3d& p) const { return (*this - p).length(); }
    bool isEqualTo(const HvGePoint3d& p, double tolerance = gTol) const { return distanceTo(p) <= tolerance; }

    // The point that lies `fraction` of the way to `p`.
    constexpr HvGePoint3d towards(const HvGePoint3d& p, double fraction) const {
        // From x = 2 to x = 10, a fraction of 0.25 gives 4. Fractions outside 0 to 1 go beyond the
        // ends.
        return *this + (p - *this) * fraction;
    }

    // Divides by the fourth coordinate, so the matrix may hold a perspective.
    HvGePoint3d& transformBy(const HvGeMatrix3d& matrix);
};

// Defined after the struct because a constexpr object needs a complete type.
inline constexpr HvGePoint3d HvGePoint3d::kOrigin{};
