/*
 * Exercises ellipsoid definitions through their setters and getters: derived flattening and
 * eccentricity, radius limits, group length, geodesic distances and the rounding done on update.
 * Most tests start from freshEllipsoid, which hands out an initialized object without radii, while
 * the geodesic test loads WGS84 from the dictionary. A refused value must leave the earlier one in
 * place, so the refusal tests read the field back afterwards.
 */
#include <geodexa/HvEllipsoidDefinition.h>

#include <cmath>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

using EllipsoidTest = GeodexaTest;

HvEllipsoidDefinitionPtr freshEllipsoid() {
    HvEllipsoidDefinitionPtr ellipsoid = HvEllipsoidDefinition::createObject();
    ellipsoid->initialize();
    return ellipsoid;
}

// WGS84: f = 1 / 298.257223563, e = 0.0818191908426 (NIMA TR8350.2, table 3.1 and 7.1).
TEST_F(EllipsoidTest, DerivesFlatteningAndEccentricityOnceBothRadiiAreSet) {
    const HvEllipsoidDefinitionPtr ellipsoid = freshEllipsoid();
    // Starting at -1 proves that the getters write 0 while the polar radius is missing, instead of
    // leaving their outputs alone.
    double f = -1, e = -1;
    EXPECT_EQ(ellipsoid->setEquatorialRadius(6378137.0), eOk);
    ellipsoid->getFlatteningRatio(f);
    ellipsoid->getEccentricity(e);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(ellipsoid->setPolarRadius(6356752.314245), eOk);
    ellipsoid->getFlatteningRatio(f);
    ellipsoid->getEccentricity(e);
    // (6378137 - 6356752.314245) / 6378137 is about 0.00335281, and e is sqrt(2f - f * f), about
    // 0.0818192.
    EXPECT_NEAR(f, 1 / 298.257223563, 1e-12);
    EXPECT_NEAR(e, 0.0818191908426, 1e-12);

    // A polar radius above the equatorial one gives a negative flattening, which is no ellipsoid's.
    EXPECT_EQ(ellipsoid->setPolarRadius(6378200.0), eOk);
    ellipsoid->getFlatteningRatio(f);
    ellipsoid->getEccentricity(e);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(e, 0.0);
}

TEST_F(EllipsoidTest, RefusesRadiiOutsideTheEarthsRange) {
    const HvEllipsoidDefinitionPtr ellipsoid = freshEllipsoid();
    ellipsoid->setEquatorialRadius(6378137.0);
    // NaN needs its own case: it compares false with both limits, so a test for "too small or too
    // large" alone would let it pass.
    for (const double radius : {5999999.0, 7000000.5, double(NAN), double(INFINITY)}) {
        EXPECT_EQ(ellipsoid->setEquatorialRadius(radius), eInvalidInput) << radius;
    }
    double a = 0;
    ellipsoid->getEquatorialRadius(a);
    EXPECT_EQ(a, 6378137.0);
    // Both limits belong to the range, unlike 5999999 and 7000000.5 above.
    EXPECT_EQ(ellipsoid->setEquatorialRadius(6000000.0), eOk);
    EXPECT_EQ(ellipsoid->setEquatorialRadius(7000000.0), eOk);
}

TEST_F(EllipsoidTest, FormulasAgree) {
    EXPECT_TRUE(HvEllipsoidDefinition::isLegalFlatteningRatio(6378137, 6356752.314245));
    EXPECT_TRUE(HvEllipsoidDefinition::isLegalFlatteningRatio(6378137, 6378137));
    // A flattening of 0.0041 is already too much, while the sphere's 0 and the 0.00335 of WGS84
    // pass.
    EXPECT_FALSE(HvEllipsoidDefinition::isLegalFlatteningRatio(6378137, 6378137 * (1 - 0.0041)));
    for (const double e : {0.0, 0.01, 0.0818191908426, 0.5, 0.9}) {
        // For e = 0.5 the flattening is 1 - sqrt(0.75), about 0.134, and the way back gives 0.5
        // again. These formulas accept flattenings far beyond the legal ratio.
        EXPECT_NEAR(HvEllipsoidDefinition::eccentricity(HvEllipsoidDefinition::flatteningRatio(e)), e, 1e-12);
    }
}

TEST_F(EllipsoidTest, GroupTakesSixCharacters) {
    const HvEllipsoidDefinitionPtr ellipsoid = freshEllipsoid();
    EXPECT_EQ(ellipsoid->setGroup(L"ABCDEF"), eOk);
    EXPECT_EQ(ellipsoid->setGroup(L"ABCDEFG"), eInvalidInput);
    // Five characters and a two-byte one are seven bytes.
    EXPECT_EQ(ellipsoid->setGroup(L"ABCDE\u00e9"), eInvalidInput);
    HvString group;
    EXPECT_EQ(ellipsoid->getGroup(group), eOk);
    EXPECT_EQ(group, L"ABCDEF");
    short code = 0;
    ellipsoid->setEpsgCode(-1);
    ellipsoid->getEpsgCode(code);
    EXPECT_EQ(code, -1);
}

// One degree of the equator is a * pi / 180; due north along a meridian the azimuth is 0.
TEST_F(EllipsoidTest, MeasuresGeodesics) {
    HvEllipsoidDefinitionPtr wgs84;
    ASSERT_EQ(HvEllipsoidDefinition::load(L"WGS84", wgs84), eOk);
    double distance = -1, azimuth = -1;
    // Points are given as longitude, then latitude, in degrees: this one runs due east, hence the
    // azimuth of 90.
    ASSERT_EQ(wgs84->getGreatCircle(0, 0, 1, 0, distance, azimuth), eOk);
    EXPECT_NEAR(distance, 6378137.0 * M_PI / 180, 1e-6);
    EXPECT_NEAR(azimuth, 90, 1e-9);
    // The meridian arc from the equator to 1 degree north is 110574.389 m (the series of Helmert for WGS84).
    ASSERT_EQ(wgs84->getGreatCircle(10, 0, 10, 1, distance, azimuth), eOk);
    EXPECT_NEAR(distance, 110574.389, 1e-3);
    EXPECT_NEAR(azimuth, 0, 1e-9);
    EXPECT_EQ(wgs84->getGreatCircle(0, NAN, 1, 0, distance, azimuth), eNotApplicable);
    // The failed call with NaN leaves the distance of the call before it.
    EXPECT_NEAR(distance, 110574.389, 1e-3);
}

TEST_F(EllipsoidTest, UpdateMakesANearSphereASphere) {
    dictionaries.useUserDirectory();
    const HvEllipsoidDefinitionPtr ellipsoid = freshEllipsoid();
    ellipsoid->setCode(L"ROUND");
    ellipsoid->setEquatorialRadius(6371000.0);
    // The radii differ by about 0.32 m, a flattening of 5e-8, which update levels out in the
    // object itself and not just in the stored entry.
    ellipsoid->setPolarRadius(6371000.0 - 0.5e-7 * 6371000.0);
    ASSERT_EQ(ellipsoid->update(), eOk);
    double a = 0, b = 0;
    ellipsoid->getEquatorialRadius(a);
    ellipsoid->getPolarRadius(b);
    EXPECT_EQ(a, b);
}

}  // namespace
