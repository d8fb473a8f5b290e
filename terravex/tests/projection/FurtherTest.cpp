/*
 * Sets up map systems from small definitions and checks forward, inverse, scale, convergence and
 * range checks against one another, against closed formulas and against expected statuses. The
 * table from cases() feeds the broad tests, so a system added there is taken through round trips,
 * scales, near-sphere agreement and extreme inputs at once, and through the area test if its key
 * is listed there. The later tests carry tables of their own for places where formulas break down:
 * poles, outlines, lobe edges, the antimeridian and the gnomonic horizon. Points are longitude
 * first, then latitude, in degrees, or x and y on the grid. The tests share nothing but constants,
 * and each sets up the systems it needs.
 */
#include <gmock/gmock.h>
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Angles.h>
#include <terravex/support/Geodesic.h>
#include <terravex/support/Units.h>

#include "ReferenceFile.h"
#include "SystemFixture.h"

namespace {

using testing::ElementsAreArray;

// Shortens the tables below: what is left out becomes no parameters and a scale factor of 1. The
// origin is written longitude first, so {10, 45} is 10 east, 45 north, and {-60} alone leaves the
// latitude at 0.
cs_Csdef_ define(const char* key, Xy origin, std::initializer_list<double> parameters = {}, double k0 = 1) {
    return defineSystem(key, origin, parameters, k0);
}

// A system of each further key, with points north and south within its default limits.
struct Case {
    cs_Csdef_ definition;
    // Longitude and latitude; the third coordinate is left out in the table and so is 0.
    std::vector<Point3> points;
    double tolerance = 0.002;  // of a round trip, in metres
};

// Several families stand here more than once because they take another form by aspect or
// hemisphere: AZMEA is oblique, polar north, polar south and equatorial, and BONNE has its
// standard parallel north, south and on the equator, where a cone's radius would be infinite. A
// new branch in a family's formulas needs a row here to be reached by the shared tests.
std::vector<Case> cases() {
    // The numbers go in threes: west edge, central meridian, east edge. The first three make a
    // lobe from -180 to -40 drawn about -100. A west edge with 2000 taken off marks a southern
    // lobe, so -2180, -160, -100 runs from -180 to -100 about -160.
    const std::initializer_list<double> landLobes = {-180,  -100, -40, -40,   30, 180, -2180, -160, -100,
                                                     -2100, -60,  -20, -2020, 20, 80,  -2080, 140,  180};
    // Some points are placed at awkward spots on purpose to keep: WINKEL's 170.00001, 0.00001 is
    // almost at the centre of its map, where the formula nears 0 / 0, and PCARREE's -59 lies 179
    // degrees from its central meridian of 120, by way of the antimeridian. A third value in a row
    // replaces the default tolerance, as the 0.02 of ROBINSON does.
    return {
        {define("SINUS", {-60}), {{-100, 40}, {-20, -50}, {100, 10}}},
        {define("SINUS", {}, landLobes), {{-170, 60}, {-90, -40}, {-179, -10}, {170, -30}, {10, 45}, {40, -20}}},
        {define("MOLLWEID", {150}), {{170, 70}, {120, -60}}},
        {define("MOLLWEID", {}, {-180, -90, 0, 0, 90, 180}), {{-170, 50}, {100, -30}}},
        {define("GOODE", {}, landLobes),
         {{-170, 60}, {-179.5, -70}, {30, 30}, {150, -45}, {100, 80}, {-60, -10}, {40, -20}}},
        {define("ROBINSON", {-10}), {{-100, 37}, {40, -62.5}, {160, 2.5}}, 0.02},
        {define("ECKERT4", {20}), {{-60, 80}, {170, -30}}},
        {define("ECKERT6", {-20}), {{60, 85}, {-170, -30}}},
        {define("WINKEL", {170}, {50}), {{179.5, 70}, {100, -40}, {170.00001, 0.00001}}},
        {define("VDGRNTN", {-90}), {{-89.99999, 60}, {10, -30}, {-170, 0}}},
        {define("BONNE", {10, 45}), {{5, 50}, {60, 20}}},
        {define("BONNE", {-60, -30}), {{-70, -40}, {0, -60}}},
        {define("BONNE", {0, 0}), {{20, 10}, {-30, -40}}},
        {define("PLYCN", {0, 30}, {-96}), {{-100, 35}, {-90, 39}}},
        {define("PLYCN", {0, -10}, {145}), {{140, -15}, {150, -12}}},
        {define("MODPC", {}, {6, 8, 48, 44}), {{7, 46}, {3, 47.5}}},
        {define("MODPC", {}, {150, 153, -32, -36}), {{151, -34}, {148, -33.5}}},
        {define("CASSINI", {0, 52}, {13.6}), {{11, 50}, {16, 54}}, 0.02},
        {define("CASSINI", {0, -30}, {-60}), {{-62, -33}, {-58, -26}}, 0.02},
        {define("MILLER", {}, {-100}), {{-120, 70}, {-80, -50}}},
        {define("EDCYL", {20, 10}, {30}), {{-100, -60}, {150, 70}}},
        {define("EDCYL-E", {-20, -10}, {-30}), {{100, -60}, {-150, 70}}},
        {define("PCARREE", {120}), {{170, -60}, {-59, 70}}},
        {define("NEACYL", {-45}, {30}), {{-100, 60}, {10, -40}}},
        {define("TEACYL", {10, 45}, {}, 0.9996), {{12, 50}, {8, 40}}},
        {define("TEACYL", {-70, -30}, {}, 1), {{-72, -35}, {-65, -28}}},
        {define("AZMEA", {10, 52}, {20}), {{0, 40}, {30, 70}}},
        {define("AZMEA", {-20, 90}), {{100, 80}, {-30, 88}}},
        {define("AZMEA", {0, -90}), {{150, -80}, {-30, -88}}},
        {define("AZMEA", {100, 0}), {{60, 20}, {130, -25}}},
        {define("AZMED", {140, 10}, {-15}), {{138, 5}, {145, 14}}, 0.02},
        {define("AZMED", {0, 90}), {{-150, 82}, {45, 85}}},
        {define("AZMED", {30, -90}), {{150, -82}, {-45, -84}}},
        {define("AZMED-ELEV", {-110, 40}, {0, 1500}), {{-112, 35}, {-105, 45}}, 0.02},
        {define("ORTHO", {-100, 40}), {{-150, 30}, {-60, -10}}},
        {define("GNOMONIC", {10, -30}), {{30, -10}, {-10, -70}}},
        {define("AE", {-96, 23}, {29.5, 45.5}), {{-120, 40}, {-75, 30}}},
        {define("AE", {132, 0}, {-18, -36}), {{120, -30}, {150, -20}}},
        {define("EDCNC", {-96, 23}, {29.5, 45.5}), {{-120, 40}, {-75, 30}}},
    };
}

const char* const kUnits[] = {"METER", "FOOT", "KILOMETER"};

// Runs each system through every unit and quadrant, so that a sign, an axis swap or a unit factor
// applied in one direction but not in the other shows up as a lost round trip.
TEST(FurtherProjection, RoundTripsInEveryQuadrantAndUnitWithTheOutputAsTheInput) {
    for (const auto& [original, points, tolerance] : cases()) {
        for (const cs_Eldef_& ellipsoid : {kEarth, kSphere}) {
            // The yardstick for the scale: a grid scale is a ratio, so no unit, quadrant or false
            // origin may change it from what the original definition gives.
            const cs_CoordsysSetup_ metres = setUp(original, ellipsoid);
            // One copy serves all the units; the fields changed below are written afresh on each
            // pass, and the original stays as it was for the next ellipsoid.
            for (cs_Csdef_ definition = original; const char* unit : kUnits) {
                setText(definition.unit, unit);
                // Keeps the false origin at the same place on the ground in every unit: 500000 m
                // is written as 500 in kilometres, where the factor is 1000.
                definition.falseEasting = 500000 / CS_linearUnitFactor(unit);
                definition.falseNorthing = -200000 / CS_linearUnitFactor(unit);
                // The counter is the definition's own field. It takes nine values, 0 among them,
                // ends at 5, and is put back to -4 when the next unit starts.
                for (definition.quadrant = -4; definition.quadrant <= 4; ++definition.quadrant) {
                    SCOPED_TRACE(testing::Message() << definition.key << ' ' << ellipsoid.key << ' ' << unit
                                                    << " in quadrant " << definition.quadrant);
                    const cs_CoordsysSetup_ system = setUp(definition, ellipsoid);
                    for (const Point3& ll : points) {
                        // The conversions below read and write this one array. A conversion that
                        // stored its first result before it had read the second coordinate would
                        // fail here.
                        Point3 point = ll;
                        ASSERT_EQ(CS_geographicToCs(system, point.data(), point.data()), kInside) << ll[0];
                        // Kept before the inverse overwrites the point, as the grid range check
                        // below still needs it.
                        const Point3 xy = point;
                        ASSERT_EQ(CS_csToGeographic(system, point.data(), point.data()), kInside) << ll[0];
                        EXPECT_LE(groundDistance(point.data(), ll.data()), tolerance) << ll[0] << ' ' << ll[1];
                        EXPECT_NEAR(CS_csGridScale(system, ll.data()), CS_csGridScale(metres, ll.data()), 1e-6);
                        EXPECT_EQ(CS_geographicRangeCheck(system, {&ll, 1}), kInside) << ll[0];
                        EXPECT_EQ(CS_gridRangeCheck(system, {&xy, 1}), kInside) << ll[0];
                    }
                }
            }
        }
    }
}

// The image of a short step north and east, per unit of ground.
struct Steps {
    // On a map without distortion and with north up, north is {0, 1} and east is {1, 0}. The
    // length of each is the scale in that direction, and the tilt of north from the y axis gives
    // the convergence.
    Xy north, east;
};

// Differentiates the forward numerically, which gives the tests scales that owe nothing to the
// library's own scale functions. The point must lie more than a step away from a pole and from a
// lobe's edge, since the two ends of a step are converted without a look at their status.
Steps stepsAt(const cs_CoordsysSetup_& system, const Point3& ll) {
    // In degrees: about 11 m to each side along a meridian. That is long enough to drown rounding
    // in the grid coordinates and short enough for the curve of the map not to show at the
    // tolerances used.
    constexpr double kStep = 1e-4;
    const auto image = [&](double dx, double dy) {
        // The step is centred on the point, so that the errors of its two halves cancel to first
        // order.
        double from[] = {ll[0] - dx, ll[1] - dy, 0}, to[] = {ll[0] + dx, ll[1] + dy, 0}, a[3], b[3];
        double ground = 0;
        // The ground length is a geodesic on the system's own figure, not degrees times a
        // constant. At latitude 60 the same step in longitude is half as long on the ground as at
        // the equator, and the division below takes that out.
        CS_geodesicInverse(system.datum.equatorialRadius * system.definition.scale, system.datum.e2(), from, to,
                           ground);
        CS_geographicToCs(system, a, from);
        CS_geographicToCs(system, b, to);
        return Xy{(b[0] - a[0]) / ground, (b[1] - a[1]) / ground};
    };
    return {image(0, kStep), image(kStep, 0)};
}

// Takes string views so that the text is compared; with plain character pointers, equal keys
// stored in two places would count as different.
bool isOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    return std::ranges::find(keys, key) != keys.end();
}

// These are of the sphere of the equatorial radius, whatever the ellipsoid.
bool isOfTheSphere(std::string_view key) {
    return isOneOf(key, {"MOLLWEID", "GOODE", "ROBINSON", "ECKERT4", "ECKERT6", "WINKEL", "VDGRNTN", "MILLER", "EDCYL",
                         "ORTHO", "GNOMONIC"});
}

// A family that computes on the sphere is tested on the sphere alone: ground measured on an
// ellipsoid would not match its formulas, and its scales would seem wrong by the flattening.
std::vector<cs_Eldef_> figuresOf(std::string_view key) {
    return isOfTheSphere(key) ? std::vector{kSphere} : std::vector{kEarth, kSphere};
}

// Holds the library's analytic scales and convergence to those found by stepping its own forward,
// so a formula changed in one place and not in the other fails here.
TEST(FurtherProjection, HasTheScalesAndConvergenceOfItsOwnCoordinates) {
    for (const auto& [definition, points, tolerance] : cases()) {
        for (const cs_Eldef_& ellipsoid : figuresOf(definition.projection)) {
            const cs_CoordsysSetup_ system = setUp(definition, ellipsoid);
            for (const Point3& ll : points) {
                SCOPED_TRACE(testing::Message()
                             << definition.key << ' ' << ellipsoid.key << " at " << ll[0] << ' ' << ll[1]);
                const auto [north, east] = stepsAt(system, ll);
                // These scale along and across the radius or central meridian instead.
                if (!isOneOf(definition.projection, {"AZMEA", "AZMED", "AZMED-ELEV", "ORTHO", "GNOMONIC", "CASSINI"})) {
                    // The meridian's scale is the length of the step north, the parallel's that of
                    // the step east. The tolerance is that of the numeric steps and not of the
                    // library.
                    EXPECT_NEAR(CS_csMeridianScale(system, ll.data()), std::hypot(north.x, north.y), 2e-5);
                    EXPECT_NEAR(CS_csParallelScale(system, ll.data()), std::hypot(east.x, east.y), 2e-5);
                }
                // The two angles must cancel. If the image of north leans 1 degree towards
                // positive x, atan2(x, y) gives 1, and the convergence has to be -1. The remainder
                // lets a sum of 360 pass as 0.
                EXPECT_NEAR(
                    std::remainder(CS_csConvergence(system, ll.data()) + std::atan2(north.x, north.y) * kRadian, 360),
                    0, 1e-3);
            }
        }
    }
}

// A sphere and an ellipsoid that is nearly one take different formulas in many families, which must agree.
TEST(FurtherProjection, GivesANearSphereWhatItGivesTheSphere) {
    // The polar radius is about 6 mm shorter than the equatorial one. That is enough for the
    // figure not to be a sphere, yet far too little to move a point by the 0.05 allowed below.
    const cs_Eldef_ nearSphere = makeEllipsoid("NEAR", 6371000, 6371000 * (1 - 1e-9));
    for (const auto& [definition, points, tolerance] : cases()) {
        // These families use the equatorial radius alone, so the comparison would tell nothing
        // about them.
        if (isOfTheSphere(definition.projection)) continue;
        const cs_CoordsysSetup_ sphere = setUp(definition, kSphere), near = setUp(definition, nearSphere);
        for (const Point3& ll : points) {
            SCOPED_TRACE(testing::Message() << definition.key << " at " << ll[0] << ' ' << ll[1]);
            Point3 a, b;
            CS_geographicToCs(sphere, a.data(), ll.data());
            CS_geographicToCs(near, b.data(), ll.data());
            EXPECT_LE(std::hypot(a[0] - b[0], a[1] - b[1]), 0.05);
            // The three functions have one signature, so a single loop can call them by pointer.
            for (const auto scale : {CS_csGridScale, CS_csParallelScale, CS_csMeridianScale})
                EXPECT_NEAR(scale(sphere, ll.data()), scale(near, ll.data()), 1e-6);
        }
    }
}

// Checks a local property: a small square of ground must keep its area on the map, however much it
// is sheared or stretched.
TEST(FurtherProjection, KeepsTheAreaOfTheGroundWhereItIsEqualArea) {
    for (const auto& [definition, points, tolerance] : cases()) {
        const std::string_view key = definition.projection;
        if (!isOneOf(key,
                     {"SINUS", "MOLLWEID", "GOODE", "ECKERT4", "ECKERT6", "NEACYL", "TEACYL", "AZMEA", "AE", "BONNE"}))
            continue;
        for (const cs_Eldef_& ellipsoid : figuresOf(key)) {
            const cs_CoordsysSetup_ system = setUp(definition, ellipsoid);
            for (const Point3& ll : points) {
                const auto [north, east] = stepsAt(system, ll);
                // The cross product of the two steps is the area of the image of a unit square of
                // ground. With north {0, 0.8} and east {1.25, 0} it is 0 * 0 - 0.8 * 1.25 = -1:
                // equal in area though not in shape. A map with north up gives a negative sign,
                // hence the absolute value.
                EXPECT_NEAR(std::fabs(north.x * east.y - north.y * east.x), 1, 2e-5)
                    << key << ' ' << ellipsoid.key << ' ' << ll[0] << ' ' << ll[1];
            }
        }
    }
}

// Each definition breaks chosen limits, and the codes reported must be exactly those listed.
// ROBINSON's NAN matters because a comparison with it is false, so a check written as "too small
// or too large" would let it pass.
TEST(FurtherProjection, ListsWhatIsWrongWithItsParameters) {
    const struct {
        cs_Csdef_ definition;
        // In the order in which they are reported. An empty list means that the definition must be
        // accepted: PCARREE is given the same 88 that EDCYL refuses, and must not complain.
        std::vector<int> errors;
    } checks[] = {
        {define("SINUS", {-180}), {216}},
        {define("WINKEL", {181}, {88}), {216, 229}},
        {define("ROBINSON", {NAN}), {216}},
        {define("MILLER", {}, {-180}), {216}},
        {define("EDCYL", {0, 91}, {88}), {215, 229}},
        {define("PCARREE", {0, 0}, {88}), {}},
        {define("NEACYL", {}, {80}), {229}},
        {define("TEACYL", {0, 0}, {}, 0.49), {227}},
        {define("TEACYL", {0, 0}, {}, 1.5), {}},
        {define("CASSINI", {0, -91}, {180.5}), {216, 215}},
        {define("PLYCN", {0, 0}, {-180}), {216}},
        {define("BONNE", {-180, 100}), {216, 215}},
        {define("MODPC", {}, {10, 10, 40, 40}), {206, 204}},
        {define("MODPC", {}, {10, 30, 90, 30}), {249, 213, 232}},
        {define("MODPC", {}, {10, 8, 30, 40}), {233, 232}},
        {define("AZMEA", {0, 0}, {180}), {202}},
        {define("AZMED-ELEV", {0, 0}, {0, 60000}), {254}},
        {define("ORTHO", {0, 90.1}), {215}},
        {define("GNOMONIC", {180, -90}), {}},
    };
    // ElementsAreArray compares order as well as content, so moving one check before another in
    // the library changes the outcome here.
    for (const auto& [definition, expected] : checks)
        EXPECT_THAT(errorsOf(definition), ElementsAreArray(expected)) << definition.key;
}

// Pins the exact status at and around the edges, not just that a point is refused. In this table a
// pole that is refused gives kOutsideRange, while an azimuthal map's own pole is inside at any
// longitude tried.
TEST(FurtherProjection, SaysWhereItLeavesTheMap) {
    const std::initializer_list<double> kSplitLobes = {-1180, -100, -40,  -1040, 30, 180,
                                                       -2180, -160, -100, -2100, 20, 180};
    // The flag after the point tells the direction: true converts degrees to the grid, false
    // converts a grid point back. The EDCYL rows show that distance from the central meridian is
    // not what bounds a longitude: 250 is 280 degrees from -30 and passes, while 300 is 270
    // degrees from 30 and fails.
    const Edge edges[] = {
        {define("MOLLWEID", {}), {10, 90}, true, kOutsideRange},
        {define("SINUS", {}), {4e7, 0}, false, kOutsideDomain},
        {define("EDCYL", {}), {200, 0}, true, kInside},
        {define("EDCYL", {-30}), {250, 0}, true, kInside},
        {define("EDCYL", {30}), {300, 0}, true, kOutsideDomain},
        {define("MILLER", {}, {0}), {0, 1e8}, false, kOutsideDomain},
        {define("NEACYL", {}), {-250, 0}, true, kInside},
        {define("TEACYL", {0, 0}), {120, 10}, true, kOutsideDomain},
        {define("TEACYL", {0, 0}), {1e6, 1.5e7}, false, kOutsideDomain},  // the image of a place 120 degrees off
        {define("MILLER", {}, {0}), {2.1e7, 1e6}, false, kOutsideDomain},
        {define("CASSINI", {0, 0}, {0}), {100, 10}, true, kOutsideDomain},
        {define("CASSINI", {0, 0}, {0}), {0, 90}, true, kOutsideRange},
        {define("PLYCN", {0, 0}, {0}), {100, 10}, true, kOutsideDomain},
        {define("ORTHO", {0, 0}), {120, 0}, true, kOutsideDomain},
        {define("ORTHO", {0, 0}), {1e7, 0}, false, kOutsideDomain},
        {define("GNOMONIC", {0, 0}), {89.95, 0}, true, kOutsideDomain},
        {define("AZMEA", {0, 90}), {0, 0}, false, kInside},
        {define("AZMEA", {0, 90}), {40, 90}, true, kInside},
        {define("AZMEA", {0, 90}), {40, -90}, true, kOutsideRange},
        {define("AZMED", {0, -90}), {0, 0}, false, kInside},
        {define("AZMED", {0, -90}), {40, -90}, true, kInside},
        {define("AZMED", {0, -90}), {40, 90}, true, kOutsideRange},
        {define("AZMED", {0, 40}), {-140, -40}, true, kOutsideDomain},
        {define("AZMED", {0, 40}), {0, 3e7}, false, kOutsideDomain},
        {define("WINKEL", {150}), {-170, 10}, true, kInside},
        {define("VDGRNTN", {0}), {0, 3e7}, false, kOutsideDomain},
        {define("ECKERT6", {0}), {0, 95}, true, kOutsideDomain},
        {define("MODPC", {}, {6, 8, 48, 44}), {56, 46}, true, kOutsideDomain},
        {define("BONNE", {0, 45}), {0, 90}, true, kOutsideRange},
        // Only the eastmost lobe takes its east edge; a lobe from -180 does not start at +180.
        {define("SINUS", {}, kSplitLobes), {180, 10}, true, kInside},
        {define("SINUS", {}, kSplitLobes), {180, -10}, true, kOutsideDomain},
        {define("SINUS", {}, kSplitLobes), {-180, -10}, true, kInside},
        {define("SINUS", {}, kSplitLobes), {190, -10}, true, kOutsideDomain},
    };
    for (const Edge& edge : edges) expectEdge(edge);
}

// Where an inverse's formula wraps round or stops at a pole, its answer would be a place that the forward puts
// elsewhere.
TEST(FurtherProjection, RefusesTheInverseOfAPointBeyondItsOutline) {
    for (const char* key : {"MOLLWEID", "ECKERT4", "ECKERT6", "SINUS", "ROBINSON", "WINKEL", "VDGRNTN"}) {
        const cs_CoordsysSetup_ system = setUp(define(key, {30}));
        // With the central meridian at 30, longitude 210 is the map's east end on the equator. It
        // is written as 210 and not as -150, so that it is drawn at the east end and not at the
        // west.
        Point3 east{210, 0, 0}, north{30, 90, 0};
        // The statuses are left unread, since an edge or a pole may be reported as outside while
        // its coordinates are still given, and these are all that is wanted.
        CS_geographicToCs(system, east.data(), east.data());
        CS_geographicToCs(system, north.data(), north.data());
        const struct {
            Xy share;  // of the distance to the antimeridian on the equator, and to the pole
            // The point {0.95, 0.6} lies within the rectangle around the map but outside its
            // curved outline: for Mollweide's ellipse, 0.95 squared plus 0.6 squared is 1.26, more
            // than 1. A check of the rectangle alone would accept it. The point {0.5, 0.5} gives
            // 0.5 and is inside.
            bool isInside;
        } points[] = {{{0.5, 0.5}, true}, {{1.2, 0}, false}, {{0.95, 0.6}, false}, {{0, 1.05}, false}};
        for (const auto& [share, isInside] : points) {
            // Multiplying the coordinates by a share works because the grid's zero is at the
            // centre of the map; a false origin would have to be added afterwards.
            const Point3 xy{share.x * east[0], share.y * north[1], 0};
            Point3 ll;
            // Both sides are truth values, so any status other than kInside counts as a refusal.
            EXPECT_EQ(CS_csToGeographic(system, ll.data(), xy.data()) == kInside, isInside)
                << key << ' ' << share.x << ' ' << share.y;
        }
    }
}

// Asks the scale functions directly and so can demand 1e-9, where the numeric steps of stepsAt are
// trusted to 2e-5. PLYCN is tried at latitudes 0 and 40, well away from its origin at 30, because
// its whole central meridian is true to scale.
TEST(FurtherProjection, IsTrueToScaleOnItsLinesOfTrueScale) {
    using Scale = double (*)(const cs_CoordsysSetup_&, const double*);
    const struct {
        cs_Csdef_ definition;
        Point3 at;
        Scale scale;
    } lines[] = {
        {define("PLYCN", {0, 30}, {-96}), {-96, 0}, CS_csMeridianScale},
        {define("PLYCN", {0, 30}, {-96}), {-96, 40}, CS_csMeridianScale},
        {define("EDCYL-E", {0, 0}, {45}), {10, 45}, CS_csParallelScale},
        {define("CASSINI", {0, 52}, {13.6}), {13.6, 50}, CS_csMeridianScale},
        {define("AZMED", {140, 10}), {140, 10}, CS_csParallelScale},
    };
    for (const auto& [definition, at, scale] : lines)
        EXPECT_NEAR(scale(setUp(definition), at.data()), 1, 1e-9) << definition.key << ' ' << at[0] << ' ' << at[1];
}

// About a pole these maps' latitude goes as the square root of the grid's distance from the pole's image, so that a
// micrometre of rounding would move the pole by a metre or two.
TEST(FurtherProjection, GivesThePoleBackFromItsImageRoundedToAMicrometre) {
    for (const cs_Csdef_& definition : {define("ECKERT6", {0}), define("ECKERT6", {-20}),
                                        define("AE", {-96, 23}, {29.5, 45.5}), define("AE", {132, 0}, {-18, -36})}) {
        const cs_CoordsysSetup_ system = setUp(definition);
        // The points at 89.999 degrees are some 111 m from a pole. They guard the other side: an
        // inverse that draws points near the pole's image onto the pole must not swallow these.
        for (const Point3& place : {Point3{-100, 90}, Point3{30, -90}, Point3{10, 89.999}, Point3{-60, -89.999}}) {
            Point3 xy, ll;
            ASSERT_EQ(CS_geographicToCs(system, xy.data(), place.data()), kInside);
            // Grid values passed on as text are often rounded like this: 1234.5678914 becomes
            // 1234.567891.
            for (double& value : xy) value = std::round(value * 1e6) / 1e6;
            ASSERT_EQ(CS_csToGeographic(system, ll.data(), xy.data()), kInside) << definition.key << ' ' << place[1];
            // An exact comparison will do, as the latitudes are the literals above and have not
            // been computed.
            const bool isPole = std::fabs(place[1]) == 90;
            // The pole has to come back practically exact; for the others 1e-6 degrees is about
            // 0.1 m on the ground.
            EXPECT_NEAR(ll[1], place[1], isPole ? 1e-12 : 1e-6) << definition.key << ' ' << place[1];
            // The pole is one place whatever its longitude; Eckert's map draws it as a line.
            if (!isPole || definition.projection == std::string("ECKERT6")) {
                EXPECT_NEAR(std::remainder(ll[0] - place[0], 360), 0, 1e-7) << definition.key << ' ' << place[1];
            }
        }
    }
}

// On the sphere this map has x = R cos(latitude) sin(difference in longitude). At 90, 60 that is R
// * 0.5 * 1. The y is R times the angle atan2(tan 60, cos 90), which is a quarter turn.
TEST(FurtherProjection, PutsAPointAQuarterRoundFromTheTransverseCentralMeridianAtItsDistanceFromThatMeridian) {
    const cs_CoordsysSetup_ system = setUp(define("TEACYL", {0, 0}), kSphere);
    const Point3 ll = {90, 60};
    Point3 xy;
    // The point is refused, and yet its coordinates must be written, as the next two lines read
    // them. The status and the result are separate promises.
    EXPECT_EQ(CS_geographicToCs(system, xy.data(), ll.data()), kOutsideDomain);
    EXPECT_NEAR(xy[0], kSphere.equatorialRadius * 0.5, 1e-6);
    EXPECT_NEAR(xy[1], kSphere.equatorialRadius * kHalfPi, 1e-6);
}

// Pins the values that stand in where a formula would divide by zero: 9999.99 where the scale
// grows without bound, and -1 where there is none. The library must return these and not an
// infinity or NaN.
TEST(FurtherProjection, ReportsTheScaleWhereItIsUnboundedOrUndefined) {
    using Scale = double (*)(const cs_CoordsysSetup_&, const double*);
    const struct {
        cs_Csdef_ definition;
        // A reference to one of the shared ellipsoids, which outlive this table.
        const cs_Eldef_& ellipsoid;
        Point3 at;
        Scale scale;
        // MILLER's meridian scale stays finite at the pole: it is 1 / cos(0.8 * latitude), and 1 /
        // cos(72 degrees) is 3.23607, although its parallel scale there is unbounded.
        double expected;
    } poles[] = {
        {define("AZMEA", {0, 90}), kEarth, {0, 90}, CS_csParallelScale, 1},
        {define("AZMEA", {0, 90}), kEarth, {0, -90}, CS_csParallelScale, 9999.99},
        {define("AZMEA", {0, -90}), kEarth, {0, 90}, CS_csParallelScale, 9999.99},
        {define("AZMEA", {0, 90}), kSphere, {0, -90}, CS_csParallelScale, 9999.99},
        {define("AZMED", {0, 90}), kEarth, {0, -90}, CS_csParallelScale, 9999.99},
        {define("MILLER", {}, {0}), kSphere, {0, 90}, CS_csParallelScale, 9999.99},
        {define("MILLER", {}, {0}), kSphere, {0, 90}, CS_csMeridianScale, 3.2360679774997894},
        {define("CASSINI", {0, 0}, {0}), kSphere, {90, 0}, CS_csMeridianScale, 9999.99},
        {define("NEACYL", {}), kEarth, {0, 90}, CS_csParallelScale, 9999.99},
        {define("LMTAN", {3, 46.5}), kEarth, {0, 90}, CS_csGridScale, 9999.99},
        {define("LMTAN", {3, 46.5}), kEarth, {0, -90}, CS_csGridScale, 9999.99},
        {define("LMTAN", {3, 46.5}), kEarth, {0, 90}, CS_csMeridianScale, -1},
        // The cone's scale grows without bound towards either pole; at its apex it has no value.
        {define("LM", {0, 50}, {40, 60}), kEarth, {0, 90}, CS_csGridScale, -1},
        {define("LM", {0, 50}, {40, 60}), kEarth, {0, -90}, CS_csGridScale, 9999.99},
        {define("LM", {0, -50}, {-40, -60}), kEarth, {0, -90}, CS_csGridScale, -1},
        {define("LM1SP", {0, 45}), kEarth, {10, 90}, CS_csGridScale, -1},
        // On the ellipsoid the oblique Mercator's scale falls to 0 at a pole.
        {define("HOM1UV", {}, {-133.67, 57, 323.13}), kEarth, {0, 90}, CS_csGridScale, 0},
        {define("HOM1XY", {}, {-133.67, 57, 323.13}), kEarth, {0, 90}, CS_csGridScale, 0},
        {define("HOM1XY", {}, {20, -30, 40}), kEarth, {0, -90}, CS_csGridScale, 0},
        {define("HOM2UV", {0, 45}, {-84, 42, -87, 47}), kEarth, {0, 90}, CS_csGridScale, 0},
        {define("HOM2XY", {0, -17}, {178, -19, -179, -15}), kEarth, {0, -90}, CS_csGridScale, 0},
        {define("RSKEW", {}, {102, 4, -37}), kEarth, {0, 90}, CS_csGridScale, 0},
        {define("RSKEWC", {}, {47, -19, 160}), kEarth, {0, -90}, CS_csGridScale, 0},
        {define("RSKEWO", {}, {102, 4, 323.13}), kEarth, {0, 90}, CS_csMeridianScale, 0},
    };
    for (const auto& [definition, ellipsoid, at, scale, expected] : poles)
        EXPECT_NEAR(scale(setUp(definition, ellipsoid), at.data()), expected, 1e-9)
            << definition.key << ' ' << ellipsoid.key << ' ' << at[0] << ' ' << at[1];
}

// The grid distance over the ground, across a short step about the point along its meridian or parallel: the
// radius of curvature of the one, and that of the other.
double scaleOverStep(const cs_CoordsysSetup_& system, const Point3& at, bool isAlongParallel) {
    // About 11 mm to each side along a meridian. The step must not cross the pole: from 89.99999
    // the 1e-4 of stepsAt would, being ten times the distance left.
    constexpr double kStep = 1e-7;  // degrees
    Point3 from = at, to = at, a, b;
    // Index 0 is the longitude, which changes along a parallel; index 1 is the latitude, which
    // changes along a meridian.
    from[isAlongParallel ? 0 : 1] -= kStep;
    to[isAlongParallel ? 0 : 1] += kStep;
    CS_geographicToCs(system, a.data(), from.data());
    CS_geographicToCs(system, b.data(), to.data());
    const double e2 = 1 - square(kEarth.polarRadius / kEarth.equatorialRadius), phi = at[1] * M_PI / 180;
    const double w = std::sqrt(1 - e2 * square(std::sin(phi)));
    // Along the parallel this is the radius of its circle, a cos(phi) / w; along the meridian it
    // is a (1 - e2) / w^3. At the equator w is 1, and they are a and a (1 - e2).
    const double radius = isAlongParallel ? kEarth.equatorialRadius / w * std::cos(phi)
                                          : kEarth.equatorialRadius * (1 - e2) / (w * w * w);
    // The radius times the step's angle in radians is the ground length, with 2 * kStep because
    // the step runs to both sides.
    return std::hypot(b[0] - a[0], b[1] - a[1]) / (radius * 2 * kStep * M_PI / 180);
}

// Near the poles, where the scale changes fast, and far round the globe.
TEST(FurtherProjection, GivesTheScaleOfItsOwnForwardEverywhereItHasOne) {
    const struct {
        cs_Csdef_ definition;
        Point3 at;
        bool isAlongParallel;
    } cases[] = {
        {define("LMTAN", {3, 46.5}), {10, 89.999}, false},
        {define("LMTAN", {3, 46.5}), {10, -60}, false},
        {define("AZMEA", {0, 90}), {10, 60}, true},
        {define("HOM1XY", {}, {-133.67, 57, 323.13}), {0, 0}, false},
        {define("HOM1XY", {}, {-133.67, 57, 323.13}), {100, 57}, false},
        {define("HOM1XY", {}, {-133.67, 57, 323.13}), {30, -89.9}, false},
    };
    for (const auto& [definition, at, isAlongParallel] : cases) {
        const cs_CoordsysSetup_ system = setUp(definition);
        const double expected = scaleOverStep(system, at, isAlongParallel);
        // The tolerance is relative, since near a pole the scale of a conformal map can be very
        // large and a fixed one would ask for more digits than the step can give.
        EXPECT_NEAR(CS_csGridScale(system, at.data()), expected, 1e-5 * expected)
            << definition.key << ' ' << at[0] << ' ' << at[1];
    }
    // The polar azimuthal equal-area is true to scale at its pole, and all but so a metre from it.
    for (const double latitude : {89.99999, -89.99999}) {
        const cs_CoordsysSetup_ system = setUp(define("AZMEA", {0, latitude > 0 ? 90.0 : -90.0}));
        const Point3 at{10, latitude, 0};
        EXPECT_NEAR(CS_csGridScale(system, at.data()), 1, 1e-9) << latitude;
        // At about 1.1 m from the pole the step along the parallel is some 4 nanometres long.
        // Doubles still resolve it because the pole's image is the grid's zero, so the coordinates
        // are themselves small.
        EXPECT_NEAR(scaleOverStep(system, at, true), 1, 1e-6) << latitude;
    }
}

// The convergence steps north from the point, which beyond the pole is no longer on the map.
TEST(FurtherProjection, HasNoConvergenceAtThePole) {
    for (const char* key : {"MOLLWEID", "ECKERT6", "ROBINSON", "BONNE", "PLYCN", "AZMED", "AE", "TEACYL"}) {
        const cs_Csdef_ definition = define(key, {0, 30}, {20, 40});
        for (const cs_Eldef_& ellipsoid : figuresOf(key)) {
            const cs_CoordsysSetup_ system = setUp(definition, ellipsoid);
            const Point3 pole{10, 90};
            // The answer is a fixed marker and not a computed angle, so it is compared for
            // equality.
            EXPECT_EQ(CS_csConvergence(system, pole.data()), kNoConvergence) << key << ' ' << ellipsoid.key;
        }
    }
}

// Across the radius from the origin, on the ellipsoid: nearly the sphere's 1 / cos(z / 2) and z / sin z.
TEST(FurtherProjection, ScalesAzimuthalMapsAcrossTheRadius) {
    // The angle at the centre of a sphere between 0, 40 and 50, 20, by the law of cosines:
    // acos(0.683), or about 47 degrees. It serves the two rows where the point is neither on the
    // origin's meridian nor on the equator.
    const double kObliqueDistance = std::acos(std::sin(40 * kDegree) * std::sin(20 * kDegree) +
                                              std::cos(40 * kDegree) * std::cos(20 * kDegree) * std::cos(50 * kDegree));
    const struct {
        cs_Csdef_ definition;
        Point3 at;
        // Worked out for the sphere. From 10, 40 to 10, -20 is 60 degrees, which gives 1 / cos 30
        // = 1.155 for the equal-area map and 1.0472 / 0.8660 = 1.209 for the equidistant one. The
        // tolerance of 0.01 leaves room for the flattening of the ellipsoid.
        double expected;
    } cases[] = {
        {define("AZMEA", {0, 0}), {60, 0}, 1 / std::cos(kPi / 6)},
        {define("AZMEA", {0, 0}), {0, 60}, 1 / std::cos(kPi / 6)},
        {define("AZMEA", {10, 40}), {10, -20}, 1 / std::cos(kPi / 6)},
        {define("AZMED", {0, 0}), {60, 0}, (kPi / 3) / std::sin(kPi / 3)},
        {define("AZMED", {10, 40}), {10, -20}, (kPi / 3) / std::sin(kPi / 3)},
        {define("AZMEA", {0, 40}), {50, 20}, 1 / std::cos(kObliqueDistance / 2)},
        {define("AZMED", {0, 40}), {50, 20}, kObliqueDistance / std::sin(kObliqueDistance)},
    };
    for (const auto& [definition, at, expected] : cases)
        EXPECT_NEAR(CS_csParallelScale(setUp(definition), at.data()), expected, 0.01)
            << definition.key << ' ' << at[0] << ' ' << at[1];
}

// Rounding must not take a square root or an inverse sine out of its domain at the origin itself.
TEST(FurtherProjection, PutsItsOriginOnTheFalseOrigin) {
    for (const char* key : {"AZMED", "AZMEA", "ORTHO", "GNOMONIC"}) {
        for (const double latitude : {12.0, -37.0, 0.0}) {
            for (const cs_Eldef_& ellipsoid : {kSphere, kEarth}) {
                cs_Csdef_ definition = define(key, {-70, latitude});
                // Two different values other than zero, so that a result left at zero, or with its
                // axes swapped, cannot pass.
                definition.falseEasting = 1000;
                definition.falseNorthing = 2000;
                const cs_CoordsysSetup_ system = setUp(definition, ellipsoid);
                const Point3 origin = {-70, latitude};
                Point3 xy, back;
                EXPECT_EQ(CS_geographicToCs(system, xy.data(), origin.data()), kInside) << key << ' ' << latitude;
                EXPECT_NEAR(xy[0], 1000, 1e-6) << key << ' ' << latitude;
                EXPECT_NEAR(xy[1], 2000, 1e-6) << key << ' ' << latitude;
                // On the way back the distance from the origin is zero or a trace of rounding, and
                // a formula that divides by it to find the direction would give no number.
                EXPECT_EQ(CS_csToGeographic(system, back.data(), xy.data()), kInside) << key << ' ' << latitude;
                EXPECT_NEAR(back[1], latitude, 1e-9) << key;
            }
        }
    }
}

// Beyond the gnomonic horizon a point lies on its rim, in its direction from the origin; the antipode, which lies in
// every direction, due north.
TEST(FurtherProjection, PutsWhatLiesBeyondTheGnomonicHorizonOnItsRim) {
    const cs_CoordsysSetup_ system = setUp(define("GNOMONIC", {0, 0}));
    // The rim lies where the cosine of the distance from the origin falls to 0.0015, at about
    // 89.91 degrees, and its tangent puts it some 667 radii out. So the case at latitude -89.95 is
    // already beyond it, though short of 90 degrees.
    const double rim = system.datum.equatorialRadius * std::tan(std::acos(0.0015));
    const struct {
        Point3 at;
        // Clockwise from north, hence x goes with the sine and y with the cosine. From 0, 0 the
        // shortest way to 180, 10 leads over the north pole, which gives 0.
        double azimuth;  // degrees
    } cases[] = {{{120, 0}, 90}, {{-150, 0}, -90}, {{0, -89.95}, 180}, {{180, 10}, 0}, {{180, 0}, 0}};
    for (const auto& [at, azimuth] : cases) {
        Point3 xy;
        EXPECT_EQ(CS_geographicToCs(system, xy.data(), at.data()), kOutsideDomain) << at[0];
        EXPECT_NEAR(xy[0], rim * std::sin(azimuth * kDegree), 1e-3 * rim) << at[0];
        EXPECT_NEAR(xy[1], rim * std::cos(azimuth * kDegree), 1e-3 * rim) << at[0];
        EXPECT_EQ(CS_csParallelScale(system, at.data()), 9999.99) << at[0];
    }
}

// A central meridian near the antimeridian: points just across it lie close by.
TEST(FurtherProjection, TakesPointsAcrossTheAntimeridianAsNear) {
    const struct {
        cs_Csdef_ definition;
        Point3 at;
    } cases[] = {
        {define("BONNE", {179.3, 45}), {-179.9, 50}},
        {define("PLYCN", {0, 30}, {179.3}), {-179.9, 35}},
        {define("MODPC", {}, {178, 180, 48, 44}), {-179.9, 46}},
        {define("MODPC", {}, {-178, -176, 48, 44}), {179.9, 46}},
        {define("CASSINI", {0, 52}, {179.3}), {-179.9, 50}},
        {define("TEACYL", {179.3, 0}), {-179.9, 50}},
    };
    for (const auto& [definition, at] : cases) {
        const cs_CoordsysSetup_ system = setUp(definition);
        Point3 xy, back;
        EXPECT_EQ(system.slots->geographicCheck({&at, 1}), kInside) << definition.key;
        EXPECT_EQ(CS_geographicToCs(system, xy.data(), at.data()), kInside) << definition.key;
        EXPECT_EQ(CS_csToGeographic(system, back.data(), xy.data()), kInside) << definition.key;
        // The inverse may name the meridian as -179.9 or 180.1; the remainder accepts either.
        EXPECT_NEAR(std::remainder(back[0] - at[0], 360), 0, 1e-7) << definition.key;
    }
}

// A range that starts on the prime meridian or the equator is still the definition's own.
TEST(FurtherProjection, KeepsTheRangesThatItsDefinitionGives) {
    cs_Csdef_ definition = define("ROBINSON", {10});
    // Both ranges have a corner or a bound at 0, the very value that a range left unset would
    // hold, so a test of single fields against zero would take them for missing.
    definition.geographicRange = {{0, 0}, {90, 60}};
    definition.gridRange = {{0, -3e6}, {8e6, 0}};
    const cs_CoordsysSetup_ system = setUp(definition);
    // Limits in longitude are kept relative to the central meridian: 0 - 10 is -10. The latitude
    // and the grid limits stand as given.
    EXPECT_EQ(system.geographicLimits.min.x, -10);
    EXPECT_EQ(system.geographicLimits.max.y, 60);
    EXPECT_EQ(system.gridLimits.max.x, 8e6);
    EXPECT_EQ(system.gridLimits.max.y, 0);
    // Relative to the central meridian of 10 these are at 40, inside the range of -10 to 80, and
    // at -70, outside it.
    const Point3 inside = {50, 30}, beyond = {-60, -30};
    EXPECT_EQ(CS_geographicRangeCheck(system, {&inside, 1}), kInside);
    EXPECT_NE(CS_geographicRangeCheck(system, {&beyond, 1}), kInside);
}

// The range checks take several points as one line. Each point may be on the map by itself, and
// the line is still refused if it passes from one lobe to another, as it would cross the gap
// between them.
TEST(FurtherProjection, KeepsEachLineToOneLobe) {
    const cs_CoordsysSetup_ goode =
        setUp(define("GOODE", {}, {-180, -100, -40, -40, 30, 180, -2180, -160, -100, -2100, -60, -20}));
    const cs_CoordsysSetup_ sinus =
        setUp(define("SINUS", {}, {-180, -100, -40, -40, 30, 180, -2180, -160, -100, -2100, -60, -20}));
    // The northern lobes meet at -40. The first pair lies west of it, within -180 to -40; the
    // second has one point on each side.
    const Point3 oneLobe[] = {{-170, 10}, {-50, 60}}, twoLobes[] = {{-50, 10}, {-30, 10}};
    EXPECT_EQ(CS_geographicRangeCheck(sinus, oneLobe), kInside);
    EXPECT_EQ(CS_geographicRangeCheck(sinus, twoLobes), kOutsideDomain);
    Point3 grid[2];
    // Converted one at a time, so that the grid check below gets two points of the map, and it is
    // their pairing that it has to refuse.
    for (int i = 0; i < 2; ++i) CS_geographicToCs(goode, grid[i].data(), twoLobes[i].data());
    EXPECT_EQ(CS_gridRangeCheck(goode, grid), kOutsideDomain);
    Point3 western = {-180, -10}, xy;
    EXPECT_EQ(CS_geographicToCs(goode, xy.data(), western.data()), kInside);
    EXPECT_EQ(CS_csToGeographic(goode, xy.data(), xy.data()), kInside);
    // The antimeridian may come back as -180 or as 180; adding 180 gives 0 or 360, and both leave
    // no remainder.
    EXPECT_NEAR(std::remainder(xy[0] + 180, 360), 0, 1e-9);
}

TEST(FurtherProjection, RefusesAPointBetweenOrBeyondItsLobes) {
    const std::initializer_list<double> lobes = {-1180, -100,  -40, -1040, 30,    180, -2180, -160,
                                                 -100,  -2100, -60, -20,   -2020, 20,  180};
    for (const char* key : {"GOODE", "MOLLWEID", "SINUS"}) {
        const cs_CoordsysSetup_ system = setUp(define(key, {}, lobes));
        for (const double latitude : {-30.0, -60.0, -85.0}) {
            // Two places 0.001 degrees to either side of the southern lobes' common edge at -100,
            // about 200 m apart at the equator and less here, and one on the outer edge of the
            // westmost lobe.
            Point3 west{-100.001, latitude, 0}, east{-99.999, latitude, 0}, edge{-180, latitude, 0};
            for (Point3* point : {&west, &east, &edge}) CS_geographicToCs(system, point->data(), point->data());
            // Makes sure that there is a gap to test. The two neighbours belong to lobes with
            // different central meridians, so their images part by more than a kilometre even at
            // latitude -85.
            ASSERT_GT(east[0] - west[0], 1000) << key << ' ' << latitude;
            // The gap point is halfway between the two images, at their common height; the other
            // is 100 km west of the map's edge at that latitude.
            const Point3 gap{(west[0] + east[0]) / 2, west[1], 0}, beyond{edge[0] - 100000, edge[1], 0};
            for (const Point3& xy : {gap, beyond}) {
                Point3 ll;
                EXPECT_NE(CS_csToGeographic(system, ll.data(), xy.data()), kInside)
                    << key << ' ' << xy[0] << ' ' << xy[1];
                EXPECT_NE(CS_gridRangeCheck(system, {&xy, 1}), kInside) << key << ' ' << xy[0] << ' ' << xy[1];
            }
        }
    }
}

// Mollweide's auxiliary angle, from u - sin u = pi (1 - sin phi) with u = pi - 2 theta, by bisection in long double.
double mollweideThetaByBisection(double latitude) {
    // Uses 1 - sin(phi) = 2 sin^2((pi/2 - phi) / 2). Taken directly at 89.99999 degrees, the
    // difference would be about 1.5e-14 and have lost nearly all its digits.
    const long double pi = 3.141592653589793238462643383279L, half = (pi / 2 - latitude * pi / 180) / 2;
    const long double c = 2 * pi * sinl(half) * sinl(half);
    // The left side, u - sin u, never falls and goes from 0 to pi over this interval, so there is
    // one root for latitudes from 0 to 90; southern ones are not covered. At latitude 0, c is pi,
    // u is pi and theta is 0; at 90, c is 0, u is 0 and theta is a quarter turn.
    long double low = 0, high = pi;
    // More halvings than a long double has digits: the last ones change nothing, and no test of
    // convergence is needed.
    for (int i = 0; i < 200; ++i) {
        const long double u = (low + high) / 2;
        (u - sinl(u) < c ? low : high) = u;
    }
    return static_cast<double>((pi - low) / 2);
}

TEST(FurtherProjection, DrawsMollweidesPolarCapExactly) {
    for (const char* key : {"MOLLWEID", "GOODE"}) {
        const cs_CoordsysSetup_ system = setUp(define(key, {}), kSphere);
        for (const double latitude : {85.0, 89.9, 89.999, 89.99999}) {
            const double theta = mollweideThetaByBisection(latitude), radius = kSphere.equatorialRadius;
            // Mollweide's x is 2 sqrt(2) / pi * R * longitude * cos(theta). Near the pole
            // cos(theta) is small, so an error in theta shows directly in x, the more so at
            // longitude 170.
            const double x = 2 * std::sqrt(2.0) / M_PI * radius * (170 * M_PI / 180) * std::cos(theta);
            Point3 xy{170, latitude, 0};
            EXPECT_EQ(CS_geographicToCs(system, xy.data(), xy.data()), kInside) << key << ' ' << latitude;
            EXPECT_NEAR(xy[0], x, 0.001) << key << ' ' << latitude;
            // Goode's map shifts its Mollweide caps in y to join them to the sinusoidal belt, so
            // this formula holds for its x but not for its y.
            if (std::string_view(key) == "MOLLWEID") {
                EXPECT_NEAR(xy[1], std::sqrt(2.0) * radius * std::sin(theta), 0.001);
            }
        }
    }
}

TEST(FurtherProjection, NeverHangsOrGivesNoNumberForAFiniteInput) {
    // Poles and a latitude just off one, longitudes at and past the antimeridian, distances in
    // metres, and 1e300, whose square overflows to infinity. Each serves as either coordinate, in
    // degrees and on the grid alike.
    const double values[] = {0, 90, -90, 180, -180, 270, 95, -89.99999999, 1e7, -3e7, 1e300, -1e300, NAN, INFINITY};
    for (const auto& [definition, points, tolerance] : cases()) {
        for (const cs_Eldef_& ellipsoid : {kEarth, kSphere}) {
            const cs_CoordsysSetup_ system = setUp(definition, ellipsoid);
            for (const double first : values) {
                for (const double second : values) {
                    const Point3 in{first, second, 0};
                    for (const auto convert : {CS_geographicToCs, CS_csToGeographic}) {
                        Point3 out;
                        const int status = convert(system, out.data(), in.data());
                        // Fails in one case: a finite input, a status of kInside and a result that
                        // is no number. A refused point may leave anything in its output. The sums
                        // test two values at once, and even 1e300 + 1e300 stays finite.
                        EXPECT_TRUE(!std::isfinite(first + second) || status != kInside ||
                                    std::isfinite(out[0] + out[1]))
                            << definition.key << ' ' << first << ' ' << second;
                    }
                    // The results are dropped, as there is nothing to compare them with; what
                    // counts is that an iteration inside ends on such input.
                    for (const auto query : {CS_csGridScale, CS_csParallelScale, CS_csMeridianScale, CS_csConvergence})
                        query(system, in.data());
                    for (const auto check : {CS_geographicRangeCheck, CS_gridRangeCheck}) check(system, {&in, 1});
                }
            }
        }
    }
}

TEST(ProjectionTable, HasAFamilyForEveryRow) {
    // A fixed count, so that a row added to the table or lost from it is noticed; whoever adds one
    // has to change this number as well.
    EXPECT_EQ(ProjectionTable().size(), 71u);
    // A row without a family would have a key but no formulas behind it.
    for (const cs_ProjectionRow_& row : ProjectionTable()) EXPECT_TRUE(row.family) << row.key;
}

}  // namespace
