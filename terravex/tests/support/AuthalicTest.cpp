#include <gtest/gtest.h>
#include <terravex/support/Authalic.h>

namespace {

// The series against the exact forms, both ways, on the Earth and on a sphere.
TEST(AuthalicLatitude, SeriesAgreeWithTheExactFormsBothWays) {
    for (const double e2 : {0.0066943799901413165, 0.0}) {
        const cs_AuthalicCoefs_ forward = CS_authalicSetup(e2), inverse = CS_authalicInverseSetup(e2);
        for (const double degrees : {-90.0, -60.0, -0.5, 0.0, 15.0, 45.0, 75.0, 89.999}) {
            const double phi = degrees * kDegree;
            // Near a pole a sine rounded to the last bit still moves its angle by 1e-16 / cos(phi).
            const double exact = 1e-15 + 1e-16 / std::cos(phi);
            const double beta = CS_authalicLatitude(forward, phi);
            EXPECT_NEAR(CS_authalicSeries(forward, phi), beta, 3e-10) << degrees;
            EXPECT_NEAR(CS_authalicInverseSeries(inverse, beta), phi, 3e-10) << degrees;
            EXPECT_NEAR(CS_authalicToGeodetic(inverse, beta), phi, 2 * exact) << degrees;
            if (e2 == 0) {
                EXPECT_NEAR(beta, phi, exact) << degrees;
            }
        }
    }
}

}  // namespace
