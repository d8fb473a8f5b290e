// The transverse Mercator projection of the British national grid, between degrees and metres.
#pragma once

// OSGB36 lies on Airy 1830, ETRS89 on GRS 1980.
enum class BritishDatum { Osgb36, Etrs89 };

// Each gives the status of the projection.
int CS_osgbToGrid(BritishDatum datum, double xy[3], const double ll[3]);
int CS_osgbFromGrid(BritishDatum datum, double ll[3], const double xy[3]);
