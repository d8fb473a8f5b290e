// The general polynomial (IOGP Guidance Note 7-2) in U, the normalised longitude, and V, the normalised latitude. It
// leaves heights as they are.
#include "datum/methods/Formula.h"

namespace {

// Adds a fixed offset and a polynomial correction to longitude and latitude, but only within a
// square around the source point. Coordinates are first taken relative to that point and scaled,
// then tested against the limit, then put into the polynomial. The inverse has no formula of its
// own: it searches for the point whose forward image is the input. The check must come before
// set-up, since the evaluation relies on the degree staying within this bound.
constexpr int kMaxDegree = 6;

// PolynomialBlock::values. The points are longitude and latitude in degrees.
struct PolynomialFrame {
    // The order of the seven values is fixed: source point, target point, factor for the input,
    // divisor for the result, and limit of validity.
    explicit PolynomialFrame(const double (&values)[7])
        : source{values[0], values[1]},
          target{values[2], values[3]},
          normalization(values[4]),
          shiftScale(values[5]),
          limit(values[6]) {}

    double source[2], target[2];
    double normalization, shiftScale, limit;
};

class Polynomial final : public GxSlots {
public:
    Polynomial(const PolynomialBlock& block, const IterationLimits& limits)
        : m_block(block), m_frame(block.values), m_limits(limits) {}

    int forward2D(double out[3], const double in[3]) const override {
        Point3 point = pointAt(in);
        if (!covers(in)) return givePoint(out, point, kNotShifted);
        const auto sums = evaluate(normalized(in, 0), normalized(in, 1));
        // With a source of 5, a target of 5.001, a sum of 0.2 and a shiftScale of 100, a
        // coordinate of 6 becomes 6 + 0.001 + 0.002 = 6.003.
        for (int axis = 0; axis < 2; ++axis)
            point[axis] += m_frame.target[axis] - m_frame.source[axis] + sums[axis] / m_frame.shiftScale;
        return givePoint(out, point);
    }

    int inverse2D(double out[3], const double in[3]) const override {
        const Inversion search =
            invert(in, m_limits, [this](double* image, const double* guess) { return forward2D(image, guess); });
        // A guess is accepted on its remaining miss, so a search that ended close enough counts.
        // Otherwise the input comes back unshifted, with an error that carries its position.
        if (search.status == kShifted && search.miss <= m_limits.errorValue) return givePoint(out, search.guess);
        CS_errorPositionSet(in[0], in[1]);
        CS_postError(Error::PolynomialOutside);
        return givePoint(out, pointAt(in), kNotShifted);
    }

    int forward3D(double out[3], const double in[3]) const override { return forward2D(out, in); }
    int inverse3D(double out[3], const double in[3]) const override { return inverse2D(out, in); }

    bool covers(const double ll[3]) const override {
        // The limit applies to scaled coordinates and is inclusive. A normalization of 0.5 and a
        // limit of 1 admit points up to 2 degrees from the source point on either axis.
        return std::fabs(normalized(ll, 0)) <= m_frame.limit && std::fabs(normalized(ll, 1)) <= m_frame.limit;
    }

private:
    double normalized(const double ll[3], int axis) const {
        return (ll[axis] - m_frame.source[axis]) * m_frame.normalization;
    }

    // The terms are 1; V, U; V², V U, U²; and so on.
    std::array<double, 2> evaluate(double u, double v) const {
        std::array<double, 2> sums = {};
        // Within a degree, terms[p] holds u to the power p times v to the remaining power. The
        // second extra element is needed because the last round still writes terms[degree + 1].
        double terms[kMaxDegree + 2] = {1};
        for (int degree = 0, k = 0; degree <= m_block.degree; ++degree) {
            // This must come before the inner loop, which multiplies terms[degree] by v. From {1}
            // the rounds go to {v, u} and then {v², uv, u²}, while k runs on through the
            // coefficients.
            terms[degree + 1] = terms[degree] * u;
            for (int uPower = 0; uPower <= degree; ++uPower, ++k) {
                for (int axis = 0; axis < 2; ++axis) sums[axis] += terms[uPower] * m_block.coefficients[axis][k];
                terms[uPower] *= v;
            }
        }
        return sums;
    }

    PolynomialBlock m_block;
    PolynomialFrame m_frame;
    IterationLimits m_limits;
};

bool isGeographicPoint(const double ll[2]) { return std::fabs(ll[0]) <= 180 && std::fabs(ll[1]) <= 90; }

}  // namespace

GxSlotsPtr setUpPolynomial(const cs_GeodeticTransformObject_& object) {
    return std::make_unique<Polynomial>(object.definition.block.polynomial, limitsOf(object.definition));
}

void checkPolynomial(const cs_GeodeticTransform_& definition, ErrorList& errors) {
    constexpr double kLeastScale = 4.85e-8;
    const PolynomialBlock& block = definition.block.polynomial;
    const PolynomialFrame frame(block.values);
    // A higher degree would run past the end of the terms array during evaluation.
    errors.require(block.degree >= 1 && block.degree <= kMaxDegree, Error::PolynomialDegree);
    errors.require(isGeographicPoint(frame.source), Error::PolynomialSourcePoint);
    errors.require(isGeographicPoint(frame.target), Error::PolynomialTargetPoint);
    // The lower bound rules out zero and negative factors; shiftScale is a divisor.
    errors.require(frame.normalization >= kLeastScale && frame.shiftScale >= kLeastScale, Error::PolynomialScale);
}
