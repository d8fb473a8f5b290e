/*
 * Checks the state that posting an error leaves behind: code, message and saved errno. The name or
 * the position is set first, because CS_postError builds the message from it.
 */
#include <gtest/gtest.h>
#include <terravex/support/Error.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

namespace {

TEST(ErrorReport, PutsTheNameOrThePositionIntoTheMessage) {
    CS_errorNameSet("XY-Test");
    EXPECT_EQ(CS_postError(Error::CsNotFound), 1);
    EXPECT_EQ(CS_lastErrorCode, Error::CsNotFound);
    EXPECT_STREQ(CS_lastErrorMessage, "Coordinate system named XY-Test does not exist.");

    // Degrees are cut toward zero and the sign becomes a letter, so -5.7 shows as 5S.
    CS_errorPositionSet(0, -5.7);
    CS_postError(Error::MgrsPosition);
    EXPECT_STREQ(CS_lastErrorMessage, "Invalid Lat/Long (0E:5S) presented for MGRS conversion.");
    CS_errorPositionSet(-77.2, 38.9);
    CS_postError(Error::MgrsPosition);
    EXPECT_STREQ(CS_lastErrorMessage, "Invalid Lat/Long (77W:38N) presented for MGRS conversion.");
    // Neither a huge value nor a NaN fits the field, and both show as 999.
    CS_errorPositionSet(1e6, std::nan(""));
    CS_postError(Error::MgrsPosition);
    EXPECT_STREQ(CS_lastErrorMessage, "Invalid Lat/Long (999E:999N) presented for MGRS conversion.");

    // An unknown code returns 0 instead of 1, but is still recorded.
    EXPECT_EQ(CS_postError(static_cast<Error>(999)), 0);
    EXPECT_EQ(CS_lastErrorCode, static_cast<Error>(999));
    EXPECT_STREQ(CS_lastErrorMessage, "Error condition #999 encountered; no message in table.");
    CS_postError(Error::NoMemory);
    EXPECT_STREQ(CS_lastErrorMessage, "Insufficient memory available.");
}

TEST(ErrorReport, CutsALongMessageAndKeepsTheErrno) {
    CS_errorNameSet(std::string(259, 'n'));
    errno = ENOSPC;
    CS_postError(Error::CsNotFound);
    // Cleared after posting, so the check below proves that the value was saved at the time of the
    // error.
    errno = 0;
    EXPECT_EQ(std::strlen(CS_lastErrorMessage), 255U);
    EXPECT_EQ(CS_savedErrno, ENOSPC);
    char shown[10];
    CS_lastErrorText(shown, sizeof shown);
    EXPECT_STREQ(shown, "Coordinat");
}

}  // namespace
