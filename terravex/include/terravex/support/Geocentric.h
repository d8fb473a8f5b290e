// Between longitude and latitude in degrees with ellipsoidal height, and geocentric X, Y and Z, in metres. The output
// may be the input.
#pragma once

void CS_geographicToGeocentric(double xyz[3], const double llh[3], double a, double e2);

// By Bowring's formula (Survey Review 23, 1976), repeated until it settles. -1, with an error posted, when it does not;
// the output is written all the same.
int CS_geocentricToGeographic(double llh[3], const double xyz[3], double a, double e2);
