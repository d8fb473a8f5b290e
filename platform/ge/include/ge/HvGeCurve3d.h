#pragma once

#include <ge/HvGePoint3d.h>
#include <root/HvArray.h>

// A curve in space. A parameter outside its range is taken as the nearer end.
class HV_EXPORT HvGeCurve3d {
public:
    virtual ~HvGeCurve3d() = default;

    virtual double startParam() const = 0;
    virtual double endParam() const = 0;
    virtual HvGePoint3d evalPoint(double parameter) const = 0;

    // At even steps of the parameter, from the start to the end.
    HvArray<HvGePoint3d> getSamplePoints(int count) const;

protected:
    HvGeCurve3d() = default;
    HvGeCurve3d(const HvGeCurve3d&) = default;
    HvGeCurve3d& operator=(const HvGeCurve3d&) = default;
};
