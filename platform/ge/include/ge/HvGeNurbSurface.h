#pragma once

#include <ge/HvGeKnotVector.h>
#include <ge/HvGePoint3d.h>

// A B-spline surface. Its parameters (u, v) are the x and y of a point; one outside its range is taken as the nearer
// end. Copies are cheap.
class HV_EXPORT HvGeNurbSurface {
public:
    enum Properties { kPolynomial = 0, kRational = 8 };

    // A patch of no size at the origin.
    HvGeNurbSurface();

    // Control points and weights run with u fastest. The weights count only when a direction is kRational. Throws
    // eGeometryNotMade as HvGeNurbCurve3d does, and when the net is not countInU by countInV.
    HvGeNurbSurface(int degreeInU, int degreeInV, int propertiesInU, int propertiesInV, int countInU, int countInV,
                    HvArray<HvGePoint3d> controlPoints, HvArray<double> weights, HvGeKnotVector uKnots,
                    HvGeKnotVector vKnots);

    int degreeInU() const { return m_degreeInU; }
    int degreeInV() const { return m_degreeInV; }
    int numControlPointsInU() const { return static_cast<int>(m_uKnots.size()) - m_degreeInU - 1; }
    int numControlPointsInV() const { return static_cast<int>(m_vKnots.size()) - m_degreeInV - 1; }
    const HvGeKnotVector& uKnots() const { return m_uKnots; }
    const HvGeKnotVector& vKnots() const { return m_vKnots; }
    const HvArray<HvGePoint3d>& controlPoints() const { return m_controlPoints; }
    const HvArray<double>& weights() const { return m_weights; }
    bool isRational() const { return !m_weights.empty(); }

    HvGePoint2d startParam() const { return {m_uKnots[m_degreeInU], m_vKnots[m_degreeInV]}; }
    HvGePoint2d endParam() const { return {m_uKnots[numControlPointsInU()], m_vKnots[numControlPointsInV()]}; }
    HvGePoint3d evalPoint(const HvGePoint2d& parameters) const { return evaluate(parameters).point; }

    // The parameters of a point on the surface, or of the place nearest to a point off it. The search ends once it is
    // within the tolerance of the point.
    HvGePoint2d paramOf(const HvGePoint3d& point, double tolerance = gTol) const;

private:
    struct Place {
        HvGePoint2d parameters;
        HvGePoint3d point;
        HvGeVector3d alongU;
        HvGeVector3d alongV;
    };

    Place evaluate(const HvGePoint2d& parameters) const;
    Place descend(Place place, const HvGePoint3d& goal, double tolerance) const;

    int m_degreeInU;
    int m_degreeInV;
    HvGeKnotVector m_uKnots;
    HvGeKnotVector m_vKnots;
    HvArray<HvGePoint3d> m_controlPoints;
    HvArray<double> m_weights;
};
