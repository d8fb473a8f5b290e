// Multiple regression equations (DMA TR 8350.2): the shift as a polynomial in U, the normalised latitude, and V, the
// normalised longitude. Outside their range the source datum's own shift to WGS84 stands in.
#include "datum/methods/Formula.h"

namespace {

// Evaluates the shift from a sparse table of coefficients for products of powers, with exponents
// from 0 to 9 for each variable. Inside the range, the forward shift sums the stored terms.
// Outside it, a transformation built from the source datum's own parameters takes over, if there
// is one. The inverse searches with the forward 3D shift and accepts only images that came from
// the equations themselves.
constexpr int kPowers = 10;

// The target of the fallbacks. Its own shift is zero, so the difference of the two datums is the
// source's shift unchanged.
constexpr cs_DatumSetup_ kWgs84 = {
    "WGS84", "WGS84", 6378137.0, 6356752.314245179, 1 / 298.257223563, 0.0818191908426215, {}, DatumMethod::Wgs84,
    "",      ""};

// Null when the datum has no translation, or rotations without a scale.
GxSlotsPtr fallbackFor(const cs_DatumSetup_& datum) {
    if (pointAt(datum.shift.delta) == Point3{}) return nullptr;
    // Without rotations the translation alone is used, even if the datum has a scale.
    if (pointAt(datum.shift.rotation) == Point3{}) return CS_molodenskyBlockFromDatums(datum, kWgs84);
    return datum.shift.scale != 0 ? CS_sevenParamBlockFromDatums(datum, kWgs84) : nullptr;
}

class Regression final : public GxSlots {
public:
    Regression(const RegressionBlock& block, GxSlotsPtr fallback, const IterationLimits& limits)
        : m_offset{block.lambdaOffset, block.phiOffset},
          m_scale(block.normalization),
          m_limit(block.validation),
          m_fallback(std::move(fallback)),
          m_limits(limits) {
        for (int k = 0; k < kPowers * kPowers; ++k) {
            const Point3 coefficients = {block.lambda[k], block.phi[k], block.height[k]};
            // The index packs both exponents, with that of U in the tens: k = 23 is U² V³. Terms
            // whose three coefficients are all zero are dropped here, which shortens the sum for
            // each point.
            if (coefficients != Point3{}) m_terms.push_back({k / kPowers, k % kPowers, coefficients});
        }
    }

    int forward2D(double out[3], const double in[3]) const override {
        return shiftOnEllipsoid(out, in, [this](double* to, const double* from) { return forward3D(to, from); });
    }

    int forward3D(double out[3], const double in[3]) const override {
        if (!covers(in)) return fallBack(out, in);
        // U comes from the latitude, which is axis 1, and V from the longitude, which is axis 0.
        const std::array u = powersOf(normalized(in, 1)), v = powersOf(normalized(in, 0));
        Point3 sums = {};
        for (const Term& term : m_terms) {
            for (int axis = 0; axis < 3; ++axis)
                sums[axis] += term.coefficients[axis] * u[term.uPower] * v[term.vPower];
        }
        // The angular sums are in arc seconds, so 1.8 adds 0.0005 degrees. The height sum is
        // already in metres.
        return givePoint(out, {in[0] + sums[0] / 3600, in[1] + sums[1] / 3600, in[2] + sums[2]});
    }

    int inverse2D(double out[3], const double in[3]) const override {
        return shiftOnEllipsoid(out, in, [this](double* to, const double* from) { return inverse3D(to, from); });
    }

    int inverse3D(double out[3], const double in[3]) const override {
        const Inversion search =
            invert(in, m_limits, [this](double* image, const double* guess) { return forward3D(image, guess); });
        // A forward shift made by the fallback has another status, so a search that ends on one is
        // refused and the input is returned.
        if (search.status != kShifted) {
            CS_postError(Error::RegressionFallback);
            return givePoint(out, pointAt(in), kNotShifted);
        }
        // Without convergence the last guess is still written to out, but the status is
        // kNotShifted.
        if (!search.converged) CS_postError(Error::IterationDiverges);
        return givePoint(out, {search.guess[0], search.guess[1], in[2] - search.heightChange},
                         search.converged ? kShifted : kNotShifted);
    }

    bool covers(const double ll[3]) const override {
        return std::fabs(normalized(ll, 0)) <= m_limit && std::fabs(normalized(ll, 1)) <= m_limit;
    }

private:
    struct Term {
        int uPower, vPower;
        Point3 coefficients;  // arc seconds of longitude and latitude, and metres
    };

    // The offset is added, so it is the negative of the centre: with an offset of -10 and a scale
    // of 0.1, a longitude of 12 becomes 0.2.
    double normalized(const double ll[3], int axis) const { return (ll[axis] + m_offset[axis]) * m_scale; }

    static std::array<double, kPowers> powersOf(double x) {
        std::array<double, kPowers> powers = {1};
        for (int n = 1; n < kPowers; ++n) powers[n] = powers[n - 1] * x;
        return powers;
    }

    int fallBack(double out[3], const double in[3]) const {
        CS_postError(m_fallback ? Error::RegressionFallback : Error::RegressionOutside);
        // The fallback writes to a local point, so a failed attempt leaves nothing behind in the
        // result.
        Point3 shifted;
        if (m_fallback && m_fallback->forward3D(shifted.data(), in) == kShifted)
            return givePoint(out, shifted, kShiftedByFallback);
        return givePoint(out, pointAt(in), kNotShifted);
    }

    double m_offset[2];
    double m_scale, m_limit;
    std::vector<Term> m_terms;
    // May be null, and then points outside the range come back unshifted.
    GxSlotsPtr m_fallback;
    IterationLimits m_limits;
};

}  // namespace

GxSlotsPtr setUpRegression(const cs_GeodeticTransformObject_& object) {
    return std::make_unique<Regression>(object.definition.block.regression, fallbackFor(object.sourceDatum),
                                        limitsOf(object.definition));
}
