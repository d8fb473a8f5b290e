// Plain Cartesian grids that are not tied to the Earth, optionally scaled and turned about a point. What passes for
// their longitude and latitude is the offset from the false origin in metres, times a factor so small that nobody can
// take it for degrees.

#include "projection/Frame.h"

namespace {

constexpr double kDegreesPerMetre = 1e-50;
// The largest accepted coordinate, 1e7 m, makes 1e-43 pseudo-degrees, which stays well below this.
constexpr double kLargestPseudoDegrees = 1e-40;
constexpr double kLargestCoordinate = 1e7;

// The defaults are the identity: pivot (0, 0), scale 1, sine 0 and cosine 1. Plain NERTH sets only
// the first two members and so shares both conversions with NERTH-SRT.
struct cs_NerthParams_ {
    Frame frame;
    double degreesPerUnit;
    Xy pivot = {};
    double scale = 1;
    SinCos turn = {0, 1};
};

// Leaves the pivot where it is: the point is taken relative to it, turned, divided by the scale
// and moved back.
int CS_nerthForward(const cs_NerthParams_& nerth, double xy[2], const double ll[2]) {
    const Xy point = nerth.frame.toGrid({ll[0] / nerth.degreesPerUnit, ll[1] / nerth.degreesPerUnit});
    const Xy turned = rotated({point.x - nerth.pivot.x, point.y - nerth.pivot.y}, nerth.turn);
    xy[0] = turned.x / nerth.scale + nerth.pivot.x;
    xy[1] = turned.y / nerth.scale + nerth.pivot.y;
    return kInside;
}

// Undoes CS_nerthForward from its end: turn and scale about the pivot first, the frame last. A
// scale of 2 halves the distance from the pivot going forward and doubles it again here.
int CS_nerthInverse(const cs_NerthParams_& nerth, double ll[2], const double xy[2]) {
    const Xy turned = rotatedBack({xy[0] - nerth.pivot.x, xy[1] - nerth.pivot.y}, nerth.turn);
    const double point[] = {turned.x * nerth.scale + nerth.pivot.x, turned.y * nerth.scale + nerth.pivot.y};
    const Xy bare = nerth.frame.fromGrid(point);
    ll[0] = bare.x * nerth.degreesPerUnit;
    ll[1] = bare.y * nerth.degreesPerUnit;
    return kInside;
}

double CS_nerthGridScale(const cs_NerthParams_& nerth, const double[2]) { return nerth.scale; }

// kOutsideRange when the magnitude of any coordinate is a stranger to its kind.
int checkMagnitudes(Points points, bool (*isStrange)(double)) {
    const auto test = [&](const Point3& point) {
        return isStrange(std::fabs(point[0])) || isStrange(std::fabs(point[1]));
    };
    // Only the first two coordinates of a point count. One strange point puts the whole set
    // outside, and an empty set passes.
    return std::ranges::any_of(points, test) ? kOutsideRange : kInside;
}

int CS_nerthGeoCheck(const cs_NerthParams_&, Points points) {
    return checkMagnitudes(points, [](double size) { return size > kLargestPseudoDegrees; });
}

int CS_nerthGridCheck(const cs_NerthParams_&, Points points) {
    return checkMagnitudes(points,
                           [](double size) { return size >= kLargestCoordinate || size < kLargestPseudoDegrees; });
}

void CS_nerthSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double* p = definition.parameters;
    const double factor = kDegreesPerMetre / definition.scale;
    const Frame frame = Frame::of(block, 0);
    block.centralMeridian = 0;
    block.geographicLimits = centredBox(factor, factor);
    block.gridLimits =
        definition.gridRange.isSet() ? definition.gridRange : centredBox(kLargestCoordinate, kLargestCoordinate);
    // NERTH-SRT reads its parameters as scale, rotation in degrees, then pivot x and y. Its row in
    // the projection table lists the kinds in the same order, 46, 47, 44 and 45; the two must
    // agree.
    bindSlots(block,
              block.code == ProjectionCode::NerthSrt
                  ? cs_NerthParams_{frame, factor, {p[2], p[3]}, p[0], sinCos(p[1] * kDegree)}
                  : cs_NerthParams_{frame, factor},
              {.forward = CS_nerthForward,
               .inverse = CS_nerthInverse,
               .gridScale = CS_nerthGridScale,
               .convergence = noConvergence,
               .geoCheck = CS_nerthGeoCheck,
               .gridCheck = CS_nerthGridCheck});
}

void CS_nerthCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    errors.require(!*definition.datum, Error::NonEarthWithDatum);
    // Plain NERTH has no parameters to judge, as its set-up reads none.
    if (code != ProjectionCode::NerthSrt) return;
    const double* p = definition.parameters;
    checkWithinRow(p[0], kCartesianScaleRow, Error::InvalidScaleReduction, errors);
    checkWithinRow(p[1], kCartesianRotationRow, Error::InvalidAzimuth, errors);
    // The pivot has no range but must be finite, since a NaN or an infinity would spread to every
    // converted point.
    errors.require(std::isfinite(p[2]) && std::isfinite(p[3]), Error::InvalidCoefficient);
}

}  // namespace

const ProjectionFamily kNerthFamily{CS_nerthSetup, CS_nerthCheck};
