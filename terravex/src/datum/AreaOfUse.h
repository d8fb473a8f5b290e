// Where a transformation or a conversion is meant to be used: a box of longitudes (x) and latitudes (y) in degrees,
// west to east and south to north. The default between two datums is chosen by how well a transformation's box
// covers the box of the conversion.
#pragma once

#include <terravex/datum/TransformationIndex.h>
#include <terravex/support/Numeric.h>

inline constexpr Box kWholeEarth{{-180, -90}, {180, 90}};

// The entry's box, cut to the earth. A transformation that does not say where it holds is taken to hold everywhere,
// and one whose west lies east of its east, which crosses the antimeridian, all around the earth at its latitudes.
Box areaOf(const cs_GxIndexEntry_& entry);

// The entry's box as a point is judged inside it: one across the antimeridian runs east from its west past 180 degrees,
// so that it holds only the longitudes between its two edges.
Box pointAreaOf(const cs_GxIndexEntry_& entry);

// The common part of two boxes; an empty box (of no surface) when they do not meet.
Box overlapOf(const Box& a, const Box& b);

// The surface of a box on the unit sphere, so that a degree of longitude counts less towards the poles.
double surfaceOf(const Box& box);

// Whether `box` holds all of `area`, give or take the hundredth of a degree to which the registry rounds its areas:
// a system and its transformations are bounded by different outlines, rounded apart.
bool covers(const Box& box, const Box& area);

// The share of the surface of `area` that `box` covers, 0 to 1; for an area of no surface, 1 when `box` holds it.
double shareCovered(const Box& box, const Box& area);

// Whether `box` holds all of `area`, to the last digit.
bool holdsAll(const Box& box, const Box& area);
