// Points and vectors in the plane.
#pragma once

#include <alloc/HvAlloc.h>
#include <ge/HvGeTolerance.h>

#include <cmath>

// A displacement, kept apart from HvGePoint2d so that the operators tell the two apart: adding one
// to a point gives a point, and subtracting two points gives one of these.
struct HV_EXPORT HvGeVector2d {
    double x = 0;
    double y = 0;

    constexpr HvGeVector2d() = default;
    constexpr HvGeVector2d(double xValue, double yValue) : x(xValue), y(yValue) {}

    constexpr HvGeVector2d operator+(const HvGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr HvGeVector2d operator-(const HvGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr HvGeVector2d operator*(double factor) const { return {x * factor, y * factor}; }
    // Compares exactly, without a tolerance.
    bool operator==(const HvGeVector2d&) const = default;

    constexpr double dotProduct(const HvGeVector2d& v) const { return x * v.x + y * v.y; }

    // Positive when `v` lies counter-clockwise of this vector.
    constexpr double crossProduct(const HvGeVector2d& v) const { return x * v.y - y * v.x; }

    // The squares overflow to infinity for lengths above about 1e154.
    double length() const { return std::sqrt(dotProduct(*this)); }

    // Of length 1; a vector of no length stays as it is.
    HvGeVector2d normal() const {
        const double size = length();
        // (3, 4) has size 5 and gives (0.6, 0.8). A size that is not a number also fails the test
        // and returns the vector unchanged.
        return size > 0 ? HvGeVector2d(x / size, y / size) : *this;
    }
};

struct HV_EXPORT HvGePoint2d {
    double x = 0;
    double y = 0;

    constexpr HvGePoint2d() = default;
    constexpr HvGePoint2d(double xValue, double yValue) : x(xValue), y(yValue) {}

    constexpr HvGePoint2d operator+(const HvGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr HvGePoint2d operator-(const HvGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr HvGeVector2d operator-(const HvGePoint2d& p) const { return {x - p.x, y - p.y}; }
    bool operator==(const HvGePoint2d&) const = default;

    double distanceTo(const HvGePoint2d& p) const { return (*this - p).length(); }
    // A distance of exactly the tolerance counts as equal. Equality does not carry over: of points
    // at 0, 0.8e-10 and 1.6e-10, neighbours are equal but the ends are not.
    bool isEqualTo(const HvGePoint2d& p, double tolerance = gTol) const { return distanceTo(p) <= tolerance; }
};
