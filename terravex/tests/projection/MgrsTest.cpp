/*
 * Checks the conversions between geographic positions, MGRS texts and UTM or polar grid
 * coordinates, along with the lookup of State Plane zone keys. Most of the MGRS tests write a
 * position as text, read it back and bound the distance on the ellipsoid, since a text names a
 * square rather than a point. Two constant contexts, which differ only in their last flag, are
 * shared by the tests. Positions are longitude first, in degrees. Refused input is checked through
 * a return of -1 and the global CS_lastErrorCode, which must be read before another call can
 * change it.
 */
#include <gmock/gmock.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/projection/Mgrs.h>
#include <terravex/support/Error.h>
#include <terravex/support/Geodesic.h>

#include <atomic>
#include <thread>

#include "ReferenceFile.h"
#include "ScratchDictionaries.h"

namespace {

const MgrsContextPtr kWgs84 = CS_mgrsCreate(6378137, 0.0066943799901413165, false);
const MgrsContextPtr kAlternative = CS_mgrsCreate(6378137, 0.0066943799901413165, true);

std::string textOf(const cs_MgrsContext_& context, double longitude, double latitude, int precision) {
    char text[32];
    const double ll[] = {longitude, latitude};
    EXPECT_EQ(CS_mgrsFromGeographic(context, text, sizeof text, ll, precision), 0) << longitude << ' ' << latitude;
    return text;
}

// Uses the same radius and squared eccentricity as the shared contexts, so distances are measured
// on the ellipsoid that the texts refer to.
double metresApart(const double a[2], const double b[2]) {
    double distance = 0;
    CS_geodesicInverse(6378137, 0.0066943799901413165, a, b, distance);
    return distance;
}

TEST(Mgrs, MeetsTheReferenceTexts) {
    for (const ReferenceLine& line : readReference("mgrs.txt")) {
        SCOPED_TRACE(line.text);
        const double point[] = {line.number(0), line.number(1)};
        const int precision = static_cast<int>(line.number(2));
        EXPECT_EQ(textOf(*kWgs84, point[0], point[1], precision), line.words.at(3));
        double back[2];
        // A result of 1 also delivers a point, so only negative values count as failure.
        EXPECT_GE(CS_mgrsToGeographic(*kWgs84, back, line.words.at(3)), 0);
        // No point of a square is farther from its centre than half the diagonal, about 0.7071 of
        // the side. Precision 5 means a side of 1 m and a limit of 0.72 m; precision 0 means 100
        // km and 72 km. The small excess leaves room for grid scale.
        EXPECT_LE(metresApart(point, back), 0.72 * std::pow(10, 5 - precision));
    }
}

TEST(Mgrs, ReadsItsOwnTextEverywhereInBothLetterings) {
    for (const cs_MgrsContext_* context : {kWgs84.get(), kAlternative.get()}) {
        for (int precision = 0; precision <= 5; ++precision) {
            // The uneven steps keep the samples from settling on zone and band borders. Latitude
            // runs from the south pole to 89.8 and longitude from -180 to 177.7, so both polar
            // caps and the UTM bands are crossed.
            for (double latitude = -90; latitude <= 90; latitude += 2.9) {
                for (double longitude = -180; longitude <= 180; longitude += 7.3) {
                    const std::string text = textOf(*context, longitude, latitude, precision);
                    double back[2];
                    const double point[] = {longitude, latitude};
                    ASSERT_GE(CS_mgrsToGeographic(*context, back, text), 0) << text << ' ' << CS_lastErrorMessage;
                    EXPECT_LE(metresApart(point, back), 0.75 * std::pow(10, 5 - precision)) << text;
                }
            }
        }
    }
}

TEST(Mgrs, TakesTheCornerOrEdgeOfTheSquareThatItIsAskedFor) {
    double centre[2], corner[2], opposite[2];
    // Ten digits give a square of 1 m. Position 1 is its centre, 2 its south-west corner and 6 the
    // corner diagonally opposite, hence the expected distances of about 0.707 m and 1.414 m.
    ASSERT_EQ(CS_mgrsParse(*kWgs84, centre, "18SUJ2337106519", 1), 0);
    ASSERT_EQ(CS_mgrsParse(*kWgs84, corner, "18SUJ2337106519", 2), 0);
    ASSERT_EQ(CS_mgrsParse(*kWgs84, opposite, "18SUJ2337106519", 6), 0);
    EXPECT_NEAR(metresApart(corner, centre), std::sqrt(0.5), 0.01);
    EXPECT_NEAR(metresApart(corner, opposite), std::sqrt(2.0), 0.01);
    EXPECT_LT(corner[0], centre[0]);
    EXPECT_LT(corner[1], centre[1]);
}

TEST(Mgrs, RefusesWhatIsNoGridReference) {
    // Each text breaks a particular rule and must give its own code. For example, nine digits
    // cannot be halved into easting and northing, fourteen exceed five per half, and the third has
    // a letter O among its digits. Zones 00 and 61 lie outside 1 to 60.
    const struct {
        const char* text;
        int error;
    } bad[] = {
        {"18SUJ233710651", 343},
        {"18SUJ23371065191234", 344},
        {"18SUJ23371O6519", 345},
        {"32XNU0000000000", 346},
        {"18ZUJ", 347},
        {"18S", 348},
        {"18SIJ", 348},
        {"18SUW", 349},
        {"18SUL", 350},
        {"AAA", 342},
        {"BZA", 342},
        {"Y", 342},
        {"61SUJ", 352},
        {"00SUJ", 352},
        {"", 352},
        {"?", 352},
    };
    for (const auto& [text, error] : bad) {
        double ll[2];
        EXPECT_EQ(CS_mgrsToGeographic(*kWgs84, ll, text), -1) << text;
        EXPECT_EQ(static_cast<int>(CS_lastErrorCode), error) << text;
    }
    double ll[2];
    EXPECT_EQ(CS_mgrsParse(*kWgs84, ll, "18SUJ", 10), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::MgrsSquarePosition);
    EXPECT_GE(CS_mgrsToGeographic(*kWgs84, ll, "32UNU81"), 0);
    EXPECT_GE(CS_mgrsToGeographic(*kWgs84, ll, "18SUK"), 0);
    // Here 1 means that the text was read but its point belongs to another zone; the error code is
    // set although the call did not fail.
    EXPECT_EQ(CS_mgrsToGeographic(*kWgs84, ll, "31VFG0000000000"), 1);
    EXPECT_EQ(CS_lastErrorCode, Error::MgrsOtherZone);
}

TEST(Mgrs, ReadsTheTextsThatLieNearTheEndsOfTheirRowCycle) {
    EXPECT_EQ(textOf(*kWgs84, 0, 90, 5), "ZAH0000000000");
    double ll[2];
    for (const char* text : {"ZAH0000000000", "BAN0000000000", "55HFA9371693825"}) {
        EXPECT_EQ(CS_mgrsToGeographic(*kWgs84, ll, text), 0) << text << ' ' << CS_lastErrorMessage;
        // Reading yields a point inside the square, so writing that point again must restore the
        // same digits.
        EXPECT_EQ(textOf(*kWgs84, ll[0], ll[1], 5), text);
    }
}

TEST(Mgrs, CutsItsTextToTheBufferAndRefusesNoPlace) {
    char text[4];
    const double washington[] = {-77.0352, 38.8895}, nowhere[] = {NAN, 10}, beyond[] = {10, 91};
    // Four bytes hold three characters and the terminator. Cutting the text still counts as
    // success.
    EXPECT_EQ(CS_mgrsFromGeographic(*kWgs84, text, sizeof text, washington, 5), 0);
    EXPECT_STREQ(text, "18S");
    for (const double* ll : {nowhere, beyond}) {
        EXPECT_EQ(CS_mgrsFromGeographic(*kWgs84, text, sizeof text, ll, 5), -1);
        EXPECT_EQ(CS_lastErrorCode, Error::MgrsPosition);
    }
    // Precision is clamped to 0 through 5 rather than refused.
    EXPECT_EQ(textOf(*kWgs84, 10, 20, 7), textOf(*kWgs84, 10, 20, 5));
    EXPECT_EQ(textOf(*kWgs84, 10, 20, -1), textOf(*kWgs84, 10, 20, 0));
    EXPECT_EQ(textOf(*kWgs84, -180, -85, 0), "BAG");
    // Latitude 84 itself still belongs to band X, not to the polar cap.
    EXPECT_EQ(textOf(*kWgs84, 5, 84, 0).substr(0, 3), "31X");
}

TEST(Mgrs, ServesSeveralThreadsWithOneContext) {
    std::vector<std::jthread> threads;
    std::atomic<int> failures = 0;
    for (int t = 0; t < 4; ++t) {
        // The loop variable t must be captured by value because it changes while the threads run.
        // Failures are only counted here, in an atomic, and are judged after the threads end.
        threads.emplace_back([&, t] {
            for (double longitude = -180 + t; longitude < 180; longitude += 9.7) {
                char text[32];
                double ll[] = {longitude, 12.0 * t - 20}, back[2];
                if (CS_mgrsFromGeographic(*kWgs84, text, sizeof text, ll, 5) != 0 ||
                    CS_mgrsToGeographic(*kWgs84, back, text) < 0 || metresApart(ll, back) > 1)
                    ++failures;
            }
        });
    }
    // Destroying a jthread joins it, so the count is final before it is read.
    threads.clear();
    EXPECT_EQ(failures, 0);
}

TEST(UtmZone, FollowsTheExceptionsOfNorwayAndSvalbard) {
    EXPECT_EQ(CS_utmZoneFromLongitude(3.0), 31);
    EXPECT_EQ(CS_utmZoneFromLongitude(-0.5), 30);
    EXPECT_EQ(CS_utmZoneFromLongitude(6.0), 32);
    EXPECT_EQ(CS_utmZoneFromLongitude(-180), 1);
    // Longitude 180 is the same meridian as -180 and wraps to zone 1 instead of giving 61.
    EXPECT_EQ(CS_utmZoneFromLongitude(180), 1);
    EXPECT_EQ(CS_utmZoneFromLongitude(NAN), 0);
    // By longitude alone these two points would fall in zones 31 and 32; the exceptions move each
    // one zone east.
    EXPECT_EQ(CS_utmZoneOf(5, 60), 32);
    EXPECT_EQ(CS_utmZoneOf(10, 78), 33);
    double xy[2];
    const double pole[] = {0, -90};
    // The sign carries the hemisphere, and 61 stands for a polar cap: -61 south, 61 north.
    EXPECT_EQ(CS_utmUpsFromGeographic(*kWgs84, xy, pole), -61);
    double ll[2];
    EXPECT_EQ(CS_utmUpsToGeographic(*kWgs84, ll, xy, 62), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::MgrsZoneNumber);
}

TEST(UtmZone, TakesAPointOfEitherPolarCapThereAndBack) {
    for (const double latitude : {-90.0, -85.0, -80.5, 84.5, 86.0, 90.0}) {
        const double ll[] = {40, latitude};
        double xy[2], back[2];
        const int zone = CS_utmUpsFromGeographic(*kWgs84, xy, ll);
        EXPECT_EQ(zone, latitude < 0 ? -61 : 61) << latitude;
        EXPECT_EQ(CS_utmUpsToGeographic(*kWgs84, back, xy, zone), 0) << latitude;
        // Longitude has no meaning at a pole, so the points are compared by distance and not by
        // coordinate.
        EXPECT_LE(metresApart(ll, back), 1e-3) << latitude;
    }
}

TEST(UtmZone, MovesTheCentralMeridianOfAUtmSystemOnly) {
    const cs_Eldef_ earth = makeEllipsoid("EARTH");
    const CoordsysSetupPtr utm = CS_csSetupFromDefs(makeSystem("UTM", "UTM", {32, 1}), nullptr, earth);
    ASSERT_TRUE(utm);
    // The zone is changed on a copy, leaving the shared setup as it was.
    cs_CoordsysSetup_ own = *utm;
    ASSERT_EQ(CS_utmZoneSet(own, 31), 0);
    const double ll[] = {3, 45, 0};
    double xy[3];
    CS_geographicToCs(own, xy, ll);
    // Zone 31 has its central meridian at 6 * 31 - 183 = 3 degrees, where the easting is exactly
    // the false easting of 500000.
    EXPECT_NEAR(xy[0], 500000, 1e-6);
    cs_CoordsysSetup_ tm = *CS_csSetupFromDefs(makeSystem("TM", "TM", {3}), nullptr, earth);
    EXPECT_EQ(CS_utmZoneSet(tm, 31), 187);
}

using MgrsByName = ScratchDictionaries;

TEST_F(MgrsByName, TakesTheEllipsoidOfADatumOrOfItsName) {
    const double washington[] = {-77.0352, 38.8895};
    const std::string expected = textOf(*kWgs84, washington[0], washington[1], 5);
    for (const MgrsContextPtr& context :
         {CS_mgrsCreateFromDatum("WGS84", false), CS_mgrsCreateFromEllipsoid("WGS84", false)}) {
        ASSERT_TRUE(context) << CS_lastErrorMessage;
        EXPECT_EQ(textOf(*context, washington[0], washington[1], 5), expected);
    }
    // Cleared first, so that a code left by an earlier call cannot satisfy the last check.
    CS_lastErrorCode = Error::None;
    EXPECT_FALSE(CS_mgrsCreateFromDatum("NOWHERE", false));
    EXPECT_NE(CS_lastErrorCode, Error::None);
}

TEST(StatePlaneZone, GivesTheKeyOfEitherName) {
    // The second field selects the family of keys: 101 gives AL-E with 0, while 0101 gives AL83-E
    // with 1. A number may be known to one family only, as 2500 is. Result 1 marks a text that is
    // already a key; with 1 or -1 the text stays unchanged.
    const struct {
        const char* given;
        int which, result;
        const char* text;
    } cases[] = {
        {"0101", 1, 0, "AL83-E"}, {"101", 0, 0, "AL-E"},   {"407", 1, -1, "407"},  {"2503", 0, 0, "MT-S"},
        {"2500", 0, -1, "2500"},  {"2500", 1, 0, "MT83"},  {"99", 0, -1, "99"},    {"12345", 0, -1, "12345"},
        {"5300", 0, -1, "5300"},  {"1010", 0, -1, "1010"}, {"CA-I", 0, 1, "CA-I"}, {"403", 1, 0, "CA83III"},
    };
    for (const auto& [given, which, result, text] : cases) {
        // The key replaces the number in place and can be longer than it, as when 403 becomes
        // CA83III, so a roomy writable copy is needed. Zero filling keeps it terminated.
        char own[24] = {};
        std::strncpy(own, given, sizeof own - 1);
        EXPECT_EQ(CS_statePlaneZoneKey(own, which), result) << given;
        EXPECT_STREQ(own, text);
    }
}

}  // namespace
