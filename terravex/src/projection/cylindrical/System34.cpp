/*
 * Projects to UTM with the Transverse Mercator code, then carries the result to the regional grid
 * by a pair of polynomials; the inverse takes the same steps backwards. A carry is proved by
 * carrying its result back with the opposite polynomial, so either direction needs both tables.
 * The set-up picks the table by region and vintage. The axes of the system are applied last on the
 * way out and first on the way back.
 */
#include "projection/cylindrical/System34.h"

#include "projection/cylindrical/TransverseMercator.h"

namespace {

using enum ProjectionCode;
using Polynomial = std::span<const double>;

// Starts at 1 to match the number in the definition; tableOf takes the 1 off again for its index.
enum Region { kJutland = 1, kZealand, kBornholm };

// By region, for the vintages before 1999, of 1999 and of 2001. Only Bornholm was revised in 2001.
constexpr Systm34CoefficientTable kTables[3][3] = {};

struct cs_Systm34Params_ {
    cs_TmParams_ utm;
    Frame axes;
    Spheroid spheroid;  // in system units
    Systm34CoefficientTable table;
};

// The first value is the degree, so a table that is empty or starts with 0 counts as absent.
bool isAvailable(Polynomial polynomial) { return !polynomial.empty() && polynomial[0] != 0; }

// Nothing for a code that names no region.
std::optional<Region> regionOf(const cs_Csdef_& definition) {
    for (const Region region : {kJutland, kZealand, kBornholm}) {
        // The fraction is dropped: 2.9 names Zealand, while 0.9 and 4 name nothing.
        if (std::trunc(definition.parameters[0]) == static_cast<double>(region)) return region;
    }
    return std::nullopt;
}

const Systm34CoefficientTable& tableOf(Region region, ProjectionCode code) {
    // Systm3401 reads the last column for Bornholm alone; in the other regions it shares the
    // middle one.
    return kTables[region - kJutland][code == Systm34 ? 0 : code == Systm3401 && region == kBornholm ? 2 : 1];
}

// The sum of c u^i v^j over i + j <= degree, with j running fastest.
double bivariate(const double* c, int degree, double u, double v) {
    // For degree 2 the coefficients belong to 1, v, v^2, u, uv and u^2, in that order.
    double sum = 0, uPower = 1;
    for (int i = 0; i <= degree; ++i, uPower *= u) {
        double term = uPower;
        for (int j = 0; j <= degree - i; ++j, term *= v) sum += *c++ * term;
    }
    return sum;
}

// False when an input lies absurdly far from its origin.
bool CS_systm34Polynomial(Polynomial table, Xy& point) {
    constexpr double kLimit = 1e12;
    // For degree 2 there are 6 coefficients a result: table[1] to [6] and the y origin at [7],
    // then table[8] to [13] and the x origin at [14], 15 values in all.
    const int degree = static_cast<int>(table[0]), count = (degree + 1) * (degree + 2) / 2;
    const double *second = &table[1], *first = second + count + 1;
    int status = kInside;
    const double u = clampTo(point.x - first[count], kLimit, status),
                 v = clampTo(point.y - second[count], kLimit, status);
    // The roles are swapped between the two sums: v is the outer variable of the first result, u
    // that of the second.
    point = {bivariate(first, degree, v, u), bivariate(second, degree, u, v)};
    return status == kInside;
}

bool carry(Polynomial there, Polynomial back, Xy& point) {
    constexpr double kTolerance = 0.04;
    if (!isAvailable(there)) {
        CS_postError(Error::System34Unavailable);
        point = {};
        return false;
    }
    const Xy start = point;
    // With no way back the result cannot be proved. This returns false without posting an error,
    // and the point keeps its carried value.
    if (!CS_systm34Polynomial(there, point) || !isAvailable(back)) return false;
    Xy again = point;
    // The tolerance holds for each axis by itself: a miss of 0.03 in both passes, though the
    // points are 0.042 apart.
    return CS_systm34Polynomial(back, again) && std::fabs(again.x - start.x) <= kTolerance &&
           std::fabs(again.y - start.y) <= kTolerance;
}

int CS_systm34Forward(const cs_Systm34Params_& p, double xy[2], const double ll[2]) {
    const int status = CS_tmForward(p.utm, xy, ll);
    Xy point{xy[0], xy[1]};
    const bool carried = CS_systm34RegionForward(p.table, point);
    // The grid is written even when the carry fails, so a caller has to go by the status.
    p.axes.toGrid(xy, point.x, point.y);
    return carried ? status : kOutsideDomain;
}

int CS_systm34Inverse(const cs_Systm34Params_& p, double ll[2], const double xy[2]) {
    Xy point = p.axes.fromGrid(xy);
    const bool carried = CS_systm34RegionInverse(p.table, point);
    const double utm[] = {point.x, point.y};
    const int status = CS_tmInverse(p.utm, ll, utm);
    return carried ? status : kOutsideDomain;
}

double CS_systm34GridScale(const cs_Systm34Params_& p, const double ll[2]) {
    return scaleAlongMeridian<CS_systm34Forward>(p, p.spheroid, ll).scale;
}

// In degrees from Greenwich.
Box areaOf(Region region, ProjectionCode code) {
    if (region == kJutland) return {{6, 54}, {10, 58.5}};
    if (region == kZealand) return {{9.75, 54}, {13.5, 56.9}};
    return code == Systm34 ? Box{{13.5, 54.15}, {16.5, 56}} : Box{{13.6, 54.25}, {17, 55.7}};
}

void CS_systm34Setup(cs_CoordsysSetup_& block) {
    const cs_Csdef_& definition = block.definition;
    // CS_systm34Check refuses a definition without a region; the fallback just keeps the table
    // index valid.
    const Region region = regionOf(definition).value_or(kJutland);
    // The oldest vintage has Bornholm in the UTM zone about 15 degrees, later ones in that about
    // 9. The limits are taken from that meridian, so 13.5 to 16.5 becomes -1.5 to 1.5.
    const double meridian = region == kBornholm && block.code == Systm34 ? 15 : 9;
    cs_Systm34Params_ p{{{meridian * kDegree, {500000, 0}}, Spheroid::of(block.datum), 0, 0.9996, definition.scale},
                        {0, {}, quadrantCode(definition.quadrant)},
                        Spheroid::inUnitsOf(block),
                        tableOf(region, block.code)};
    p.utm.maxX = 9879000 / definition.unitScale;

    const Box area = areaOf(region, block.code);
    setGeographicLimits(block, p.utm.frame, {{area.min.x - meridian, area.min.y}, {area.max.x - meridian, area.max.y}});
    block.gridLimits = definition.gridRange;
    bindSlots(block, p,
              {.forward = CS_systm34Forward,
               .inverse = CS_systm34Inverse,
               .gridScale = CS_systm34GridScale,
               .geoCheck = acceptAll,
               .gridCheck = acceptAll});
}

void CS_systm34Check(const cs_Csdef_& definition, ProjectionCode code, ErrorList& errors) {
    const std::optional<Region> region = regionOf(definition);
    // tableOf needs a region, so the check stops here without one.
    if (!errors.require(region.has_value(), Error::InvalidDanishRegion)) return;
    const Systm34CoefficientTable& table = tableOf(*region, code);
    errors.require(isAvailable(table.forward) && isAvailable(table.inverse), Error::System34Unavailable);
}

}  // namespace

bool CS_systm34RegionForward(const Systm34CoefficientTable& table, Xy& point) {
    const bool carried = carry(table.forward, table.inverse, point);
    // The sign turns after the carry here and before it in the inverse, so the polynomials see the
    // same x both ways.
    point.x = -point.x;
    return carried;
}

bool CS_systm34RegionInverse(const Systm34CoefficientTable& table, Xy& point) {
    point.x = -point.x;
    return carry(table.inverse, table.forward, point);
}

const ProjectionFamily kSystm34Family{CS_systm34Setup, CS_systm34Check};
