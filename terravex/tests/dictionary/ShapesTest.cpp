/*
 * Checks which numbers the ellipsoid and datum dictionaries accept, separately for put, get and
 * delete. A put is stricter than a get, and a delete works even on what a get refuses. To reach
 * the get's checks, definitions are stored through the dictionary's own update, past those of the
 * put.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "ScratchDictionaries.h"

namespace {

using Shapes = ScratchDictionaries;

TEST_F(Shapes, AnEllipsoidPutCompletesOrRefusesTheNumbers) {
    cs_Eldef_ sphere = makeEllipsoid("SPHERE", 6378137, 6378137);
    ASSERT_EQ(CS_elDictPut(sphere), 0);
    EXPECT_EQ(CS_elDictGet("SPHERE")->eccentricity, 0);

    cs_Eldef_ bare = makeEllipsoid("BARE", 6378137, 6356752.314245179);
    // Zero stands for a value not given, and the put works both out from the radii: flattening (a
    // - b) / a, here 1 / 298.257, and from it the eccentricity.
    bare.flattening = bare.eccentricity = 0;
    ASSERT_EQ(CS_elDictPut(bare), 0);
    EXPECT_NEAR(CS_elDictGet("BARE")->flattening, 1 / 298.257223563, 1e-12);
    EXPECT_NEAR(CS_elDictGet("BARE")->eccentricity, 0.0818191908426, 1e-12);

    const double nan = std::nan("");
    cs_Eldef_ disagreeing = makeEllipsoid("OFF");
    // The radii stay right, and a flattening only 2e-8 away from theirs is enough for a refusal.
    disagreeing.flattening += 2e-8;
    for (cs_Eldef_ refused : {makeEllipsoid("FLAT", 6378137, 6378137 * 0.995), makeEllipsoid("SMALL", 5999999, 5999000),
                              makeEllipsoid("NAN", nan, 6356752), makeEllipsoid("NAN", 6378137, nan), disagreeing}) {
        EXPECT_EQ(CS_elDictPut(refused), -1) << refused.key;
        EXPECT_EQ(CS_lastErrorCode, Error::InvalidEllipsoid);
        EXPECT_STREQ(CS_errorName, refused.key);
    }
}

TEST_F(Shapes, AGetRefusesWhatCannotBeTheEarthAndSoDoesAPutButADeleteRemovesIt) {
    // Stored past the put's checks, as an older or damaged dictionary may hold them.
    for (cs_Eldef_ stored :
         {makeEllipsoid("FLATTER", 6378137, 6378137 * 0.995), makeEllipsoid("SMALL", 5999999, 5999000)})
        ASSERT_EQ(Dictionary<cs_Eldef_>::update(stored), 0);
    // A flattening of 0.005, which the put refused above, is still read.
    EXPECT_TRUE(CS_elDictGet("FLATTER"));
    EXPECT_FALSE(CS_elDictGet("SMALL"));
    EXPECT_EQ(CS_lastErrorCode, Error::InvalidEllipsoid);
    EXPECT_EQ(CS_elDictDelete(makeEllipsoid("SMALL")), 0);
    EXPECT_FALSE(CS_elDictGet("SMALL"));
    // The code changes from InvalidEllipsoid to EllipsoidNotFound, which shows that the entry is
    // gone and not merely refused again.
    EXPECT_EQ(CS_lastErrorCode, Error::EllipsoidNotFound);

    const struct {
        const char* key;
        double deltaX, scale;
        bool isRead;
    } datums[] = {
        {"EDGE", 50000, 0, true},
        {"FAR", 50000.1, 0, false},
        {"SCALED", 0, 2000.5, false},
        {"NOWHERE", std::nan(""), 0, false},
    };
    for (const auto& [key, deltaX, scale, isRead] : datums) {
        cs_Dtdef_ datum = makeDatum(key);
        datum.shift.delta[0] = deltaX;
        datum.shift.scale = scale;
        // The put returns 0 for a new entry and 1 for a replaced one. The limit of 50000 is itself
        // accepted, and 50000.1 is not.
        EXPECT_EQ(CS_dtDictPut(datum), isRead ? 0 : -1) << key;
        if (!isRead) {
            EXPECT_EQ(CS_lastErrorCode, Error::InvalidDatum);
            ASSERT_EQ(Dictionary<cs_Dtdef_>::update(datum), 0) << key;
        }
        EXPECT_EQ(CS_dtDictGet(key) != nullptr, isRead) << key;
        if (!isRead) {
            EXPECT_EQ(CS_lastErrorCode, Error::InvalidDatum);
            datum.shift = {};
            EXPECT_EQ(CS_dtDictPut(datum), 1) << "a put replaces it";
        }
        EXPECT_EQ(CS_dtDictDelete(datum), 0) << key;
    }
}

}  // namespace
