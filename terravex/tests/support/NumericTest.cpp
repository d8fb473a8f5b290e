/*
 * Covers the small numeric helpers: quadrants that negate and swap axes, polynomials with complex
 * coefficients, complex division, comparison of doubles and the change from degrees to seconds of
 * arc.
 */
#include <gtest/gtest.h>
#include <terravex/support/Numeric.h>

namespace {

TEST(Quadrants, PlaceTheAxesAsTheirDescriptionsSay) {
    // Negative quadrants swap the axes as well, and 0 counts as 1.
    const struct {
        int quadrant;
        Xy east;  // where a point 3 east and 2 north of the origin lands
    } cases[] = {{0, {3, 2}},  {1, {3, 2}},   {2, {-3, 2}},   {3, {-3, -2}}, {4, {3, -2}},
                 {-1, {2, 3}}, {-2, {2, -3}}, {-3, {-2, -3}}, {-4, {-2, 3}}};
    const Xy offset{100, 200};
    for (const auto& [quadrant, east] : cases) {
        const int code = quadrantCode(quadrant);
        const Xy grid = CS_quadApply({3, 2}, offset, code);
        const bool swapped = quadrant < 0;
        // A swap moves the offset with the axes: quadrant -1 takes (3, 2) to (2 + 200, 3 + 100).
        EXPECT_EQ(grid.x, east.x + (swapped ? offset.y : offset.x)) << quadrant;
        EXPECT_EQ(grid.y, east.y + (swapped ? offset.x : offset.y)) << quadrant;
        const Xy back = CS_quadRemove(grid, offset, code);
        EXPECT_EQ(back.x, 3) << quadrant;
        EXPECT_EQ(back.y, 2) << quadrant;
    }

    // Negating x turns 0 to 10 into 0 to -10, so the two ends must change places to stay in order.
    const Box box = CS_quadApplyBox({{0, 0}, {10, 5}}, {}, kNegateX);
    EXPECT_EQ(box.min.x, -10);
    EXPECT_EQ(box.min.y, 0);
    EXPECT_EQ(box.max.x, 0);
    EXPECT_EQ(box.max.y, 5);
    // Here x becomes 2 - y, from -3 to 2, and y becomes 1 - x, from -9 to 1.
    const Box swapped = CS_quadApplyBox({{0, 0}, {10, 5}}, {1, 2}, quadrantCode(-3));
    EXPECT_EQ(swapped.min.x, -3);
    EXPECT_EQ(swapped.min.y, -9);
    EXPECT_EQ(swapped.max.x, 2);
    EXPECT_EQ(swapped.max.y, 1);
}

TEST(ComplexPolynomials, HaveAValueAndDerivativeForEveryOrder) {
    const Complex z(0.5, -2);
    const std::vector<Complex> a = {{1, 1}, {2, -1}, {0.5, 3}};
    // Indexed by the number of terms, so that entry 0 is the empty polynomial.
    const Complex expected[] = {{0, 0}, a[0], a[0] + a[1] * z, a[0] + a[1] * z + a[2] * z * z};
    const Complex derivative[] = {{0, 0}, {0, 0}, a[1], a[1] + 2.0 * a[2] * z};
    for (std::size_t n = 0; n <= a.size(); ++n) {
        const std::span<const Complex> terms(a.data(), n);
        EXPECT_LT(std::abs(CS_cplxPolyEval(z, terms) - expected[n]), 1e-14) << n;
        EXPECT_LT(std::abs(CS_cplxPolyDeriv(z, terms) - derivative[n]), 1e-14) << n;
        // The term is z * p'(z) - p(z) + a0, and without coefficients a0 counts as zero.
        EXPECT_LT(std::abs(CS_cplxPolyNewtonTerm(z, terms) - (z * derivative[n] - expected[n] + (n ? a[0] : 0.0))),
                  1e-13)
            << n;
    }
    // Division by zero gives 1e32 in both parts instead of an infinity.
    EXPECT_EQ(CS_cplxDiv({1, 2}, {}), Complex(1e32, 1e32));
    EXPECT_LT(std::abs(CS_cplxDiv({1, 2}, {3, -4}) - Complex(-0.2, 0.4)), 1e-16);
}

TEST(Doubles, MatchToTwelveDigitsAndNeverANaN) {
    // The relative limit lies between 4e-12, which matches, and 2e-11, which does not.
    EXPECT_TRUE(CS_doublesMatch(6378137.0, 6378137.0 * (1 + 4e-12)));
    EXPECT_FALSE(CS_doublesMatch(6378137.0, 6378137.0 * (1 + 2e-11)));
    EXPECT_TRUE(CS_doublesMatch(0.0, -0.0));
    EXPECT_FALSE(CS_doublesMatch(1.0, -1.0));
    EXPECT_FALSE(CS_doublesMatch(std::nan(""), std::nan("")));
    EXPECT_EQ(CS_degToArcSeconds(1.5), 5400);
    EXPECT_EQ(CS_degToArcSeconds(-0.1), -360);
    // A result too large for 32 bits gives the smallest integer.
    EXPECT_EQ(CS_degToArcSeconds(1e300), INT32_MIN);
}

}  // namespace
