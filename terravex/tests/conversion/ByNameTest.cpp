/*
 * Tests the calls that take systems by name, and the caches behind them. The fixture stores ZONE,
 * a transverse Mercator in kilometres, beside the records of its base class. The caches outlive a
 * single test, so they are released before and after each one; otherwise a definition from one
 * test could answer for the same name in the next.
 */
#include <terravex/conversion/ByName.h>
#include <terravex/conversion/Caches.h>

#include "vertical/VerticalFixtures.h"

namespace {

using testing::ElementsAre;

class ByName : public VerticalDictionaries {
protected:
    ByName() {
        cs_Csdef_ zone = makeSystem("ZONE", "TM", {9});
        zone.scaleReduction = 0.9996;
        setText(zone.unit, "KILOMETER");
        put(zone);
        // Storing a system does not drop its cached setup, so this comes after the put.
        CS_releaseCaches();
    }
    ~ByName() override { CS_releaseCaches(); }

    // The buffer is filled with '?' so that a missing terminator would show up in the text.
    static std::string listing(decltype(CS_csCacheList) list, std::size_t size = 200) {
        std::string buffer(size, '?');
        list(buffer.data(), size);
        return buffer.c_str();
    }
};

TEST_F(ByName, TheLeastRecentlyUsedSystemMakesRoom) {
    EXPECT_EQ(listing(CS_csCacheList), "<none>");
    // Nine systems compete for eight places.
    for (int i = 1; i <= 9; ++i) put(makeSystem("S" + std::to_string(i), "LL"));
    const cs_CoordsysSetup_* first = CS_csCacheGet("S1");
    EXPECT_FALSE(CS_csCacheGet("ABSENT"));
    CS_csCacheGet(" [S2]");
    EXPECT_EQ(listing(CS_csCacheList), "S2,S1,<none>,<none>,<none>,<none>,<none>,<none>");
    // The size includes the terminator: 5 leaves room for four characters, 1 for none.
    EXPECT_EQ(listing(CS_csCacheList, 5), "S2,S");
    EXPECT_EQ(listing(CS_csCacheList, 1), "");
    for (const char* name : {"S3", "S4", "S5", "S6", "S7", "S8"}) CS_csCacheGet(name);
    // Finding S1 again, in either case of letters, moves it to the front. That leaves S2 as the
    // oldest, and S9 pushes it out.
    EXPECT_EQ(CS_csCacheGet("s1"), first);
    CS_csCacheGet("S9");
    EXPECT_EQ(listing(CS_csCacheList), "S9,S1,S8,S7,S6,S5,S4,S3");
    CS_releaseCaches();
    EXPECT_EQ(listing(CS_csCacheList), "<none>");
}

TEST_F(ByName, ConvertsAcrossADatumAndTheUnits) {
    // On the equator 100 m along the axis are 100 m of northing, less the scale reduction.
    Point3 flat = {9, 0, 2000}, solid = flat;
    EXPECT_EQ(CS_cnvrt("LL.A", "ZONE", flat.data()), 0);
    EXPECT_THAT(flat, isNear({0, 0.09996, 2000}, 1e-8));
    EXPECT_EQ(CS_cnvrt3D("LL.A", "ZONE", solid.data()), 0);
    // At a height of 2000 m, 100 m along the axis span a smaller angle than on the ellipsoid,
    // whose meridian radius at the equator is 6335439 m. The 3D call also converts the height,
    // 2000 m to 2 km, which the plain one leaves alone.
    EXPECT_THAT(solid, isNear({0, 0.09996 * 6335439 / 6337439, 2}, 1e-8, 1e-5));
    EXPECT_THAT(listing(CS_dtcCacheList), testing::StartsWith("<A::WGS84>;<none>;"));

    const double ll[] = {9, 50};
    // On the central meridian the scale is the scale reduction, and in a conformal projection it
    // is the same in every direction.
    EXPECT_NEAR(CS_csGridScaleByName("ZONE", ll), 0.9996, 1e-9);
    EXPECT_NEAR(CS_csParallelScaleByName("ZONE", ll), 0.9996, 1e-9);
    EXPECT_NEAR(CS_csMeridianScaleByName("ZONE", ll), 0.9996, 1e-9);
    EXPECT_EQ(CS_csMeridianScaleByName("ABSENT", ll), kNoScale);
    EXPECT_EQ(CS_csConvergenceByName("ABSENT", ll), kNoConvergence);
    EXPECT_EQ(CS_csIsGeographic("LL.A"), 1);
    EXPECT_EQ(CS_csIsGeographic("ABSENT"), negated(Error::CsNotFound));
}

TEST_F(ByName, WarningsAddUpAndFailuresLeaveThePoint) {
    put(makeShift("A", "WGS84", GxMethod::GridInterpolation));
    put(makeSystem("LOCAL", "NERTH", {}, ""));
    Point3 point = {9, 90, 0};
    EXPECT_EQ(CS_cnvrt("LL.A", "ZONE", point.data()), kDatumWarning + kTargetWarning);
    // The first conversion changed the point, so it is set anew; the last line then shows that
    // none of the failing calls touched it.
    point = {1, 2, 3};
    EXPECT_EQ(CS_cnvrt("LOCAL", "ZONE", point.data()), negated(Error::NonEarthConversion));
    EXPECT_EQ(CS_cnvrt3D("ZONE", nullptr, point.data()), negated(Error::Argument2));
    EXPECT_STREQ(CS_errorName, "CS_cnvrt3D");
    EXPECT_EQ(CS_vcnvrt("H.A", "H.B", point.data()), negated(Error::UnsupportedShift));
    EXPECT_EQ(CS_vcnvrt("H.SEA", "H.LAKE", point.data()), negated(Error::NoPath));
    EXPECT_THAT(point, ElementsAre(1, 2, 3));
}

TEST_F(ByName, ACachedPairWithoutDatumsDoesNotAdmitALocalSystem) {
    cs_Csdef_ bare = makeSystem("BARE", "LL", {}, "");
    setText(bare.ellipsoid, "WGS84");
    put(bare);
    put(makeSystem("LOCAL", "NERTH", {}, ""));
    Point3 point = {1, 2, 3};
    // Leaves a conversion between two absent datums in the cache. LOCAL has no datum either, so a
    // match by datum names alone would let it through.
    EXPECT_EQ(CS_hvcnvrt("BARE", nullptr, "BARE", nullptr, point.data()), 0);
    EXPECT_EQ(CS_hvcnvrt("BARE", nullptr, "LOCAL", nullptr, point.data()), negated(Error::NonEarthConversion));
}

TEST_F(ByName, HeightsTakeTheUnitAndDirectionOfTheirSystemWhenBothAreGiven) {
    cs_Vcsdef_ depth = makeHeights("LAKE", kGravityRelated);
    setText(depth.unit, "CENTIMETER");
    depth.axisDirection = kAxisDown;
    put(depth);
    put(makeOffset("SEA", "LAKE", 2));
    Point3 point = {9, 0, 5};
    EXPECT_EQ(CS_vcnvrt("H.SEA", "H.LAKE", point.data()), 0);
    // 5 m and the offset of 2 m make 7 m, or 700 cm, negative because the axis points down. The
    // next call names no target heights and keeps the value; the last goes back to 5 m.
    EXPECT_THAT(point, isNear({9, 0, -700}));
    EXPECT_EQ(CS_hvcnvrt("LL.WGS84", "H.LAKE", "LL.WGS84", nullptr, point.data()), 0);
    EXPECT_THAT(point, isNear({9, 0, -700}));
    EXPECT_EQ(CS_hvcnvrt("LL.WGS84", "H.LAKE", "ZONE", "H.SEA", point.data()), 0);
    EXPECT_THAT(point, isNear({0, 0, 5}));
    EXPECT_EQ(listing(CS_vcsCacheList), "H.SEA,H.LAKE,<none>,<none>,<none>,<none>,<none>,<none>");
}

TEST_F(ByName, AChangeShowsOnceItIsStoredWithARelease) {
    EXPECT_EQ(CS_csIsGeographic("ZONE"), 0);
    put(makeSystem("ZONE", "LL"));
    // The cached setup still answers here, until a put that releases the caches replaces the
    // definition.
    EXPECT_EQ(CS_csIsGeographic("ZONE"), 0);
    EXPECT_EQ(CS_csDictPutReleaseAll(makeSystem("ZONE", "LL")), 1);
    EXPECT_EQ(CS_csIsGeographic("ZONE"), 1);

    Point3 point = {9, 0, 0};
    ASSERT_EQ(CS_cnvrt("LL.A", "ZONE", point.data()), 0);
    ASSERT_NE(listing(CS_dtcCacheList), "<none>");
    EXPECT_EQ(CS_elDictPutReleaseAll(makeEllipsoid("OTHER")), 0);
    EXPECT_EQ(listing(CS_dtcCacheList), "<none>");
    // Fills the cache again, or the check after the datum's put would pass on a list that was
    // already empty.
    ASSERT_EQ(CS_cnvrt("LL.A", "ZONE", point.data()), 0);
    EXPECT_EQ(CS_dtDictPutReleaseAll(makeDatum("OTHER", "OTHER")), 0);
    EXPECT_EQ(listing(CS_dtcCacheList), "<none>");
}

TEST_F(ByName, GeocentricCallsNeedAnEllipsoid) {
    Point3 point = {90, 0, 10};
    EXPECT_EQ(CS_geocentricSetup("WGS84"), 0);
    EXPECT_EQ(CS_hlGeographicToGeocentric(point.data(), point.data()), 0);
    // At longitude 90 on the equator, Y is the equatorial radius plus the height: 6378137 + 10.
    EXPECT_THAT(point, isNear({0, 6378147, 0}, 1e-6));
    EXPECT_EQ(CS_hlGeocentricToGeographic(point.data(), point.data()), 0);
    EXPECT_THAT(point, isNear({90, 0, 10}));
    EXPECT_EQ(CS_geocentricSetup("ABSENT"), -1);
    // A failed setup also drops the ellipsoid that was set before.
    EXPECT_EQ(CS_hlGeographicToGeocentric(point.data(), point.data()), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::ShiftNotInitialized);
}

TEST_F(ByName, MgrsCallsNeedAnEllipsoidUntilTheCachesAreReleased) {
    char text[16];
    double ll[] = {-77.0352, 38.8895};
    EXPECT_EQ(CS_hlMgrsFromGeographic(text, ll, 3), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::MgrsNotInitialized);
    ASSERT_EQ(cs_mgrsSetUp("WGS84", false), 0);
    EXPECT_EQ(CS_hlMgrsFromGeographic(text, ll, 3), 0);
    // Three digits per axis are cut off, not rounded: 23486 gives 234 and 06483 gives 064. The
    // buffer of 16 would just hold five digits per axis and the terminator.
    EXPECT_STREQ(text, "18SUJ234064");
    EXPECT_EQ(CS_hlMgrsToGeographic(ll, "18SUJ2348606483"), 0);
    EXPECT_NEAR(ll[1], 38.8895, 1e-5);
    CS_releaseCaches();
    EXPECT_EQ(CS_hlMgrsToGeographic(ll, "18SUJ2348606483"), -1);
    EXPECT_EQ(cs_mgrsSetUp("ABSENT", false), -1);
    EXPECT_EQ(CS_hlMgrsToGeographic(ll, "18SUJ2348606483"), -1);
}

}  // namespace
