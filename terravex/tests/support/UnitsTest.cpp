/*
 * Looks units up by name and by factor, enumerates them by index, and adds and deletes rows. The
 * units table and the globals CS_lastErrorCode and CS_errorName are shared by the whole process,
 * so a test that adds rows deletes them again before it ends. The enumeration checks lean on that,
 * as they expect exactly 61 linear and 11 angular rows.
 */
#include <gtest/gtest.h>
#include <terravex/support/Error.h>
#include <terravex/support/Text.h>
#include <terravex/support/Units.h>

#include <cmath>

namespace {

using enum UnitType;

// The abbreviation is the first three characters of the name, so Stride0 to Stride7 share "Str"
// and the table still takes them.
cs_UnitRow_ unitRow(UnitType type, std::string_view name, double factor) {
    cs_UnitRow_ unit{type, "", "", "", kNonMetric, factor, 0};
    setText(unit.name, name);
    setText(unit.plural, std::string(name) + "s");
    setText(unit.abbreviation, name.substr(0, 3));
    return unit;
}

TEST(Units, FindAFactorByNameThenByAbbreviation) {
    const struct {
        UnitType type;
        const char* name;
        double factor;
    } cases[] = {
        {Linear, "  meter  ", 1.0},
        {Linear, "[Meter]", 1.0},
        {Linear, "(Meter)", 1.0},
        {Linear, "ft", 0.3048006096012192},
        {Linear, "IFOOT", 0.3048},
        {Angular, "mil", 0.05625},
        {Linear, "mil", 2.54e-05},
        {Angular, "GR", 0.9},
        {Linear, "Kilometer plus fifteen more", 0.0},
        {Linear, "[ Meter ]", 0.0},
        {Linear, "[Meter)", 0.0},
        {Linear, "Meters", 0.0},
        {Linear, "Degree", 0.0},
        {Linear, "", 0.0},
        {Linear, "   ", 0.0},
        {Linear, "1.00005 m", 1.00005},
        {Angular, "0.9999 deg", 0.9999},
        {Angular, "1.00005 m", 0.0},
        {Linear, "-2 m", 0.0},
        {Linear, "1,5 m", 0.0},
    };
    for (const auto& [type, name, factor] : cases) {
        // A lookup that succeeds is checked to leave the code alone, so what the row before set
        // has to be cleared first.
        CS_lastErrorCode = Error::None;
        EXPECT_EQ(CS_unitFactor(type, name), factor) << name;
        EXPECT_EQ(CS_lastErrorCode, factor == 0.0 ? Error::UnknownUnit : Error::None) << name;
        if (factor == 0.0) {
            // The error holds the text as it was passed: three blanks come back as three blanks.
            EXPECT_STREQ(CS_errorName, name);
        }
    }
    // 0 stands for an unknown name, while a bad type gives a negative number.
    EXPECT_EQ(CS_unitFactor(static_cast<UnitType>('X'), "Meter"), negated(Error::UnitType));
    EXPECT_EQ(CS_lastErrorCode, Error::UnitType);
    // Only the first 23 characters after the leading blanks are compared.
    EXPECT_EQ(CS_linearUnitFactor("  FT" + std::string(20, ' ') + "x"), 0.0);
    // FT and 21 blanks fill the 23 characters, so the x is cut off; with 20 blanks the x is the
    // 23rd and spoils the name.
    EXPECT_EQ(CS_linearUnitFactor("  FT" + std::string(21, ' ') + "x"), 0.3048006096012192);
}

TEST(Units, MatchTheNearestFactorWithinOne) {
    EXPECT_STREQ(CS_unitBestMatch(Linear, 0.3048), "IFoot");
    // 0.30480061 is about 4e-10 from Foot but 6e-7 from IFoot, so units this close are still told
    // apart.
    EXPECT_STREQ(CS_unitBestMatch(Linear, 0.30480061), "Foot");
    EXPECT_STREQ(CS_unitBestMatch(Angular, 0.9), "Grad");
    EXPECT_STREQ(CS_unitBestMatch(Angular, 57.3), "Radian");
    EXPECT_EQ(CS_unitBestMatch(Linear, 5000.0), nullptr);
    EXPECT_EQ(CS_unitBestMatch(Linear, std::nan("")), nullptr);
}

TEST(Units, EnumerateTheRowsOfOneType) {
    std::string_view name, plural;
    EXPECT_EQ(CS_unEnum(0, Linear, name), 1);
    EXPECT_EQ(name, "Meter");
    // Indexes count the rows of one type from 0, so 60 is the last of 61 linear rows, and 61 ends
    // the enumeration with 0 and an empty name.
    EXPECT_EQ(CS_unEnumPlural(60, Linear, plural), 1);
    EXPECT_EQ(plural, "BrLinkTrunc");
    EXPECT_EQ(CS_unEnum(61, Linear, name), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(CS_unEnum(10, Angular, name), 1);
    EXPECT_EQ(name, "Millisec");
    EXPECT_EQ(CS_unEnumPlural(11, Angular, plural), 0);
    EXPECT_EQ(CS_unEnumSystem(0, Linear), kMetric);
    EXPECT_EQ(CS_unEnumSystem(1, Linear), kNonMetric);
    EXPECT_EQ(CS_unEnumSystem(0, Angular), kNoUnitSystem);

    EXPECT_EQ(CS_unEnum(0, static_cast<UnitType>('X'), name), negated(Error::UnitType));
    EXPECT_STREQ(CS_errorName, "CS_unEnum");
    EXPECT_EQ(CS_unEnumPlural(0, Free, plural), negated(Error::UnitType));
    EXPECT_STREQ(CS_errorName, "CS_unEnumPlural");
    EXPECT_EQ(CS_unEnumSystem(0, Free), negated(Error::UnitType));
    for (const UnitType type : {Linear, Angular}) {
        // An index below 0 is an error, unlike one past the end.
        EXPECT_EQ(CS_unEnum(-1, type, name), negated(Error::EnumerationIndex));
        EXPECT_EQ(CS_unEnumSystem(-1, type), negated(Error::EnumerationIndex));
    }
}

TEST(Units, TakeEightMoreInTheFreeRows) {
    std::vector<std::string> added;
    for (int i = 0; i < 8; ++i) {
        added.push_back("Stride" + std::to_string(i));
        ASSERT_EQ(CS_unitsTableAdd(unitRow(Linear, added.back(), 0.75 + i)), 0) << i;
    }
    EXPECT_EQ(CS_unitsTableAdd(unitRow(Linear, "Cubit", 0.45)), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::UnitsTableFull);
    EXPECT_STREQ(CS_errorName, "Cubit");
    EXPECT_EQ(CS_linearUnitFactor("stride3"), 3.75);
    std::string_view name;
    EXPECT_EQ(CS_unEnum(61, Linear, name), 1);
    EXPECT_EQ(name, "Stride0");

    ASSERT_EQ(CS_unitsTableDelete(Linear, "STRIDE3"), 0);
    EXPECT_EQ(CS_linearUnitFactor("Stride3"), 0.0);
    ASSERT_EQ(CS_unitsTableAdd(unitRow(Linear, "Cubit", 0.45)), 0);
    // The freed row is filled again, at 61 + 3 = 64, while the rows behind it stay where they are.
    EXPECT_EQ(CS_unEnum(64, Linear, name), 1);
    EXPECT_EQ(name, "Cubit");
    added[3] = "Cubit";

    // The table is full again here, yet the duplicate name and the bad type are what is reported.
    EXPECT_EQ(CS_unitsTableAdd(unitRow(Linear, "METER", 2)), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::NewUnitExists);
    EXPECT_EQ(CS_unitsTableAdd(unitRow(Free, "Span", 0.2)), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::NewUnitType);
    EXPECT_EQ(CS_unitsTableDelete(Angular, "Stride0"), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::NoUnitToDelete);
    EXPECT_STREQ(CS_errorName, "Stride0");
    // Unlike a lookup, a deletion does not skip a leading blank.
    EXPECT_EQ(CS_unitsTableDelete(Linear, " Stride0"), -1);

    for (const std::string& unit : added) EXPECT_EQ(CS_unitsTableDelete(Linear, unit), 0) << unit;
    EXPECT_EQ(CS_unEnum(61, Linear, name), 0);
}

TEST(Units, NeverTakeAnEmptyNameForAnAddedOne) {
    // The abbreviation is empty as well, so neither column may match a blank lookup.
    ASSERT_EQ(CS_unitsTableAdd(unitRow(Linear, "", 3.0)), 0);
    EXPECT_EQ(CS_linearUnitFactor(" "), 0.0);
    EXPECT_EQ(CS_lastErrorCode, Error::UnknownUnit);
    EXPECT_EQ(CS_unitsTableDelete(Linear, ""), 0);
}

TEST(Units, TakeAnAngularNameThatALinearUnitHas) {
    // Names have to differ within a type, not across types.
    ASSERT_EQ(CS_unitsTableAdd(unitRow(Angular, "meter", 2.0)), 0);
    EXPECT_EQ(CS_unitFactor(Angular, "Meter"), 2.0);
    EXPECT_EQ(CS_linearUnitFactor("Meter"), 1.0);
    EXPECT_EQ(CS_unitsTableDelete(Angular, "Meter"), 0);
    EXPECT_EQ(CS_unitFactor(Angular, "Meter"), 0.0);
}

}  // namespace
