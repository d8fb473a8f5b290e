// What curves and surfaces share: the B-spline basis, and the checks that make it safe to evaluate.
#pragma once

#include <ge/HvGeKnotVector.h>
#include <ge/HvGePoint3d.h>

#include <array>

namespace nurbs {

// Each throws eGeometryNotMade.
void require(bool condition);
void checkKnots(int degree, const HvGeKnotVector& knots, std::size_t controlPointCount);
void checkNet(const HvArray<HvGePoint3d>& controlPoints, const HvArray<double>& weights);

// The degree + 1 basis functions that are not zero at a parameter.
struct Basis {
    Basis(int degree, const HvGeKnotVector& knots, double wanted);

    double parameter;   // the one wanted, brought within the range
    std::size_t first;  // the control point of the first function
    std::array<double, kHvGeMaxDegree + 1> values;
    std::array<double, kHvGeMaxDegree + 1> slopes;
};

// A sum of weighted control points, in homogeneous coordinates.
struct WeightedSum {
    HvGeVector3d sum;
    double weight = 0;

    void add(const HvGeVector3d& v, double factor) {
        sum += v * factor;
        weight += factor;
    }
    HvGeVector3d mean() const { return sum / weight; }
};

}  // namespace nurbs
