/*
 * Computes the coefficients that take geodetic latitude to meridian arc length or conformal
 * latitude, and back. Sums of sines of multiple angles are regrouped so that evaluation needs one
 * sine, one cosine and a polynomial.
 */
#include <terravex/support/LatitudeSeries.h>

namespace {

// Turns a2 sin 2x + ... + a8 sin 8x into sin 2x times a polynomial in cos 2x.
cs_ConformalCoefs_ inPowersOfCosine(double a2, double a4, double a6, double a8) {
    // With s and c for the sine and cosine of 2x, sin 4x is 2sc, sin 6x is s(4c^2 - 1) and sin 8x
    // is s(8c^3 - 4c).
    return {a2 - a6, 2 * a4 - 4 * a8, 4 * a6, 8 * a8};
}

}  // namespace

cs_MeridianArcCoefs_ CS_meridianArcSetup(double a, double e2) {
    const double n = thirdFlattening(e2), n2 = n * n, n3 = n2 * n, n4 = n2 * n2, n5 = n4 * n;
    const auto [t1, t2, t3, t4] =
        inPowersOfCosine(-(3. / 2 * n - 9. / 16 * n3 + 3. / 32 * n5), 15. / 16 * n2 - 15. / 32 * n4,
                         -(35. / 48 * n3 - 105. / 256 * n5), 315. / 512 * n4);
    // The first value is a radius. On a sphere n is 0, so it equals a and the other terms vanish.
    return {a / (1 + n) * (1 + n2 / 4 + n4 / 64), t1, t2, t3, t4};
}

cs_MeridianArcCoefs_ CS_meridianArcInverseSetup(double a, double e2) {
    const double n = thirdFlattening(e2), n2 = n * n, n3 = n2 * n, n4 = n2 * n2;
    const double b2 = 3. / 2 * n - 27. / 32 * n3, b4 = 21. / 16 * n2 - 55. / 32 * n4, b6 = 151. / 96 * n3,
                 b8 = 1097. / 512 * n4;
    // Grouped differently from the forward series: these multiply sin x cos x and run in powers of
    // cos^2 x, so sin 4x contributes 8 cos^2 x - 4. The radius equals the forward one up to the
    // fourth power of n.
    return {a * (1 - n) * (1 - n2) * (1 + 9. / 4 * n2 + 225. / 64 * n4), 2 * b2 - 4 * b4 + 6 * b6 - 8 * b8,
            8 * b4 - 32 * b6 + 80 * b8, 32 * b6 - 192 * b8, 128 * b8};
}

cs_ConformalCoefs_ CS_conformalSetup(double e2) {
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
    return inPowersOfCosine(-(e2 / 2 + 5. / 24 * e4 + 3. / 32 * e6 + 281. / 5760 * e8),
                            5. / 48 * e4 + 7. / 80 * e6 + 697. / 11520 * e8, -(13. / 480 * e6 + 461. / 13440 * e8),
                            1237. / 161280 * e8);
}

// The leading terms are those of CS_conformalSetup with the sign of the first reversed; the higher
// ones differ, so negating that series would not invert it.
cs_ConformalCoefs_ CS_conformalInverseSetup(double e2) {
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
    return inPowersOfCosine(e2 / 2 + 5. / 24 * e4 + 1. / 12 * e6 + 13. / 360 * e8,
                            7. / 48 * e4 + 29. / 240 * e6 + 811. / 11520 * e8, 7. / 120 * e6 + 81. / 1120 * e8,
                            4279. / 161280 * e8);
}
