/*
 * Checks the calls that list entries by index: the caller counts up from 0, a positive status
 * comes with a filled row, and 0 marks the end. A negative index gives a negative status, except
 * in CS_csGroupMemberEnum. The group tests store their own systems through the fixture, since
 * members come from the dictionary.
 */
#include <gtest/gtest.h>
#include <terravex/coordsys/Enumerations.h>

#include "ScratchDictionaries.h"

namespace {

TEST(Enumerations, WalkTheBuiltInTablesToTheirEnds) {
    DescribedCode row{};
    EXPECT_EQ(CS_quadEnum(0, row), 1);
    EXPECT_EQ(row.code, 1);
    EXPECT_EQ(row.description, "X/Lng increases to the east, Y/Lat increases to the north");
    EXPECT_EQ(CS_quadEnum(7, row), 1);
    EXPECT_EQ(row.code, -4);
    EXPECT_EQ(CS_quadEnum(8, row), 0);
    // The end leaves this row as the last call filled it, so -4 is still the code from index 7.
    EXPECT_EQ(row.code, -4);
    EXPECT_EQ(CS_quadEnum(-1, row), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::EnumerationIndex);

    // A code is not its index: row 9 holds code 7.
    EXPECT_EQ(CS_dtMethodEnum(9, row), 1);
    EXPECT_EQ(row.code, 7);
    EXPECT_EQ(row.description, "WGS72<->WGS84 Via DMA formula.");
    EXPECT_EQ(CS_dtMethodEnum(26, row), 1);
    EXPECT_EQ(row.code, 26);
    EXPECT_EQ(CS_dtMethodEnum(27, row), 0);
    EXPECT_EQ(CS_dtMethodEnum(-5, row), -1);

    cs_CsGroupRow_ group;
    EXPECT_EQ(CS_csGroupEnum(13, group), 1);
    EXPECT_EQ(group.name, "LL");
    EXPECT_EQ(group.description, "Latitude/Longitude");
    EXPECT_EQ(CS_csGroupEnum(55, group), 1);
    EXPECT_EQ(group.name, "LEGACY");
    EXPECT_EQ(CS_csGroupEnum(56, group), 0);
    // Unlike CS_quadEnum, this call clears the row at the end.
    EXPECT_EQ(group.name, "");
    EXPECT_EQ(CS_csGroupEnum(-1, group), negated(Error::EnumerationIndex));
}

TEST(Enumerations, GiveEachProjectionsCodeUntilTheEnd) {
    cs_ProjectionRow_ projection{};
    // Success gives the projection's code rather than 1, so the loop below tests for more than 0.
    EXPECT_EQ(CS_prjEnum(0, projection), static_cast<int>(ProjectionCode::Ll));
    EXPECT_EQ(projection.key, "LL");
    EXPECT_TRUE(projection.flags & kGeographicFlag);
    int index = 0;
    while (CS_prjEnum(index, projection) > 0) {
        // Compares addresses, so two entries with the same key would fail here.
        EXPECT_EQ(findProjection(projection.key), &ProjectionTable()[index]) << projection.key;
        ++index;
    }
    EXPECT_EQ(index, std::ssize(ProjectionTable()));
    EXPECT_EQ(projection.key, "");
    EXPECT_EQ(projection.flags, 0U);
    EXPECT_EQ(CS_prjEnum(-1, projection), negated(Error::EnumerationIndex));
}

class GroupMembers : public ScratchDictionaries {
protected:
    GroupMembers() {
        for (const auto& [key, group] : {std::pair{"B-LL", "EUROPE"}, {"A-LL", "EUROPE"}, {"C-LL", "ASIA"}}) {
            cs_Csdef_ system = makeSystem(key, "LL");
            setText(system.group, group);
            put(system);
        }
    }
    // Runs before the base destructor, so the list is freed first.
    ~GroupMembers() override { CS_csGroupListFree(); }
};

TEST_F(GroupMembers, AreListedInKeyOrderForOneGroupAtATime) {
    cs_CsGroupItem_ member;
    // The group's name matches in either case.
    EXPECT_EQ(CS_csGroupMemberEnum(0, "europe", member), 1);
    EXPECT_EQ(member.key, "A-LL");
    EXPECT_EQ(member.referenceKind, "Datum");
    EXPECT_EQ(member.unit, "DEGREE");
    EXPECT_EQ(CS_csGroupMemberEnum(1, "EUROPE", member), 1);
    EXPECT_EQ(member.key, "B-LL");
    EXPECT_EQ(CS_csGroupMemberEnum(2, "EUROPE", member), 0);
    EXPECT_EQ(CS_csGroupMemberEnum(0, "ASIA", member), 1);
    EXPECT_EQ(member.key, "C-LL");

    // A new member shows once the dictionary has changed.
    cs_Csdef_ added = makeSystem("D-LL", "LL");
    setText(added.group, "ASIA");
    ASSERT_EQ(put(added), 0);
    EXPECT_EQ(CS_csGroupMemberEnum(1, "ASIA", member), 1);
    EXPECT_EQ(member.key, "D-LL");

    // Here 0 also stands for a negative index or an unknown group; the latter sets
    // CS_lastErrorCode.
    EXPECT_EQ(CS_csGroupMemberEnum(-1, "ASIA", member), 0);
    EXPECT_EQ(CS_csGroupMemberEnum(0, "NO-GROUP", member), 0);
    EXPECT_EQ(CS_lastErrorCode, Error::UnknownGroup);
}

}  // namespace
