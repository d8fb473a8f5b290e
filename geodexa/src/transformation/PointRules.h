// What the two transformations between systems share: the test of their input, the conversion of a measure between
// the systems' units, and how the statuses of their steps become one result.
#pragma once

#include <root/HvResult.h>
#include <terravex/datum/GeodeticTransformation.h>
#include <terravex/projection/CoordsysSetup.h>

#include <cmath>

namespace Geodexa {

inline bool isFinitePoint(const double point[3], const double* measure) {
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]) &&
           (!measure || std::isfinite(*measure));
}

// A length in the source system's unit into the target's. False, with the measure unchanged, when either unit scale
// cannot convert it.
inline bool convertMeasure(const cs_CoordsysSetup_& source, const cs_CoordsysSetup_& target, double& measure) {
    const double from = source.definition.unitScale, to = target.definition.unitScale;
    if (!std::isfinite(from) || from == 0 || !std::isfinite(to) || to == 0) return false;
    measure = measure * from / to;
    return true;
}

// A failed datum step outweighs everything. A point that no grid covers is reported like one outside a projection's
// range; a grid's fallback converts it as it should be.
inline HvResult resultOfSteps(int sourceStatus, int datumStatus, int targetStatus) {
    if (datumStatus < 0) return eNotApplicable;
    if (sourceStatus != kInside || targetStatus != kInside || datumStatus == kNotShifted) return eOutsideDomain;
    return eOk;
}

}  // namespace Geodexa
