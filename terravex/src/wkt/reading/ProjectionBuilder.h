// From a PROJCS's method and parameters to the engine's projection and the fields that it reads.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/projection/ProjectionCode.h>
#include <terravex/wkt/WktElement.h>

// What the geographic system says about the angles of a text.
struct WktAngles {
    double degreesPerUnit;
    double primeMeridian;  // degrees
};

// Fills the projection, the origin, the false origin, the scale reduction, the parameters and the quadrant; 0, or -1
// with an error posted. What the projection cannot hold is refused, not dropped.
int wktBuildProjection(cs_Csdef_& cs, const cs_Eldef_& el, WktFlavor flavour, const TrcWktElement& root,
                       WktAngles angles);

// The projection that a name stands for, before the parameters have their say; or None.
ProjectionCode wktProjectionCode(WktFlavor flavour, std::string_view name);

// The projection of the EPSG operation whose number a name gives behind "(EPSG OP "; or None.
ProjectionCode epsgOperationProjection(std::string_view name);

// The quadrant with its first, easting axis reversed, its northing axis, or both; the order stays.
int mirroredQuadrant(int quadrant, bool eastWest, bool northSouth);

// Puts a conic's northern standard parallel first.
void wktOrderStandardParallels(cs_Csdef_& cs, ProjectionCode code);
