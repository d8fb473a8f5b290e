/*
 * Checks that number texts keep their '.' while the process runs under a locale with a decimal
 * comma. A guard object switches the locale and restores it when the test ends, and the test is
 * skipped when the host has no such locale.
 */
#include <common/Format.h>
#include <common/NumberText.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace common {
namespace {

// Switches the C locale's numbers to the first of a few that write a decimal comma, as a host may, and back again.
class DecimalCommaLocale {
public:
    // A null name only asks. The answer is copied because a later setlocale may overwrite it.
    DecimalCommaLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "es_ES.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) return;
        // A candidate may have been set and yet have no comma, so the old locale is put back here
        // too.
        std::setlocale(LC_NUMERIC, m_previous.c_str());
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    // A copy would restore the locale a second time, perhaps in the middle of a test.
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; }

private:
    std::string m_previous;
};

TEST(HostLocale, ADecimalCommaChangesNoNumberText) {
    const DecimalCommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";

    // 1234.5 and -2.25 lie exactly between two results and round to the even digit.
    EXPECT_EQ(format("%.2f %g %.3e %+08.1f", 1.5, 0.25, 1234.5, -2.25), "1.50 0.25 1.234e+03 -00002.2");
    EXPECT_EQ(parseDouble("1.5"), 1.5);
    EXPECT_FALSE(parseDouble("1,5"));
    // Reading stops at the comma and keeps the 2.
    EXPECT_EQ(doublePrefix("2,5").value, 2.0);
    EXPECT_EQ(shortestText(0.1), "0.1");
    std::string text;
    appendFixed(text, 48.123456789, 4);
    appendDouble(text, 6378137.0, 'g', 10);
    EXPECT_EQ(text, "48.12356378137");
}

}  // namespace
}  // namespace common
