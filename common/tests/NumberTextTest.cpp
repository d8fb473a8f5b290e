/*
 * Tests reading against strtod and strtoll on the same texts, both for the value and for the
 * characters taken, and writing against fixed results. The list mixes plain numbers with broken
 * exponents, doubled signs and values out of range.
 */
#include <common/NumberText.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace common {
namespace {

TEST(NumberText, ReadsThePrefixThatTheCRuntimeReads) {
    for (const char* text : {"1.5", " \t+2.e1x", "3.1+e2", "-.5", "1e", "-0", "1e999", "-1e999", "1e-999", "0.001e312",
                             "1000e-330", "inf", "", "+", "+-1", "--1", "x", "99999999999999999999", "-12 "}) {
        char* end = nullptr;
        EXPECT_EQ(doublePrefix(text).value, std::strtod(text, &end)) << text;
        EXPECT_EQ(doublePrefix(text).length, std::size_t(end - text)) << text;
        EXPECT_EQ(integerPrefix(text).value, std::strtoll(text, &end, 10)) << text;
        EXPECT_EQ(integerPrefix(text).length, std::size_t(end - text)) << text;
    }
    // Cutting this value to its low 32 bits would give 0, so the test tells clamping from
    // wrapping.
    EXPECT_EQ(int32Prefix("-4294967296").value, INT32_MIN);
}

TEST(NumberText, ParsesOnlyATextThatIsWhollyANumber) {
    EXPECT_EQ(parseDouble(" +2.5\r\n"), 2.5);
    EXPECT_FALSE(parseDouble("2,5"));
    EXPECT_FALSE(parseDouble(" "));
}

TEST(NumberText, WritesFixedNumbersOfAnySizeAndNoNegativeZero) {
    const auto fixed = [](double value) {
        // Starts with a letter to show that the sign is looked for behind the existing text.
        std::string text = "x";
        appendFixed(text, value, 6);
        return text.substr(1);
    };
    EXPECT_EQ(fixed(-1e-9), "0.000000");
    EXPECT_EQ(fixed(-1e-6), "-0.000001");
    // 309 digits, the point and 6 decimals.
    EXPECT_EQ(fixed(1e308).size(), 316u);
    EXPECT_EQ(shortestText(0.1), "0.1");
}

}  // namespace
}  // namespace common
