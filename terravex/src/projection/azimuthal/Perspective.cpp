// The orthographic and gnomonic projections of the sphere of the equatorial radius (Snyder 1987, chapters 20 and 22),
// exact both ways. The orthographic map shows the far hemisphere over the near one and says so; the gnomonic map ends
// at a horizon, where cos z is 0.0015, and puts what lies beyond on it in its azimuth.

#include "projection/azimuthal/Aspect.h"

namespace {

// This puts the horizon about 89.914 degrees from the centre, where tan z is about 666.67, so the
// map's radius is that many times ka.
constexpr double kHorizonCosine = 0.0015;

// Built in two steps: perspectiveOf fills the common part and leaves `origin` at zero, and each
// setup must then supply it before binding the record.
struct cs_PerspectiveParams_ {
    Frame frame;
    double phi1;
    SinCos origin;  // of phi1, exact at a pole and on the equator
    double ka;
    // Grid points closer to the centre than this are answered with the centre itself, which keeps
    // rho out of the divisor when it is 0.
    double originTolerance;
    double horizon = 0;  // the gnomonic map's radius

    // The cosine of the angular distance from the centre, by the spherical law of cosines: 1 at
    // the centre, 0 on the limb, negative on the far hemisphere.
    double cosZ(double dLambda, SinCos phi) const {
        return origin.sin * phi.sin + origin.cos * phi.cos * std::cos(dLambda);
    }
    // The orthographic position. The gnomonic forward divides it by cos z, so both maps share it.
    Xy plane(double dLambda, SinCos phi) const {
        const SinCos d = sinCos(dLambda);
        return {ka * phi.cos * d.sin, ka * (origin.cos * phi.sin - origin.sin * phi.cos * d.cos)};
    }

    // Of a point at angular distance z, whose x and y have been brought within the map.
    void toGeographic(double ll[2], double x, double y, double rho, SinCos z) const {
        // rho must not be 0 here; perspectiveInverse has dealt with the centre already. The safe
        // arcsine absorbs rounding that would carry the argument just past 1.
        const double phi = safeAsin(z.cos * origin.sin + y * z.sin * origin.cos / rho);
        // Both arguments are multiplied by rho, which spares a division. With the origin at a pole
        // its cosine is exactly 0, and the angle depends on x and y alone.
        const double dLambda = std::atan2(x * z.sin, rho * origin.cos * z.cos - y * origin.sin * z.sin);
        frame.toGeographic(ll, dLambda, phi);
    }
};

LocalPoint localOf(const cs_PerspectiveParams_& p, const double ll[2]) {
    LocalPoint local = p.frame.toLocal(ll);
    flagPole(local.phi, local.status);
    return local;
}

int CS_orthoForward(const cs_PerspectiveParams_& p, double xy[2], const double ll[2]) {
    const auto [dLambda, phi, status] = localOf(p, ll);
    const SinCos f = sinCos(phi);
    const Xy bare = p.plane(dLambda, f);
    p.frame.toGrid(xy, bare.x, bare.y);
    // The far side overrides the status of the latitude, and the coordinates are written all the
    // same. A point exactly on the limb counts as outside.
    return p.cosZ(dLambda, f) <= 0 ? kOutsideDomain : status;
}

// Only a status of kInside is changed, so that the graver kOutsideDomain is not replaced by
// kOutsideRange.
int nearPoleStatus(const double ll[2], int status) {
    return status == kInside && std::fabs(ll[1] * kDegree) > kNearPole ? kOutsideRange : status;
}

// The inverse of both maps: a point beyond `radius` is brought onto it; `angleOf` gives the angular distance of a
// radius within the map.
template <class AngleOf>
int perspectiveInverse(const cs_PerspectiveParams_& p, double ll[2], const double xy[2], double radius,
                       AngleOf angleOf) {
    auto [x, y] = p.frame.fromGrid(xy);
    int status = kInside;
    double rho = std::hypot(x, y);
    // The negated comparison also catches a NaN radius, which would fail a plain `<` and go on
    // into the formulas; it is answered with the centre.
    if (!(rho >= p.originTolerance)) {
        p.frame.toGeographic(ll, 0, p.phi1);
        return nearPoleStatus(ll, status);
    }
    if (!(rho <= radius)) {
        status = kOutsideDomain;
        // Shrinks the point along its own azimuth: with a radius of 100, (300, 400) has rho 500
        // and becomes (60, 80). rho is replaced last because both lines divide by its old value.
        x *= radius / rho;
        y *= radius / rho;
        rho = radius;
    }
    p.toGeographic(ll, x, y, rho, angleOf(rho));
    return nearPoleStatus(ll, status);
}

int CS_orthoInverse(const cs_PerspectiveParams_& p, double ll[2], const double xy[2]) {
    return perspectiveInverse(p, ll, xy, p.ka, [&](double rho) {
        const double sinZ = rho / p.ka;
        // The positive root picks the near hemisphere, so a point projected from the far one comes
        // back as its near counterpart.
        return SinCos{sinZ, safeSqrt(1 - sinZ * sinZ)};
    });
}

// cos z is the scale along the line from the centre. Across that line it is 1, which is what the
// parallel slot returns.
double CS_orthoGridScale(const cs_PerspectiveParams_& p, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    if (!(std::fabs(phi) <= kHalfPi)) return kNoScale;
    return p.cosZ(p.frame.foldedDifference(ll[0]), sinCos(phi));
}

int CS_gnomonicForward(const cs_PerspectiveParams_& p, double xy[2], const double ll[2]) {
    auto [dLambda, phi, status] = localOf(p, ll);
    const SinCos f = sinCos(phi);
    const double cosZ = p.cosZ(dLambda, f);
    Xy bare;
    // Dividing by cos z turns a radius of ka sin z into ka tan z. At the threshold itself this
    // equals `horizon`, so the two branches meet without a jump.
    if (cosZ >= kHorizonCosine) {
        const Xy plane = p.plane(dLambda, f);
        bare = {plane.x / cosZ, plane.y / cosZ};
    } else {
        status = kOutsideDomain;
        // The azimuth is taken in degrees from absolute positions, so the longitude is rebuilt
        // from the central meridian and the local difference.
        const double origin[] = {p.frame.lambda0 * kRadian, p.phi1 * kRadian},
                     point[] = {(p.frame.lambda0 + dLambda) * kRadian, phi * kRadian};
        const SinCos azimuth = sinCos(CS_greatCircleAzimuth(origin, point) * kDegree);
        bare = {azimuth.sin * p.horizon, azimuth.cos * p.horizon};
    }
    p.frame.toGrid(xy, bare.x, bare.y);
    return status;
}

int CS_gnomonicInverse(const cs_PerspectiveParams_& p, double ll[2], const double xy[2]) {
    return perspectiveInverse(p, ll, xy, p.horizon, [&](double rho) { return sinCos(std::atan(rho / p.ka)); });
}

double gnomonicCosZ(const cs_PerspectiveParams_& p, const double ll[2]) {
    const double phi = ll[1] * kDegree;
    // NaN marks an impossible latitude. A negative number could not, since cos z is rightly
    // negative beyond the horizon.
    return std::fabs(phi) <= kHalfPi ? p.cosZ(p.frame.foldedDifference(ll[0]), sinCos(phi)) : NAN;
}

double CS_gnomonicGridScale(const cs_PerspectiveParams_& p, const double ll[2]) {
    const double cosZ = gnomonicCosZ(p, ll);
    return std::isnan(cosZ) ? kNoScale : cosZ < kHorizonCosine ? kInfiniteScale : 1 / cosZ;
}

double CS_gnomonicMeridianScale(const cs_PerspectiveParams_& p, const double ll[2]) {
    const double cosZ = gnomonicCosZ(p, ll);
    // The scale away from the centre is the square of the scale across: 60 degrees out, cos z is
    // 0.5 and the two are 4 and 2.
    return std::isnan(cosZ) ? kNoScale : cosZ < kHorizonCosine ? kInfiniteScale : 1 / (cosZ * cosZ);
}

cs_PerspectiveParams_ perspectiveOf(const cs_CoordsysSetup_& block, double tolerance, double smallTolerance) {
    const double a = block.datum.equatorialRadius, k = block.definition.scale;
    // On a sphere of radius 3 or less, such as the unit sphere, a tolerance meant for metres would
    // be far too coarse, so the small one is used as it stands.
    return {Frame::of(block),
            block.definition.originLatitude * kDegree,
            {},
            a * k,
            a <= 3 ? smallTolerance : tolerance * k};
}

void CS_orthoSetup(cs_CoordsysSetup_& block) {
    cs_PerspectiveParams_ p = perspectiveOf(block, 0.001, 2e-10);
    const AspectOrigin origin = aspectOf(p.phi1);
    // The latitude and its sine and cosine are replaced together, since the inverse returns phi1
    // for the centre and uses `origin` everywhere else.
    p.phi1 = origin.phi0;
    p.origin = origin.p;
    setGeographicLimits(block, p.frame, {{-90, -90}, {90, 90}});
    setGridLimits(block, p.frame, centredBox(p.ka, p.ka));
    bindSlots(block, p,
              {.forward = CS_orthoForward,
               .inverse = CS_orthoInverse,
               .gridScale = CS_orthoGridScale,
               .parallelScale = unitScale<cs_PerspectiveParams_>,
               .geoCheck = checkByForward<CS_orthoForward>});
}

void CS_gnomonicSetup(cs_CoordsysSetup_& block) {
    cs_PerspectiveParams_ p = perspectiveOf(block, 0.0001, 1e-10);
    constexpr double kPolar = 0.9999999515;
    const double sinPhi = std::sin(p.phi1);
    // Within about 0.018 degree of a pole, or within the tolerance of the equator, the exact pair
    // is used, so that terms which should vanish there do so.
    p.origin = sinPhi > kPolar                       ? SinCos{1, 0}
               : sinPhi < -kPolar                    ? SinCos{-1, 0}
               : std::fabs(sinPhi) < kAngleTolerance ? SinCos{0, 1}
                                                     : sinCos(p.phi1);
    p.horizon = p.ka * std::tan(std::acos(kHorizonCosine));
    const double latitude = block.definition.originLatitude;
    // The window is cut off at the poles: an origin at 40 degrees gives -49 to 90.
    setGeographicLimits(block, p.frame, {{-90, std::max(latitude - 89, -90.0)}, {90, std::min(latitude + 89, 90.0)}});
    setGridLimits(block, p.frame, centredBox(p.ka, p.ka));
    bindSlots(block, p,
              {.forward = CS_gnomonicForward,
               .inverse = CS_gnomonicInverse,
               .gridScale = CS_gnomonicGridScale,
               .meridianScale = CS_gnomonicMeridianScale,
               .geoCheck = checkByForward<CS_gnomonicForward>});
}

void CS_perspectiveCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    checkOrigin(definition, errors);
}

}  // namespace

const ProjectionFamily kOrthoFamily{CS_orthoSetup, CS_perspectiveCheck};
const ProjectionFamily kGnomonicFamily{CS_gnomonicSetup, CS_perspectiveCheck};
