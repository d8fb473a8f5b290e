// Mercator (Snyder 1987, chapter 7); the inverse is good to 0.1 mm. The web's pseudo-Mercator applies the sphere's
// formulas to the ellipsoid's latitudes, and is not conformal.

#include "projection/cylindrical/Mercator.h"

#include "projection/Frame.h"

namespace {

using enum ProjectionCode;

// Computes Mercator coordinates, their inverse and their scales for several codes, which differ in
// how k0 is found and in whether the ellipsoid enters the formulas. Setup folds the definition's
// scale and k0 into one radius, by which the conversions multiply or divide. Latitudes are clamped
// short of the poles, where the northing would be infinite, and longitudes are turned to fit the
// system's own range.
constexpr double kPseudoLimit = 1.4839134260634315;

struct cs_MrcatParams_ {
    Frame frame;
    bool isPseudo;
    double e2, k0, radius;
    // It is 0 for the pseudo-Mercator, while e2 keeps the datum's value, which the scale functions
    // need.
    double e;  // as the formulas use it
    cs_ConformalCoefs_ fromConformal;
    double west, east, maxY = 0;

    double northing(double phi) const {
        const double limit = isPseudo ? kPseudoLimit : kNearPole;
        return radius * isometricLatitude(std::clamp(phi, -limit, limit), e);
    }
};

int CS_mrcatForward(const cs_MrcatParams_& m, double xy[2], const double ll[2]) {
    const double lambda = ll[0] * kDegree, phi = ll[1] * kDegree;
    const bool isWild = std::fabs(lambda) > 3 * kHalfPi;
    const bool isPolar = std::fabs(phi) > (m.isPseudo ? kHalfPi + kAngleTolerance : kNearPole);
    const double given = (isWild ? CS_normalizeRadPiInclusive(lambda) : lambda) - m.frame.lambda0;
    double dLambda = given;
    // In a system centred on 180 and reaching 30 degrees either way, a longitude of -165 starts at
    // -345 and one turn brings it to 15. Longitude 0 goes from -180 to 180 here and back to -180
    // on the next line, so it ends outside.
    if (dLambda < m.west) dLambda += kTwoPi * std::ceil((m.west - dLambda) / kTwoPi);
    if (dLambda > m.east) dLambda -= kTwoPi * std::ceil((dLambda - m.east) / kTwoPi);
    m.frame.toGrid(xy, m.radius * dLambda, m.northing(isPolar ? CS_normalizeRadHalfPi(phi) : phi));
    // A longitude is a place, whichever turn it is written in: a system centred across the antimeridian takes
    // 195 and -165 alike. Only a place that no turn brings within the map is outside it.
    return isWild || isPolar || dLambda < m.west || dLambda > m.east ? kOutsideDomain : kInside;
}

int CS_mrcatInverse(const cs_MrcatParams_& m, double ll[2], const double xy[2]) {
    const auto [x, y] = m.frame.fromGrid(xy);
    const double dLambda = x / m.radius;
    const bool isWild = std::fabs(dLambda) >= 3 * kHalfPi;
    int status = isWild ? kOutsideDomain : kInside;
    // A y of 0 gives a t of 1, the equator. Clamping to maxY keeps the latitude within what the
    // forward conversion can reach and marks the status, which is returned afterwards.
    m.frame.toGeographic(ll, isWild ? CS_normalizeRadPi(dLambda) : dLambda,
                         latitudeOfT(m.fromConformal, std::exp(-clampTo(y, m.maxY, status) / m.radius)));
    return status;
}

double CS_mrcatGridScale(const cs_MrcatParams_& m, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    return std::fabs(phi) > kNearPole ? kInfiniteScale : std::min(m.k0 / parallelRadius(phi, m.e2), kInfiniteScale);
}

double CS_mrcatMeridianScale(const cs_MrcatParams_& m, const double ll[2]) {
    const double k = CS_mrcatGridScale(m, ll);
    // The pseudo-Mercator's northing ignores the flattening, but true length along the meridian
    // does not, so the two scales differ: on the equator k is 1 and this gives 1 / (1 - e2).
    return m.isPseudo ? std::min(k * (1 - m.e2 * square(std::sin(ll[1] * kDegree))) / (1 - m.e2), kInfiniteScale) : k;
}

int CS_mrcatGeoCheck(const cs_MrcatParams_&, Points points) {
    // Longitude is not tested here; the forward conversion reports that.
    return outsideIfAny(points, [](const double* ll) { return std::fabs(ll[1] * kDegree) > kNearPole; });
}

int CS_mrcatGridCheck(const cs_MrcatParams_& m, Points points) {
    return outsideIfAny(points, [&](const double* xy) { return std::fabs(m.frame.fromGrid(xy).y) > m.maxY; });
}

void CS_mrcatSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double meridian = definition.parameters[0], e2 = block.datum.e2();
    // The standard parallel's radius relative to the equator's: 0.5 for 60 degrees on a sphere,
    // which makes the scale there 1.
    const double k0 = block.code == Mrcat    ? parallelRadius(definition.parameters[1] * kDegree, e2)
                      : block.code == Mrcatk ? definition.scaleReduction
                                             : 1;
    const double e = block.code == MrcatPv ? 0 : block.datum.eccentricity;
    const Box& range = definition.geographicRange;
    block.centralMeridian = range.isSet() ? meridian : 0;
    const Box limits = block.geographicLimits =
        range.isSet() ? Box{{range.min.x - meridian, range.min.y}, {range.max.x - meridian, range.max.y}}
                      : Box{{-180, -90}, {180, 90}};
    cs_MrcatParams_ m{Frame::of(block, meridian),
                      block.code == MrcatPv,
                      e2,
                      k0,
                      block.datum.equatorialRadius * definition.scale * k0,
                      e,
                      CS_conformalInverseSetup(e * e),
                      -kPi,
                      kPi};
    if (range.isSet()) {
        // Rounded as a point's own longitude is, so that one on the edge is not moved by a whole turn.
        m.west = range.min.x * kDegree - m.frame.lambda0;
        m.east = range.max.x * kDegree - m.frame.lambda0;
    }
    // northing() reads isPseudo, radius and e, so this waits until m is filled. For the
    // pseudo-Mercator the clamp inside it stops at kPseudoLimit.
    m.maxY = m.northing(kNearPole);
    setGridLimits(block, m.frame,
                  {{m.west * m.radius, m.northing(limits.min.y * kDegree)},
                   {m.east * m.radius, m.northing(limits.max.y * kDegree)}});
    bindSlots(block, m,
              {.forward = CS_mrcatForward,
               .inverse = CS_mrcatInverse,
               .gridScale = CS_mrcatGridScale,
               .meridianScale = CS_mrcatMeridianScale,
               .convergence = noConvergence,
               .geoCheck = CS_mrcatGeoCheck,
               .gridCheck = CS_mrcatGridCheck});
}

void CS_mrcatCheck(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    errors.require(isLongitude(definition.parameters[0]), Error::InvalidOriginLongitude);
    if (code == Mrcat) errors.require(std::fabs(definition.parameters[1]) < 80, Error::InvalidParallel);
    if (code == Mrcatk) checkScaleReduction(definition, errors);
}

}  // namespace

double CS_mercatorStdParallelFromScale(double e2, double k) {
    if (std::fabs(k - 1) < 1e-10) return 0;
    // Solves k = cos(phi) / sqrt(1 - e2 sin(phi)^2) for the sine: with an e2 of 0 and a k of 0.5,
    // the squared sine is 0.75, giving 60 degrees.
    return k > 0 && k < 1 ? std::asin(std::sqrt((1 - k * k) / (1 - k * k * e2))) * kRadian : 90;
}

const ProjectionFamily kMrcatFamily{CS_mrcatSetup, CS_mrcatCheck};
