/*
 * Holds the projections to reference points from text files and to rules shared by them all, such
 * as round trips and finite results. samplesOf turns the lines of the files into samples, and a
 * sample's setUp makes the system that the EveryProjection tests convert with. Other tests define
 * systems by hand for the hard places: the cut of a cone, the poles and longitudes far from the
 * origin. The last ones cover geodesics and the descriptions and defaults of projection
 * parameters.
 */
#include <terravex/coordsys/Setup.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Geodesic.h>
#include <terravex/support/Units.h>

#include "ReferenceFile.h"
#include "SystemFixture.h"

namespace {

// A system of the reference files, with its points.
struct Sample {
    cs_Csdef_ definition;
    // The reference lines give their own semi-axes, so each sample carries its ellipsoid with it.
    cs_Eldef_ ellipsoid;
    std::vector<ReferenceLine> points;

    // Gives null when the definition is refused, with the reason in CS_lastErrorMessage.
    CoordsysSetupPtr setUp() const { return CS_csSetupFromDefs(definition, nullptr, ellipsoid); }
};

// A line of kind point belongs to the system line before it, and any other line starts a new
// system. A file must therefore begin with a system, since back() on an empty vector is undefined.
std::vector<Sample> samplesOf(std::initializer_list<const char*> files) {
    std::vector<Sample> samples;
    for (const char* file : files) {
        for (const ReferenceLine& line : readReference(file)) {
            if (line.kind == "point") {
                samples.back().points.push_back(line);
                continue;
            }
            cs_Csdef_ system = makeSystem(line.words[0], line.values.at("key"));
            setText(system.unit, line.values.at("unit"));
            system.originLongitude = line.number("lon0");
            system.originLatitude = line.number("lat0");
            system.scaleReduction = line.number("k0");
            system.falseEasting = line.number("x0");
            system.falseNorthing = line.number("y0");
            system.quadrant = static_cast<std::int16_t>(line.number("quadrant"));
            // The file counts parameters from p1 to p24, the array from 0, so p1 lands in
            // parameters[0].
            for (int i = 0; i < 24; ++i)
                system.parameters[i] = line.number(std::string("p").append(std::to_string(i + 1)));
            samples.push_back({system, makeEllipsoid("E", line.number("a"), line.number("b")), {}});
        }
    }
    // Samples whose projection has no family in the table are dropped only after reading. Dropping
    // a system earlier would hang its points on the one before it. The key must be in the table,
    // as the result of the search is dereferenced at once.
    std::erase_if(samples, [](const Sample& sample) { return !findProjection(sample.definition.projection)->family; });
    return samples;
}

std::vector<Sample> allSamples() { return samplesOf({"projections-conformal.txt", "projections-further.txt"}); }

// The words of a point are longitude, latitude, the two grid coordinates and a tolerance in the
// system's unit, then optionally scale and convergence. Each direction starts from the reference
// values and not from the other's result, so that errors of the two cannot cancel.
void expectPoint(const cs_CoordsysSetup_& system, const ReferenceLine& point) {
    SCOPED_TRACE(std::string(system.definition.key) + ": " + point.text);
    const double ll[3] = {point.number(0), point.number(1)}, xy[3] = {point.number(2), point.number(3)},
                 tolerance = point.number(4);
    double result[3];
    EXPECT_EQ(CS_geographicToCs(system, result, ll), kInside);
    EXPECT_LE(std::hypot(result[0] - xy[0], result[1] - xy[1]), tolerance);
    EXPECT_EQ(CS_csToGeographic(system, result, xy), kInside);
    // The ground distance is in metres and is brought to the system's unit to compare with the
    // tolerance: with a unit of 0.5 m, a miss of 1 m counts as 2.
    EXPECT_LE(groundDistance(result, ll) / system.definition.unitScale, tolerance);
    // A shorter line has no reference for scale and convergence.
    if (point.words.size() < 7) return;
    EXPECT_NEAR(CS_csGridScale(system, ll), point.number(5), 2e-7);
    // The remainder takes out whole turns, so 179.9999995 against -180 differs by 5e-7 and not by
    // almost 360.
    EXPECT_NEAR(std::remainder(CS_csConvergence(system, ll) - point.number(6), 360), 0, 2e-6);
}

TEST(EveryProjection, MeetsTheReferencePoints) {
    for (const Sample& sample : allSamples()) {
        const CoordsysSetupPtr system = sample.setUp();
        // An assertion, because the loop below dereferences the pointer.
        ASSERT_TRUE(system) << CS_lastErrorMessage;
        for (const ReferenceLine& point : sample.points) expectPoint(*system, point);
    }
}

TEST(EveryProjection, RoundTripsInEveryQuadrantAndUnitWithTheSameScale) {
    // Taken by value, since the loop below writes quadrant and unit into the sample's definition.
    for (Sample sample : allSamples()) {
        const CoordsysSetupPtr original = sample.setUp();
        const Point3 ll{sample.points[0].number(0), sample.points[0].number(1)};
        // In metres: twice the reference tolerance, for a way there and back, but at least 2 mm. A
        // tolerance of 0.003 in a system in metres allows 0.006.
        const double tolerance = std::max(0.002, 2 * sample.points[0].number(4) * original->definition.unitScale);
        // An elevation in the system's unit would change with it.
        const bool hasUnitParameter = std::ranges::any_of(findProjection(original->code)->parameterKinds, [](int kind) {
            return PrjParmKindTable()[kind].kind == ParameterKind::Elevation;
        });
        for (sample.definition.quadrant = -4; sample.definition.quadrant <= 4; ++sample.definition.quadrant) {
            SCOPED_TRACE(testing::Message() << sample.definition.key << " in quadrant " << sample.definition.quadrant);
            // Odd quadrants are tried in feet and even ones in metres; -3 % 2 is -1, which also
            // counts as true. Geographic systems keep their unit, as feet and metres do not
            // measure angles.
            if (!original->isGeographic() && !hasUnitParameter)
                setText(sample.definition.unit, sample.definition.quadrant % 2 ? "FOOT" : "METER");
            const CoordsysSetupPtr system = sample.setUp();
            Point3 xy, back;
            EXPECT_EQ(CS_geographicToCs(*system, xy.data(), ll.data()), kInside);
            EXPECT_EQ(CS_csToGeographic(*system, back.data(), xy.data()), kInside);
            EXPECT_LE(groundDistance(back.data(), ll.data()), tolerance);
            // Scale is a property of the place on the map, so neither the unit nor the direction
            // of the axes may change it.
            EXPECT_NEAR(CS_csGridScale(*system, ll.data()), CS_csGridScale(*original, ll.data()), 1e-6);
            // Negating or swapping axes exchanges lower and upper limits, which must come out in
            // order again. The range check may still find the point outside the useful range, but
            // not outside the domain.
            EXPECT_TRUE(system->gridLimits.isOrdered());
            EXPECT_NE(CS_gridRangeCheck(*system, {&xy, 1}), kOutsideDomain);
        }
    }
}

TEST(EveryProjection, NeverHangsOrPassesOffWhatIsNoNumber) {
    // Poles, the far meridian, a latitude past the pole, grid-sized numbers, values near overflow
    // and non-numbers. The 12 values make 144 pairs, each used both as degrees and as a grid
    // point.
    const double values[] = {0, 90, -90, 180, -180, 95, 1e7, -3e7, 1e300, -1e300, NAN, INFINITY};
    for (const Sample& sample : allSamples()) {
        const CoordsysSetupPtr system = sample.setUp();
        for (const double first : values) {
            for (const double second : values) {
                const Point3 in{first, second};
                for (const auto convert : {CS_geographicToCs, CS_csToGeographic}) {
                    double out[3];
                    EXPECT_TRUE(convert(*system, out, in.data()) != kInside || std::isfinite(out[0] + out[1]))
                        << sample.definition.key;
                }
                // The results are ignored here and in the checks below: what counts is that the
                // calls return.
                for (const auto query : {CS_csGridScale, CS_csParallelScale, CS_csMeridianScale, CS_csConvergence})
                    query(*system, in.data());
                for (const auto check : {CS_geographicRangeCheck, CS_gridRangeCheck}) check(*system, {&in, 1});
            }
        }
    }
}

// A line must not cross the cut of a cone, nor reach a quarter turn from the meridian of a transverse or oblique map.
TEST(RangeCheck, RefusesALineThatLeavesTheMapBetweenItsEnds) {
    // The cut lies opposite the origin's longitude. For LMTAN at -100 it is at 80, between 79 and
    // 81; for EDCNC at -96 it is at 84, between 83 and 85; for BONNE at 10 it is at -170. Both
    // ends are good points by themselves, so only a check of the line between them can refuse it.
    const struct {
        cs_Csdef_ definition;
        Point3 from, to;
        int status;
    } lines[] = {
        {defineSystem("LM", {0, 45}, {40, 50}, 1), {-10, 45}, {10, 48}, kInside},
        {defineSystem("LM", {0, 45}, {40, 50}, 1), {179, 45}, {-179, 45}, kOutsideDomain},
        {defineSystem("LM", {0, -45}, {-40, -50}, 1), {179, -45}, {-179, -45}, kOutsideDomain},
        {defineSystem("LMTAN", {-100, 45}, {}, 1), {79, 45}, {81, 45}, kOutsideDomain},
        {defineSystem("AE", {-96, 23}, {29.5, 45.5}, 1), {83, 40}, {85, 40}, kOutsideDomain},
        {defineSystem("EDCNC", {-96, 23}, {29.5, 45.5}, 1), {-100, 40}, {-90, 30}, kInside},
        {defineSystem("EDCNC", {-96, 23}, {29.5, 45.5}, 1), {83, 40}, {85, 40}, kOutsideDomain},
        {defineSystem("BONNE", {10, 45}, {}, 1), {-171, 50}, {-169, 50}, kOutsideDomain},
        {defineSystem("BONNE", {10, 45}, {}, 1), {0, 50}, {20, 40}, kInside},
    };
    for (const auto& [definition, from, to, status] : lines) {
        SCOPED_TRACE(testing::Message() << definition.key << " from " << from[0] << " to " << to[0]);
        const cs_CoordsysSetup_ system = setUp(definition);
        Point3 line[] = {from, to};
        EXPECT_EQ(system.slots->geographicCheck(line), status);
        // The same array is turned into grid points in place, so the geographic check has to come
        // first. Both checks must then give the same status for the same line.
        for (Point3& point : line) CS_geographicToCs(system, point.data(), point.data());
        EXPECT_EQ(system.slots->gridCheck(line), status);
    }
    // The meridian is 9 in these systems, and 100 lies 91 degrees from it, just past the quarter
    // turn.
    const Point3 wide[] = {{5, 40}, {100, 45}}, near[] = {{5, 40}, {15, 45}, {8, 50}, {6, 42}};
    for (const cs_Csdef_& definition : {defineSystem("TM", {}, {9}, 1), defineSystem("TM-SNYDER", {}, {9}, 1),
                                        defineSystem("RSKEW", {}, {9, 45, 10}, 1)}) {
        SCOPED_TRACE(definition.key);
        const cs_CoordsysSetup_ system = setUp(definition);
        EXPECT_EQ(system.slots->geographicCheck(wide), kOutsideDomain);
        EXPECT_EQ(system.slots->geographicCheck(near), kInside);
        EXPECT_EQ(system.slots->geographicCheck({near, 1}), kInside);
        // One, two or four points can be judged, but three are refused with a status and an error
        // of their own.
        EXPECT_EQ(system.slots->geographicCheck({near, 3}), kNotConverged);
        EXPECT_EQ(CS_lastErrorCode, Error::RegionTooSmall);
    }
}

// The inverse reports a pole as what it is: a valid point at which longitude has no meaning.
TEST(EveryProjection, TakesTheImageOfAPoleBackToThatPole) {
    for (const cs_Csdef_& definition :
         {defineSystem("RSKEW", {}, {102, 4, -37}, 1), defineSystem("HOM1XY", {}, {20, -30, 40}, 1),
          defineSystem("TEACYL", {10, 45}, {}, 1), defineSystem("TM", {}, {9}, 1),
          defineSystem("CASSINI", {0, 52}, {13.6}, 1)}) {
        for (const double pole : {90.0, -90.0}) {
            SCOPED_TRACE(testing::Message() << definition.key << " at " << pole);
            const cs_CoordsysSetup_ system = setUp(definition);
            Point3 point{30, pole};
            // The status of the forward is not looked at; the test is about what the inverse makes
            // of the image.
            CS_geographicToCs(system, point.data(), point.data());
            EXPECT_EQ(CS_csToGeographic(system, point.data(), point.data()), kOutsideRange);
            // Longitude 30 cannot come back from a pole, so only the latitude is compared.
            EXPECT_NEAR(point[1], pole, 1e-9);
        }
    }
}

// An inverse gives the origin's longitude plus the difference, 185 as well as -175; beyond 270 degrees, where the
// geographic side does not reach, it comes back a whole turn nearer.
TEST(EveryProjection, GivesALongitudeThatTheGeographicSideReaches) {
    // From 150, the longitude -175 differs by 35, which gives 185. For -80 the difference is 130
    // and the sum 280, beyond 270, so a turn is taken off. From -150, the longitude 75 differs by
    // -135, and the sum -285 becomes 75.
    const struct {
        cs_Csdef_ definition;
        Point3 point;
        double longitude;
    } cases[] = {
        {defineSystem("MRCAT", {}, {150, 0}, 1), {-80, -20}, -80},
        {defineSystem("MRCAT", {}, {150, 0}, 1), {-175, 10}, 185},
        {defineSystem("AZMEA", {180, 90}, {0}, 1), {-45, 77.31}, -45},
        {defineSystem("AZMEA", {-150, 90}, {0}, 1), {75, 77.31}, 75},
    };
    for (const auto& [definition, point, longitude] : cases) {
        SCOPED_TRACE(testing::Message() << definition.key << " from " << definition.parameters[0] << " at "
                                        << point[0]);
        const cs_CoordsysSetup_ system = setUp(definition);
        Point3 grid, back;
        ASSERT_EQ(CS_geographicToCs(system, grid.data(), point.data()), kInside);
        ASSERT_EQ(CS_csToGeographic(system, back.data(), grid.data()), kInside);
        EXPECT_NEAR(back[0], longitude, 1e-9);
        EXPECT_NEAR(back[1], point[1], 1e-9);
    }
}

TEST(Geodesic, MeetsTheReferenceLines) {
    for (const ReferenceLine& line : readReference("geodesics.txt")) {
        SCOPED_TRACE(line.text);
        // The file gives both semi-axes, and the squared eccentricity follows as 1 - (b / a)^2.
        const double a = line.number(0), e2 = 1 - std::pow(line.number(1) / a, 2), tolerance = line.number(8);
        const double from[] = {line.number(2), line.number(3)}, to[] = {line.number(4), line.number(5)};
        double distance = 0, end[2];
        const double azimuth = CS_geodesicInverse(a, e2, from, to, distance);
        EXPECT_NEAR(distance, line.number(6), tolerance);
        // The error of the azimuth is turned into the sideways shift at the far end, a * sin(s /
        // a) times the angle in radians. Near the antipode the sine goes to zero and so does the
        // shift, which allows for an azimuth that is poorly determined there.
        EXPECT_NEAR(std::remainder(azimuth - line.number(7), 360) * M_PI / 180 * a * std::sin(line.number(6) / a), 0,
                    tolerance);
        EXPECT_EQ(CS_geodesicDirect(a, e2, from, line.number(7), line.number(6), end), 0);
        // The ground distance is scaled from an equatorial radius of 6378137 to that of the line's
        // own ellipsoid.
        EXPECT_LE(groundDistance(end, to) * a / 6378137, tolerance);
    }
}

TEST(Geodesic, FindsTheWayToNearlyTheAntipode) {
    for (const double latitude : {0.0, 30.0}) {
        // The antipode is at longitude 180, only 0.2 degrees further, a region where Vincenty's
        // well-known iteration for the inverse fails to converge.
        const double from[] = {0, latitude}, to[] = {179.8, -latitude};
        double distance = 0, end[2];
        const double azimuth = CS_geodesicInverse(6378137, 0.00669438, from, to, distance);
        // No reference is needed: azimuth and distance from the inverse must lead the direct
        // solution to the same end, within 1 mm.
        CS_geodesicDirect(6378137, 0.00669438, from, azimuth, distance, end);
        EXPECT_LE(groundDistance(end, to), 0.001);
    }
}

TEST(ParameterDescriptions, NumberTheCoefficientPairsAndKnowWhatEachProjectionUses) {
    cs_PrjParmInfo_ info;
    // The index counts from 0 and the coefficients come in pairs, so 5 is the second of the third
    // pair, B3.
    ASSERT_EQ(CS_prjParmInfo(&info, ProjectionCode::Mstero, 5), 1);
    EXPECT_EQ(info.numberedLabel, "Complex Series Coefficient B3");
    ASSERT_EQ(CS_prjParmInfo(&info, ProjectionCode::Utm, 0), 1);
    EXPECT_EQ(info.defaultValue, 30);
    ASSERT_EQ(CS_prjParmInfo(&info, ProjectionCode::Utm, 1), 1);
    EXPECT_EQ(info.defaultValue, 1);
    // A parameter that the projection does not use gives 0, while an index past the last of the 24
    // or an unknown code gives -1. The description may be null when only this answer is wanted.
    EXPECT_EQ(CS_prjParmInfo(nullptr, ProjectionCode::Utm, 2), 0);
    EXPECT_EQ(CS_prjParmInfo(nullptr, ProjectionCode::Utm, 24), -1);
    EXPECT_EQ(CS_prjParmInfo(nullptr, static_cast<ProjectionCode>(2), 0), -1);

    const cs_Csdef_ system = makeSystem("ZONE", "UTM", {33.9, -1});
    // Unlike the index above, the number of a parameter counts from 1 here, and 0 and 25 fall
    // outside and give -1e32.
    EXPECT_EQ(CS_csParmValue(system, 1), 33.9);
    EXPECT_EQ(CS_csParmValue(system, 0), -1e32);
    EXPECT_EQ(CS_csParmValue(system, 25), -1e32);
}

TEST(ParameterDescriptions, FillTheOriginOfAZoneInItsOwnUnit) {
    // The fraction of the zone is dropped: zone 33 has its meridian at 33 * 6 - 183 = 15. The -1
    // means south, which brings the false northing of 10,000,000 m.
    cs_Csdef_ zone = makeSystem("ZONE", "UTM", {33.9, -1});
    setText(zone.unit, "FOOT");
    CS_csDefOriginFill(zone);
    EXPECT_EQ(zone.originLongitude, 15);
    EXPECT_EQ(zone.originLatitude, 0);
    // This is 500,000 m in feet of 1200 / 3937 m. The international foot would give about 3 feet
    // more, far outside the tolerance.
    EXPECT_NEAR(zone.falseEasting, 1640416.6667, 1e-4);
    EXPECT_NEAR(zone.falseNorthing, 32808333.3333, 1e-4);
    EXPECT_EQ(zone.scaleReduction, 0.9996);

    // The fill compares the projection's name with regard to case, so this definition is left as
    // it was.
    cs_Csdef_ lowerCase = makeSystem("ZONE", "utm", {33.9, -1});
    CS_csDefOriginFill(lowerCase);
    EXPECT_EQ(lowerCase.originLongitude, 0);
}

}  // namespace
