/*
 * Checks the process-wide default names and the lookups that depend on them: what a bracketed name
 * turns into, which systems a group lists, and which geographic system stands for a datum. Each
 * case fills scratch dictionaries through the fixture, sets a default where it needs one, and
 * compares return values with the last error code. The defaults outlive a test object, so the
 * fixture clears them both before and after each case.
 */
#include <gmock/gmock.h>
#include <terravex/coordsys/Enumerations.h>
#include <terravex/dictionary/Defaults.h>

#include "ScratchDictionaries.h"

namespace {

using testing::ElementsAre;

class GroupsAndDefaults : public ScratchDictionaries {
protected:
    GroupsAndDefaults() { clearDefaults(); }
    ~GroupsAndDefaults() override { clearDefaults(); }

    // An empty name clears a default. Without this, a default left by one case would still answer
    // in the next, and the first expectation on a bracketed name, that nothing is replaced, would
    // fail.
    static void clearDefaults() {
        for (const auto set :
             {CS_defaultDatumSet, CS_defaultEllipsoidSet, CS_defaultLinearUnitSet, CS_defaultAngularUnitSet}) {
            set("");
        }
    }

    static cs_Csdef_ inGroup(std::string_view key, std::string_view group, std::string_view datum = "WGS84") {
        cs_Csdef_ system = makeSystem(key, "LL", {}, datum);
        setText(system.group, group);
        return system;
    }
};

TEST_F(GroupsAndDefaults, ReplaceABracketedNameOnlyWhileThereIsADefault) {
    // The spaces around the brackets do not hinder the replacement, and while no default is set
    // the field keeps even them.
    char field[24] = " [any] ";
    EXPECT_FALSE(CS_bracketNameToDefault(DefaultKind::Datum, field));
    EXPECT_STREQ(field, " [any] ");
    EXPECT_EQ(CS_defaultDatumSet("WGS84"), "");
    EXPECT_TRUE(CS_bracketNameToDefault(DefaultKind::Datum, field));
    EXPECT_STREQ(field, "(WGS84)");
    for (const char* unchanged : {"WGS84", "[WGS84", "WGS84]"}) {
        setText(field, unchanged);
        EXPECT_FALSE(CS_bracketNameToDefault(DefaultKind::Datum, field)) << unchanged;
        EXPECT_STREQ(field, unchanged);
    }

    // A refused name leaves the earlier default in force: the query with a null pointer two lines
    // on still answers WGS84. A successful set returns the default that it replaced, which is why
    // setting FOOT gives an empty string and clearing it gives FOOT.
    EXPECT_EQ(CS_defaultDatumSet("Absent"), std::nullopt);
    EXPECT_EQ(CS_lastErrorCode, Error::DatumNotFound);
    EXPECT_EQ(CS_defaultDatumSet(nullptr), "WGS84");
    EXPECT_EQ(CS_defaultLinearUnitSet("Stride"), std::nullopt);
    EXPECT_EQ(CS_defaultLinearUnitSet("FOOT"), "");
    EXPECT_EQ(CS_defaultLinearUnitSet(""), "FOOT");
    EXPECT_EQ(CS_defaultLinearUnitSet(nullptr), "");

    put(makeEllipsoid("TEN-LETTER"));
    ASSERT_EQ(CS_defaultEllipsoidSet("TEN-LETTER"), "");
    // The field has room for seven characters and the terminator. The name is cut rather than the
    // closing bracket: two brackets leave five characters, so TEN-LETTER becomes (TEN-L).
    char small[8] = "[x]";
    EXPECT_TRUE(CS_bracketNameToDefault(DefaultKind::Ellipsoid, small));
    EXPECT_STREQ(small, "(TEN-L)");
}

TEST_F(GroupsAndDefaults, ListTheSystemDictionarysMembersOfAGroup) {
    cs_Csdef_ onEllipsoid = inGroup("B-SHAPE", "utm83", "");
    setText(onEllipsoid.ellipsoid, "WGS84");
    // The systems are stored out of key order and with the group in mixed case, yet they are
    // listed by key and matched whatever the case. The later user system MINE is of the same group
    // but is not counted, so the result is 3.
    for (cs_Csdef_ system :
         {inGroup("C-LAST", "UTM83"), onEllipsoid, inGroup("A-FIRST", "Utm83", "[any]"), inGroup("OTHER", "LL")})
        ASSERT_EQ(Dictionary<cs_Csdef_>::update(system), 0);
    useUserDirectory();
    cs_Csdef_ mine = inGroup("MINE", "UTM83");
    ASSERT_EQ(Dictionary<cs_Csdef_>::update(mine), 0);

    CS_defaultDatumSet("WGS84");
    std::vector<cs_CsGroupItem_> members;
    ASSERT_EQ(CS_csGroupList("utm83", members), 3);
    std::vector<std::string> listed;
    for (const cs_CsGroupItem_& member : members)
        listed.push_back(member.key + " " + member.referenceKind + " " + member.referenceName);
    EXPECT_THAT(listed, ElementsAre("A-FIRST Datum (WGS84)", "B-SHAPE Ellipsoid WGS84", "C-LAST Datum WGS84"));

    EXPECT_EQ(CS_csGroupList("", members), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::UnknownGroup);
    EXPECT_EQ(CS_csGroupList("LEGACY", members), 0);

    CS_userDictionaryDirSet(nullptr);
    cs_Csdef_ unknown = inGroup("D-ODD", "UTM83");
    setText(unknown.projection, "NO-SUCH");
    // One member with an unknown projection makes the whole listing fail, and the list is left
    // empty rather than half filled.
    ASSERT_EQ(Dictionary<cs_Csdef_>::update(unknown), 0);
    EXPECT_EQ(CS_csGroupList("UTM83", members), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::UnknownProjection);
    EXPECT_TRUE(members.empty());
}

TEST_F(GroupsAndDefaults, FindTheFirstGeographicSystemOfADatum) {
    put(makeDatum("OTHER"));
    cs_Csdef_ paris = makeSystem("A-PARIS", "LL", {}, "OTHER");
    paris.originLongitude = 2.33722917;
    for (const cs_Csdef_& system : {paris, makeSystem("B-LL", "LL", {}, "OTHER"), makeSystem("C-LL", "LL", {}, "OTHER"),
                                    makeSystem("A-UTM", "UTM", {33, 1}, "OTHER")})
        ASSERT_EQ(put(system), 0) << CS_lastErrorMessage;
    // By key A-PARIS and A-UTM come before B-LL, but the first has an origin longitude other than
    // zero and the second is not of projection LL. AA-LL, put later, also precedes B-LL and so
    // takes its place.
    EXPECT_EQ(CS_geographicCsForDatum("other"), "B-LL");
    EXPECT_EQ(CS_geographicCsForDatum("NONE-SUCH"), "");
    EXPECT_EQ(CS_geographicCsForDatum("WGS84"), "");
    ASSERT_EQ(put(makeSystem("AA-LL", "LL", {}, "OTHER")), 0);
    ASSERT_EQ(put(makeSystem("LL84", "LL")), 0);
    EXPECT_EQ(CS_geographicCsForDatum("OTHER"), "AA-LL");
    EXPECT_EQ(CS_geographicCsForDatum("wgs84"), "LL84");
}

}  // namespace
