// Distances on the sphere, and geodesics on the ellipsoid by Vincenty's nested equations (Survey Review 23, 1975), good
// to a tenth of a millimetre. Points are longitude and latitude; distances have the unit of the equatorial radius `a`.
#pragma once

// In radians, and in degrees.
double CS_greatCircleDistance(const double from[2], const double to[2]);
double CS_greatCircleDistanceDeg(const double from[2], const double to[2]);

// In degrees. -1 when the iteration has not converged; `to` is written all the same.
int CS_geodesicDirect(double a, double e2, const double from[2], double azimuth, double distance, double to[2]);

// The azimuth at `from`, in degrees. Points within a hundredth of an arc second have distance and azimuth 0; due south
// to or from a pole the azimuth is -180.
double CS_geodesicInverse(double a, double e2, const double from[2], const double to[2], double& distance);
