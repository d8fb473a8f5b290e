// The modified stereographic projection (Snyder 1987, chapter 26): an oblique stereographic, then a complex polynomial
// that bends the lines of equal scale around a region. The inverse is Newton's method, good to 0.1 mm.

#include "projection/azimuthal/Stereographic.h"

namespace {

constexpr std::size_t kHighestOrder = 12;

// The index of a coefficient is its power of z. Index 0 stays zero, so the origin maps to the
// origin, and `order` is the highest power in use.
struct cs_MsteroParams_ {
    Frame frame;
    cs_GaussSphere_ sphere;
    double k0, radius;
    std::array<Complex, kHighestOrder + 1> coefficients = {};
    std::size_t order = 0;

    // A view into this object's own array, valid only while the object lives.
    std::span<const Complex> polynomial() const { return {coefficients.data(), order + 1}; }
};

int CS_msteroForward(const cs_MsteroParams_& p, double xy[2], const double ll[2]) {
    LocalPoint local = p.frame.toLocal(ll);
    // The point is in units of the radius, so the coefficients are pure numbers and the radius is
    // applied after the polynomial. This call can alter local.status, which is why it is read
    // last.
    const Xy z = toStereographic(p.sphere, local).point;
    const Complex w = p.radius * CS_cplxPolyEval({z.x, z.y}, p.polynomial());
    p.frame.toGrid(xy, w.real(), w.imag());
    return local.status;
}

// The z near w at which the polynomial is w. When none is found, the last estimate, and the status is raised.
Complex solve(std::span<const Complex> polynomial, Complex w, int& status) {
    constexpr int kMaxCorrections = 6;
    constexpr double kTolerance = 1e-12;
    // Starting from w suits a polynomial whose leading term is close to z; for exactly z the first
    // miss is zero and w is returned at once.
    Complex z = w;
    for (int corrections = 0;; ++corrections) {
        const Complex miss = CS_cplxPolyEval(z, polynomial) - w;
        // std::norm is the squared magnitude, hence the squared tolerance.
        if (std::norm(miss) < square(kTolerance)) return z;
        // Tested after the miss, so the result of the sixth correction is still checked before
        // giving up.
        if (corrections == kMaxCorrections) break;
        z -= CS_cplxDiv(miss, CS_cplxPolyDeriv(z, polynomial));
    }
    status = kOutsideDomain;
    return z;
}

int CS_msteroInverse(const cs_MsteroParams_& p, double ll[2], const double xy[2]) {
    const Xy bare = p.frame.fromGrid(xy);
    Complex w = Complex(bare.x, bare.y) / p.radius;
    int status = std::norm(w) > 1 ? kOutsideDomain : kInside;
    // A point outside the unit disc is moved to its rim, keeping its direction, so the iteration
    // starts from a bounded value; the status stays raised.
    if (status != kInside) w /= std::abs(w);
    const Complex z = solve(p.polynomial(), w, status);
    const bool isOrigin = std::norm(z) < square(kAngleTolerance);
    const LocalPoint local = fromStereographic(p.sphere, isOrigin ? Xy() : Xy{z.real(), z.imag()});
    p.frame.toGeographic(ll, isOrigin ? 0 : local.dLambda, local.phi);
    // The larger of the two statuses is reported.
    return std::max(status, local.status);
}

double CS_msteroGridScale(const cs_MsteroParams_& p, const double ll[2]) {
    LocalPoint local{p.frame.foldedDifference(ll[0]), ll[1] * kDegree, kInside};
    const auto [z, scale] = toStereographic(p.sphere, local);
    if (!isLatitude(ll[1]) || local.status == kOutsideDomain || std::fabs(z.x) > 1 || std::fabs(z.y) > 1)
        return kNoScale;
    // The scales of the successive mappings multiply. A complex polynomial stretches equally in
    // all directions by the size of its derivative, so one factor covers it.
    return p.k0 * sphereScale(p.sphere, local.phi) * scale * std::abs(CS_cplxPolyDeriv({z.x, z.y}, p.polynomial()));
}

void CS_msteroSetup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    const double latitude = definition.originLatitude, k0 = definition.scaleReduction;
    cs_MsteroParams_ p{Frame::of(block), conformalLatitudeSphere(block.datum.eccentricity, latitude * kDegree), k0,
                       block.datum.equatorialRadius * definition.scale * k0};
    // Parameters come in pairs, real then imaginary: n = 1 reads 0 and 1, n = 12 reads 22 and 23.
    // Gaps are allowed; if only the third pair is nonzero, order is 3 and four coefficients are
    // evaluated.
    for (std::size_t n = 1; n <= kHighestOrder; ++n) {
        p.coefficients[n] = {definition.parameters[2 * n - 2], definition.parameters[2 * n - 1]};
        if (p.coefficients[n] != Complex()) p.order = n;
    }
    const double reach = kHalfPi * p.radius;
    setGeographicLimits(block, p.frame, {{-90, latitude - 45}, {90, latitude + 45}});
    setGridLimits(block, p.frame, {{-reach, -reach}, {reach, reach}});
    bindSlots(block, p,
              {.forward = CS_msteroForward,
               .inverse = CS_msteroInverse,
               .gridScale = CS_msteroGridScale,
               .geoCheck = checkByForward<CS_msteroForward>});
}

void CS_msteroCheck(const cs_Csdef_& definition, ProjectionCode, ErrorList& errors) {
    checkOrigin(definition, errors);
    checkScaleReduction(definition, errors);
    const auto& given = definition.parameters;
    const bool allSmall = std::ranges::all_of(given, [](double value) { return std::fabs(value) <= 1; });
    // At least one coefficient must be nonzero, or order would stay 0 and every point would land
    // on the origin. A NaN fails the size test.
    errors.require(allSmall && std::ranges::count(given, 0.0) < std::ssize(given), Error::InvalidCoefficient);
}

}  // namespace

const ProjectionFamily kMsteroFamily{CS_msteroSetup, CS_msteroCheck};
