/*
 * Tests map projections, mostly conformal ones, through the system blocks that setUp builds from
 * short definitions. One table of systems and points feeds two general checks: that scale and
 * convergence agree with the coordinates themselves, and that points come back from a round trip.
 * Further tables hold the status expected at the edges of a projection and the error codes
 * expected for bad parameters. The remaining tests take up single projections, with published
 * numbers or with properties that must hold exactly. The helpers forward and inverse check the
 * returned status as well as converting, so a test that uses them for coordinates also demands
 * that status.
 */
#include <gmock/gmock.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Geodesic.h>
#include <terravex/support/LatitudeSeries.h>

#include "ReferenceFile.h"
#include "SystemFixture.h"
#include "projection/conic/Krovak.h"
#include "projection/cylindrical/System34.h"

namespace {

using testing::ElementsAreArray;

// The conformal systems have the scale reduction of UTM unless they say otherwise.
cs_Csdef_ define(const char* key, Xy origin, std::initializer_list<double> parameters = {}, double k0 = 0.9996) {
    return defineSystem(key, origin, parameters, k0);
}

// Converts in place on its own copy of the point, so the caller's point is unchanged. A wrong
// status is reported with the system's key, and the coordinates are returned all the same.
Point3 forward(const cs_CoordsysSetup_& system, Point3 point, int status = kInside) {
    EXPECT_EQ(CS_geographicToCs(system, point.data(), point.data()), status) << system.definition.key;
    return point;
}

Point3 inverse(const cs_CoordsysSetup_& system, Point3 point, int status = kInside) {
    EXPECT_EQ(CS_csToGeographic(system, point.data(), point.data()), status) << system.definition.key;
    return point;
}

// Both conversions must also return kInside, so a point that was clamped fails here even if it
// comes back close.
double roundTripError(const cs_CoordsysSetup_& system, const Point3& ll) {
    return groundDistance(inverse(system, forward(system, ll)).data(), ll.data());
}

// Leaves the height out.
double gridGap(const Point3& a, const Point3& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The 104 is the arc in degrees between the two poles, the first of which is at -110, -20; the
// Bipolar test below relies on both.
const cs_Csdef_ kAmericas = define("BIPOLAR", {}, {-110, -20, -19.9933333333, 45, 104, 31, 73});
// The second parameter, 59.7575985633, is the latitude that the Krovak test below computes from
// the published azimuth.
const cs_Csdef_ kCzech = define("KROVAK", {-17.666666666667, 49.5}, {42.5, 59.7575985633, 78.5});

// A system, and a point within its default limits.
struct Case {
    cs_Csdef_ definition;
    Point3 point;
};

// Southern origins, awkward azimuths and the 180th meridian, which the published grids seldom have.
std::vector<Case> cases() {
    // The affine rows, TMAF and LMAF, have coefficients 0.8 and 0.6 with opposite signs on the
    // 0.6. As 0.64 + 0.36 = 1 they only rotate, and the system stays conformal; a general affine
    // step would make the scale differ with direction and fail the first test below. The same
    // holds for the pair 0.6, 0.8 of the second MSTERO row, a complex factor of modulus 1.
    return {
        {define("TM", {0, -10}, {179}), {179.9, -5}},
        {define("UTM", {}, {60, -1}), {179, -30}},
        {define("GAUSSK", {}, {-177}), {-176, 10}},
        {define("SOTM", {0, -22}, {19}), {20, -25}},
        {define("TRMRKRG", {}, {15}), {17, 60}},
        {define("TM-SNYDER", {0, 30}, {-75}), {-73.5, 40}},
        {define("TMAF", {}, {9, 3e7, -4e6, 0.8, -0.6, 0.6, 0.8}), {10, 48}},
        {define("MRCATK", {}, {110}), {120, -4}},
        {define("MRCAT", {}, {-170, -40}), {-165, -45}},
        {define("MRCAT", {}, {150, 0}), {-165, 10}},  // across the antimeridian from its centre
        {define("LM1SP", {-60, -30}), {-58, -30.2}},
        {define("LM-MICH", {-84.36, 44.78}, {42.1, 43.67, 1.0000382}), {-85, 43}},
        {define("LM", {134, -25}, {-18, -36}), {136, -30}},
        {define("LMBLGN", {4.36, 90}, {51.17, 49.83}), {5, 50.5}},
        {define("LMAF", {-99, 28}, {30, 28, 1000, 2000, 0.8, 0.6, -0.6, 0.8}), {-98, 29}},
        {define("LMTAN", {-100, 45}), {-95, 50}},
        {define("LMTAN", {170, -40}), {175, -44}},
        {define("HOM1UV", {}, {-133.67, 57, 323.13}), {-134, 58}},
        {define("HOM1XY", {}, {20, -30, 40}), {21, -29}},
        {define("HOM2UV", {0, 45}, {-84, 42, -87, 47}), {-85, 45.5}},
        {define("HOM2XY", {0, -17}, {178, -19, -179, -15}), {179.9, -16}},
        {define("RSKEW", {}, {102, 4, -37}), {103, 5}},
        {define("RSKEWC", {}, {47, -19, 160}), {47.5, -20}},
        {define("RSKEWO", {}, {102, 4, 323.13}), {103, 5}},
        {define("SWISS", {7.44, 46.95}), {9, 46}},
        {define("OBQCYL", {-60, -35}, {-34}), {-62, -33}},
        {kCzech, {16, 49.5}},
        {define("NZEALAND", {173, -41}), {175, -39}},
        {define("KROVAK", {0, 49.5}, {24.83, 59.76, 78.5}), {16, 49.5}},
        {define("MSTERO", {-152, 64}, {0.99, 0, 0.005, -0.003, 0.007, 0.005}), {-150, 61}},
        {define("MSTERO", {30, -20}, {0.6, 0.8}), {33, -25}},
        {define("OSTERO", {5.39, 52.16}), {7, 53}},
        {define("OSTERO", {170, 0}), {175, -10}},
        {define("OSTEROUS", {-100, -40}, {30}), {-90, -35}},
        {define("PSTERO", {-45, -90}, {}, 0.994), {-40, -75}},
        {define("PSTEROSL", {170, 90}, {71}), {178, 80}},
    };
}

// The image of a short step north from a point, per unit of ground.
Xy stepNorth(const cs_CoordsysSetup_& system, const Point3& ll) {
    // Steps to both sides of the point, so that the error of the difference falls with the square
    // of the step. The two ends are 2e-4 degrees apart, about 22 m on the ground.
    const Point3 south{ll[0], ll[1] - 1e-4}, north{ll[0], ll[1] + 1e-4};
    const Point3 from = forward(system, south), to = forward(system, north);
    double ground = 0;
    // The radius is scaled so that the distance comes out in the grid's unit. The quotient below
    // is then a pure number, even for a system in feet.
    CS_geodesicInverse(system.datum.equatorialRadius * system.definition.scale, system.datum.e2(), south.data(),
                       north.data(), ground);
    // The length of this vector is the grid scale at the point, and its direction shows how far
    // grid north is turned from true north.
    return {(to[0] - from[0]) / ground, (to[1] - from[1]) / ground};
}

TEST(ConformalProjection, HasTheScaleAndConvergenceOfItsOwnCoordinates) {
    for (auto [definition, point] : cases()) {
        // A unit other than the metre brings out a scale function that forgets to convert. The
        // structured binding holds a copy, so the change stays in this round of the loop.
        setText(definition.unit, "FOOT");
        for (const cs_Eldef_& ellipsoid : {kEarth, kSphere}) {
            SCOPED_TRACE(std::string(definition.key) + " on " + ellipsoid.key);
            const cs_CoordsysSetup_ system = setUp(definition, ellipsoid);
            const Xy step = stepNorth(system, point);
            // In a conformal projection the scale is the same in all directions, so the one step
            // north is the measure for all three functions.
            for (const auto scale : {CS_csGridScale, CS_csParallelScale, CS_csMeridianScale})
                EXPECT_NEAR(scale(system, point.data()), std::hypot(step.x, step.y), 2e-7);
            // The axes of SOTM point south and west, so its step north is half a turn away from
            // the convergence. A period of 180 accepts that half turn.
            const double period = system.code == ProjectionCode::Sotm ? 180 : 360;
            // The convergence is the negative of the step's bearing on the grid: a step that leans
            // towards +x has a negative convergence, and the sum is 0. The remainder takes out
            // whole periods, so that values on either side of 180 degrees do not count as a
            // difference.
            EXPECT_NEAR(
                std::remainder(CS_csConvergence(system, point.data()) + std::atan2(step.x, step.y) * kRadian, period),
                0, 2e-6);
        }
    }
}

TEST(ConformalProjection, RoundTripsWithinItsDefaultLimitsInEveryQuadrant) {
    for (auto [definition, point] : cases()) {
        // An offset on one axis only makes the two axes unlike, so that a quadrant which mixes
        // them up shows.
        definition.falseEasting = 300000;
        // Negative quadrants and 0 are accepted values too and must round trip like the rest.
        for (definition.quadrant = -4; definition.quadrant <= 4; ++definition.quadrant) {
            SCOPED_TRACE(testing::Message() << definition.key << " in quadrant " << definition.quadrant);
            const cs_CoordsysSetup_ system = setUp(definition);
            const Point3 xy = forward(system, point);
            EXPECT_LE(roundTripError(system, point), 0.001);
            EXPECT_LE(roundTripError(setUp(definition, kSphere), point), 0.001);
            // The definitions give no range of their own, so this point and its image are checked
            // against the projection's default limits.
            EXPECT_EQ(CS_geographicRangeCheck(system, {&point, 1}), kInside);
            EXPECT_EQ(CS_gridRangeCheck(system, {&xy, 1}), kInside);
        }
    }
}

TEST(ConformalProjection, RoundTripsFarFromItsOrigin) {
    // These points are far out, some across the antimeridian from the origin, but must still
    // convert without a warning: roundTripError demands kInside both ways. Only the distance
    // allowed is wider than in the test above.
    const Case far[] = {
        {define("SWISS", {7.44, 46.95}), {130, 20}},
        {kCzech, {30, 75}},
        {define("KROVAK", {170, -40}, {5, 30, -20}), {-175, -35}},
        {define("OSTERO", {5, 52}), {-170, 70}},
        {define("MSTERO", {0, 60}, {1, 0, 0.01, 0.05}), {170, 85}},
        {define("TRMRKRG", {}, {15}), {50, 40}},
        {kAmericas, {175, 52}},
        {kAmericas, {-75, 15}},
        {kAmericas, {-70, 18}},
        {kAmericas, {-60, -30}},
    };
    for (const auto& [definition, point] : far)
        EXPECT_LE(roundTripError(setUp(definition), point), 0.002) << definition.key << ' ' << point[0];
}

TEST(ConformalProjection, ReportsWhatItHadToClamp) {
    // The flag is true where the point is geographic and goes forward, and false where it is a
    // grid point and goes back. Several rows come in pairs that close in on a limit. For NZEALAND,
    // centred on 173, longitude -179 is 8 degrees east across the antimeridian and is accepted,
    // while -178 is 9 degrees and is not. The OSTEROUS row takes the point opposite its origin,
    // 180, -40 against 0, 40, which a stereographic projection sends to infinity.
    const Edge edges[] = {
        {define("LMTAN", {0, 45}), {0, 90}, true, kOutsideRange},
        {define("LMTAN", {0, -45}), {0, 90}, true, kInside},
        {define("LMTAN", {0, 45}), {0, 2e7}, false, kOutsideDomain},
        {define("RSKEW", {}, {102, 4, -37}), {0, 90}, true, kOutsideRange},
        {define("RSKEW", {}, {102, 4, -37}), {1e9, 0}, false, kOutsideDomain},
        {define("SWISS", {7, 47}), {7, 90}, true, kOutsideDomain},
        {define("SWISS", {7, 47}), {0, 7.1e7}, false, kOutsideDomain},
        {kCzech, {0, 0}, false, kInside},
        {kCzech, {0, -6e6}, false, kOutsideDomain},
        {kCzech, {0, 1e6}, false, kOutsideDomain},
        {define("NZEALAND", {173, -41}), {-179, -41}, true, kInside},
        {define("NZEALAND", {173, -41}), {-178, -41}, true, kOutsideDomain},
        {define("MSTERO", {0, 60}, {1}), {7e6, 0}, false, kOutsideDomain},
        {define("MSTERO", {0, 60}, {0, 0, 1}), {-1e6, 0}, false, kOutsideDomain},
        {define("OSTEROUS", {0, 40}), {180, -40}, true, kOutsideDomain},
        {define("OSTERO", {0, 40}), {0, 90}, true, kOutsideRange},
        {define("TM-SNYDER", {}, {0}), {90, 0}, true, kOutsideDomain},
        {define("TM-SNYDER", {}, {0}), {0, 1.2e7}, false, kOutsideDomain},
        // Within a millimetre of the exact projection, or outside the useful range: 11 mm off at 6 degrees on the
        // equator, 0.4 m at 10 degrees at latitude 40, 2,660 km at 80 degrees.
        {define("TM-SNYDER", {}, {0}), {3.5, 0}, true, kInside},
        {define("TM-SNYDER", {}, {0}), {6, 0}, true, kOutsideRange},
        {define("TM-SNYDER", {}, {0}), {4, 40}, true, kInside},
        {define("TM-SNYDER", {}, {0}), {10, 40}, true, kOutsideRange},
        {define("TM-SNYDER", {}, {0}), {8, 85}, true, kInside},
        {define("TM-SNYDER", {}, {0}), {30, 85}, true, kOutsideRange},
        {define("TM-SNYDER", {}, {0}), {80, 30}, true, kOutsideRange},
        {define("TM-SNYDER", {0, 30}, {0}), {0, -70}, true, kInside},  // the series' arc is 0.99 mm off here
        {define("TM-SNYDER", {}, {0}), {3e5, 0}, false, kInside},
        {define("TM-SNYDER", {}, {0}), {6.68e5, 0}, false, kOutsideRange},  // the image of 6 degrees on the equator
        {kAmericas, {0, 95}, true, kOutsideDomain},
        {define("PSTERO", {0, 90}), {30, 90}, true, kInside},
        {define("PSTERO", {0, 90}), {30, -90}, true, kOutsideRange},
        {define("PSTERO", {0, -90}), {30, -90}, true, kInside},
        {define("PSTERO", {0, 90}), {200, 95}, true, kOutsideDomain},
        {define("PSTERO", {0, -90}), {0, 0}, false, kInside},
        // Beyond the reach of Krüger's series, 89 degrees off the central meridian, where it would reach 1e19 m.
        {define("TRMRKRG", {}, {0}), {89, 1}, true, kOutsideRange},
        {define("TM", {}, {0}), {89, 1}, true, kOutsideRange},
        {define("TM", {}, {0}), {40, 1}, true, kInside},
        {define("TM", {}, {0}), {1.2e7, 0}, false, kOutsideDomain},
    };
    for (const Edge& edge : edges) expectEdge(edge);
}

cs_Csdef_ geographic(const char* unit, double west, double east, double originLongitude = 0) {
    // The two parameters are the limits in longitude. They are in degrees whatever the unit: -180
    // to 180 passes as a full turn in grads and radians too, while -100 to 100 is refused.
    cs_Csdef_ system = define("LL", {originLongitude, 0}, {west, east});
    setText(system.unit, unit);
    return system;
}

TEST(ConformalProjection, ListsWhatIsWrongWithItsParameters) {
    // Many rows stand on either side of a limit. A longitude of 180 is allowed for LMTAN where
    // -180 gives 216, and GAUSSK accepts the scale 0.3 that TM refuses with 227. An affine part is
    // refused with 251 when its determinant is 0: the LMAF row has 1 x 4 - 2 x 2 and the TMAF row
    // 3 x 2 - 1 x 6. NaN has to be refused as well, though each comparison with it is false, so a
    // test written as "outside the limits" would let it through.
    const struct {
        cs_Csdef_ definition;
        // The codes in the order they are reported, repeats included. The FURLONG row expects 234
        // twice, and no 239 although its limits are reversed as in the second row.
        std::vector<int> errors;
    } checks[] = {
        {geographic("DEGREE", -180, 180, 180), {}},
        {geographic("DEGREE", 10, 5), {239}},
        {geographic("DEGREE", -180, 100), {238}},
        {geographic("GRAD", -180, 180), {}},
        {geographic("RADIAN", -180, 180), {}},
        {geographic("GRAD", -100, 100), {238}},
        {geographic("FURLONG", 10, 5, -180.5), {216, 234, 234}},
        {define("BIPOLAR", {}, {-110, -20, -20, 45, 104, 52, 52}), {218}},
        {define("BIPOLAR", {}, {-110, -20, -20, 45, 104, 73, 31}), {220}},
        {define("BIPOLAR", {}, {-110, -20, -20, 45, 180, 31, 73}), {222, 243}},
        {define("BIPOLAR", {}, {-110, -20, -20, 45, 60, 20, 40}), {222, 243}},
        {define("BIPOLAR", {}, {-110, -20, -110, -20, 0, 31, 73}), {223, 219, 243}},
        {define("LMTAN", {-180, 1e-5}, {}, 0.4999), {216, 215, 227}},
        {define("LMTAN", {180, 89.9997222}, {}, 1.5), {215}},
        {define("LM1SP", {-180, 89.9997222}, {}, 0.4999), {216, 215, 227}},
        {define("LM1SP", {180, -1e-5}, {}, 1.5), {215}},
        {define("LM", {0, 91}, {89.9997222, 10}), {215, 231}},
        {define("LM", {}, {20, -20.00002}), {231}},
        {define("LM", {}, {1e-5, 2e-5}), {231}},
        {define("LM-MICH", {}, {30, 40, 0.998}), {289}},
        {define("LMAF", {}, {30, 40, 0, 0, 1, 2, 2, 4}), {251}},
        {define("TM", {0, -90.1}, {-180}, 0.3), {216, 215, 227}},
        {define("GAUSSK", {}, {180}, 0.3), {}},
        {define("TRMRKRG", {0, 1e-4}, {}), {256}},
        {define("TRMRKRG", {0, 2e-5}, {}), {}},
        {define("TMAF", {}, {0, 0, 0, 3, 1, 6, 2}), {251}},
        {define("UTM", {}, {0.99, -1.01}), {246, 247}},
        {define("UTM", {}, {60, -1}), {}},
        {define("MRCAT", {}, {180, -80}), {229}},
        {define("MRCATK", {}, {-180, 80}, 1.51), {216, 227}},
        {define("MRCAT-PV", {}, {0, 80}, 0.1), {}},
        {define("RSKEW", {}, {181, 90, 0}), {205, 203, 201}},
        {define("HOM1XY", {}, {0, 40, -90}), {248}},
        {define("RSKEWC", {}, {0, 40, 270.00002}), {248}},
        {define("HOM2XY", {}, {0, 0, 10, 0}), {203, 209}},
        {define("SWISS", {0, 91}, {100}, 9), {215}},
        {define("OBQCYL", {0, 45}, {100}, 9), {231, 227}},
        {define("KROVAK", {500, 500}, {0, 0, 0}, 9), {229}},
        {define("NZEALAND", {0, -90}), {215}},
        {define("TM-SNYDER", {500, 0}, {NAN}), {216}},
        {define("MSTERO", {}, {1.0001, 2}), {210}},
        {define("MSTERO", {}), {210}},
        {define("OSTERO", {0, 89.9997223}, {180}), {245}},
        {define("OSTEROUS", {0, 89.9997222}, {180}), {202}},
        {define("PSTERO", {-180, 89.99}, {}, 0.4), {216, 244, 227}},
        {define("PSTEROSL", {180, 90}, {-71}), {229}},
        {define("PSTEROSL", {0, -90}, {-90}), {229}},
        {define("OSTN97", {}), {253}},
        {define("OSTN02", {}), {255}},
        {define("SYSTM34", {}, {3.99}), {439}},
        {define("SYSTM34-99", {}, {0.99}), {257}},
        {define("SYSTM34-01", {}, {NAN}), {257}},
        {define("TM-WCCS", {}, {0, NAN, 100}), {254}},
        {define("TM-MNDOT", {}, {0, 1e300}), {254}},
        {define("LM-WCCS", {}, {30, 40, 0, -5001}), {254}},
        {define("TMAF", {}, {0, 1e300, 0, 1, 0, 0, 1}), {210}},
        {define("KROVAK", {}, {NAN, 91, 78.5}), {225, 224}},
        {define("BIPOLAR", {}, {-110, -20, -45, 1e300, 104, 31, 73}), {203}},
    };
    // The matcher compares order and number, so an extra or a missing code fails as well as a
    // wrong one.
    for (const auto& [definition, expected] : checks)
        EXPECT_THAT(errorsOf(definition), ElementsAreArray(expected)) << definition.key;
}

TEST(UsefulRange, HoldsThePointsOnItsEdges) {
    // A cone, a cylinder and a system of plain longitude and latitude, since the range is applied
    // in each of them.
    for (cs_Csdef_ definition :
         {define("LM", {0, 45}, {40, 50}), define("MRCATK", {}, {51.3}), define("LL", {}, {0, 360})}) {
        // West and east limits. They include a full turn written in two ways, and pairs such as
        // 46.1 and 54.7 that have no exact binary form, where rounding in the half-width could
        // push an edge out of its own range.
        for (const Xy span : {Xy{-180, 10}, Xy{-180, 180}, Xy{0, 360}, Xy{46.1, 54.7}, Xy{47.3, 53.9}}) {
            definition.geographicRange = {{span.x, 0}, {span.y, 60}};
            const cs_CoordsysSetup_ system = setUp(definition);
            const Point3 middle{(span.x + span.y) / 2, 45};
            EXPECT_EQ(CS_geographicRangeCheck(system, {&middle, 1}), kInside) << definition.key << ' ' << span.x;
            // The default status makes forward fail unless the edge counts as inside. For 0 to 360
            // the east edge is taken at 180, so that no longitude above 180 is passed in.
            for (const double edge : {span.x, std::min(span.y, 180.0)}) forward(system, {edge, 45});
        }
    }
}

TEST(ObliqueMercator, PutsItsTwoPointsOnTheCentralLineInEitherOrder) {
    for (const cs_Eldef_& ellipsoid : {kEarth, kSphere}) {
        // The line runs from 178 to -177, 5 degrees across the antimeridian and not 355 the other
        // way.
        const cs_CoordsysSetup_ one = setUp(define("HOM2UV", {0, 45}, {178, 42, -177, 47}), ellipsoid);
        const cs_CoordsysSetup_ other = setUp(define("HOM2UV", {0, 45}, {-177, 47, 178, 42}), ellipsoid);
        // The second coordinate is the distance from the central line, so it is 0 at both defining
        // points; the first runs along the line and may have any value.
        EXPECT_NEAR(forward(one, {178, 42})[1], 0, 1e-4);
        EXPECT_NEAR(forward(one, {-177, 47})[1], 0, 1e-4);
        // A point off the line shows more than the two on it: swapping the points must not reverse
        // an axis or turn the grid.
        EXPECT_LE(gridGap(forward(one, {179, 46}), forward(other, {179, 46})), 1e-4);
    }
}

TEST(ObliqueMercator, PutsTheCentreAtTheFalseOriginWhateverTheAzimuth) {
    for (const double latitude : {-19.0, 47.0}) {
        // The azimuths form two lines, each named in both directions: 20 and 200 are half a turn
        // apart, as are 160 and -20. The centre must fall on the origin for each, in both
        // hemispheres.
        for (const double azimuth : {20.0, 160.0, 200.0, -20.0}) {
            EXPECT_LE(gridGap(forward(setUp(define("RSKEWC", {}, {47, latitude, azimuth})), {47, latitude}), {}), 1e-4);
        }
    }
}

// Snyder 1987, appendix A.
TEST(ObliqueMercator, MeetsThePublishedExampleOnTheSphere) {
    // With both radii and the scale at 1, the coordinates come out in units of the radius, as the
    // published example gives them.
    const cs_Eldef_ unit = makeEllipsoid("UNIT", 1, 1);
    const Point3 xy = forward(setUp(define("HOM2UV", {}, {0, 45, -90, 0}, 1), unit), {120, -30});
    EXPECT_NEAR(xy[0], -2.4201335, 1e-7);
    EXPECT_NEAR(xy[1], -0.0474026, 1e-7);
}

TEST(Bipolar, HasItsOriginMidwayBetweenThePolesAndNoGapAtTheSeam) {
    const cs_CoordsysSetup_ system = setUp(kAmericas, kSphere);
    EXPECT_NEAR(system.centralMeridian, -73.0074056720427, 1e-10);
    // The grid origin, taken back to the ground, is the middle point. It must be 52 degrees from
    // the first pole, half of the 104 between the poles.
    const Point3 middle = inverse(system, {}), firstPole{-110, -20};
    EXPECT_NEAR(CS_greatCircleDistanceDeg(firstPole.data(), middle.data()), 52, 1e-8);
    // The points lie 1e-6 degrees to either side of the middle, at most about 0.22 m apart on an
    // Earth-sized sphere. A limit of 0.25 leaves room for that step and hardly more, so a jump
    // between the two cones would show.
    EXPECT_LE(gridGap(forward(system, {middle[0] - 1e-6, middle[1]}), forward(system, {middle[0] + 1e-6, middle[1]})),
              0.25);
}

TEST(Krovak, RefusesForwardsWhatItRefusesBackwards) {
    const cs_CoordsysSetup_ system = setUp(kCzech);
    int refused = 0;
    for (double longitude = -180; longitude < 180; longitude += 30) {
        for (double latitude = -80; latitude <= 80; latitude += 20) {
            const Point3 ll{longitude, latitude, 0};
            Point3 xy, back;
            // The result is passed to the inverse even when the forward conversion refuses it. The
            // two must agree on each of the 108 points: a grid point given out as valid has to be
            // taken back, and one given with a warning has to be refused.
            const bool isForward = CS_geographicToCs(system, xy.data(), ll.data()) == kInside;
            EXPECT_EQ(isForward, CS_csToGeographic(system, back.data(), xy.data()) == kInside)
                << longitude << ' ' << latitude;
            refused += !isForward;
        }
    }
    // Without this the test could pass while nothing was refused, and the agreement would say
    // little.
    EXPECT_GT(refused, 0);
}

TEST(Krovak, AdjustsByThePolynomialOf1995) {
    cs_Csdef_ adjusted = kCzech;
    setText(adjusted.projection, "KROVAK95");
    // Finds the ground point whose unadjusted grid position is -654000, -1089000, so that whatever
    // separates the two systems there is the adjustment.
    const Point3 centre = inverse(setUp(kCzech), {-654000, -1089000});
    // The shift is about 0.047 and 0.058, or 0.075 in all. The tolerance of 1e-4 is far below
    // that, so a system without the adjustment, or with its sign reversed, fails.
    EXPECT_LE(gridGap(forward(setUp(adjusted), centre), {-654000 + 0.0471865841, -1089000 + 0.05839284707}), 1e-4);
    EXPECT_LE(roundTripError(setUp(adjusted), {13, 50.5}), 1e-4);
}

TEST(Krovak, ConvertsThePublishedAzimuthToItsPoleAndBack) {
    // 30 degrees, 17 minutes and 17.30311 seconds, which is about 30.28814 degrees.
    constexpr double kBesselE2 = 0.006674372231, kAzimuth = 30 + 17 / 60.0 + 17.30311 / 3600;
    // The two functions undo each other: this one turns the azimuth into the latitude that kCzech
    // uses, and the next turns that latitude back into the azimuth.
    EXPECT_NEAR(CS_krovakEllipsoidLatitude(kBesselE2, 49.5, kAzimuth), 59.7575985633, 1e-7);
    EXPECT_NEAR(CS_krovakSphereColatitude(kBesselE2, 49.5, 59.7575985633), kAzimuth, 1e-7);
}

TEST(System34, CarriesAPointByItsTablesAndDistrustsOneThatDoesNotComeBack) {
    // x = 10 + 2 (E - 100), y = 20 + 4 (N - 200), and back.
    constexpr double kThere[] = {1, 20, 4, 0, 200, 10, 2, 0, 100}, kBack[] = {1, 200, 0.25, 0, 20, 100, 0.5, 0, 10};
    Xy point{103, 205};
    EXPECT_TRUE(CS_systm34RegionForward({kThere, kBack}, point));
    // x is 10 + 2 x 3 = 16 and y is 20 + 4 x 5 = 40. The easting comes out with its sign changed,
    // so the inverse has to change it back before its table gives 100 + 0.5 x 6 = 103.
    EXPECT_EQ(std::pair(point.x, point.y), std::pair(-16.0, 40.0));
    EXPECT_TRUE(CS_systm34RegionInverse({kThere, kBack}, point));
    EXPECT_EQ(std::pair(point.x, point.y), std::pair(103.0, 205.0));
    // The forward conversion checks itself by its second table. With the same table in both places
    // 103 goes to 16 and then to 10 + 2 x (16 - 100) = -158, not back to 103, and the point is
    // refused.
    EXPECT_FALSE(CS_systm34RegionForward({kThere, kThere}, point));
    EXPECT_FALSE(CS_systm34RegionForward({}, point));
    EXPECT_EQ(CS_lastErrorCode, Error::System34Unavailable);
}

// The check refuses every definition, since no table has coefficients; a block set up all the same must neither crash
// nor give a point that looks valid.
TEST(System34, ConvertsNothingWithoutItsCoefficients) {
    const struct {
        const char* key;
        double region, centralMeridian;
    } cases[] = {{"SYSTM34", 1, 9}, {"SYSTM34", 3, 15}, {"SYSTM34-99", 3, 9}, {"SYSTM34-01", 3.5, 9}};
    for (const auto& [key, region, centralMeridian] : cases) {
        SCOPED_TRACE(testing::Message() << key << " in region " << region);
        const cs_ProjectionRow_& row = *findProjection(key);
        // The block is put together by hand, because a normal set-up would stop at the check. The
        // definition, datum, code and flags are filled in before the family's setup runs, which
        // derives the central meridian from them.
        cs_CoordsysSetup_ system{};
        system.definition = define(key, {}, {region});
        system.definition.scale = system.definition.unitScale = 1;
        system.datum = CS_datumSetupBuild(nullptr, kEarth);
        system.code = row.code;
        system.flags = row.flags;
        row.family->setup(system);
        // The meridian depends on the key as well as the region: region 3 gives 15 for SYSTM34 but
        // 9 for SYSTM34-99.
        EXPECT_DOUBLE_EQ(system.centralMeridian, centralMeridian);
        const Point3 ll{centralMeridian, 55};
        // A refused point comes back as zeros, so the caller does not mistake its own input for a
        // result.
        EXPECT_THAT(forward(system, ll, kOutsideDomain), ElementsAreArray({0.0, 0.0, 0.0}));
        EXPECT_EQ(CS_lastErrorCode, Error::System34Unavailable);
        // Cleared so that the next check sees an error set by the inverse and not the one left by
        // the forward conversion.
        CS_lastErrorCode = Error::None;
        inverse(system, {500000, 6000000}, kOutsideDomain);
        EXPECT_EQ(CS_lastErrorCode, Error::System34Unavailable);
        EXPECT_EQ(CS_csGridScale(system, ll.data()), 0);
        EXPECT_EQ(CS_csConvergence(system, ll.data()), kNoConvergence);
        // The range checks do not need the coefficients and go on accepting the point, so it is
        // the conversions that have to report the failure.
        EXPECT_EQ(system.slots->geographicCheck({&ll, 1}), kInside);
        EXPECT_EQ(system.slots->gridCheck({&ll, 1}), kInside);
    }
}

// The Belgian grid is turned by 29.2985 arc seconds about the apex, and its cut with it: a grid point turned past the
// image of the meridian opposite the central one is no place's image.
TEST(LambertBelgian, RefusesTheInverseOfAPointBeyondItsCut) {
    const cs_CoordsysSetup_ system = setUp(define("LMBLGN", {4.36, 90}, {51.17, 49.83}));
    // In radians, as the sines and cosines below need it.
    constexpr double kTurn = 29.2985 / 3600 * kDegree;
    for (const double latitude : {-60.0, 0.0, 40.0}) {
        SCOPED_TRACE(latitude);
        // The meridian opposite the central one, where the flattened cone is cut open.
        const Point3 edge = forward(system, {4.36 + 180, latitude});
        const auto turned = [&](double angle) {
            // Rotates about the grid origin. That is the apex, since the origin latitude is 90 and
            // there is no false origin.
            return Point3{edge[0] * std::cos(angle) - edge[1] * std::sin(angle),
                          edge[0] * std::sin(angle) + edge[1] * std::cos(angle)};
        };
        // Half the turn past the edge is far more than rounding and still well inside the gap of
        // the cone.
        const Point3 beyond = turned(kTurn / 2);
        inverse(system, beyond, kOutsideDomain);
        EXPECT_EQ(system.slots->gridCheck({&beyond, 1}), kOutsideDomain);
        const Point3 inside = inverse(system, turned(-kTurn));
        // Turning about the apex keeps the distance from it, so the latitude does not change.
        EXPECT_NEAR(inside[1], latitude, 1e-7);
        // Longitude moves by the turn divided by the cone constant, about 0.0081 / 0.77 = 0.011
        // degrees. The result is near 179.989, which must stay on this side of 180.
        EXPECT_GT(inside[0] - 4.36, 179.9);
        EXPECT_LT(inside[0] - 4.36, 180);
    }
}

TEST(PolarStereographic, LaysTheMeridiansOutTheSameWayAtEitherPole) {
    for (const double pole : {90.0, -90.0}) {
        cs_Csdef_ definition = define("PSTERO", {0, pole});
        definition.falseEasting = 2e6;
        definition.falseNorthing = 1e6;
        const cs_CoordsysSetup_ system = setUp(definition);
        const double sign = pole > 0 ? 1 : -1;
        const Point3 onOrigin = forward(system, {0, sign * 60}), east = forward(system, {90, sign * 60});
        EXPECT_NEAR(onOrigin[0], 2e6, 1e-6);
        // On the origin meridian a point away from the pole lies below it on the northern grid and
        // above it on the southern one. Longitude 90 is to the right at both.
        EXPECT_EQ(onOrigin[1]<1e6, pole> 0);
        EXPECT_GT(east[0], 2e6);
        EXPECT_NEAR(east[1], 1e6, 1e-6);
        // The pole falls on the false origin whatever longitude it is given with. The way back
        // cannot recover the 45 and answers with the origin longitude, 0.
        EXPECT_THAT(forward(system, {45, pole}), ElementsAreArray({2e6, 1e6, 0.0}));
        EXPECT_THAT(inverse(system, {2e6, 1e6}), ElementsAreArray({0.0, pole, 0.0}));
        const Point3 opposite{0, -pole}, beyond{0, 91};
        // At the opposite pole the scale has no bound and a value of its own says so; latitude 91
        // is no place, and gets a different one.
        EXPECT_EQ(CS_csGridScale(system, opposite.data()), kInfiniteScale);
        EXPECT_EQ(CS_csGridScale(system, beyond.data()), kNoScale);
        // At the pole itself the scale is the 0.9996 that define gives by default.
        EXPECT_NEAR(CS_csGridScale(system, Point3{10, pole}.data()), 0.9996, 1e-12);
    }
}

}  // namespace
