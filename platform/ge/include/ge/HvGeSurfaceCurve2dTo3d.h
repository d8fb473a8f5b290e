#pragma once

#include <ge/HvGeNurbCurve2d.h>
#include <ge/HvGeNurbSurface.h>

// A curve in the parameters of a surface, as it lies on that surface. It owns copies of both.
class HV_EXPORT HvGeSurfaceCurve2dTo3d : public HvGeCurve3d {
public:
    HvGeSurfaceCurve2dTo3d() = default;
    HvGeSurfaceCurve2dTo3d(const HvGeNurbCurve2d& curve, const HvGeNurbSurface& surface)
        : m_curve(curve), m_surface(surface) {}

    const HvGeNurbCurve2d& curve() const { return m_curve; }
    const HvGeNurbSurface& surface() const { return m_surface; }

    double startParam() const override { return m_curve.startParam(); }
    double endParam() const override { return m_curve.endParam(); }
    HvGePoint3d evalPoint(double parameter) const override { return m_surface.evalPoint(m_curve.evalPoint(parameter)); }

private:
    HvGeNurbCurve2d m_curve;
    HvGeNurbSurface m_surface;
};
