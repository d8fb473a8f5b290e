/*
 * Tests lists of points against a cone's cut and edges, the cut first, and gives the conics of two
 * standard parallels their default limits and the check of their parameters.
 */
#include "projection/conic/Cone.h"

int Cone::geoCheck(Points points) const {
    return crossesTheCut(points, [&](const double* ll) { return frame.foldedDifference(ll[0]); })
               ? kOutsideDomain
               : checkLatitudes(points);
}

int Cone::gridCheck(Points points) const {
    if (crossesTheCut(points, [&](const double* xy) { return toPolar(xy).theta; })) return kOutsideDomain;
    return outsideIfAny(points, [&](const double* xy) { return toPolar(xy).status != kInside; });
}

Box limitsAboutParallels(const cs_Csdef_& definition) {
    const auto [south, north] = std::minmax(definition.parameters[0], definition.parameters[1]);
    // Parallels 40 and 42 take the least margin, 5 degrees, and give 35 to 47.
    const double margin = std::max(north - south, 5.0);
    return {{-45, std::max(south - margin, -kNearPoleDegrees)}, {45, std::min(north + margin, kNearPoleDegrees)}};
}

void checkCone(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    const double* p = definition.parameters;
    checkOrigin(definition, errors);
    for (const double parallel : {p[0], p[1]})
        errors.require(std::fabs(parallel) < kNearPoleDegrees, Error::InvalidParallels);
    // Equal parallels make a cylinder only at the equator, unequal ones when they mirror each
    // other: 30 and 30 pass, 30 and -30 do not. A cylinder has n = 0, by which the setups divide.
    const bool isCylinder = std::fabs(p[0] - p[1]) <= kDegreeTolerance
                                ? std::min(std::fabs(p[0]), std::fabs(p[1])) < kDegreeTolerance
                                : std::fabs(p[0] + p[1]) <= kDegreeTolerance;
    errors.require(!isCylinder, Error::InvalidParallels);
}
