#pragma once

#include <ge/HvGeCurve3d.h>
#include <ge/HvGeKnotVector.h>

// A B-spline curve, rational when it has weights. Copies are cheap.
class HV_EXPORT HvGeNurbCurve3d : public HvGeCurve3d {
public:
    // A line of no length at the origin.
    HvGeNurbCurve3d();

    // Throws eGeometryNotMade unless the degree is 1 to kHvGeMaxDegree, there are as many knots as degree + 1 + control
    // points, the range of parameters is not empty, the points are finite, and there is no weight or a positive one for
    // each point.
    HvGeNurbCurve3d(int degree, HvGeKnotVector knots, HvArray<HvGePoint3d> controlPoints, HvArray<double> weights = {});

    // The points center + x cos a + y sin a for a from 0 to `sweep`, which is at most a full turn: an arc of a circle
    // or of an ellipse.
    static HvGeNurbCurve3d arc(const HvGePoint3d& center, const HvGeVector3d& x, const HvGeVector3d& y, double sweep);

    int degree() const { return m_degree; }
    bool isRational() const { return !m_weights.empty(); }
    int numKnots() const { return static_cast<int>(m_knots.size()); }
    double knotAt(int index) const { return m_knots[index]; }
    int numControlPoints() const { return static_cast<int>(m_controlPoints.size()); }
    const HvGePoint3d& controlPointAt(int index) const { return m_controlPoints[index]; }
    const HvArray<HvGePoint3d>& controlPoints() const { return m_controlPoints; }
    int numWeights() const { return static_cast<int>(m_weights.size()); }
    double weightAt(int index) const { return isRational() ? m_weights[index] : 1; }

    double startParam() const override { return m_knots[m_degree]; }
    double endParam() const override { return m_knots[m_controlPoints.size()]; }
    HvGePoint3d evalPoint(double parameter) const override;

    // A polyline that strays about `deviation` from the curve at most, unless that takes more than 1,024 segments
    // between two knots or 65,536 in all.
    HvArray<HvGePoint3d> flattened(double deviation) const;

    // Exact under a perspective too, while the control points lie in front of the camera.
    HvGeNurbCurve3d& transformBy(const HvGeMatrix3d& matrix);

private:
    int m_degree;
    HvGeKnotVector m_knots;
    HvArray<HvGePoint3d> m_controlPoints;
    HvArray<double> m_weights;
};
