/*
 * Checks knots and control points, and computes the B-spline basis functions and their slopes at a
 * parameter. Basis does no checks of its own: its indexing and divisions rely on checkKnots having
 * passed for the same degree and knots.
 */
#include "nurbs/Basis.h"

#include <root/HvError.h>

namespace nurbs {

void require(bool condition) {
    if (!condition) throw HvError(eGeometryNotMade);
}

void checkKnots(int degree, const HvGeKnotVector& knots, std::size_t controlPointCount) {
    require(degree >= 1 && degree <= kHvGeMaxDegree);
    // The first comparison keeps the unsigned subtraction from wrapping. The indexing below needs
    // the exact count: degree 3 with 4 control points takes 8 knots.
    require(knots.size() > controlPointCount && knots.size() - controlPointCount == degree + 1u);
    require(knots[degree] < knots[controlPointCount] && std::isfinite(knots.values().back() - knots[0]));
}

void checkNet(const HvArray<HvGePoint3d>& controlPoints, const HvArray<double>& weights) {
    require(std::ranges::all_of(controlPoints, &HvGePoint3d::isFinite));
    require(weights.empty() || weights.size() == controlPoints.size());
    // Positive weights keep the divisor of a weighted mean above zero.
    require(std::ranges::all_of(weights, [](double weight) { return weight > 0 && std::isfinite(weight); }));
}

// The recurrence of Cox and de Boor, one degree at a time.
Basis::Basis(int degree, const HvGeKnotVector& knots, double wanted) {
    const double* start = knots.values().begin() + degree;
    const double* end = knots.values().end() - degree - 1;
    // A NaN fails the comparison and so becomes the start of the range.
    parameter = wanted > *start ? std::min(wanted, *end) : *start;

    // The knot that closes the span; the end of the range belongs to the last span that is not empty.
    const double* next =
        parameter < *end ? std::upper_bound(start, end, parameter) : std::lower_bound(start, end, *end);
    first = next - 1 - start;

    values[0] = 1;
    for (int level = 1; level <= degree; ++level) {
        double carriedValue = 0, carriedSlope = 0;
        for (int i = 0; i < level; ++i) {
            // The span found above is not empty and lies between low and high, so the divisor is
            // positive. At 0.25 in a span from 0 to 1, the first level gives the values 0.75 and
            // 0.25 and the slopes -1 and 1. Each level overwrites the slopes, so those of the full
            // degree remain.
            const double low = next[i - level], high = next[i];
            const double lower = values[i], slope = level * lower / (high - low);
            const double share = (parameter - low) / (high - low);
            values[i] = carriedValue + (1 - share) * lower;
            slopes[i] = carriedSlope - slope;
            carriedValue = share * lower;
            carriedSlope = slope;
        }
        values[level] = carriedValue;
        slopes[level] = carriedSlope;
    }
}

}  // namespace nurbs

HvGeKnotVector::HvGeKnotVector(HvArray<double> knots, double tolerance) : m_knots(std::move(knots)) {
    for (std::size_t i = 0; i < m_knots.size(); ++i) {
        nurbs::require(std::isfinite(m_knots[i]));
        if (i == 0 || m_knots[i] >= m_knots[i - 1]) continue;
        // The previous knot may itself have been raised, so a run of small drops is measured from
        // its highest knot.
        const double previous = m_knots[i - 1];
        nurbs::require(previous - m_knots[i] <= tolerance);
        m_knots.edit(i) = previous;
    }
}
