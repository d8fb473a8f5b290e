// Longitude and latitude as a projection: an angular unit, a prime meridian, a span of longitudes and the axes.

#include <terravex/support/Text.h>
#include <terravex/support/Units.h>

#include "projection/Frame.h"

namespace {

struct cs_LlParams_ {
    Frame frame;
    double originLongitude, unitsPerDegree;
    double west, east;  // the span, in units from the origin

    double turn() const { return 360 * unitsPerDegree; }
};

double foldDegrees(double latitude, int& status) {
    // The negated test lets a NaN through without a status; BoundSlots then rejects the result as
    // not finite.
    if (!(std::fabs(latitude) > 90)) return latitude;
    status = kOutsideDomain;
    return CS_normalizeDeg90(latitude);
}

int CS_llForward(const cs_LlParams_& p, double xy[2], const double ll[2]) {
    const double longitude = CS_normalizeDeg270(ll[0]);
    int status = longitude == ll[0] ? kInside : kOutsideDomain;
    double x = (longitude - p.originLongitude) * p.unitsPerDegree;
    if (x < p.west || x > p.east) {
        // Wraps x into the span without raising a status. For a span of -180 to 180, 200 gives
        // offset 20 and x = -160; -200 gives -20, which fmod leaves negative, so a turn is added
        // and x becomes 160.
        double offset = std::fmod(x - p.west, p.turn());
        if (offset < 0) offset += p.turn();
        x = p.west + (offset > p.east - p.west ? offset - p.turn() : offset);
    }
    p.frame.toGrid(xy, x, foldDegrees(ll[1], status) * p.unitsPerDegree);
    return status;
}

int CS_llInverse(const cs_LlParams_& p, double ll[2], const double xy[2]) {
    auto [x, y] = p.frame.fromGrid(xy);
    // Unlike the forward, the inverse faults an x outside the span, even though it still computes
    // an answer. In a span of 0 to 360 degrees from origin 0, x = 300 is inside and comes back as
    // -60, which the forward returns to 300.
    int status = x < p.west || x > p.east ? kOutsideDomain : kInside;
    if (status != kInside) x = std::fmod(x - p.west, p.turn()) + p.west;
    ll[0] = CS_normalizeDeg270(x / p.unitsPerDegree + p.originLongitude);
    ll[1] = foldDegrees(y / p.unitsPerDegree, status);
    return status;
}

int CS_llGeoCheck(const cs_LlParams_&, Points points) {
    return outsideIfAny(points, [](const double* ll) { return std::fabs(ll[1]) > 90 || std::fabs(ll[0]) >= 270; });
}

// Two zeros mean that no span was given, and the set-up then takes half a turn either side of the
// origin.
bool hasSpan(const cs_Csdef_& definition) { return definition.parameters[0] != 0 || definition.parameters[1] != 0; }

// Longitudes beyond 270 degrees are folded, unless that would empty the range.
Box usefulRange(Box range, double origin) {
    // 280 to 300 becomes -80 to -60, but 200 to 300 would become 200 to -60 and so stays as it
    // was.
    const Box folded{{CS_normalizeDeg270(range.min.x), range.min.y}, {CS_normalizeDeg270(range.max.x), range.max.y}};
    if (folded.isOrdered()) range = folded;
    return {{range.min.x - origin, range.min.y}, {range.max.x - origin, range.max.y}};
}

void CS_llSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double origin = definition.originLongitude, scale = definition.scale;
    const double west = hasSpan(definition) ? definition.parameters[0] - origin : -180;
    const double east = hasSpan(definition) ? definition.parameters[1] - origin : 180;
    // The false origin stays zero and lambda0 is unused, since the forward and inverse apply the
    // origin longitude themselves.
    const cs_LlParams_ params{{0, {}, quadrantCode(definition.quadrant)}, origin, scale, west * scale, east * scale};
    const Box& range = definition.geographicRange;
    block.centralMeridian = origin;
    // Without a range the limits are centred on the meridian, whatever the span's position: a span
    // of 0 to 360 gives -180 to 180.
    block.geographicLimits =
        range.isSet() ? usefulRange(range, origin) : Box{{(west - east) / 2, -90}, {(east - west) / 2, 90}};
    setGridLimits(block, params.frame, {{params.west, -90 * scale}, {params.east, 90 * scale}});
    // The parallel and meridian scales fall back to the unit grid scale, and the grid check to the
    // inverse, so it refuses points outside the span.
    bindSlots(block, params,
              {.forward = CS_llForward,
               .inverse = CS_llInverse,
               .gridScale = unitScale,
               .convergence = noConvergence,
               .geoCheck = CS_llGeoCheck});
}

void CS_llCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    errors.require(std::fabs(definition.originLongitude) <= 180, Error::InvalidOriginLongitude);
    const double factor = CS_unitFactor(UnitType::Angular, textOf(definition.unit));
    // Stops at an unknown unit because the span test below needs its factor.
    if (!errors.require(factor != 0, Error::InvalidUnit) || !hasSpan(definition)) return;
    const double span = definition.parameters[1] - definition.parameters[0];
    const auto isTurn = [](double degrees) { return degrees >= 360 && degrees <= 540; };
    // The span may be stated in degrees or in the unit: 4 with a factor of 100 passes as 400. A
    // negative span reports only its order.
    if (errors.require(span >= 0, Error::LongitudeOrder))
        errors.require(isTurn(span) || isTurn(span * factor), Error::LongitudeSpan);
}

}  // namespace

const ProjectionFamily kLlFamily{CS_llSetup, CS_llCheck};
