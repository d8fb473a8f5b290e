// A Krovak definition gives its cone's axis by a latitude on the ellipsoid, and Well-Known Text by a co-latitude on the
// sphere of Gauss. These convert between the two, in degrees; the radius and the origin's longitude play no part.
#pragma once

double CS_krovakEllipsoidLatitude(double e2, double originLatitude, double colatitude);
double CS_krovakSphereColatitude(double e2, double originLatitude, double latitude);
