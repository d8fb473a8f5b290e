#include <gtest/gtest.h>
#include <terravex/support/Geodesic.h>

namespace {

// Between antipodes every meridian through the poles is a shortest line: twice the WGS84 meridian quadrant of
// 10,001,965.729 m, due north.
TEST(Geodesic, GoesOverThePoleToTheAntipode) {
    const double a = 6378137, e2 = 0.0066943799901413165;
    for (const double latitude : {0.0, 30.0, -45.0}) {
        const double from[] = {10, latitude}, to[] = {-170, -latitude};
        double distance = 0;
        EXPECT_EQ(CS_geodesicInverse(a, e2, from, to, distance), 0) << latitude;
        EXPECT_NEAR(distance, 2 * 10001965.729, 1e-3) << latitude;
    }
}

}  // namespace
