/*
 * Checks the parser and the formatter of angles against tables of texts. The parser returns flags
 * for the form it found, with a digit count in the low bits, and the formatter takes the same kind
 * of flags to choose the form it writes. A bad text sets a failure flag and posts an error; a text
 * too long for its buffer is written in a shorter form.
 */
#include <gtest/gtest.h>
#include <terravex/support/AngleText.h>
#include <terravex/support/Error.h>

#include <cmath>

namespace {

// Without a hemisphere letter, a value such as -45.5 may be either, so both flags are set. 270
// fits neither and gets the full circle instead.
constexpr std::uint32_t kEither = kAngleLongitude | kAngleLatitude;

TEST(AngleText, ReadsEveryForm) {
    // The low bits hold the number of decimals plus one, at most 15: 15.25 gives 3 and 270 gives
    // 1. A fourth group continues the seconds, so 30 40 reads as 30.40. West is negative, and
    // 1:24000 becomes 1 - 1 / 24000. In the long text the second point and the W come after 63
    // characters and have no effect.
    const struct {
        std::string text;
        double value;
        std::uint32_t flags;
    } cases[] = {
        {"45 30 15.25N", 45.504236111111111, kAngleSeconds | kAngleHemisphere | kAngleLatitude | 3u},
        {"005d07.5'w", -5.125,
         kAngleMinutes | kAngleHemisphere | kAngleEastWest | kAngleLongitude | kAngleZeroFilledDegrees |
             kAngleZeroFilledMinutes | kAngleWideDegrees | 2u},
        {" -45.5", -45.5, kAngleFraction | kEither | 2},
        {".25", 0.25, kAngleFraction | kEither | 3},
        {"270", 270, kAngleFullCircle | 1u},
        {"1,234.5", 1234.5, kAngleThousands | kAngleFraction | 2u},
        {"1.5E3", 1500, kAngleExponent | kAngleFraction | 2u},
        {"1.5e-3", 0.0015, kAngleExponent | kAngleFraction | kEither | 2},
        {"1:24000", 1 - 1 / 24000.0, kAngleRatio | 1u},
        {"10 20 30 40", 10 + 20 / 60.0 + 30.4 / 3600, kAngleSeconds | kEither | 3},
        {"1." + std::string(61, '0') + ".9W", 1, kAngleFraction | kEither | 15},
        {"", 0, kAngleEmpty},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that the empty text, whose value is 0, shows that the parser writes its
        // result.
        double value = -1;
        EXPECT_EQ(CS_angleTextParseDefault(&value, c.text), c.flags) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    double value;
    // With a comma as decimal sign the point separates thousands.
    CS_angleTextParse(&value, "1.234,5", ',', '.', '/');
    EXPECT_EQ(value, 1234.5);
}

TEST(AngleText, PostsWhatIsWrongWithAText) {
    const struct {
        const char* text;
        std::uint32_t flag;
        Error error;
    } cases[] = {
        {"-45.5W", kAngleBadSign, Error::SeveralSigns},
        {"12,34,567", kAngleBadThousands, Error::ThousandsSeparator},
        {"1.2.3", kAngleBadDecimalPoint, Error::SeveralPoints},
        {"45 30 75", kAngleBadSeconds, Error::SecondsRange},
        {"45 60", kAngleBadMinutes, Error::MinutesRange},
        {"1.5 2", kAngleBadDigits, Error::NumberFormat},
        {"1e5 2", kAngleBadDigits, Error::NumberFormat},
        {"north", kAngleBadDigits, Error::NumberFormat},
        {"1:0", kAngleBadRatio, Error::RatioFormat},
        {"1:50N", kAngleBadRatio, Error::RatioFormat},
    };
    for (const auto& c : cases) {
        double value;
        const std::uint32_t expected = c.flag | kAngleFailed;
        // Only the two expected bits are compared, since other flags may describe what was read
        // before the fault.
        EXPECT_EQ(CS_angleTextParseDefault(&value, c.text) & expected, expected) << c.text;
        EXPECT_EQ(CS_lastErrorCode, c.error) << c.text;
    }
}

TEST(AngleText, WritesEveryFormAndShortensItToFit) {
    constexpr std::uint32_t kZeros = kAngleZeroFilledDegrees | kAngleZeroFilledMinutes;
    // The size includes the terminator, so 1234567.89 just fits 11 bytes once its commas are
    // dropped. Rounding carries through seconds and minutes: 10.9999999 becomes 11 00 00.0 and
    // never shows 60 seconds. When even the exponent form is too long, asterisks are written.
    const struct {
        double value;
        std::uint32_t format;
        int size;
        const char* text;
    } cases[] = {
        {45.50423611, kAngleSeconds | kAngleHemisphere | 3u, 20, "45 30 15.25N"},
        {-5.0525, kAngleSeconds | kAngleHemisphere | kAngleEastWest | kAngleWideDegrees | kZeros | 1, 20, "005 03 09W"},
        {10.9999999, kAngleSeconds | kZeros | 2, 20, "11 00 00.0"},
        {-12.125, kAngleMinutes, 20, "-12  7.5"},
        {45.50423611, kAngleSeconds | 1u, 8, "4.6E+01"},
        {-90, kAngleFullCircle, 20, "270"},
        {1234567.891, kAngleThousands | 3u, 20, "1,234,567.89"},
        {1234567.891, kAngleThousands | 3u, 11, "1234567.89"},
        {1 - 1 / 24000.0, kAngleRatio | 1u, 20, "1:24000"},
        {0.25, kAngleRatio | 1u, 20, "0.25000"},
        {0.5, kAngleEmpty, 20, "0.5"},
        {0, kAngleEmpty, 20, ""},
        {0.0456, 3, 20, "0.05"},
        {0.7, 1, 20, "1"},
        {3.14159265, 0, 6, "3.142"},
        {999000000, 0, 8, "1.0E+09"},
        {-0.001, kAngleExponent, 10, "-1.00E-03"},
        {1.26e200, 0, 9, "1.3E+200"},
        {123456789, 0, 3, ".*"},
        {9.99, 2, 4, "*.*"},
        {NAN, 0, 20, "*.*"},
    };
    for (const auto& c : cases) {
        // As long as the size passed and filled with a visible character, so that text left
        // unwritten shows up in the comparison.
        std::vector<char> buffer(static_cast<std::size_t>(c.size), '#');
        CS_angleTextFormat(buffer.data(), c.size, c.value, c.format);
        EXPECT_STREQ(buffer.data(), c.text);
    }
    char buffer[8];
    EXPECT_EQ(CS_angleTextFormat(buffer, 0, 1, 0), kAngleFailed);
    EXPECT_EQ(CS_angleTextFormat(buffer, 8, 123456789, 0), kAngleExponent);
    // The returned flags tell the form really written: 1,234.50 needs 9 bytes, so the separators
    // and their flag are dropped.
    EXPECT_EQ(CS_angleTextFormat(buffer, 8, 1234.5, kAngleThousands | 3u), 3u);
}

}  // namespace
