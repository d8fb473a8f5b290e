/*
 * Checks setting up a stored system by its name, and asking by name for its projection flag. Both
 * fail on an absent system or an unknown projection: the first returns an empty pointer, the
 * second -1, with the reason in CS_lastErrorCode.
 */
#include <gtest/gtest.h>
#include <terravex/coordsys/Setup.h>

#include "ScratchDictionaries.h"

namespace {

class SetupByName : public ScratchDictionaries {
protected:
    SetupByName() {
        // Stored as they are, without the checks of a put.
        for (cs_Csdef_ system : {makeSystem("ZONE", "UTM", {32, 1}), makeSystem("POLAR", "PSTEROSL"),
                                 makeSystem("BRITISH", "OSTN02"), makeSystem("ODD", "NO-SUCH")})
            Dictionary<cs_Csdef_>::update(system);
    }
};

TEST_F(SetupByName, NeedsAStoredSystemOnAKnownProjection) {
    // The name is found in either case: ZONE is what was stored.
    const CoordsysSetupPtr zone = CS_csSetupByName("zone");
    ASSERT_TRUE(zone) << CS_lastErrorMessage;
    EXPECT_TRUE(CS_csHasPrjFlag21(*zone));
    EXPECT_FALSE(CS_csSetupByName("ABSENT"));
    EXPECT_EQ(CS_lastErrorCode, Error::CsNotFound);
    EXPECT_FALSE(CS_csSetupByName("ODD"));
    EXPECT_EQ(CS_lastErrorCode, Error::UnknownProjection);
    // The name reported is the projection's, not that of the system ODD.
    EXPECT_STREQ(CS_errorName, "NO-SUCH");
}

TEST_F(SetupByName, TellsWhichSystemsConvertWithoutTheLock) {
    EXPECT_EQ(CS_csNameHasPrjFlag21("ZONE"), 1);
    EXPECT_EQ(CS_csNameHasPrjFlag21("POLAR"), 1);
    EXPECT_EQ(CS_csNameHasPrjFlag21("BRITISH"), 1);
    EXPECT_EQ(CS_csNameHasPrjFlag21("ODD"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::UnknownProjection);
    EXPECT_EQ(CS_csNameHasPrjFlag21("ABSENT"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::CsNotFound);
}

}  // namespace
