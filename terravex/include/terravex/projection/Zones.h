// Zone numbers: those of UTM, and the code numbers of the U.S. state plane zones.
#pragma once

#include <terravex/projection/CoordsysSetup.h>

// The central meridian of a UTM zone, in degrees.
constexpr double CS_utmZoneMeridian(double zone) { return 6 * zone - 183; }

// The UTM zone of a longitude in degrees, without the exceptions of Norway and Svalbard; 0 for no number. Below -180
// the zone is 1 or less.
int CS_utmZoneFromLongitude(double longitude);

// The UTM zone of a point, with those exceptions.
int CS_utmZoneOf(double longitude, double latitude);

// Moves the central meridian of a UTM system to that of the zone, which is not tested; the limits stay. 0, or 187
// with that error posted for a system of another projection. Not for a block that others share.
int CS_utmZoneSet(cs_CoordsysSetup_& system, int zone);

// Replaces the zone code number in `text` (a key's size) by the key of its system: the first name, or with `which`
// not 0 the one with "83". 0; 1 when the text is not a number, which leaves it; -1 with error 199.
int CS_statePlaneZoneKey(char text[kKeySize], int which);
