// The New Zealand Map Grid (Reilly 1973): a complex polynomial in the isometric latitude and the longitude, good to a
// millimetre over the country and meaningless far from it. Its coefficients are the published ones.

#include "projection/Frame.h"

namespace {

// Both offsets from the origin are clamped to this before the polynomials see them, so a distant
// point yields a bounded grid position and a raised status.
constexpr double kReach = 8;  // degrees from the origin

// The latitude series count in units of 100000 arc seconds.
constexpr double kUnitsPerDegree = 0.036;

// All four series begin with their constant term.
constexpr double kToIsometric[] = {0,          0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                                   -0.0055161, 0.0026906,    -0.001333,     0.00067,     -0.00034};
// The reverse of kToIsometric, from isometric latitude back to latitude units; the two linear
// terms are reciprocals, 0.6399175073 times 1.5627014243 being 1.
constexpr double kFromIsometric[] = {0,          1.5627014243, 0.5185406398, -0.03333098, -0.1052906,
                                     -0.0368594, 0.007317,     0.0122,       0.00394,     -0.0013};
constexpr Complex kToGrid[] = {{0, 0},
                               {0.7557853228, 0},
                               {0.249204646, 0.003371507},
                               {-0.001541739, 0.04105856},
                               {-0.10162907, 0.01727609},
                               {-0.26623489, -0.36249218},
                               {-0.6870983, -1.1651967}};
// An approximate reversal of kToGrid. It only supplies the first guess that the Newton rounds of
// the inverse refine, so the final result rests on kToGrid.
constexpr Complex kFromGrid[] = {{0, 0},
                                 {1.3231270439, 0},
                                 {-0.577245789, -0.007809598},
                                 {0.508307513, -0.112208952},
                                 {-0.15094762, 0.18200602},
                                 {1.01418179, 1.64497696},
                                 {1.9660549, 2.5127645}};

struct cs_NzealandParams_ {
    Frame frame;
    double originLongitude, originLatitude;  // degrees
    Spheroid spheroid;                       // in system units
    double radius;                           // its a, times the scale reduction
};

// Horner's rule from the highest coefficient down: {0, 2, 3} at x = 2 runs 3, then 8, then 16. The
// test comes before the decrement because k is unsigned; an empty span gives 0.
double series(std::span<const double> coefficients, double x) {
    double sum = 0;
    for (std::size_t k = coefficients.size(); k-- > 0;) sum = sum * x + coefficients[k];
    return sum;
}

int CS_nzealandForward(const cs_NzealandParams_& p, double xy[2], const double ll[2]) {
    int status = kInside;
    double east = ll[0] - p.originLongitude;
    // Brings points across the 180 degree meridian next to the origin. With an origin at 173,
    // longitude -179 gives -352, whose sign is opposite to the origin's, and becomes 8. A
    // difference of the origin's own sign is left alone and meets the clamp below.
    if (std::fabs(east) > 180 && east * p.originLongitude < 0) east -= std::copysign(360.0, east);
    const double dLambda = clampTo(east, kReach, status) * kDegree;
    const double dPsi = series(kToIsometric, clampTo(ll[1] - p.originLatitude, kReach, status) * kUnitsPerDegree);
    // The real part carries north and the imaginary part east, hence the swapped order in toGrid.
    // A polynomial in a complex variable keeps angles, so the map is conformal.
    const Complex w = p.radius * CS_cplxPolyEval({dPsi, dLambda}, kToGrid);
    p.frame.toGrid(xy, w.imag(), w.real());
    return status;
}

// Runs the forward steps backwards: grid to complex plane, Newton's method for the polynomial,
// then the real series for latitude. The number of rounds is fixed and there is no test of
// convergence.
int CS_nzealandInverse(const cs_NzealandParams_& p, double ll[2], const double xy[2]) {
    constexpr int kNewtonRounds = 2;
    const Xy bare = p.frame.fromGrid(xy);
    Complex w = Complex(bare.y, bare.x) / p.radius;
    const bool isFar = std::fabs(w.real()) > 1 || std::fabs(w.imag()) > 1;
    // Pulls a far point onto the unit circle in its own direction, so that the powers in the
    // series stay small: (3, 4) becomes (0.6, 0.8). The status returned at the end still reports
    // it.
    if (isFar) w /= std::abs(w);

    Complex z = CS_cplxPolyEval(w, kFromGrid);
    // Each round is Newton's step for the z whose kToGrid value is w, written as a single quotient
    // over the derivative.
    for (int round = 0; round < kNewtonRounds; ++round)
        z = CS_cplxDiv(w + CS_cplxPolyNewtonTerm(z, kToGrid), CS_cplxPolyDeriv(z, kToGrid));
    const double latitude = CS_normalizeDeg90(series(kFromIsometric, z.real()) / kUnitsPerDegree) + p.originLatitude;
    ll[0] = CS_normalizeDeg180(z.imag() * kRadian) + p.originLongitude;
    // Adding the origin can carry the sum past a pole. Such a latitude is folded back into range,
    // and the status says that it was.
    ll[1] = isLatitude(latitude) ? latitude : CS_normalizeDeg90(latitude);
    return isFar || !isLatitude(latitude) ? kOutsideDomain : kInside;
}

double CS_nzealandGridScale(const cs_NzealandParams_& p, const double ll[2]) {
    // The scale is measured by projecting along the meridian with the forward function; on a
    // conformal map one direction is enough.
    return scaleAlongMeridian<CS_nzealandForward>(p, p.spheroid, ll).ifInside();
}

void CS_nzealandSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const Spheroid spheroid = Spheroid::inUnitsOf(block);
    const cs_NzealandParams_ p{Frame::of(block), definition.originLongitude, definition.originLatitude, spheroid,
                               spheroid.a * definition.scaleReduction};
    setGeographicLimits(block, p.frame, {{-15, p.originLatitude - 15}, {15, p.originLatitude + 15}});
    setGridLimits(block, p.frame, {{-8 * p.radius, -8 * p.radius}, {8 * p.radius, 8 * p.radius}});
    bindSlots(block, p,
              {.forward = CS_nzealandForward,
               .inverse = CS_nzealandInverse,
               .gridScale = CS_nzealandGridScale,
               .geoCheck = checkByForward<CS_nzealandForward>});
}

void CS_nzealandCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    errors.require(isLongitude(definition.originLongitude), Error::InvalidOriginLongitude);
    errors.require(std::fabs(definition.originLatitude) < 90, Error::InvalidOriginLatitude);
    checkScaleReduction(definition, errors);
}

}  // namespace

const ProjectionFamily kNzealandFamily{CS_nzealandSetup, CS_nzealandCheck};
