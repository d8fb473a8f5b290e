#pragma once

#include <ge/HvGeTolerance.h>
#include <root/HvArray.h>

// The knots of a B-spline, in rising order. The ends need not be repeated.
class HV_EXPORT HvGeKnotVector {
public:
    HvGeKnotVector() = default;

    // A knot that lies within the tolerance below the one before it is raised to that one. Throws eGeometryNotMade when
    // one lies further below, or is not finite.
    explicit HvGeKnotVector(HvArray<double> knots, double tolerance = globalKnotTolerance);

    std::size_t size() const { return m_knots.size(); }
    double operator[](std::size_t index) const { return m_knots[index]; }
    const HvArray<double>& values() const { return m_knots; }

private:
    HvArray<double> m_knots;
};

// The highest degree of a curve or a surface.
inline constexpr int kHvGeMaxDegree = 32;
