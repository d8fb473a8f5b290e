// What the conic projections share: a grid point seen from the apex, and the cone of two standard parallels.
#pragma once

#include "projection/Frame.h"

// A grid point about the apex.
struct Polar {
    double rho, theta;
    int status;
};

// A cone on which both poles are arcs. Its radii are signed like n; the limits are not.
struct Cone {
    Frame frame;
    double n = 0, rho0 = 0, minRho = 0, maxRho = 0;

    void setRadii(double origin, double northPole, double southPole) {
        rho0 = origin;
        minRho = std::min(std::fabs(northPole), std::fabs(southPole));
        maxRho = std::max(std::fabs(northPole), std::fabs(southPole));
    }

    void toGrid(double xy[2], double rho, double dLambda) const {
        const SinCos theta = sinCos(n * dLambda);
        frame.toGrid(xy, rho * theta.sin, rho0 - rho * theta.cos);
    }

    // The angle is clamped to the map; the distance, which has no sign, is not, and may pass the poles' by `reach`.
    Polar toPolar(const double xy[2], double reach = 0) const {
        const Xy bare = frame.fromGrid(xy);
        const double sign = std::copysign(1.0, n), x = sign * bare.x, y = sign * (rho0 - bare.y);
        const double rho = std::sqrt(x * x + y * y);
        int status = rho < minRho - reach || rho > maxRho + reach ? kOutsideDomain : kInside;
        constexpr double kApex = 1e-10;
        if (rho < kApex * maxRho) return {rho, 0, status};
        const double theta = clampTo(y > 0 ? std::atan(x / y) : std::atan2(x, y), std::fabs(n) * kPi, status);
        return {rho, theta, status};
    }

    int geoCheck(Points points) const;
    int gridCheck(Points points) const;
};

// The usual geographic limits about the standard parallels, parameters 1 and 2.
Box limitsAboutParallels(const cs_Csdef_& definition);

// The bare box of a cone's default grid limits, from the geographic ones and the radius of a latitude in radians.
template <class RadiusAt>
Box coneBox(const Box& limits, double n, double rho0, RadiusAt radiusAt) {
    const double south = radiusAt(limits.min.y * kDegree), north = radiusAt(limits.max.y * kDegree);
    const double width = n * (n >= 0 ? south : north);
    return {{width * std::sin(limits.min.x * kDegree), rho0 - south},
            {width * std::sin(limits.max.x * kDegree), rho0 - north}};
}

// The origin, and that parameters 1 and 2 are parallels which make a cone.
void checkCone(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors);
