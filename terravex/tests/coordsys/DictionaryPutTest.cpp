/*
 * Tests what storing a system does beyond saving it: the scales it works out, the references it
 * checks, and the names that horizontal and vertical systems share.
 */
#include <gmock/gmock.h>
#include <terravex/coordsys/DefinitionCheck.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/support/Text.h>

#include "ScratchDictionaries.h"

namespace {

class SystemPut : public ScratchDictionaries {
protected:
    static cs_Vcsdef_ heights(const char* key) {
        cs_Vcsdef_ system{};
        setText(system.key, key);
        setText(system.datum, "WGS84");
        setText(system.unit, "METER");
        system.datumType = kEllipsoidal;
        system.axisDirection = kAxisUp;
        return system;
    }
};

TEST_F(SystemPut, WritesTheScalesOfItsUnitIntoTheRecord) {
    cs_Csdef_ geographic = makeSystem("LL84", "LL");
    EXPECT_EQ(CS_csDictPut(geographic), 0);
    // The metres in one degree along the equator, about 111319.49.
    EXPECT_DOUBLE_EQ(geographic.unitScale, 2 * 3.141592653589793 * 6378137 / 360);
    EXPECT_EQ(geographic.scale, 1);

    cs_Csdef_ feet = makeSystem("FEET", "TM", {-90});
    setText(feet.unit, "FOOT");
    feet.scaleReduction = 0.9996;
    feet.mapScale = 2;
    // The first put returns 0 for a new record, the second 1 for one that replaces another.
    EXPECT_EQ(CS_csDictPut(feet), 0);
    EXPECT_EQ(CS_csDictPut(feet), 1);
    EXPECT_EQ(feet.unitScale, 0.3048006096012192);
    // The scale is one over map scale times unit scale: 1 / (2 * 0.3048006) is about 1.6404.
    EXPECT_DOUBLE_EQ(feet.scale, 1 / (2 * 0.3048006096012192));
    EXPECT_EQ(CS_csDictGet("FEET")->unitScale, 0.3048006096012192);

    cs_Csdef_ nowhere = makeSystem("NOWHERE", "TM", {-90}, "ABSENT");
    nowhere.scaleReduction = 0.9996;
    EXPECT_EQ(CS_csDictPut(nowhere), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::InvalidDatumName);
}

TEST_F(SystemPut, LeavesANameToTheSystemOfTheOtherKindThatHoldsIt) {
    // A name may belong to one kind only, so the test tries both orders, and the refused record
    // must not be found afterwards.
    cs_Vcsdef_ shared = heights("SHARED");
    ASSERT_EQ(CS_vcsDictPut(shared), 0);
    cs_Csdef_ clash = makeSystem("SHARED", "LL");
    EXPECT_EQ(CS_csDictPut(clash), -1);
    EXPECT_EQ(CS_csDictGet("SHARED"), nullptr);

    cs_Csdef_ horizontal = makeSystem("FLAT", "LL");
    ASSERT_EQ(CS_csDictPut(horizontal), 0);
    cs_Vcsdef_ other = heights("FLAT");
    EXPECT_EQ(CS_vcsDictPut(other), -1);
    EXPECT_EQ(CS_vcsDictGet("FLAT"), nullptr);
}

}  // namespace
