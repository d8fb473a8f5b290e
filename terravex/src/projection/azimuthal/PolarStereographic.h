// The polar stereographic projection (Snyder 1987, chapter 21, 21-33 to 21-42), exact forwards and good to 1e-11 radian
// backwards. The grid references of the polar zones use it directly, with a record of their own.
#pragma once

#include "projection/Frame.h"

enum class Pole : int { North, South };

struct cs_PstroParams_ {
    Frame frame;
    Pole pole = Pole::North;
    double phi0 = 0;
    double k = 1;            // the scale at the pole, in system units per metre
    double e = 0;            // 0 on a sphere
    double eTerm = 1;        // sqrt((1 + e)^(1 + e) (1 - e)^(1 - e))
    double twoKa = 0;        // twice the radius times k
    double minDistance = 0;  // a millimetre in system units
    cs_ConformalCoefs_ fromConformal{};
    double inUnits = 1;  // the definition's scale
};

// A record for a pole, on an ellipsoid of equatorial radius a in metres; k0 is the scale at the pole, `inUnits` the
// system units per metre.
cs_PstroParams_ CS_pstroParamsOf(double a, double e, Pole pole, double k0, double inUnits, const Frame& frame);

// Status 0 within the near-pole limit, at any longitude; 1 beyond it up to the pole; 2 beyond 90 degrees, which folds.
int CS_pstroForward(const cs_PstroParams_& p, double xy[2], const double ll[2]);

// Status 0, or 1 for a result beyond the near-pole limit.
int CS_pstroInverse(const cs_PstroParams_& p, double ll[2], const double xy[2]);
