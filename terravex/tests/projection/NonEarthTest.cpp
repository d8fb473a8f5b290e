/*
 * Exercises the NERTH and NERTH-SRT projections, whose geographic side holds a scaled grid offset
 * instead of a place on the globe. A definition from plane goes through setUp, and toPair and
 * toGrid then carry points through the inverse and the forward, expecting success at each step.
 * The tests follow a point through units, a turn about a pivot and all quadrants, then look at
 * overflow, the range checks and the errors of bad definitions.
 */
#include <gmock/gmock.h>
#include <terravex/support/Units.h>

#include "SystemFixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

cs_Csdef_ plane(const char* key, std::initializer_list<double> parameters = {}, const char* unit = "METER") {
    cs_Csdef_ system = makeSystem(key, key, parameters, "");
    setText(system.unit, unit);
    return system;
}

// The point comes by value and is converted in place, so the caller's copy stays as it was and the
// conversion is also tried with one array as input and output.
Point3 toPair(const cs_CoordsysSetup_& system, Point3 xy) {
    EXPECT_EQ(CS_csToGeographic(system, xy.data(), xy.data()), kInside);
    return xy;
}

Point3 toGrid(const cs_CoordsysSetup_& system, Point3 pair) {
    EXPECT_EQ(CS_geographicToCs(system, pair.data(), pair.data()), kInside);
    return pair;
}

// What stands for longitude and latitude is the offset from the false origin in metres, times 1e-50.
TEST(NonEarth, CarriesAGridPointInMetresBetweenUnits) {
    cs_Csdef_ shifted = plane("NERTH");
    shifted.falseEasting = 1000;
    const cs_CoordsysSetup_ metres = setUp(shifted), feet = setUp(plane("NERTH", {}, "FOOT"));
    // Taking off the false easting leaves 1500 - 1000 = 500 m, which is 5e-48 in the pair; 200 m
    // gives 2e-48. The third value, 7, passes through both ways unchanged.
    const Point3 pair = toPair(metres, {1500, 200, 7});
    EXPECT_DOUBLE_EQ(pair[0], 5e-48);
    EXPECT_DOUBLE_EQ(pair[1], 2e-48);
    EXPECT_THAT(toGrid(metres, pair), ElementsAre(1500, 200, 7));
    // The pair is in metres whichever unit made it, so 1 m read by the system in feet is 1 divided
    // by the length of a foot.
    const Point3 inFeet = toGrid(feet, toPair(setUp(plane("NERTH")), {1, 0}));
    EXPECT_NEAR(inFeet[0], 1 / CS_linearUnitFactor("FOOT"), 1e-12);
    EXPECT_EQ(inFeet[1], 0);
}

TEST(NonEarth, ScalesAndTurnsAboutItsPivot) {
    // The parameters are the scale, the angle in degrees and the pivot. Going to the grid divides
    // by the scale, 10 / 2 = 5, and the quarter turn moves the point from the first axis to the
    // second.
    const cs_CoordsysSetup_ quarterTurn = setUp(plane("NERTH-SRT", {2, 90, 0, 0}));
    const Point3 turned = toGrid(quarterTurn, {10e-50, 0});
    EXPECT_NEAR(turned[0], 0, 1e-12);
    EXPECT_NEAR(turned[1], 5, 1e-12);
    const Point3 back = toPair(quarterTurn, turned);
    // Scaled back to metres first, because a tolerance of 1e-12 would accept nearly any pair of
    // the order of 1e-50.
    EXPECT_NEAR(back[0] * 1e50, 10, 1e-12);
    EXPECT_NEAR(back[1] * 1e50, 0, 1e-12);
    EXPECT_EQ(CS_csGridScale(quarterTurn, back.data()), 2);
    EXPECT_EQ(CS_csConvergence(quarterTurn, back.data()), 0);

    cs_Csdef_ definition = plane("NERTH-SRT", {0.5, -30, 700, -300});
    definition.falseEasting = 100;
    for (definition.quadrant = -4; definition.quadrant <= 4; ++definition.quadrant) {
        const cs_CoordsysSetup_ system = setUp(definition);
        const Point3 pivot = toGrid(system, toPair(system, {700, -300}));
        EXPECT_NEAR(pivot[0], 700, 1e-9) << definition.quadrant;
        EXPECT_NEAR(pivot[1], -300, 1e-9) << definition.quadrant;
        const Point3 point = toGrid(system, toPair(system, {1234.5, 678.25}));
        EXPECT_NEAR(point[0], 1234.5, 1e-9) << definition.quadrant;
        EXPECT_NEAR(point[1], 678.25, 1e-9) << definition.quadrant;
    }
}

TEST(NonEarth, NeverPassesOffAnOverflowAsAPoint) {
    const cs_CoordsysSetup_ system = setUp(plane("NERTH-SRT", {1e-6, 30, 5, 5}));
    for (const double first : {0.0, 1e-45, 1e-20, 1e300, -1e300}) {
        for (const double second : {0.0, 1e-45, 1e300}) {
            for (const auto convert : {CS_geographicToCs, CS_csToGeographic}) {
                const Point3 in{first, second};
                Point3 out;
                // An infinity or a NaN in either coordinate survives the addition, so one test of
                // the sum covers both.
                EXPECT_TRUE(convert(system, out.data(), in.data()) != kInside || std::isfinite(out[0] + out[1]))
                    << first << ' ' << second;
            }
        }
    }
}

// Real degrees are too large for the pseudo-geographic pair, and a pair or an exact zero too small for a grid.
TEST(NonEarth, TellsItsOwnCoordinatesFromOthers) {
    const cs_CoordsysSetup_ system = setUp(plane("NERTH"));
    const struct {
        Point3 point;
        int geographic, grid;
    } cases[] = {
        {{45, 10}, kOutsideRange, kInside},       {{1e-45, 0}, kInside, kOutsideRange},
        {{0, 100}, kOutsideRange, kOutsideRange}, {{1e7, 5}, kOutsideRange, kOutsideRange},
        {{5, 5}, kOutsideRange, kInside},
    };
    for (const auto& [point, geographic, grid] : cases) {
        EXPECT_EQ(system.slots->geographicCheck({&point, 1}), geographic) << point[0] << ' ' << point[1];
        EXPECT_EQ(system.slots->gridCheck({&point, 1}), grid) << point[0] << ' ' << point[1];
    }
    cs_Csdef_ onDatum = plane("NERTH");
    setText(onDatum.datum, "WGS84");
    EXPECT_THAT(errorsOf(onDatum), ElementsAreArray({252}));
    EXPECT_THAT(errorsOf(plane("NERTH-SRT", {0, 45})), ElementsAreArray({227}));
    // With an empty list there is no element to deduce the type from, so int is named.
    EXPECT_THAT(errorsOf(plane("NERTH-SRT", {2, 45})), ElementsAreArray<int>({}));
    EXPECT_THAT(errorsOf(plane("NERTH-SRT", {2, NAN})), ElementsAreArray({202}));
    // Each bad parameter adds its own error, in the order of the parameters.
    EXPECT_THAT(errorsOf(plane("NERTH-SRT", {1e300, 1e300, NAN})), ElementsAreArray({227, 202, 210}));
}

}  // namespace
