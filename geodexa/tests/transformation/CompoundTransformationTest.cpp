/*
 * Checks transformations that convert a horizontal position and a height together, and the datum
 * step that can be taken out of them. The fixture writes its vertical datum, systems and offset
 * into the dictionaries, and the tests then load compounds by code or by definition and convert
 * points in place. Failures are part of the contract here: a load that fails leaves a null
 * pointer, and the conversions checked after a failure leave the coordinates they were given. One
 * compound is also shared between threads.
 */
#include <geodexa/HvCompoundCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>

#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include "transformation/TransformationFixture.h"

using namespace Geodexa;

namespace {

using Compound = HvCompoundCoordinateReferenceSystemTransformationPtr;

// The US survey foot in metres, 1200/3937. It differs from the international foot of 0.3048 in the
// sixth significant digit, which the tolerance of 1e-9 on the depths below would expose.
constexpr double kUsFoot = 0.3048006096012192;

// Ellipsoidal heights on WGS84 in metres, and depths below NAVD88 in US survey feet, which lies 30 m above the
// ellipsoid's heights by a stored offset.
class CompoundTransformationTest : public TransformationTest {
protected:
    // Puts all entries in place before start() is called at the end. The depth system names the
    // datum NAVD88 by key and the offset links WGS84 to it, so the keys have to match across the
    // entries.
    void SetUp() override {
        fixture::addTransformations(dictionaries);
        cs_Vdtdef_ navd88{};
        setText(navd88.key, "NAVD88");
        fixture::put(navd88);
        fixture::put(fixture::verticalSystem("ELLIPSOID-M"));
        // Starts as an ordinary vertical system on NAVD88; the next lines turn its axis downwards
        // and change its unit, so both the sign and the scale of a height change on the way in.
        cs_Vcsdef_ depths = fixture::verticalSystem("NAVD88-DEPTH-FT", false, "NAVD88");
        depths.datumType = kGravityRelated;
        depths.axisDirection = kAxisDown;
        setText(depths.unit, "FOOT");
        fixture::put(depths);
        cs_VerticalTransform_ offset =
            fixture::verticalTransformation("WGS84_to_NAVD88", "WGS84", "NAVD88", VxMethod::Offset);
        // Added when going from WGS84 to NAVD88: a height of 100 becomes 130.
        offset.block.vertical.offset = 30;
        fixture::put(offset);
        start();
    }

    // An empty vertical code stands for no vertical system on that side. A failed load is only
    // recorded, because ASSERT cannot be used in a function that returns a value, so the result
    // may then be null.
    static Compound loaded(const HvString& source, const HvString& sourceVertical, const HvString& target,
                           const HvString& targetVertical) {
        Compound compound;
        EXPECT_EQ(HvCompoundCoordinateReferenceSystemTransformation::load(source, sourceVertical, target,
                                                                          targetVertical, compound),
                  eOk);
        return compound;
    }
};

TEST_F(CompoundTransformationTest, ConvertsHeightsIntoDepthsOfAnotherDatum) {
    const Compound compound = loaded(L"LL84", L"ELLIPSOID-M", L"UTM84-32N", L"NAVD88-DEPTH-FT");
    // A geographic point is given as longitude, then latitude, in degrees.
    double x = 10, y = 48, z = 100, m = 1;
    ASSERT_EQ(compound->transformM(x, y, z, m), eOk);
    EXPECT_NEAR(x, 574595.112, 0.001);
    EXPECT_NEAR(y, 5316784.009, 0.001);
    // The height is shifted first, then converted and turned round: 100 + 30 = 130 m is about
    // 426.508 ft, and the downward axis makes it -426.508.
    EXPECT_NEAR(z, -(100 + 30) / kUsFoot, 1e-9);
    // A degree of a geographic system measures its length along the equator.
    EXPECT_NEAR(m, 6378137 * std::numbers::pi / 180, 1e-6);

    const Compound back = loaded(L"UTM84-32N", L"NAVD88-DEPTH-FT", L"LL84", L"ELLIPSOID-M");
    // Takes the projected point and the depth from above unchanged, so the offset, the unit and
    // the axis all have to be undone.
    ASSERT_EQ(back->transform(x, y, z), eOk);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(z, 100, 1e-9);

    // Its datum step alone works in degrees and metres upwards, and is a new object each time.
    HvCompoundDatumShiftPtr shift, again;
    ASSERT_EQ(compound->getCompoundDatumShift(shift), eOk);
    ASSERT_EQ(compound->getCompoundDatumShift(again), eOk);
    EXPECT_NE(shift, again);
    double longitude = 10, latitude = 48, height = 100;
    ASSERT_EQ(shift->convert3D(longitude, latitude, height), eOk);
    // The result is 130, not -426.508, as the unit and axis of the depth system play no part in
    // this step.
    EXPECT_NEAR(height, 130, 1e-9);
    HvCoordinateReferenceSystemDefinitionPtr target;
    ASSERT_EQ(compound->getTarget(target), eOk);
    HvString code;
    target->getCode(code);
    EXPECT_EQ(code, L"UTM84-32N");
    // An object that was created but not loaded has no datum step to give.
    EXPECT_EQ(HvCompoundCoordinateReferenceSystemTransformation::createObject()->getCompoundDatumShift(shift),
              eNotInitialized);
}

TEST_F(CompoundTransformationTest, LeavesHeightsAloneWithoutVerticalSystems) {
    const Compound compound = loaded(L"LLED50", L"", L"LL84", L"");
    double x = 0.92, y = 51.987654, z = 12.5;
    ASSERT_EQ(compound->transform(x, y, z), eOk);
    // Compared exactly: the datum changes from ED50 to WGS84, yet the height must come through
    // without even a rounding error.
    EXPECT_EQ(z, 12.5);
    HvVerticalCoordinateReferenceSystemDefinitionPtr vertical;
    // A side without a vertical system reports eNullObject, while the horizontal source is still
    // available.
    EXPECT_EQ(compound->getVerticalSource(vertical), eNullObject);
    EXPECT_EQ(compound->getVerticalTarget(vertical), eNullObject);
    HvCoordinateReferenceSystemDefinitionPtr source;
    EXPECT_EQ(compound->getSource(source), eOk);
}

// The engine's way from NAD27 to WGS84 is the grid without a fallback.
TEST_F(CompoundTransformationTest, ReportsPointsThatNoGridCovers) {
    const Compound compound = loaded(L"LL27", L"", L"LL84", L"");
    double x = -90, y = 42, z = 5;
    ASSERT_EQ(compound->transform(x, y, z), eOk);
    // Inside the grid the latitude moves north by 3 seconds of arc, about 0.000833 degrees.
    EXPECT_NEAR(y, 42 + 3.0 / 3600, 1e-9);
    // Only x and y are set again; z keeps the value from the first call. The failing call must
    // then leave y and z as they are.
    x = -120, y = 42;
    EXPECT_EQ(compound->transform(x, y, z), eOutsideDomain);
    EXPECT_EQ(y, 42);
    EXPECT_EQ(z, 5);
}

// Through a projection and an offset of heights, and through a grid that leaves the first third of the points outside,
// which each run reports without keeping it: each thread gets what one thread alone gets.
TEST_F(CompoundTransformationTest, ThreadsShareCompoundsAndTheirWarnings) {
    const Compound compounds[] = {loaded(L"LL84", L"ELLIPSOID-M", L"UTM84-32N", L"NAVD88-DEPTH-FT"),
                                  loaded(L"LL27", L"", L"LL84", L"")};
    // Converts 1000 points at steps of 0.03 degrees eastwards, so a start at -110 ends at -80.03.
    // Each point adds four numbers, x, y, z and the result code, which puts the code of the first
    // point at index 3 and that of the last at the end.
    const auto sweep = [](const Compound& compound, double west, double latitude) {
        std::vector<double> results;
        for (int i = 0; i < 1000; ++i) {
            double x = west + i * 0.03, y = latitude, z = i;
            const HvResult result = compound->transform(x, y, z);
            results.insert(results.end(), {x, y, z, static_cast<double>(result)});
        }
        return results;
    };
    const std::pair<double, double> starts[] = {{0, 50}, {-110, 42}};
    std::vector<double> alone[2];
    for (int k = 0; k < 2; ++k) alone[k] = sweep(compounds[k], starts[k].first, starts[k].second);
    // Makes sure that the grid run contains both outcomes, or the comparison would say nothing
    // about warnings. These fatal checks stand before the threads start, since leaving the test
    // with threads not yet joined would end the program.
    ASSERT_EQ(alone[1][3], eOutsideDomain);
    ASSERT_EQ(alone[1].back(), eOk);

    // Each thread writes to its own element, so the results need no lock. Even threads share the
    // first compound and odd ones the second, four on each.
    std::vector<double> results[8];
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back(
            [&, t] { results[t] = sweep(compounds[t % 2], starts[t % 2].first, starts[t % 2].second); });
    }
    // All threads must have finished before their results are read.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(results[t], alone[t % 2]) << t;
}

TEST_F(CompoundTransformationTest, RefusesVerticalSystemsThatDoNotLoad) {
    // Starts with a loaded compound, so the null after the failed load shows that the old object
    // was dropped.
    Compound compound = loaded(L"LL84", L"", L"LL84", L"");
    EXPECT_EQ(HvCompoundCoordinateReferenceSystemTransformation::load(L"LL84", L"ELLIPSOID-MM", L"LL84",
                                                                      L"NAVD88-DEPTH-FT", compound),
              eNotApplicable);
    EXPECT_EQ(compound, nullptr);
    EXPECT_EQ(HvCompoundCoordinateReferenceSystemTransformation::load(L"LL84", L"", L"NOT-THERE", L"", compound),
              eNotApplicable);
    HvCoordinateReferenceSystemDefinitionPtr ll84;
    HvCoordinateReferenceSystemDefinition::load(L"LL84", ll84);
    // A null horizontal target is refused, whereas a null vertical system just means that there is
    // none.
    EXPECT_EQ(HvCompoundCoordinateReferenceSystemTransformation::load(ll84, nullptr, nullptr, nullptr, compound),
              eNotApplicable);
    // A vertical definition that exists but was never filled in is an error of its own,
    // eNotInitialized, and is not treated like a null one.
    const auto empty = HvVerticalCoordinateReferenceSystemDefinition::createObject();
    EXPECT_EQ(HvCompoundCoordinateReferenceSystemTransformation::load(ll84, empty, ll84, nullptr, compound),
              eNotInitialized);
    EXPECT_EQ(compound, nullptr);

    // A vertical system that loads but cannot be set up is not passed over either.
    HvVerticalCoordinateReferenceSystemDefinitionPtr nowhere;
    ASSERT_EQ(HvVerticalCoordinateReferenceSystemDefinition::load(L"ELLIPSOID-M", nowhere), eOk);
    // Setting an unknown datum name succeeds; the error appears only when a compound is loaded
    // with this system.
    ASSERT_EQ(nowhere->setDatum(L"NOWHERE"), eOk);
    EXPECT_EQ(HvCompoundCoordinateReferenceSystemTransformation::load(ll84, nowhere, ll84, nullptr, compound),
              eNotApplicable);
    EXPECT_EQ(compound, nullptr);
    HvCompoundDatumShiftPtr shift;
    // Here the broken system is the target, after being the source above, so both sides are
    // covered.
    EXPECT_EQ(HvCompoundDatumShift::load(ll84, nullptr, ll84, nowhere, shift), eNotApplicable);
    EXPECT_EQ(shift, nullptr);
}

// One coordinate that is not a number makes the whole point invalid, even though x and y could be
// converted; x stays as given.
TEST_F(CompoundTransformationTest, RefusesPointsThatAreNotFinite) {
    const Compound compound = loaded(L"LL84", L"ELLIPSOID-M", L"LL84", L"NAVD88-DEPTH-FT");
    double x = 10, y = 48, z = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(compound->transform(x, y, z), eInvalidInput);
    EXPECT_EQ(x, 10);
    const Compound unloaded = HvCompoundCoordinateReferenceSystemTransformation::createObject();
    // Finite again, so that the error below comes from the missing load and not from the point.
    z = 0;
    EXPECT_EQ(unloaded->transform(x, y, z), eNotInitialized);
}

TEST_F(CompoundTransformationTest, CompoundDatumShiftsConvertHeightsOrNothing) {
    HvCompoundDatumShiftPtr shift;
    ASSERT_EQ(HvCompoundDatumShift::load(L"LL84", L"ELLIPSOID-M", L"LL84", L"NAVD88-DEPTH-FT", shift), eOk);
    double longitude = -90, latitude = 40, height = 100;
    ASSERT_EQ(shift->convert3D(longitude, latitude, height), eOk);
    EXPECT_NEAR(height, 130, 1e-9);
    longitude = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(shift->convert3D(longitude, latitude, height), eInvalidInput);
    // The height still holds the 130 of the previous call: the bad longitude stopped the
    // conversion before the offset could be added again.
    EXPECT_NEAR(height, 130, 1e-9);
    longitude = -90;

    ASSERT_EQ(HvCompoundDatumShift::load(L"LL84", L"", L"LL84", L"", shift), eOk);
    height = 100;
    // With no vertical system on either side the call succeeds and passes the height through
    // exactly.
    EXPECT_EQ(shift->convert3D(longitude, latitude, height), eOk);
    EXPECT_EQ(height, 100);

    EXPECT_EQ(HvCompoundDatumShift::load(L"NOT-THERE", L"", L"LL84", L"", shift), eNotApplicable);
    EXPECT_EQ(shift, nullptr);
    // A datum shift that was never loaded answers eNotApplicable, while an unloaded compound
    // transformation answers eNotInitialized.
    EXPECT_EQ(HvCompoundDatumShift::createObject()->convert3D(longitude, latitude, height), eNotApplicable);
}

}  // namespace
