/*
 * Carries out the shared steps of setting up a projection, testing its definition and checking
 * points. A set-up makes a Frame, then derives the block's geographic limits in degrees from the
 * central meridian and its grid limits by sending a box through that Frame. The central meridian
 * must be in the block before the slots are bound, because binding copies it for the round-trip
 * test. The tests report to an ErrorList, while the point checks return a status.
 */
#include "projection/Frame.h"

Frame Frame::of(const cs_CoordsysSetup_& block, double centralMeridianDegrees) {
    const cs_Csdef_& definition = block.definition;
    return {centralMeridianDegrees * kDegree,
            {definition.falseEasting, definition.falseNorthing},
            quadrantCode(definition.quadrant)};
}

// The height lengthens both axes equally, so their difference stays the same while the flattening
// shrinks; the eccentricity must therefore be derived anew.
Spheroid Spheroid::raised(const cs_DatumSetup_& datum, double height) {
    const double a = datum.equatorialRadius + height, f = 1 - (datum.polarRadius + height) / a, e2 = 2 * f - f * f;
    return {a, std::sqrt(e2), e2};
}

void setGeographicLimits(cs_CoordsysSetup_& block, const Frame& frame, const Box& defaults) {
    const Box& range = block.definition.geographicRange;
    const double meridian = block.centralMeridian = frame.lambda0 * kRadian;
    block.geographicLimits = defaults;
    if (!range.isSet()) return;
    Box& limits = block.geographicLimits;
    // With meridian 0, a range of 170 to 190 folds to 170 and -170, so the unfolded offsets are
    // kept instead.
    limits = {{CS_normalizeDeg180(range.min.x - meridian), range.min.y},
              {CS_normalizeDeg180(range.max.x - meridian), range.max.y}};
    // Folding would empty a range that reaches the opposite meridian.
    if (range.max.x - range.min.x >= 360 || limits.min.x >= limits.max.x)
        limits = {{range.min.x - meridian, range.min.y}, {range.max.x - meridian, range.max.y}};
}

Box boxAboutOrigin(const cs_CoordsysSetup_& block, double halfWidth, double halfHeight) {
    const double latitude = block.definition.originLatitude;
    // Longitudes here are offsets from the meridian, but latitudes are absolute: origin 80 with
    // half height 20 starts at 60 and ends just short of the pole.
    return {{-halfWidth, std::max(latitude - halfHeight, -kNearPoleDegrees)},
            {halfWidth, std::min(latitude + halfHeight, kNearPoleDegrees)}};
}

// All four corners are needed because the quadrant or an affine may swap, flip or turn the axes.
void setGridLimits(cs_CoordsysSetup_& block, const Frame& frame, const Box& bare) {
    block.gridLimits =
        block.definition.gridRange.isSet()
            ? block.definition.gridRange
            : boxAround({frame.toGrid(bare.min), frame.toGrid(bare.max), frame.toGrid({bare.min.x, bare.max.y}),
                         frame.toGrid({bare.max.x, bare.min.y})});
}

void checkOrigin(const cs_Csdef_& definition, ErrorList& errors) {
    errors.require(isLongitude(definition.originLongitude), Error::InvalidOriginLongitude);
    errors.require(isLatitude(definition.originLatitude), Error::InvalidOriginLatitude);
}

void checkScaleReduction(const cs_Csdef_& definition, ErrorList& errors) {
    errors.require(isScaleReduction(definition.scaleReduction), Error::InvalidScaleReduction);
}

void checkTangentCone(const cs_Csdef_& definition, ErrorList& errors) {
    const double latitude = std::fabs(definition.originLatitude);
    errors.require(isLongitude(definition.originLongitude), Error::InvalidOriginLongitude);
    errors.require(latitude >= kDegreeTolerance && latitude < kNearPoleDegrees, Error::InvalidOriginLatitude);
    checkScaleReduction(definition, errors);
}

void checkAffine(const double parameters[6], ErrorList& errors) {
    bool isWithin = true;
    for (std::size_t i = 0; i < 6; ++i) isWithin = isWithinRow(parameters[i], kAffineRow + i) && isWithin;
    errors.require(isWithin, Error::InvalidCoefficient);
    // Affine::remove divides by this determinant, so a value near zero would leave the inverse
    // without a usable answer.
    errors.require(std::fabs(Affine::of(parameters).determinant()) > 1e-12, Error::SingularAffine);
}

bool isWithinRow(double value, std::size_t row) {
    const cs_PrjParmKind_& kind = PrjParmKindTable()[row];
    return value >= kind.minimum && value <= kind.maximum;
}

void checkWithinRow(double value, std::size_t row, Error error, ErrorList& errors) {
    errors.require(isWithinRow(value, row), error);
}

// Returns the negated angle from grid north, in degrees: a northward step with dx = dy gives -45.
double numericConvergence(const cs_ProjectionSlots_& slots, const double ll[2]) {
    constexpr double kStep = 0.00005;
    double south[] = {ll[0], ll[1] - kStep}, north[] = {ll[0], ll[1] + kStep};
    // Each array is both input and output, so a forward must finish reading ll before it writes
    // xy.
    if (slots.forward(south, south) != kInside || slots.forward(north, north) != kInside) return kNoConvergence;
    const double dx = north[0] - south[0], dy = north[1] - south[1];
    return dx != 0 || dy != 0 ? -std::atan2(dx, dy) * kRadian : kNoConvergence;
}

int checkLatitudes(Points points) {
    return outsideIfAny(points, [](const double* ll) { return std::fabs(ll[1] * kDegree) > kHalfPi; });
}

int checkWithinQuarterTurn(const Frame& frame, Points points) {
    if (points.size() < 2) return kInside;
    if (points.size() == 3) {
        CS_postError(Error::RegionTooSmall);
        return kNotConverged;
    }
    // The difference is folded first, so with the central meridian at 170 a point at -170 counts
    // as 20 degrees away.
    return outsideIfAny(points, [&](const double* ll) { return std::fabs(frame.foldedDifference(ll[0])) > kNearPole; });
}

// Any status but kInside counts as outside, even kOutsideRange.
int checkByInverse(const cs_ProjectionSlots_& slots, Points points) {
    return outsideIfAny(points, [&](const double* xy) {
        double ll[2];
        return slots.inverse(ll, xy) != kInside;
    });
}
