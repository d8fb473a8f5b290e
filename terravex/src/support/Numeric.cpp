/*
 * Holds stateless numeric helpers: tolerant comparison, angle conversion, complex polynomials by
 * Horner's rule with coefficients in rising order of power, bounding boxes and quadrant codes.
 */
#include <terravex/support/Numeric.h>

#include <algorithm>

// Both values are scaled by the larger binary exponent, so the tolerance is relative: 1 and 1 +
// 1e-12 become 0.5 and 0.5 + 5e-13 and match. Exponents may differ by one because close values can
// straddle a power of two.
bool CS_doublesMatch(double a, double b) {
    int exponentA = 0, exponentB = 0;
    std::frexp(a, &exponentA);
    std::frexp(b, &exponentB);
    const int larger = std::max(exponentA, exponentB);
    return std::abs(exponentA - exponentB) <= 1 && std::fabs(std::ldexp(a, -larger) - std::ldexp(b, -larger)) < 5e-12;
}

std::int32_t CS_degToArcSeconds(double degrees) {
    // The nudge away from zero keeps the truncating cast from losing a second when rounding left
    // the product just under a whole number.
    const double seconds = (degrees + (degrees < 0 ? -1e-12 : 1e-12)) * 3600;
    // NaN fails the comparison too, so it also gives INT32_MIN.
    return std::fabs(seconds) < INT32_MAX ? static_cast<std::int32_t>(seconds) : INT32_MIN;
}

Complex CS_cplxDiv(Complex a, Complex b) {
    return b == Complex() ? Complex(1e32, 1e32) : a * std::conj(b) / std::norm(b);
}

Complex CS_cplxPolyEval(Complex z, std::span<const Complex> a) {
    Complex sum;
    for (std::size_t k = a.size(); k-- > 0;) sum = sum * z + a[k];
    return sum;
}

Complex CS_cplxPolyDeriv(Complex z, std::span<const Complex> a) {
    Complex sum;
    for (std::size_t k = a.size(); k-- > 1;) sum = sum * z + static_cast<double>(k) * a[k];
    return sum;
}

// Sums (k - 1) * a[k] * z^k from k = 2, which is z * P'(z) - P(z) without the constant term.
Complex CS_cplxPolyNewtonTerm(Complex z, std::span<const Complex> a) {
    Complex sum;
    for (std::size_t k = a.size(); k-- > 2;) sum = sum * z + static_cast<double>(k - 1) * a[k];
    return sum * z * z;
}

Box boxAround(std::initializer_list<Xy> points) {
    // The first point seeds both corners, so the list must hold at least one.
    Box box{*points.begin(), *points.begin()};
    for (const auto [x, y] : points) {
        box = {{std::min(box.min.x, x), std::min(box.min.y, y)}, {std::max(box.max.x, x), std::max(box.max.y, y)}};
    }
    return box;
}

int quadrantCode(int quadrant) {
    constexpr int kSigns[] = {0, 0, kNegateX, kNegateX | kNegateY, kNegateY};
    // For example, -2 gives kNegateX | kSwapAxes; magnitudes above 4 count as 4.
    return kSigns[std::min(std::abs(quadrant), 4)] | (quadrant < 0 ? kSwapAxes : 0);
}
