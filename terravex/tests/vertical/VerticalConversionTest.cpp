/*
 * Checks height conversions on two levels: a chain between two vertical datums, and a compound
 * conversion between systems with heights, which sets chains and horizontal datum steps in order.
 * A test first puts its links into the dictionaries that the base class has filled with datums and
 * systems, then builds the conversion, since building is what looks the links up. The results are
 * compared as heights, as a short plan of the steps, or as the error left in the globals.
 */
#include "dictionary/DictionaryIndex.h"
#include "grid/VerticalGridFile.h"
#include "vertical/VerticalFixtures.h"

namespace {

using testing::ElementsAre;

class VerticalConversion : public VerticalDictionaries {
protected:
    // NAN stands both for a chain that could not be made and for a conversion that failed. It
    // equals no number, so a comparison with an expected height then fails by itself. The point is
    // a copy, because the conversion works in place.
    static double heightAfter(const std::string& source, const std::string& target, Point3 point) {
        const VerticalChainPtr chain = CS_vdatumChainCreate(source, target);
        return chain && CS_vdatumChainConvert(*chain, point.data()) == 0 ? point[2] : NAN;
    }

    static CompoundConversionPtr compound(const std::string& source, const std::string& sourceHeights,
                                          const std::string& target, const std::string& targetHeights) {
        // The heights are handed on as pointers, so a name without a system may arrive as null.
        // The LL systems are dereferenced at once and have to be A, B or WGS84, which the base
        // class makes.
        const auto from = CS_vcsSetUpByName("H." + sourceHeights), to = CS_vcsSetUpByName("H." + targetHeights);
        return CS_hvDatumShiftSetUp(*CS_csSetupByName("LL." + source), from.get(), *CS_csSetupByName("LL." + target),
                                    to.get(), ErrorMode::ReportEach);
    }

    // The kinds of the steps and what they make of height 0 at the north pole; or the error's number.
    static std::string planOf(const CompoundConversionPtr& conversion) {
        if (!conversion) return std::to_string(static_cast<int>(CS_lastErrorCode));
        std::string kinds;
        // Kind 0 prints as 3, kind 1 as 2 and kind 2 as V. In the plans below a 3 step changes the
        // height and a 2 step leaves it.
        for (const CompoundStep& step : conversion->steps) kinds += "32V"[step.kind];
        // At the pole a shift along the polar axis is purely one of height: A to B gives 100 - 30
        // = 70.
        double point[] = {0, 90, 0};
        EXPECT_EQ(CS_hvDatumShift(*conversion, point, point), 0);
        return kinds + ' ' + std::to_string(std::lround(point[2]));
    }
};

TEST_F(VerticalConversion, AChainRunsOneTransformationEitherWayAndNeverPassesHeightsUnconverted) {
    // Names that differ in case are one datum, and its empty chain leaves the height alone.
    EXPECT_EQ(heightAfter("SEA", "sea", {0, 0, 5}), 5);
    EXPECT_FALSE(CS_vdatumChainCreate("SEA", "LAKE"));
    EXPECT_EQ(CS_lastErrorCode, Error::NoPath);
    EXPECT_STREQ(CS_errorName, "'SEA' to 'LAKE'");

    auto offset = makeOffset("SEA", "LAKE", 2);
    put(offset);
    EXPECT_EQ(heightAfter("SEA", "LAKE", {0, 0, 5}), 7);
    EXPECT_EQ(heightAfter("LAKE", "SEA", {0, 0, 5}), 3);
    offset.inverseSupported = 0;
    put(offset);
    EXPECT_FALSE(CS_vdatumChainCreate("LAKE", "SEA"));

    // The record still carries the offset of 2, but this method ignores it and passes 5 through
    // both ways.
    offset.method = VxMethod::Null;
    offset.inverseSupported = 1;
    put(offset);
    EXPECT_EQ(heightAfter("SEA", "LAKE", {0, 0, 5}), 5);
    EXPECT_EQ(heightAfter("LAKE", "SEA", {0, 0, 5}), 5);
}

// LN02 to EVRF2000, the example of IOGP Guidance Note 7-2.

// A dictionary put in the place of the one whose index is held, by another program: the record of the index's name now
// joins other datums, and is refused rather than run between those that the index gave it, until a reading finds the
// dictionary replaced and the index is built again of it.
TEST_F(VerticalConversion, AChainRunsNoRecordThatNoLongerJoinsTheDatumsOfTheHeldIndex) {
    const cs_VerticalTransform_ offset = makeOffset("SEA", "LAKE", 2);
    put(offset);
    cs_VerticalTransform_ moved = makeOffset("SEA", "RIVER", 4);
    // The moved record takes the key of the first one, so the held index still finds a record by
    // that name.
    setText(moved.key, textOf(offset.key));
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    ASSERT_EQ(Dictionary<cs_VerticalTransform_>::create(elsewhere, std::span(&moved, 1)), 0);
    // This conversion loads the index, so it has to run before the files are exchanged.
    ASSERT_EQ(heightAfter("SEA", "LAKE", {0, 0, 5}), 7);
    for (const std::string& file : {Dictionary<cs_VerticalTransform_>::path(systemDirectory),
                                    indexPath(Dictionary<cs_VerticalTransform_>::path(systemDirectory))}) {
        const std::string name = std::filesystem::path(file).filename();
        ASSERT_TRUE(std::filesystem::exists(elsewhere / name));
        std::filesystem::copy_file(elsewhere / name, file + ".new");
        // The rename puts a new file in the place of the old one instead of rewriting the old
        // one's bytes.
        std::filesystem::rename(file + ".new", file);
    }
    EXPECT_TRUE(std::isnan(heightAfter("SEA", "LAKE", {0, 0, 5})));
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);

    // A reading looks at the dictionary before the index answers, and finds the index built of another.
    const DictionaryReading reading;
    EXPECT_EQ(heightAfter("SEA", "RIVER", {0, 0, 5}), 9);
    EXPECT_FALSE(CS_vdatumChainCreate("SEA", "LAKE"));
    EXPECT_EQ(CS_lastErrorCode, Error::NoPath);
}
TEST_F(VerticalConversion, OffsetAndSlopeMeetsThePublishedExample) {
    auto slope = makeOffset("SEA", "LAKE", 0, "WGS84");
    slope.method = VxMethod::OffsetAndSlope;
    // At the reference point of 8 11/60 and 46 55/60 degrees the change is -0.245; the slopes
    // bring it to -0.310 at the point tested, so 473 becomes 472.690.
    slope.block.vertical = {-0.245, 8 + 11 / 60.0, 46 + 55 / 60.0, -0.210, -0.032};
    put(slope);
    EXPECT_NEAR(heightAfter("SEA", "LAKE", {9 + 40 / 60.0, 47 + 20 / 60.0, 473}), 472.690, 5e-4);
    // The longitude is written a full turn lower, and has to give the same slope term.
    EXPECT_NEAR(heightAfter("LAKE", "SEA", {9 + 40 / 60.0 - 360, 47 + 20 / 60.0, 472.690}), 473, 5e-4);
}

TEST_F(VerticalConversion, AGeoidRunsInItsFilesDirectionAndFailsOutsideItsGrid) {
    const std::string header = fixtures::bytesOf(false, 40.0, 10.0, 1.0, 1.0, 4, 4, 1);
    test::writeFile(systemDirectory / "geoid.bin", header + fixtures::floatRows(4, 4, fixtures::constant(45)));
    for (const auto& [letter, height] : {std::pair{'F', 55}, {'I', 145}}) {
        auto geoid = makeLink<cs_VerticalTransform_>("WGS84", "SEA", VxMethod::GridInterpolation);
        addFile(geoid.block, static_cast<GridFormat>(VerticalGridFormat::Geoid), "./geoid.bin", letter);
        put(geoid);
        EXPECT_EQ(heightAfter("WGS84", "SEA", {11.5, 41.5, 100}), height);
        EXPECT_EQ(heightAfter("SEA", "WGS84", {11.5, 41.5, 100}), 200 - height);
    }
    Point3 in = {-20.5, 41.5, 100}, out = {};
    EXPECT_EQ(CS_hvDatumShift(*compound("A", "A", "WGS84", "SEA"), in.data(), out.data()), -1);
    // A failed shift still hands out the coordinates that came in.
    EXPECT_EQ(out, in);
    EXPECT_THAT(CS_lastErrorMessage, testing::HasSubstr("20W:41N outside grid file coverage"));
}

TEST_F(VerticalConversion, TheCheckWantsAVerticalDatumAtOneEndAtLeast) {
    const auto problems = [](const cs_VerticalTransform_& link) {
        return CS_vxDefCheck(link, kCheckDatumNames).errors();
    };
    EXPECT_THAT(problems(makeOffset("WGS84", "SEA", 1)), ElementsAre());
    EXPECT_THAT(problems(makeOffset("A", "B", 1)), ElementsAre(Error::VxBothGeodetic));
    auto link = makeLink<cs_VerticalTransform_>("NONE", "SEA", VxMethod::OffsetAndSlope);
    // The check collects its findings instead of stopping at the first, and their order is part of
    // what is compared.
    EXPECT_THAT(problems(link), ElementsAre(Error::VxInterpolationDatum, Error::VxSourceDatum));
    link = makeLink<cs_VerticalTransform_>("A", "SEA", VxMethod::GridInterpolation);
    addFile(link.block, GridFormat{3}, "./any", 'x');
    EXPECT_THAT(problems(link), ElementsAre(Error::VxGridFormat, Error::VxDirection));
}

TEST_F(VerticalConversion, WithoutADirectChainHeightsPassThroughTheEllipsoids) {
    put(makeOffset("SEA", "A", 1));
    put(makeOffset("B", "LAKE", 2));
    EXPECT_EQ(planOf(compound("A", "A", "B", "B")), "3 70");
    EXPECT_EQ(planOf(compound("A", "A", "B", "LAKE")), "3V 72");
    // The link gives 1 and the ellipsoids 70. With the link from B to LAKE behind them the next
    // plan reaches 1 + 70 + 2 = 73.
    EXPECT_EQ(planOf(compound("A", "SEA", "B", "B")), "V3 71");
    EXPECT_EQ(planOf(compound("A", "SEA", "B", "LAKE")), "V3V 73");
    EXPECT_EQ(planOf(compound("A", "SEA", "B", "RIVER")), "464");
    EXPECT_EQ(planOf(compound("A", "B", "B", "B")), "528");
    EXPECT_STREQ(CS_errorName, "LL.A + H.B");
    // Without a target height system the conversion is still made, but it moves the position alone
    // and says so in its status.
    EXPECT_EQ(planOf(compound("A", "SEA", "B", "NONE")), "2 0");
    EXPECT_EQ(compound("A", "SEA", "B", "NONE")->status, Error::NoVerticalSystem);
}

TEST_F(VerticalConversion, ADirectChainRunsOnTheDatumThatItExpects) {
    put(makeOffset("A", "SEA", 1));
    put(makeOffset("SEA", "LAKE", 2));
    // This link expects positions on B, so the plans below run it after the horizontal step when
    // the source is A and before it when the source is B. Between A and WGS84 neither end is on B,
    // and the conversion is refused.
    put(makeOffset("SEA", "RIVER", 3, "B"));
    EXPECT_EQ(planOf(compound("A", "A", "B", "SEA")), "V2 1");
    EXPECT_EQ(planOf(compound("B", "SEA", "A", "A")), "2V -1");
    EXPECT_EQ(planOf(compound("A", "SEA", "B", "SEA")), "2 0");
    EXPECT_EQ(planOf(compound("A", "SEA", "B", "LAKE")), "V2 2");
    EXPECT_EQ(planOf(compound("A", "SEA", "B", "RIVER")), "2V 3");
    EXPECT_EQ(planOf(compound("B", "SEA", "A", "RIVER")), "V2 3");
    EXPECT_EQ(planOf(compound("A", "SEA", "WGS84", "RIVER")), "464");
}

}  // namespace
