#pragma once

#include <ge/HvGeNurbCurve3d.h>

// A B-spline curve in the plane. All that HvGeNurbCurve3d says of construction and parameters holds here too.
class HV_EXPORT HvGeNurbCurve2d {
public:
    HvGeNurbCurve2d() = default;

    // `closed` is only reported by isClosed; it does not change the shape.
    HvGeNurbCurve2d(int degree, HvGeKnotVector knots, const HvArray<HvGePoint2d>& controlPoints,
                    HvArray<double> weights = {}, bool closed = false);

    bool isClosed() const { return m_closed; }
    int degree() const { return m_curve.degree(); }
    bool isRational() const { return m_curve.isRational(); }
    int numKnots() const { return m_curve.numKnots(); }
    double knotAt(int index) const { return m_curve.knotAt(index); }
    int numControlPoints() const { return m_curve.numControlPoints(); }
    HvGePoint2d controlPointAt(int index) const { return m_curve.controlPointAt(index).xy(); }
    double weightAt(int index) const { return m_curve.weightAt(index); }

    double startParam() const { return m_curve.startParam(); }
    double endParam() const { return m_curve.endParam(); }
    HvGePoint2d evalPoint(double parameter) const { return m_curve.evalPoint(parameter).xy(); }

private:
    HvGeNurbCurve3d m_curve;  // in the plane z = 0
    bool m_closed = false;
};
