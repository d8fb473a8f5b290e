/*
 * Compares format with the host's snprintf over a range of flags, widths, precisions and sizes.
 * Where the two differ by design, in wide text and unknown conversions, the expected text is
 * written out.
 */
#include <common/Format.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace common {
namespace {

template <class... Arguments>
void expectAsPrintf(const char* pattern, Arguments... arguments) {
    // Has to hold the longest line, in which 1e308 alone takes 316 characters.
    char expected[512];
    std::snprintf(expected, sizeof expected, pattern, arguments...);
    EXPECT_EQ(format(pattern, arguments...), expected) << pattern;
}

TEST(Format, AgreesWithPrintf) {
    expectAsPrintf("%d|%5i|%-5d|%05d|%+d|%.3d|%ld|100%%", -1, 2, 3, -4, 5, -6, 1L << 40);
    expectAsPrintf("%u|%08X|%lx|%zu|%hd", 4000000000u, 0xBEEFu, ~0ul, sizeof(int), short{-2});
    expectAsPrintf("%f|%12.3f|%+08.2f|%.3E|%g|%.12G|%*.*f|%f", 1.5, -2.25, 3.0, 1234.5, 1e-5, 1e20, 9, 1, 0.25, 1e308);
    expectAsPrintf("%s|%-6s|%6.2s|%c", "a", "b", "cdef", 'g');
}

TEST(Format, WritesWideTextAsUtf8AndCopiesWhatItDoesNotKnow) {
    EXPECT_EQ(format("%ls %lc", L"Zürich", L'€'), "Zürich €");
    // Held in a variable, so the compiler does not check it as a literal pattern. Its last '%'
    // tests a pattern that ends inside a conversion.
    const std::string unknown = "%n %";
    EXPECT_EQ(format(unknown.c_str(), 0), unknown);
}

}  // namespace
}  // namespace common
