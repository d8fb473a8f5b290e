/*
 * Converts between degrees and British grid metres by handing the transverse Mercator routines one
 * of two parameter sets, which differ in their ellipsoid alone.
 */
#include "grid/shift/NationalGrid.h"

#include "projection/cylindrical/TransverseMercator.h"

namespace {

cs_TmParams_ nationalGridOn(double equatorialRadius, double inverseFlattening) {
    // The squared eccentricity follows from the flattening: 1 / 299.3249646 gives f = 0.00334085
    // and e2 = 0.00667054.
    const double f = 1 / inverseFlattening, e2 = f * (2 - f);
    const Frame frame{.lambda0 = -2 * kDegree, .falseOrigin = {400000, -100000}};
    return {frame, {equatorialRadius, std::sqrt(e2), e2}, 49 * kDegree, 0.9996012717, 1};
}

const cs_TmParams_& nationalGrid(BritishDatum datum) {
    // Both sets are built on the first call and shared, read-only, by later ones.
    static const cs_TmParams_ onAiry = nationalGridOn(6377563.396, 299.3249646);
    static const cs_TmParams_ onGrs80 = nationalGridOn(6378137.0, 298.257222101);
    return datum == BritishDatum::Osgb36 ? onAiry : onGrs80;
}

}  // namespace

int CS_osgbToGrid(BritishDatum datum, double xy[3], const double ll[3]) {
    return CS_tmForward(nationalGrid(datum), xy, ll);
}
int CS_osgbFromGrid(BritishDatum datum, double ll[3], const double xy[3]) {
    return CS_tmInverse(nationalGrid(datum), ll, xy);
}
