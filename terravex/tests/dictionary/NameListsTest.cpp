/*
 * Checks the questions that callers ask of whole dictionaries and of single definitions: whether a
 * name is known, the names by index, the systems whose range holds a point, and the properties of
 * one system. The fixture stores three systems, two of them on a datum and one on an ellipsoid
 * alone. The name lists are kept between calls, so a case that damages a file from outside must
 * release them before it can see the change.
 */
#include <gtest/gtest.h>
#include <terravex/dictionary/NameLists.h>

#include "ScratchDictionaries.h"

namespace {

class NameLists : public ScratchDictionaries {
protected:
    NameLists() {
        put(makeEllipsoid("CLARKE", 6378206.4, 6356583.8));
        put(makeDatum("ON-ELLIPSOID", "CLARKE"));
        cs_Csdef_ europe = makeSystem("EUROPE-LL", "LL");
        // Longitude and latitude of the lower corner, then of the upper: 10 W to 30 E and 35 N to
        // 70 N. The range cases below rest on these numbers.
        europe.geographicRange = {{-10, 35}, {30, 70}};
        cs_Csdef_ bare = makeSystem("BARE-LL", "LL", {}, "");
        setText(bare.ellipsoid, "CLARKE");
        setText(bare.description, "On an ellipsoid alone");
        for (const cs_Csdef_& system : {makeSystem("LL84", "LL"), europe, bare}) put(system);
    }
};

TEST_F(NameLists, KnowANameWrittenAnyWay) {
    EXPECT_EQ(CS_csNameKnown(" ll84 "), 1);
    EXPECT_EQ(CS_csNameKnown("[LL84]"), 1);
    EXPECT_EQ(CS_csNameKnown("LL83"), 0);
    // A name of 30 letters is answered as unknown, with 0, and not as a failure.
    EXPECT_EQ(CS_csNameKnown(std::string(30, 'L')), 0);
    EXPECT_EQ(CS_dtNameKnown("wgs84"), 1);
    EXPECT_EQ(CS_elNameKnown("Clarke"), 1);
    EXPECT_EQ(CS_vdtNameKnown("NAVD88"), 0);

    cs_Vdtdef_ navd{};
    setText(navd.key, "NAVD88");
    ASSERT_EQ(put(navd), 0);
    EXPECT_EQ(CS_vdtNameKnown("NAVD88"), 1);
}

TEST_F(NameLists, EnumerateEachKindToTheEnd) {
    std::string name = "stale";
    // The names come in key order, although the fixture put LL84 first. The index past the last
    // name returns 0 and empties the string, so a stale name cannot pass for an answer.
    EXPECT_EQ(CS_csEnum(0, name), 1);
    EXPECT_EQ(name, "BARE-LL");
    EXPECT_EQ(CS_csEnum(2, name), 1);
    EXPECT_EQ(name, "LL84");
    EXPECT_EQ(CS_csEnum(3, name), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(CS_dtEnum(1, name), 1);
    EXPECT_EQ(name, "WGS84");
    EXPECT_EQ(CS_elEnum(0, name), 1);
    EXPECT_EQ(name, "CLARKE");
    EXPECT_EQ(CS_elEnum(2, name), 0);

    // The two kinds of enumerator report a negative index differently.
    EXPECT_EQ(CS_csEnum(-1, name), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::EnumerationIndex);
    EXPECT_EQ(CS_dtEnum(-1, name), negated(Error::EnumerationIndex));
    EXPECT_EQ(CS_elEnum(-1, name), negated(Error::EnumerationIndex));

    // A file that is no dictionary is passed over, as by every get.
    test::writeFile(systemDirectory / "Coordsys.CSD", "damaged");
    // Without the release the names read before the damage would still be served.
    releaseNameLists();
    ASSERT_NE(CS_csNameList(), nullptr);
    EXPECT_TRUE(CS_csNameList()->empty());
    EXPECT_EQ(CS_csEnum(0, name), 0);
    EXPECT_EQ(CS_csNameKnown("LL84"), 0);
}

TEST_F(NameLists, ListTheSystemsWhoseRangeHoldsAPoint) {
    std::string name;
    EXPECT_EQ(CS_csRangeEnum(0, name), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::RangeNotSetUp);
    ASSERT_EQ(CS_csRangeEnumSetup(10, 50), 1);
    EXPECT_EQ(CS_csRangeEnum(0, name), 1);
    EXPECT_EQ(name, "EUROPE-LL");
    EXPECT_EQ(CS_csRangeEnum(1, name), 0);
    // The edges belong to the range: its upper corner (30, 70) is held, and 30.001 is already
    // outside.
    EXPECT_EQ(CS_csRangeEnumSetup(30, 70), 1);
    EXPECT_EQ(CS_csRangeEnumSetup(30.001, 70), 0);
    // After a set-up that found no system, index 0 is the plain end of the list and not the error
    // of a missing set-up.
    EXPECT_EQ(CS_csRangeEnum(0, name), 0);
    // EUROPE-LL starts at latitude 35, so the two found here are LL84 and BARE-LL, which were not
    // found at (10, 50).
    EXPECT_EQ(CS_csRangeEnumSetup(0, 0), 2);

    test::writeFile(systemDirectory / "Coordsys.CSD", "damaged");
    releaseNameLists();
    EXPECT_EQ(CS_csRangeEnumSetup(10, 50), -1);
    // A failed set-up leaves nothing to enumerate, so the enumerator fails too instead of serving
    // the earlier result.
    EXPECT_EQ(CS_csRangeEnum(0, name), -1);
}

TEST_F(NameLists, AnswerQuestionsOnOneSystem) {
    EXPECT_EQ(CS_csDatumName("LL84"), "WGS84");
    EXPECT_EQ(CS_csDescription("BARE-LL"), "On an ellipsoid alone");
    EXPECT_EQ(CS_csSource("LL84"), "");
    EXPECT_EQ(CS_csUnitName("LL84"), "DEGREE");
    EXPECT_EQ(CS_csEllipsoidName("LL84"), "WGS84");
    // BARE-LL names no datum, so its own ellipsoid is the answer, while LL84 names a datum.
    EXPECT_EQ(CS_csEllipsoidName("BARE-LL"), "CLARKE");
    EXPECT_EQ(CS_csReferenceText("LL84"), "Datum: WGS84");
    EXPECT_EQ(CS_csReferenceText("BARE-LL"), "Ellipsoid: CLARKE");
    EXPECT_EQ(CS_csDescription("ABSENT"), std::nullopt);
    EXPECT_EQ(CS_lastErrorCode, Error::CsNotFound);

    // The geometric mean of the two radii of curvature is the polar radius b at the equator, and a^2 / b at a pole.
    EXPECT_NEAR(CS_csMeanRadius("LL84", 0), 6356752.314245179, 1e-6);
    EXPECT_NEAR(CS_csMeanRadius("LL84", 90), 6378137.0 * 6378137.0 / 6356752.314245179, 1e-6);
    EXPECT_EQ(CS_csMeanRadius("ABSENT", 45), 0.0);

    cs_Csdef_ system{};
    EXPECT_EQ(CS_csDefCopy("Europe-LL", system), 0);
    EXPECT_EQ(system.geographicRange.max.y, 70);
    EXPECT_EQ(CS_csDefCopy("ABSENT", system), negated(Error::CsNotFound));
    cs_Dtdef_ datum{};
    EXPECT_EQ(CS_dtDefCopy("ON-ELLIPSOID", datum), 0);
    EXPECT_STREQ(datum.ellipsoid, "CLARKE");
    cs_Eldef_ ellipsoid{};
    EXPECT_EQ(CS_elDefCopy("CLARKE", ellipsoid), 0);
    EXPECT_EQ(ellipsoid.equatorialRadius, 6378206.4);
    EXPECT_LT(CS_elDefCopy("ABSENT", ellipsoid), 0);
}

}  // namespace
