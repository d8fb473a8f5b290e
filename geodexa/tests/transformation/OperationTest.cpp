/*
 * Checks what a single coordinate system can do on its own, without a second one to transform to:
 * conversion to and from longitude and latitude, convergence and scale, useful ranges, azimuths
 * and distances, and refusals. The extra systems go into the dictionaries before the module
 * starts, and the tests then fetch an operation by its code. Conversions overwrite the variables
 * they are given and other answers come back through reference arguments, so the returned code
 * must be looked at before the numbers. Several variables start at a value the call must replace,
 * or must leave alone.
 */
#include <geodexa/HvCoordinateReferenceSystemOperation.h>

#include <limits>
#include <numbers>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

// Besides the fixture's systems: a non-earth one in metres, UTM 32 on the WGS84 ellipsoid without a datum, and two
// transverse Mercators about 9 east, in metres and in US survey feet.
class OperationTest : public GeodexaTest {
protected:
    void SetUp() override {
        fixture::put(fixture::system("PLANT", "NERTH", "METER", {}, "WGS84", true));
        fixture::put(fixture::system("UTM-BARE", "UTM", "METER", {32, 1}, "WGS84", true));
        fixture::put(fixture::system("TM9-M", "TM", "METER", {9}));
        // Differs from TM9-M in the unit only, so the same ground can be measured through both and
        // compared.
        fixture::put(fixture::system("TM9-FT", "TM", "FOOT", {9}));
        start();
    }

    // A function that returns a value cannot use ASSERT, so a failed load is recorded here and the
    // test runs on with whatever pointer load left.
    static HvCoordinateReferenceSystemOperationPtr loaded(const HvString& code) {
        HvCoordinateReferenceSystemOperationPtr operation;
        EXPECT_EQ(HvCoordinateReferenceSystemOperation::load(code, operation), eOk);
        return operation;
    }
};

// WGS84's equator: one degree is a pi / 180 long.
constexpr double kDegreeOfEquator = 6378137 * std::numbers::pi / 180;

TEST_F(OperationTest, ConvertsToAndFromLongitudeAndLatitude) {
    const HvCoordinateReferenceSystemOperationPtr utm = loaded(L"UTM84-32N");
    double x = 10, y = 48, z = 100;
    ASSERT_EQ(utm->convertFromLonLat(x, y, z), eOk);
    EXPECT_NEAR(x, 574595.112, 0.001);
    EXPECT_NEAR(y, 5316784.009, 0.001);
    EXPECT_EQ(z, 100);
    // Starts from the grid point just computed, which makes this a round trip back to 10, 48.
    ASSERT_EQ(utm->convertToLonLat(x, y), eOk);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 48, 1e-9);

    // Zone 32 has its central meridian at 32 * 6 - 183 = 9 east. There grid north is true north,
    // and the scale is the projection's own 0.9996, the same along the meridian and the parallel
    // because the projection is conformal.
    double convergence = 1, k = 0, h = 0;
    EXPECT_EQ(utm->getConvergence(9, 48, convergence), eOk);
    EXPECT_NEAR(convergence, 0, 1e-9);
    EXPECT_EQ(utm->getScaleK(9, 48, k), eOk);
    EXPECT_EQ(utm->getScaleH(9, 48, h), eOk);
    EXPECT_NEAR(k, 0.9996, 1e-9);
    EXPECT_NEAR(h, 0.9996, 1e-9);
}

TEST_F(OperationTest, TellsWhetherTheSystemHasADatum) {
    bool geodetic = false;
    EXPECT_EQ(loaded(L"UTM84-32N")->isGeodetic(geodetic), eOk);
    EXPECT_TRUE(geodetic);
    // The flag is still true from the call above, so this one has to write false.
    EXPECT_EQ(loaded(L"UTM-BARE")->isGeodetic(geodetic), eOk);
    EXPECT_FALSE(geodetic);
}

TEST_F(OperationTest, NarrowsAndCancelsItsUsefulRange) {
    const HvCoordinateReferenceSystemOperationPtr ll = loaded(L"LL84");
    // Two corners, each as longitude and latitude, with the eastern one first. The bounds are
    // sorted: the minimum read back is -10 although it was given third.
    ASSERT_EQ(ll->setLonLatBounds(10, 50, -10, 40), eOk);
    double value = 0;
    ll->getLonMin(value);
    EXPECT_EQ(value, -10);
    ll->getLatMax(value);
    EXPECT_EQ(value, 50);
    bool valid = false;
    EXPECT_EQ(ll->isValidLonLat(0, 45, valid), eOk);
    EXPECT_TRUE(valid);
    // Outside the useful range the code says so, yet the point stays valid, and the conversion
    // below takes it without complaint. Only a point that cannot exist, such as latitude 91,
    // clears the flag.
    EXPECT_EQ(ll->isValidLonLat(20, 45, valid), eOutsideDomain);
    EXPECT_TRUE(valid);
    double x = 20, y = 45;
    EXPECT_EQ(ll->convertFromLonLat(x, y), eOk);

    // A cancelled range is not tested at all.
    ASSERT_EQ(ll->cancelLonLatBounds(), eOk);
    EXPECT_EQ(ll->isValidLonLat(20, 45, valid), eOk);
    // The limit reads 0 once cancelled, not the 10 set before, so a 0 here does not mean a range
    // that ends at 0.
    ll->getLonMax(value);
    EXPECT_EQ(value, 0);

    ASSERT_EQ(ll->setXYBounds(5, 5, -5, -5), eOk);
    ll->getMinX(value);
    EXPECT_EQ(value, -5);
    EXPECT_EQ(ll->isValidXY(6, 0, valid), eOutsideDomain);
    ll->cancelXYBounds();
    EXPECT_EQ(ll->isValidXY(6, 0, valid), eOk);
}

TEST_F(OperationTest, MeasuresNonEarthSystemsStraightFromTheXAxis) {
    const HvCoordinateReferenceSystemOperationPtr plant = loaded(L"PLANT");
    double x = 0, y = 0, azimuth = 1;
    // The angle runs from the x axis towards y, so 90 degrees leads along y: x is 5 * cos(90),
    // which in doubles is 5 * 6.12e-17 and not exactly 0.
    ASSERT_EQ(plant->getCoordinate(0, 0, 90, 5, x, y), eOk);
    EXPECT_EQ(x, 3.061616997868383e-16);
    EXPECT_EQ(y, 5);
    ASSERT_EQ(plant->getAzimuth(0, 0, -1, -1, azimuth), eOk);
    EXPECT_DOUBLE_EQ(azimuth, -135);
    // Two equal points have no direction; the answer is 0 with success, and it replaces the -135
    // left from before.
    ASSERT_EQ(plant->getAzimuth(2, 3, 2, 3, azimuth), eOk);
    EXPECT_EQ(azimuth, 0);
    double distance = 0;
    ASSERT_EQ(plant->measureGreatCircleDistance(0, 0, 3, 4, distance), eOk);
    EXPECT_EQ(distance, 5);
}

TEST_F(OperationTest, MeasuresOnTheEllipsoidInMetres) {
    double distance = 0, azimuth = 0;
    ASSERT_EQ(loaded(L"LL84")->measureGreatCircleDistance(0, 0, 1, 0, distance), eOk);
    EXPECT_NEAR(distance, kDegreeOfEquator, 1e-4);
    // On the ellipsoid the azimuth counts from north, so due east is 90, where the plant system
    // above would call the direction of x 0.
    ASSERT_EQ(loaded(L"LL84")->getAzimuth(0, 0, 1, 0, azimuth), eOk);
    EXPECT_NEAR(azimuth, 90, 1e-9);

    // A distance in the system's unit: for degrees, their length along the equator.
    double x = 0, y = 0;
    ASSERT_EQ(loaded(L"LL84")->getCoordinate(0, 0, 90, 1, x, y), eOk);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);

    // Feet or metres, the same ground: a kilometre east along the central meridian's foot.
    double metres = 0, feet = 0;
    ASSERT_EQ(loaded(L"TM9-M")->measureGreatCircleDistance(0, 5300000, 1000, 5300000, metres), eOk);
    // The same two points divided by the metres in a US survey foot, so the kilometre is entered
    // as about 3280.83 feet. The distance still comes back in metres.
    ASSERT_EQ(loaded(L"TM9-FT")->measureGreatCircleDistance(0, 5300000 / 0.3048006096012192, 1000 / 0.3048006096012192,
                                                            5300000 / 0.3048006096012192, feet),
              eOk);
    EXPECT_NEAR(metres, 1000, 0.01);
    EXPECT_NEAR(feet, metres, 1e-6);
}

TEST_F(OperationTest, RefusesWhatItCannotConvert) {
    const HvCoordinateReferenceSystemOperationPtr unloaded = HvCoordinateReferenceSystemOperation::createObject();
    double x = 10, y = 48, value = 0;
    bool flag = false;
    EXPECT_EQ(unloaded->convertFromLonLat(x, y), eNotInitialized);
    EXPECT_EQ(unloaded->getUnitScale(value), eNotInitialized);
    EXPECT_EQ(unloaded->isValidXY(0, 0, flag), eNotInitialized);

    const HvCoordinateReferenceSystemOperationPtr utm = loaded(L"UTM84-32N");
    x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(utm->convertFromLonLat(x, y), eNotApplicable);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_EQ(utm->getScale(std::numeric_limits<double>::infinity(), 48, value), eNotApplicable);
    // x is still the NaN that the refused conversion left in place.
    EXPECT_EQ(utm->getCoordinate(x, 0, 0, 1, value, value), eNotApplicable);
    // The refusals leave the operation usable.
    EXPECT_EQ(utm->getUnitScale(value), eOk);
    EXPECT_EQ(value, 1);

    // Beyond the pole there is no point to convert.
    bool valid = true;
    // The flag starts true, so the refusal itself has to clear it.
    EXPECT_EQ(utm->isValidLonLat(9, 91, valid), eNotApplicable);
    EXPECT_FALSE(valid);
    x = 9, y = 91;
    EXPECT_EQ(utm->convertFromLonLat(x, y), eNotApplicable);
    EXPECT_EQ(y, 91);

    // Nor for a grid point a million kilometres out, from which nothing is measured.
    constexpr double kFar = 1e12;
    double z = 5;
    x = kFar, y = kFar, value = 7;
    EXPECT_EQ(utm->convertToLonLat(x, y, z), eNotApplicable);
    EXPECT_EQ(std::tie(x, y, z), std::make_tuple(kFar, kFar, 5.0));
    EXPECT_EQ(utm->getCoordinate(kFar, kFar, 0, 1, value, value), eNotApplicable);
    // One end out of reach is enough to refuse. The 7 put into value before must survive this call
    // and the one above.
    EXPECT_EQ(utm->measureGreatCircleDistance(500000, 0, kFar, kFar, value), eNotApplicable);
    EXPECT_EQ(value, 7);

    HvCoordinateReferenceSystemOperationPtr operation;
    EXPECT_EQ(HvCoordinateReferenceSystemOperation::load(L"NOT-THERE", operation), eKeyNotFound);
    EXPECT_EQ(HvCoordinateReferenceSystemOperation::load(L"", operation), eNotApplicable);
    EXPECT_EQ(HvCoordinateReferenceSystemOperation::load(nullptr, operation), eNotApplicable);
    const HvCoordinateReferenceSystemDefinitionPtr empty = HvCoordinateReferenceSystemDefinition::createObject();
    EXPECT_EQ(HvCoordinateReferenceSystemOperation::load(empty, operation), eNotInitialized);
    // None of the four refused loads has set the pointer.
    EXPECT_EQ(operation, nullptr);
}

}  // namespace
