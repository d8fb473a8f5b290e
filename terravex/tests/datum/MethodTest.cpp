/*
 * Tests the datum shift methods in two ways. DatumReference reads a reference file in order: a
 * shift line stores datums and a record and sets up both directions, and the point lines after it
 * are measured against them. The other tests create transformation objects from records built in
 * code and run their slots directly, comparing points, statuses and the last error.
 */
#include <terravex/support/Geocentric.h>

#include <random>

#include "ReferenceFile.h"
#include "datum/DatumFixtures.h"

namespace {

using testing::ElementsAre;
using enum GxMethod;

constexpr SevenParameters kOsgb36 = {{446.448, -125.157, 542.06}, {0.15, 0.247, 0.842}, -20.489};

class DatumReference : public ScratchDictionaries {
protected:
    // The radii are one text, equatorial before polar, with the WGS84 pair as default. The first
    // parse stops at the comma and gives 6378137; the second starts behind it and gives
    // 6356752.314245.
    static void putDatum(const std::string& key, const ReferenceLine& line, const std::string& side) {
        const std::string radii = line.values.contains(side) ? line.values.at(side) : "6378137,6356752.314245";
        put(makeEllipsoid(key, common::doublePrefix(radii).value,
                          common::doublePrefix(radii.substr(radii.find(',') + 1)).value));
        put(makeDatum(key, key));
    }

    // Stores the shift, and sets it up by the names of its datums.
    void load(const ReferenceLine& line) {
        const auto row = std::ranges::find(GxMethodTable(), line.values.at("method"), &cs_GxMethodRow_::key);
        ASSERT_NE(row, GxMethodTable().end());
        m_method = row->code;
        // The Wgs72 method accepts just its own pair of datums, as the check test below shows.
        const std::string source = m_method == Wgs72 ? "WGS72" : "FROM", target = m_method == Wgs72 ? "WGS84" : "TO";
        putDatum(source, line, "source");
        putDatum(target, line, "target");
        auto shift = makeShift(source, target, m_method);
        if (m_method == GridInterpolation) {
            addFile(shift.block, GridFormat::Ntv2, "/usr/share/proj/" + line.values.at("file"));
        } else {
            shift.block.analytical = {{{line.number("dx"), line.number("dy"), line.number("dz")},
                                       {line.number("rx"), line.number("ry"), line.number("rz")},
                                       line.number("ppm")},
                                      {line.number("px"), line.number("py"), line.number("pz")}};
        }
        ASSERT_GE(put(shift), 0);
        const auto from = CS_datumSetupByName(source), to = CS_datumSetupByName(target);
        m_forward = CS_datumShiftSetUp(*from, *to, ErrorMode::ReportEach);
        m_inverse = CS_datumShiftSetUp(*to, *from, ErrorMode::ReportEach);
        ASSERT_TRUE(m_forward && m_inverse) << CS_lastErrorMessage;
    }

    // Joins ground distance and height difference into one distance, so a single tolerance covers
    // both and a 2D slot that altered the height would fail.
    static double miss(decltype(CS_datumShift2D) shift, const DatumConversionPtr& conversion, Point3 point,
                       const Point3& expected) {
        EXPECT_EQ(shift(*conversion, point.data(), point.data()), kShifted);
        return std::hypot(groundDistance(point.data(), expected.data()), point[2] - expected[2]);
    }

    // Numbers 0 to 2 are the source point, 3 to 5 the target, 6 the forward tolerance and 7 the
    // inverse one.
    void check(const ReferenceLine& line) {
        const Point3 from = {line.number(0), line.number(1), line.number(2)};
        const Point3 to = {line.number(3), line.number(4), line.number(5)};
        EXPECT_LE(miss(CS_datumShift3D, m_forward, from, to), line.number(6));
        // SixParameter has no 3D inverse and posts UnsupportedShift, but its 2D inverse is still
        // measured below.
        if (m_method != SixParameter) {
            EXPECT_LE(miss(CS_datumShift3D, m_inverse, to, from), line.number(7));
        }
        // A 2D shift takes no account of the height, so its result matches the reference just for
        // points at height 0. The 9000 must come back as it went in.
        if (from[2] != 0) return;
        EXPECT_LE(miss(CS_datumShift2D, m_forward, {from[0], from[1], 9000}, {to[0], to[1], 9000}), line.number(6));
        EXPECT_LE(miss(CS_datumShift2D, m_inverse, {to[0], to[1], 9000}, {from[0], from[1], 9000}), line.number(7));
    }

    GxMethod m_method = Null;
    DatumConversionPtr m_forward, m_inverse;
};

TEST_F(DatumReference, EveryShiftMeetsItsPointsBothWays) {
    int points = 0;
    for (const ReferenceLine& line : readReference("datum-shifts.txt")) {
        SCOPED_TRACE(line.text);
        // A fatal assertion inside load leaves that method alone; this wrapper ends the test too,
        // before check dereferences conversions that were not set up.
        ASSERT_NO_FATAL_FAILURE(line.kind == "shift" ? load(line) : (++points, check(line)));
    }
    EXPECT_GT(points, 0);
}

using Method = DatumDictionaries;

TEST_F(Method, HelmertAgreesWithThePlainGeocentricRouteEverywhere) {
    const cs_DatumSetup_ wgs84 = *CS_datumSetupByName("WGS84");
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (const double size : {0.0, 300.0, 12000.0, 50000.0}) {
        const auto shift = create(makeShift("A", "B", Geocentric, {{size, -size, size / 2}, {}, 0}));
        // Poles, the antimeridian, a longitude beyond 180 and a huge height come first; the random
        // points have a fixed seed, so a failure repeats.
        std::vector<Point3> points = {{0, 90, 0}, {30, -90, 10}, {180, 5, 0}, {-179.9999, 5, 0}, {359, 60, 4e7}};
        while (points.size() < 2000) points.push_back({180 * unit(random), 90 * unit(random), 9000 * unit(random)});
        for (const Point3& point : points) {
            Point3 expected;
            CS_geographicToGeocentric(expected.data(), point.data(), wgs84.equatorialRadius, wgs84.e2());
            expected = {expected[0] + size, expected[1] - size, expected[2] + size / 2};
            CS_geocentricToGeographic(expected.data(), expected.data(), wgs84.equatorialRadius, wgs84.e2());
            ASSERT_THAT(run(shift, &GxSlots::forward3D, point), isNear(expected, 1e-12, 1e-7));
        }
    }
}

TEST_F(Method, Inverse2DUndoesForward2DAlsoAcrossTheAntimeridian) {
    for (const GxMethod method : {Molodensky, Geocentric, SixParameter, BursaWolf, BursaFrame, SevenParameter}) {
        for (const std::int16_t iterations : {4, 10}) {
            auto definition = makeShift("A", "B", method, {{446, -125, 542}, {15, -25, 8}, -20});
            definition.maxIterations = iterations;
            const auto shift = create(definition);
            for (const Point3 point : {Point3{-3, 54, 7}, {179.99999, -20, 7}, {-179.99999, 40, 7}, {200, 10, 7}}) {
                const Point3 found = run(shift, &GxSlots::inverse2D, point);
                // A plain difference, so it also catches a jump of 360 degrees: an inverse from
                // 200 has to stay near 200 and not return -160.
                EXPECT_NEAR(found[0], point[0], 0.1);
                EXPECT_EQ(found[2], 7);
                EXPECT_LT(groundDistance(run(shift, &GxSlots::forward2D, found).data(), point.data()), 2e-4);
            }
        }
    }
}

TEST_F(Method, AnInverseThatRunsOutOfPassesWarnsAndGivesItsLastGuess) {
    for (const auto& [method, error] : {std::pair{Molodensky, Error::MolodenskyDiverges},
                                        {Geocentric, Error::TranslationDiverges},
                                        {ThreeParameter, Error::ThreeParameterDiverges},
                                        {BursaWolf, Error::BursaWolfDiverges}}) {
        auto definition = makeShift("A", "B", method, kOsgb36);
        // Ten passes give the yardstick for the single pass below. There kNotShifted does not mean
        // an untouched point: the guess already lies within 1e-6 of the settled answer.
        const Point3 exact = run(create(definition), &GxSlots::inverse2D, {-3, 54, 0});
        definition.maxIterations = 1;
        EXPECT_THAT(run(create(definition), &GxSlots::inverse2D, {-3, 54, 0}, kNotShifted), isNear(exact, 1e-6));
        EXPECT_EQ(CS_lastErrorCode, error);
    }
}

TEST_F(Method, FailuresArePosted) {
    run(create(makeShift("A", "B", SixParameter, kOsgb36)), &GxSlots::inverse3D, {1, 2, 3}, kShiftFailed);
    EXPECT_EQ(CS_lastErrorCode, Error::UnsupportedShift);
    run(create(makeShift("A", "B", BursaWolf, kOsgb36)), &GxSlots::inverse2D, {NAN, 2, 3}, kShiftFailed);
    EXPECT_EQ(CS_lastErrorCode, Error::GeocentricDiverges);
}

TEST_F(Method, MolodenskyLeavesTheLongitudeOfAPole) {
    // The Molodensky longitude term divides by the cosine of the latitude, which is about 6e-17 at
    // 90 degrees in doubles, yet the longitude has to come back exactly.
    EXPECT_EQ(run(create(makeShift("A", "B", Molodensky, kOsgb36)), &GxSlots::forward3D, {25, 90, 0})[0], 25);
}

TEST_F(Method, OnlyParametersThatTheMethodUsesCountAgainstNull) {
    // Half a millimetre of translation counts as nothing, and the one arc second of rotation
    // matters to BursaWolf alone among these methods.
    const SevenParameters turn = {{0.0005, 0, 0}, {0, 0, 1}, 0};
    for (const GxMethod method : {Null, Molodensky, Geocentric, FourParameter, BursaWolf})
        EXPECT_EQ(CS_gxObjectIsNull(*create(makeShift("A", "B", method, turn))), method != BursaWolf);
    const auto null = create(makeShift("A", "B", Null, turn));
    for (const auto slot : {&GxSlots::forward2D, &GxSlots::forward3D, &GxSlots::inverse2D, &GxSlots::inverse3D})
        EXPECT_EQ(run(null, slot, {25, 50, 7}), (Point3{25, 50, 7}));
}

TEST_F(Method, TheCheckListsTheMethodsErrorsFirst) {
    // A translation, a rotation and the scale are all out of bounds, so the lists show what a
    // method looks at: SixParameter ignores the scale and FourParameter the rotation.
    const SevenParameters wild = {{0, 50001, 0}, {0, 0, NAN}, 2001};
    const auto problems = [](const cs_GeodeticTransform_& shift) {
        return CS_gxDefCheck(shift, kCheckDatumNames).errors();
    };
    EXPECT_THAT(problems(makeShift("A", "B", Geocentric, wild)), ElementsAre(Error::DeltaY));
    EXPECT_THAT(problems(makeShift("A", "B", SixParameter, wild)), ElementsAre(Error::DeltaY, Error::RotationZ));
    EXPECT_THAT(problems(makeShift("A", "NONE", FourParameter, wild)),
                ElementsAre(Error::DeltaY, Error::ShiftScale, Error::GxTargetDatum));
    EXPECT_THAT(problems(makeShift("A", "B", Wgs72)), ElementsAre(Error::Wgs72Source, Error::Wgs72Target));
    EXPECT_THAT(problems(makeShift("A", "B", Polynomial)),
                ElementsAre(Error::PolynomialDegree, Error::PolynomialScale));

    auto shift = makeShift("A", "B", GxMethod{0x2003});
    // errorValue stays at 1e-6, which passes beside the usual convergence of 1e-9 but is reported
    // here beside 0.01.
    shift.maxIterations = 40;
    shift.convergence = 0.01;
    shift.accuracy = 1000;
    EXPECT_THAT(problems(shift), ElementsAre(Error::GxMethod, Error::GxIterations, Error::GxConvergence,
                                             Error::GxErrorValue, Error::GxAccuracy));
    EXPECT_FALSE(create(shift));
    EXPECT_EQ(CS_lastErrorCode, Error::GxMethod);
}

// U = (latitude - 50) / 4 and V = (longitude - 10) / 4.
cs_GeodeticTransform_ makeRegression(const std::string& source) {
    auto shift = makeShift(source, "WGS84", MultipleRegression);
    RegressionBlock& block = shift.block.regression;
    // The offsets are added, hence their minus signs, and a validation of 1 admits U and V from -1
    // to 1.
    block.phiOffset = -50, block.lambdaOffset = -10, block.normalization = 0.25, block.validation = 1;
    // The tens digit of an index is the power of U and the units digit that of V: phi[21] belongs
    // to U squared times V, lambda[3] to V cubed and height[10] to U.
    block.phi[0] = 2, block.phi[21] = 16, block.lambda[3] = 8, block.height[10] = 40;
    return shift;
}

TEST_F(Method, RegressionSumsItsTermsAndUndoesTheHeightToo) {
    const auto shift = create(makeRegression("A"));
    // U is 0.25 and V is -0.5, so the longitude moves by 8 times V cubed, -1 arc second, the
    // latitude by 2 - 0.5 = 1.5 arc seconds and the height by 40 times U, 10 metres.
    const Point3 from = {8, 51, 100}, to = moved(from, 8 * -0.125, 2 + 16 * 0.0625 * -0.5, 10);
    EXPECT_THAT(run(shift, &GxSlots::forward3D, from), isNear(to));
    EXPECT_THAT(run(shift, &GxSlots::inverse3D, to), isNear(from, 1e-9));
    EXPECT_THAT(run(shift, &GxSlots::inverse2D, to), isNear({8, 51, 110}, 1e-9));
    // A corner of the range, with U at -1 and V at 1, still counts as inside.
    run(shift, &GxSlots::forward2D, {14, 46, 0});
}

TEST_F(Method, RegressionFallsBackOnTheSourceDatumsOwnShift) {
    // V is 1.00025, just past the limit.
    const Point3 outside = {14.001, 50, 5};
    // The datum's parameters select the fallback. Without rotations the scale of 9 is ignored and
    // Molodensky runs; rotations with a scale give SevenParameter; rotations without a scale give
    // no fallback.
    const SevenParameters translation = {{100, 200, 300}, {}, 9}, unscaled = {{100, 200, 300}, {1, 2, 3}, 0};
    for (const auto& [parameters, method] :
         {std::pair{translation, Molodensky}, {kOsgb36, SevenParameter}, {unscaled, Null}, {{}, Null}}) {
        cs_Dtdef_ datum = makeDatum("OLD");
        datum.shift = parameters;
        put(datum);
        const auto shift = create(makeRegression("OLD"));
        const Point3 expected =
            run(create(makeShift("OLD", "WGS84", method, parameters)), &GxSlots::forward3D, outside);
        EXPECT_THAT(run(shift, &GxSlots::forward3D, outside, method == Null ? kNotShifted : kShiftedByFallback),
                    isNear(expected));
        EXPECT_EQ(CS_lastErrorCode, method == Null ? Error::RegressionOutside : Error::RegressionFallback);
        // The inverse reports a fallback as a plain kShifted, unlike the forward call above.
        EXPECT_THAT(run(shift, &GxSlots::inverse2D, {20, 50, 0}, method == Null ? kNotShifted : kShifted),
                    isNear({20, 50, 0}, method == Null ? 0 : 0.01));
    }
}

TEST_F(Method, PolynomialTakesItsTermsInOrderAndRefusesWhatItCannotInvert) {
    auto definition = makeShift("A", "B", Polynomial);
    // The seven numbers are the source origin, the target origin, the factor 0.5 for U and V, the
    // divisor 3600 that turns arc seconds into degrees, and the limit 4. Degree 2 has six terms,
    // so the 99 must have no effect.
    definition.block.polynomial = {
        2, {}, {10, 50, 10.01, 50.02, 0.5, 3600, 4}, {{1, 2, 3, 4, 5, 6, 99}, {0, 0, 0, 0, 1}}};
    auto shift = create(definition);
    const Point3 from = {14, 56, 9};  // U is 2, and V is 3
    // The terms run 1, V, U, V squared, UV, U squared. They add up to 103 arc seconds of
    // longitude, and the latitude's lone fifth coefficient gives UV, 6 arc seconds.
    const Point3 to = moved({14.01, 56.02, 9}, 1 + 2 * 3 + 3 * 2 + 4 * 9 + 5 * 6 + 6 * 4, 6);
    EXPECT_THAT(run(shift, &GxSlots::forward3D, from), isNear(to));
    EXPECT_THAT(run(shift, &GxSlots::inverse3D, to), isNear(from, 2e-9));
    // U is 4.5 here, beyond the limit.
    EXPECT_THAT(run(shift, &GxSlots::forward2D, {19, 50, 9}, kNotShifted), ElementsAre(19, 50, 9));

    definition.maxIterations = 1;
    shift = create(definition);
    // Unlike the methods that give their last guess above, this one hands back its input when the
    // passes run out.
    EXPECT_EQ(run(shift, &GxSlots::inverse2D, to, kNotShifted), to);
    EXPECT_THAT(CS_lastErrorMessage, testing::HasSubstr("14E:56N which is outside general polynomial"));
}

TEST_F(Method, TheFirstGridThatCoversAPointShiftsItInItsOwnDirection) {
    writeNadcon("one", 1);
    writeNadcon("two", 2);
    auto definition = makeShift("A", "B", GridInterpolation);
    addFile(definition.block, GridFormat::Ntv2, "/usr/share/proj/BETA2007.gsb");
    addFile(definition.block, GridFormat::Nadcon, ".\\one.l?s", 'i');
    addFile(definition.block, GridFormat::Nadcon, "./two.l?s");
    const auto shift = create(definition);
    ASSERT_TRUE(shift) << CS_lastErrorMessage;
    const Point3 point = {-90, 42, 3};
    // The German grid does not reach this point, so grid one decides. Its direction is inverse, so
    // its 1 second north becomes 1 south going forward; grid two would have moved the point 2
    // north.
    EXPECT_THAT(run(shift, &GxSlots::forward3D, point), isNear(moved(point, 0, -1)));
    EXPECT_THAT(run(shift, &GxSlots::inverse2D, point), isNear(moved(point, 0, 1)));
    EXPECT_THAT(run(shift, &GxSlots::forward2D, {0, 0, 3}, kNotShifted), ElementsAre(0, 0, 3));
    EXPECT_EQ(CS_gxObjectIsReentrant(*shift), 1) << "grids that are read never change";
    definition.block.grid.files[0].format = GridFormat::Ntv1;
    EXPECT_EQ(CS_gxDefIsReentrant(definition), 0) << "a format without a reader";
}

TEST_F(Method, APointOutsideEveryGridIsShiftedOnceByTheFallbackIn2D) {
    put(makeShift("C", "D", Molodensky, kOsgb36));
    const auto fallback = CS_gxObjectCreateByName("C_D", Direction::Forward);
    auto definition = makeShift("A", "B", GridInterpolation);
    addFile(definition.block, GridFormat::Ntv2, "/usr/share/proj/BETA2007.gsb");
    setText(definition.block.grid.fallback, "c_d");
    const auto shift = create(definition);
    const Point3 point = {-3, 54, 500};
    // Even in 3D the fallback runs through its 2D slot, so the height stays 500. The exact
    // comparison also shows that it is applied once.
    EXPECT_EQ(run(shift, &GxSlots::forward3D, point, kShiftedByFallback), run(fallback, &GxSlots::forward2D, point));
    EXPECT_EQ(run(shift, &GxSlots::inverse3D, point, kShiftedByFallback), run(fallback, &GxSlots::inverse2D, point));
}

TEST_F(Method, TheGridCheckTestsFilesDirectionsAndFallback) {
    auto definition = makeShift("A", "B", GridInterpolation);
    // The record names itself. Before it is stored the name leads nowhere; afterwards it is found,
    // but a grid method is refused as a fallback.
    setText(definition.block.grid.fallback, "A_B");
    EXPECT_THAT(CS_gxDefCheck(definition, 0).errors(), ElementsAre(Error::FallbackMissing));
    put(definition);
    addFile(definition.block, GridFormat::Ntv2, "./absent.gsb", 'x');
    // The direction is the default F, yet the format 11 is reported under the direction error too.
    addFile(definition.block, GridFormat{11}, "./any");
    EXPECT_THAT(CS_gxDefCheck(definition, 0).errors(), ElementsAre(Error::GridFileMissing, Error::GridFileDirection,
                                                                   Error::GridFileDirection, Error::FallbackMethod));
}

}  // namespace
