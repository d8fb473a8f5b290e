// Setting a coordinate system up, and converting through it. A set-up that fails gives null with an error posted.
#pragma once

#include <terravex/projection/CoordsysSetup.h>
#include <terravex/support/Memory.h>

#include <cmath>
#include <string_view>

using CoordsysSetupPtr = std::unique_ptr<cs_CoordsysSetup_>;

// These read the datum or ellipsoid from the dictionaries, and replace bracketed names by the process's defaults.
CoordsysSetupPtr CS_csSetupByName(std::string_view name);
CoordsysSetupPtr CS_csSetupFromDef(const cs_Csdef_& definition);
Owned<cs_DatumSetup_> CS_datumSetupByName(std::string_view name);
Owned<cs_DatumSetup_> CS_datumSetupFromDef(const cs_Dtdef_& datum);

// These read no dictionary. The datum may be null.
CoordsysSetupPtr CS_csSetupFromDefs(const cs_Csdef_& definition, const cs_Dtdef_* datum, const cs_Eldef_& ellipsoid);
CoordsysSetupPtr CS_csSetupCore(const cs_Csdef_& definition, const cs_DatumSetup_& datum);
cs_DatumSetup_ CS_datumSetupBuild(const cs_Dtdef_* datum, const cs_Eldef_& ellipsoid);

// Each returns a PointStatus; the output may be the input. The height is copied, or by the 3D forms converted between
// metres and a projected system's unit.
inline int CS_geographicToCs(const cs_CoordsysSetup_& system, double xy[3], const double ll[3]) {
    const int status = system.slots->forward(xy, ll);
    if (std::fabs(xy[0]) < system.definition.zeroX) xy[0] = 0;
    if (std::fabs(xy[1]) < system.definition.zeroY) xy[1] = 0;
    xy[2] = ll[2];
    return status;
}

inline int CS_csToGeographic(const cs_CoordsysSetup_& system, double ll[3], const double xy[3]) {
    ll[2] = xy[2];
    return system.slots->inverse(ll, xy);
}

inline int CS_geographicToCs3D(const cs_CoordsysSetup_& system, double xy[3], const double ll[3]) {
    const int status = CS_geographicToCs(system, xy, ll);
    if (!system.isGeographic()) xy[2] /= system.definition.unitScale;
    return status;
}

inline int CS_csToGeographic3D(const cs_CoordsysSetup_& system, double ll[3], const double xy[3]) {
    const int status = CS_csToGeographic(system, ll, xy);
    if (!system.isGeographic()) ll[2] *= system.definition.unitScale;
    return status;
}

inline double CS_csGridScale(const cs_CoordsysSetup_& system, const double ll[2]) {
    return system.slots->gridScale(ll);
}
inline double CS_csParallelScale(const cs_CoordsysSetup_& system, const double ll[2]) {
    return system.slots->parallelScale(ll);
}
inline double CS_csMeridianScale(const cs_CoordsysSetup_& system, const double ll[2]) {
    return system.slots->meridianScale(ll);
}
inline double CS_csConvergence(const cs_CoordsysSetup_& system, const double ll[2]) {
    return system.slots->convergence(ll);
}

// The projection's own check, then the useful range. Longitudes are not folded for that.
int CS_geographicRangeCheck(const cs_CoordsysSetup_& system, std::span<const Point3> points);
int CS_gridRangeCheck(const cs_CoordsysSetup_& system, std::span<const Point3> points);

// Whether the system converts without the engine lock; by name, -1 on failure.
inline bool CS_csHasPrjFlag21(const cs_CoordsysSetup_& system) { return system.flags & kReentrantFlag; }
int CS_csNameHasPrjFlag21(std::string_view name);
