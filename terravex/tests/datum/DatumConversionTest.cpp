#include <terravex/conversion/Caches.h>
#include <terravex/datum/PathCheck.h>
#include <terravex/datum/TransformationIndex.h>

#include <latch>
#include <thread>

#include "datum/DatumFixtures.h"
#include "dictionary/DictionaryIndex.h"

namespace {

using testing::ElementsAre;

// The steps' names, each inverse one marked with '-'; or the error's number.
std::string chainOf(const DatumConversionPtr& conversion) {
    if (!conversion) return std::to_string(static_cast<int>(CS_lastErrorCode));
    std::string text;
    for (const GxObjectPtr& step : conversion->steps)
        text += std::string(text.empty() ? "" : " ") + (step->direction == Direction::Inverse ? "-" : "") +
                step->definition.key;
    return text;
}

cs_GeodeticPath_ makePath(const std::string& source, const std::string& target,
                          std::initializer_list<std::string_view> elements) {
    cs_GeodeticPath_ path{};
    setText(path.key, "Path" + source + target);
    setText(path.sourceDatum, source);
    setText(path.targetDatum, target);
    path.reversible = 1;
    for (const std::string_view name : elements) {
        cs_GeodeticPathElement_& element = path.elements[path.elementCount++];
        element.direction = name.starts_with('-') ? Direction::Inverse : Direction::Forward;
        setText(element.transformation, name.substr(name.starts_with('-')));
    }
    return path;
}

// The transformation's name, accuracy and area, west, south, east, north.
void nameFor(cs_GeodeticTransform_& shift, const char* name, double accuracy, Box area) {
    setText(shift.key, name);
    shift.accuracy = accuracy;
    shift.west = area.min.x;
    shift.south = area.min.y;
    shift.east = area.max.x;
    shift.north = area.max.y;
}

// Eight threads that convert the same points with one conversion at once each get what one thread alone gets.
template <class PointAt>
void expectEightThreadsToAgree(const cs_DatumConversion_& conversion, PointAt pointAt, int count) {
    const auto sweep = [&](std::vector<double>& results) {
        for (int i = 0; i < count; ++i) {
            const auto [longitude, latitude] = pointAt(i);
            double point[] = {longitude, latitude, 0};
            const int status = CS_datumShift2D(conversion, point, point);
            results.insert(results.end(), {point[0], point[1], static_cast<double>(status)});
        }
    };
    std::vector<double> results[8], alone;
    {
        std::vector<std::jthread> threads;
        for (std::vector<double>& result : results) threads.emplace_back(sweep, std::ref(result));
    }
    sweep(alone);
    EXPECT_THAT(results, testing::Each(alone));
}

class DatumConversion : public DatumDictionaries {
protected:
    static void link(std::initializer_list<std::pair<const char*, const char*>> pairs, bool reversible = true) {
        for (const auto& [source, target] : pairs) {
            auto shift = makeShift(source, target, GxMethod::Geocentric, {{0, 0, 100}, {}, 0});
            shift.inverseSupported = reversible;
            put(shift);
        }
    }

    // A grid transformation that covers no point.
    static void linkWithoutCoverage(const std::string& source, const std::string& target, const char* fallback = "") {
        auto shift = makeShift(source, target, GxMethod::GridInterpolation);
        setText(shift.block.grid.fallback, fallback);
        put(shift);
    }

    // A transformation from A to WGS84 that moves a point that many metres along the axes of x and y, made for the box;
    // or a grid transformation of that file, of which grid.l?s covers from -100 to -76 east and from 40 to 44 north.
    static void addShift(const char* name, double accuracy, Box area, Xy metres = {},
                         GxMethod method = GxMethod::Geocentric, const char* file = "./grid.l?s") {
        cs_GeodeticTransform_ shift = makeShift("A", "WGS84", method, {{metres.x, metres.y, 0}, {}, 0});
        nameFor(shift, name, accuracy, area);
        if (method == GxMethod::GridInterpolation) addFile(shift.block, GridFormat::Nadcon, file);
        put(shift);
    }

    static int statusAt(const DatumConversionPtr& conversion, double longitude) {
        double point[] = {longitude, 0.5, 0};
        CS_lastErrorCode = Error::None;
        return CS_datumShift2D(*conversion, point, point);
    }
};

TEST_F(DatumConversion, TheIndexFollowsTheDictionaryAndPrefersTheFirstForwardEntry) {
    Direction way;
    EXPECT_EQ(CS_gxIndexFindUnique(way, "A", "B"), kNoIndex);
    link({{"B", "A"}, {"C", "B"}});
    link({{"D", "E"}}, false);
    EXPECT_EQ(CS_gxIndexFindUnique(way, "a", "b"), CS_gxIndexFindName("b_a"));
    EXPECT_EQ(way, Direction::Inverse);
    EXPECT_EQ(CS_gxIndexFindUnique(way, "E", "D"), kNotIndexed);
    EXPECT_EQ(CS_gxIndexFindSource(way, "B"), kAmbiguous);
    EXPECT_EQ(CS_gxIndexFindSource(way, "E"), kNotIndexed);
    EXPECT_EQ(CS_gxIndexEntry(CS_gxIndexFindTarget(way, "E"))->name, "D_E");

    auto later = makeShift("A", "B");
    setText(later.key, "Z");
    put(later);
    link({{"A", "B"}});
    EXPECT_EQ(CS_gxIndexEntry(CS_gxIndexFindUnique(way, "A", "B"))->name, "A_B");
    EXPECT_EQ(way, Direction::Forward);
}

// Over many datums, spelled in either case and many sharing a bucket of the index, every search answers what a scan
// of the whole table answers: of the index read in place, whose searches read only parts of it, and of the records.
TEST_F(DatumConversion, TheIndexFindsWhatAScanOfItsTableFinds) {
    const auto datum = [](int i) {
        std::string name = "Datum" + std::to_string(i % 41);
        if (i % 3 == 0)
            std::ranges::transform(name, name.begin(), [](char c) { return static_cast<char>(CS_toUpper(c)); });
        return name;
    };
    std::vector<cs_GeodeticTransform_> shifts;
    for (int i = 0; i < 700; ++i) {
        auto& shift = shifts.emplace_back(makeShift(datum(i), datum(i * 7 + 3)));
        setText(shift.key, "T" + std::to_string(i));
        shift.inverseSupported = i % 5 != 0;
    }
    shifts.push_back(makeShift("Lone", datum(1)));
    ASSERT_EQ(Dictionary<cs_GeodeticTransform_>::create(systemDirectory, shifts), 0);
    const std::string dictionary = Dictionary<cs_GeodeticTransform_>::path(systemDirectory);

    // The table as the scans see it, kept apart from the index.
    struct Kept {
        std::string name, source, target;
        bool inverseAllowed;
    };
    std::vector<Kept> table;
    CS_gxIndexFree();
    for (const cs_GxIndexEntry_& entry : CS_gxIndexTable())
        table.push_back({std::string(entry.name), std::string(entry.sourceDatum), std::string(entry.targetDatum),
                         entry.inverseAllowed});
    ASSERT_EQ(table.size(), shifts.size());
    const auto scan = [&](int start, auto matches) {
        for (int i = std::max(start, 0); i < std::ssize(table); ++i)
            if (matches(table[i])) return i;
        return kNotIndexed;
    };

    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "read in place" : "from the records");
        if (!inPlace) std::filesystem::remove(indexPath(dictionary));
        ASSERT_EQ(transformationTables<cs_GeodeticTransform_>(dictionary).has_value(), inPlace);
        CS_gxIndexFree();
        EXPECT_EQ(CS_gxIndexLength(), std::ssize(table));
        for (int i = 0; i < std::ssize(table); i += 7) EXPECT_EQ(CS_gxIndexFindName(table[i].name), i);
        EXPECT_EQ(CS_gxIndexFindName("t699"), scan(0, [](const Kept& entry) { return entry.name == "T699"; }));
        EXPECT_EQ(CS_gxIndexFindName("T700"), kNotIndexed);
        for (int a = 0; a < 45; ++a) {
            const std::string source = datum(a), other = datum(a + 1);
            for (int b = 0; b < 45; ++b) {
                const std::string target = datum(b);
                const auto leads = [&](Direction way) {
                    return [&, way](const Kept& entry) {
                        const bool isForward = way == Direction::Forward;
                        return (isForward || entry.inverseAllowed) &&
                               equalsNoCase(isForward ? entry.source : entry.target, source) &&
                               equalsNoCase(isForward ? entry.target : entry.source, target);
                    };
                };
                for (const int start : {0, 300})
                    EXPECT_EQ(CS_gxIndexFindPair(start, source, target), scan(start, leads(Direction::Forward)));
                Direction way;
                const int forward = scan(0, leads(Direction::Forward));
                EXPECT_EQ(CS_gxIndexFindUnique(way, source, target),
                          forward >= 0 ? forward : scan(0, leads(Direction::Inverse)))
                    << source << ' ' << target;
            }
            Direction way;
            EXPECT_EQ(CS_gxIndexFindSource(way, other), kAmbiguous);
        }
        Direction way;
        EXPECT_EQ(CS_gxIndexFindSource(way, "LONE"), CS_gxIndexFindName("Lone_" + datum(1)));
        EXPECT_EQ(way, Direction::Forward);
        EXPECT_EQ(CS_gxIndexFindTarget(way, "lone"), CS_gxIndexFindName("Lone_" + datum(1)));
        EXPECT_EQ(way, Direction::Inverse);
        EXPECT_EQ(CS_gxIndexFindSource(way, "Nowhere"), kNotIndexed);
        // An entry is the table's at its position, made before the table or after it.
        const cs_GxIndexEntry_* last = CS_gxIndexEntry(std::ssize(table) - 1);
        ASSERT_EQ(CS_gxIndexTable().size(), table.size());
        EXPECT_EQ(last, &CS_gxIndexTable().back());
        EXPECT_EQ(CS_gxIndexEntry(std::ssize(table)), nullptr);
        for (int i = 0; i < std::ssize(table); ++i) EXPECT_EQ(CS_gxIndexTable()[i].name, table[i].name);
    }
}

TEST_F(DatumConversion, ChoosesOneTransformationThenThePivotThenTheOnlyHops) {
    link({{"A", "WGS84"}, {"B", "WGS84"}, {"C", "WGS84"}, {"C", "A"}, {"D", "B"}, {"E", "C"}});
    EXPECT_EQ(chainOf(between("A", "a")), "");
    EXPECT_EQ(chainOf(between("A", "C")), "-C_A");
    EXPECT_EQ(chainOf(between("A", "B")), "A_WGS84 -B_WGS84");
    EXPECT_EQ(chainOf(between("D", "E")), "D_B B_WGS84 -C_WGS84 -E_C");
    EXPECT_EQ(chainOf(between("A", "J")), "449");
    // The refusal names the pair asked for, not the half of the way through the pivot that was searched last.
    EXPECT_EQ(chainOf(between("J", "C")), "449");
    EXPECT_THAT(CS_lastErrorMessage, testing::HasSubstr("'J' to 'C'"));
    EXPECT_EQ(chainOf(CS_datumShiftSetUp({}, *CS_datumSetupByName("J"), ErrorMode::Fail)), "");
    // A datum whose only transformation leads to one that goes nowhere else has no way, and is told so: going back and
    // forth between the two is no search.
    link({{"F", "G"}});
    EXPECT_EQ(chainOf(between("F", "A")), "449");
    EXPECT_THAT(CS_lastErrorMessage, testing::HasSubstr("'F' to 'A'"));
    EXPECT_EQ(chainOf(between("B", "G")), "449");
    // The bridge cannot be crossed without its pivot.
    ASSERT_EQ(CS_dtDictDelete(*CS_dtDictGet("WGS84")), 0);
    EXPECT_EQ(chainOf(between("A", "B")), "139");
}

TEST_F(DatumConversion, RunsEightStepsAndRefusesNine) {
    link({{"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", "E"}, {"E", "F"}, {"F", "G"}, {"G", "H"}, {"H", "I"}, {"I", "J"}},
         false);
    const auto conversion = between("A", "I");
    ASSERT_EQ(chainOf(conversion), "A_B B_C C_D D_E E_F F_G G_H H_I");
    Point3 point = {0, 90, 0};
    EXPECT_EQ(CS_datumShift3D(*conversion, point.data(), point.data()), kShifted);
    EXPECT_THAT(point, isNear({0, 90, 800}));
    EXPECT_EQ(CS_datumShiftIsReentrant(*conversion), 1);
    EXPECT_EQ(chainOf(between("A", "J")), "462");
    EXPECT_STREQ(CS_errorName, "A to J");
}

TEST_F(DatumConversion, AStoredPathWinsBothWaysAndServesAsHalfOfABridge) {
    link({{"A", "WGS84"}, {"A", "B"}, {"WGS84", "B"}, {"C", "WGS84"}});
    put(makePath("A", "WGS84", {"A_B", "-WGS84_B"}));
    EXPECT_EQ(chainOf(between("A", "WGS84")), "A_B -WGS84_B");
    EXPECT_EQ(chainOf(between("WGS84", "A")), "WGS84_B -A_B");
    EXPECT_EQ(between("WGS84", "A")->pathName, "PathAWGS84");
    EXPECT_EQ(chainOf(between("C", "A")), "C_WGS84 WGS84_B -A_B");
    EXPECT_EQ(between("C", "A")->pathName, "");
    EXPECT_EQ(chainOf(CS_dtcFromPath("PathAWGS84", Direction::Inverse, ErrorMode::Fail)), "WGS84_B -A_B");
    EXPECT_EQ(chainOf(CS_dtcFromPath("None", Direction::Forward, ErrorMode::Fail)), "455");
    EXPECT_EQ(chainOf(CS_dtcFromTransform("A_B", Direction::Inverse, ErrorMode::Fail)), "-A_B");

    auto oneWay = makePath("A", "B", {"A_B"});
    oneWay.reversible = 0;
    EXPECT_FALSE(CS_dtcFromPathDef(oneWay, Direction::Inverse, ErrorMode::Fail));
    // A path given by name or as a definition is checked as one that the search finds: no broken chain is taken.
    const std::pair<cs_GeodeticPath_, Error> broken[] = {
        {makePath("A", "B", {"A_B", "Missing"}), Error::PathElementMissing},
        {makePath("A", "B", {"WGS84_B"}), Error::PathNotContinuous},
        {makePath("A", "WGS84", {"A_B"}), Error::PathNotContinuous},
        {makePath("A", "NONE", {"A_B"}), Error::PathDatum},
    };
    for (const auto& [path, error] : broken) {
        EXPECT_EQ(chainOf(CS_dtcFromPathDef(path, Direction::Forward, ErrorMode::Fail)),
                  std::to_string(static_cast<int>(error)))
            << path.key;
    }
    put(makePath("C", "WGS84", {"A_WGS84"}));
    EXPECT_EQ(chainOf(CS_dtcFromPath("PathCWGS84", Direction::Inverse, ErrorMode::Fail)),
              std::to_string(static_cast<int>(Error::PathNotContinuous)));
    EXPECT_STREQ(CS_errorName, "PathCWGS84");
}

TEST_F(DatumConversion, ABrokenPathOrPathDictionaryIsNotPassedOver) {
    link({{"A", "B"}, {"B", "C"}});
    put(makePath("A", "B", {"B_C"}));
    EXPECT_EQ(chainOf(between("A", "B")), "479");
    const std::string file = Dictionary<cs_GeodeticPath_>::path(systemDirectory);
    const std::string sound = test::readFile(file);
    test::writeFile(file, sound + std::string(sizeof(cs_GeodeticPath_), '*'));
    EXPECT_EQ(chainOf(between("B", "C")), "113");

    // A damaged path of another pair is passed over; one of the pair that is asked for is not.
    cs_GeodeticPath_ unnamed = makePath("C", "D", {});
    std::memset(unnamed.key, 0, sizeof unnamed.key);
    test::writeFile(file, sound + std::string(reinterpret_cast<const char*>(&unnamed), sizeof unnamed));
    EXPECT_EQ(chainOf(between("B", "C")), "B_C");
    EXPECT_EQ(chainOf(between("D", "C")), "113");
}

// A datum whose transformations cannot be read is not left to its own parameters.
TEST_F(DatumConversion, ADamagedTransformationDictionaryIsNotPassedOver) {
    cs_Dtdef_ datum = makeDatum("OLD");
    datum.method = DatumMethod::BursaWolf;
    datum.shift.delta[2] = 5;
    put(datum);
    link({{"OLD", "WGS84"}, {"B", "WGS84"}});
    EXPECT_EQ(chainOf(between("OLD", "WGS84")), "OLD_WGS84");
    const std::string file = Dictionary<cs_GeodeticTransform_>::path(systemDirectory);
    const std::string sound = test::readFile(file);
    for (const std::string& damaged : {sound.substr(0, sound.size() - 7), sound.substr(0, 3)}) {
        test::writeFile(file, damaged);
        CS_gxIndexFree();  // as a process that starts over the damaged file finds it
        EXPECT_EQ(chainOf(between("OLD", "WGS84")), "113") << damaged.size();
        EXPECT_EQ(chainOf(between("WGS84", "OLD")), "113") << damaged.size();
    }
}

// Of two equally good transformations, one each way, both directions take the first in the index, so that a point
// comes back where it started.
TEST_F(DatumConversion, BothWaysTakeTheSameOfTwoEquallyGoodTransformations) {
    link({{"A", "B"}, {"B", "A"}});
    EXPECT_EQ(chainOf(between("A", "B")), "A_B");
    EXPECT_EQ(chainOf(between("B", "A")), "-A_B");
}

TEST_F(DatumConversion, ThePathCheckFollowsTheChain) {
    link({{"A", "B"}, {"B", "C"}}, false);
    const auto problems = [](const cs_GeodeticPath_& path) {
        return CS_gpDefCheck(path, kCheckDatumNames | kCheckPathChain).errors();
    };
    EXPECT_THAT(problems(makePath("A", "C", {"a_b", " B_C "})), ElementsAre());
    EXPECT_THAT(problems(makePath("A", "C", {"A_B"})), ElementsAre(Error::PathNotContinuous));
    EXPECT_THAT(problems(makePath("B", "A", {"-A_B"})), ElementsAre(Error::PathInverse));
    EXPECT_THAT(problems(makePath("A", "NONE", {})), ElementsAre(Error::PathDatum, Error::PathElementCount));
    auto path = makePath("A", "B", {"*"});
    path.elements[0].direction = Direction::None;
    EXPECT_THAT(problems(path), ElementsAre(Error::PathDirection, Error::PathElementName, Error::PathElementMissing));
}

TEST_F(DatumConversion, AnOldStyleDatumReachesWgs84ByItsOwnParametersUntilATransformationLeavesIt) {
    cs_Dtdef_ datum = makeDatum("OLD");
    datum.method = DatumMethod::BursaWolf;
    datum.shift.delta[2] = 5;
    put(datum);
    link({{"A", "WGS84"}, {"B", "WGS84"}});
    const auto conversion = between("OLD", "WGS84");
    ASSERT_EQ(chainOf(conversion), "OLD_to_WGS84");
    EXPECT_EQ(conversion->steps[0]->definition.accuracy, 5);
    EXPECT_THAT(run(conversion->steps[0], &GxSlots::forward3D, {0, 90, 0}), isNear({0, 90, 5}));
    EXPECT_EQ(chainOf(between("WGS84", "OLD")), "-OLD_to_WGS84");
    link({{"OLD", "A"}});
    EXPECT_EQ(chainOf(between("OLD", "WGS84")), "OLD_A A_WGS84");
    // Where the transformations that leave it lead nowhere, its own parameters still do.
    datum = makeDatum("LINKED");
    datum.method = DatumMethod::Geocentric;
    put(datum);
    link({{"LINKED", "C"}, {"LINKED", "D"}});
    EXPECT_EQ(chainOf(between("LINKED", "B")), "LINKED_to_WGS84 -B_WGS84");
}

// The default between two datums is the most accurate transformation that can be set up, and the more accurate ones
// that could not are named with the file that they miss.
TEST_F(DatumConversion, ChoosesTheMostAccurateTransformationWhoseGridIsFound) {
    const auto addLink = [](const char* name, GxMethod method, double accuracy, const char* source = "A",
                            const char* target = "WGS84") {
        cs_GeodeticTransform_ shift = makeShift(source, target, method, {{0, 0, accuracy}, {}, 0});
        setText(shift.key, name);
        shift.accuracy = accuracy;
        if (method == GxMethod::GridInterpolation) addFile(shift.block, GridFormat::Nadcon, "./fine.l?s");
        put(shift);
    };
    addLink("A_unknown", GxMethod::Geocentric, 0);
    addLink("A_coarse", GxMethod::Geocentric, 5);
    addLink("A_fine", GxMethod::GridInterpolation, 0.1);
    addLink("A_better", GxMethod::Geocentric, 2, "WGS84", "A");
    addLink("B_only", GxMethod::Geocentric, 0, "B");
    const auto conversion = between("A", "WGS84");
    ASSERT_EQ(chainOf(conversion), "-A_better");
    ASSERT_EQ(conversion->passedOver.size(), 1U);
    EXPECT_EQ(conversion->passedOver[0].transformation, "A_fine");
    EXPECT_EQ(conversion->passedOver[0].file, (systemDirectory / "fine.l?s").string());
    EXPECT_THAT(conversion->passedOver[0].reason,
                testing::StartsWith(conversion->passedOver[0].file + " :: Referenced grid file does not exist"));
    // Through the pivot, each half is chosen so.
    const auto bridged = between("B", "A");
    EXPECT_EQ(chainOf(bridged), "B_only A_better");
    EXPECT_EQ(bridged->passedOver.size(), 1U);
    // A direct grid whose file is missing gives way to the way through the pivot, and is told.
    addLink("B_A_fine", GxMethod::GridInterpolation, 0.1, "B", "A");
    const auto aroundMissingGrid = between("B", "A");
    EXPECT_EQ(chainOf(aroundMissingGrid), "B_only A_better");
    ASSERT_FALSE(aroundMissingGrid->passedOver.empty());
    EXPECT_EQ(aroundMissingGrid->passedOver[0].transformation, "B_A_fine");

    writeNadcon("fine", 3);
    const auto withGrid = between("A", "WGS84");
    EXPECT_EQ(chainOf(withGrid), "A_fine");
    EXPECT_TRUE(withGrid->passedOver.empty());
}

// The grid that was looked for while the path was chosen is the step that the set-up refuses with.
TEST_F(DatumConversion, ASetUpWhoseOnlyWayMissesItsGridNamesTheFile) {
    cs_GeodeticTransform_ shift = makeShift("A", "WGS84", GxMethod::GridInterpolation);
    addFile(shift.block, GridFormat::Nadcon, "./fine.l?s");
    put(shift);
    EXPECT_EQ(between("A", "WGS84"), nullptr);
    EXPECT_EQ(CS_lastErrorCode, Error::GridFileMissing);
    EXPECT_THAT(CS_lastErrorMessage, testing::StartsWith((systemDirectory / "fine.l?s").string() +
                                                         " :: Referenced grid file does not exist"));
    writeNadcon("fine", 3);
    EXPECT_EQ(chainOf(between("A", "WGS84")), "A_WGS84");

    // Of a list whose first file is found, the missing one is named.
    addFile(shift.block, GridFormat::Nadcon, "./coarse.l?s");
    put(shift);
    EXPECT_EQ(between("A", "WGS84"), nullptr);
    EXPECT_THAT(CS_lastErrorMessage, testing::StartsWith((systemDirectory / "coarse.l?s").string() + " :: "));
}

// Between two systems the default is chosen by where both are used: the most accurate transformation whose area
// covers that, else the one that covers the most of it. Between two datums alone it is the most accurate, the widest
// of equally accurate ones.
TEST_F(DatumConversion, ChoosesByTheAreaWhereBothSystemsAreUsed) {
    // Areas as west, south, east, north.
    const auto addLink = [](const char* name, double accuracy, Box area, const char* source = "A",
                            GxMethod method = GxMethod::Geocentric) {
        cs_GeodeticTransform_ shift = makeShift(source, "WGS84", method, {{0, 0, accuracy}, {}, 0});
        nameFor(shift, name, accuracy, area);
        if (method == GxMethod::GridInterpolation) addFile(shift.block, GridFormat::Nadcon, "./spain.l?s");
        put(shift);
    };
    addLink("A_europe", 5, {{-16, 34}, {48, 84}});
    addLink("A_shelf", 1, {{-16, 47}, {11, 64}});
    addLink("A_gibraltar", 1, {{-5.4, 36}, {-4.9, 36.2}});
    addLink("A_spain", 1.5, {{-7.5, 35.3}, {3.4, 43.6}});
    addLink("A_spain_grid", 0.5, {{-9.4, 35.3}, {4.4, 43.8}}, "A", GxMethod::GridInterpolation);
    addLink("B_local", 1, {{0, 0}, {1, 1}}, "B");
    addLink("B_anywhere", 3, {}, "B");
    // Across the antimeridian: one stored with its west east of its east, and one that stops at it.
    addLink("C_around", 2, {{170, -50}, {-170, -30}}, "C");
    addLink("C_east", 1, {{170, -50}, {180, -30}}, "C");

    const auto system = [](const char* datum, Box range) {
        cs_Csdef_ definition = makeSystem("LL", "LL", {}, datum);
        definition.geographicRange = range;
        return CS_csSetupFromDef(definition);
    };
    const Box world{}, spain{{-7, 37}, {2, 42}}, northSea{{-4, 51}, {8, 61}}, europe{{-16, 34}, {48, 84}};
    struct Case {
        const char* source;
        Box sourceRange;
        const char* target;
        Box targetRange;
        const char* chain;
        const char* passedOver;
    };
    for (const Case& c : {
             Case{"A", spain, "WGS84", world, "A_spain", "A_spain_grid"},
             Case{"WGS84", world, "A", spain, "-A_spain", "A_spain_grid"},
             Case{"A", northSea, "WGS84", world, "A_shelf", ""},
             Case{"A", europe, "WGS84", world, "A_europe", ""},
             // Where the two meet.
             Case{"A", europe, "WGS84", northSea, "A_shelf", ""},
             // Wider than any, or unknown: the one that covers the most, never a shelf for a continent.
             Case{"A", {{-30, 20}, {60, 85}}, "WGS84", world, "A_europe", ""},
             Case{"A", world, "WGS84", world, "A_europe", ""},
             // Two that do not meet stand for the box around both, either way round.
             Case{"A", spain, "WGS84", northSea, "A_europe", ""},
             Case{"WGS84", northSea, "A", spain, "-A_europe", ""},
             // A transformation that does not say where it holds covers every area.
             Case{"B", {{0.2, 0.2}, {0.8, 0.8}}, "WGS84", world, "B_local", ""},
             Case{"B", {{10, 10}, {20, 20}}, "WGS84", world, "B_anywhere", ""},
             Case{"C", {{172, -45}, {190, -35}}, "WGS84", world, "C_around", ""},
             Case{"C", {{172, -45}, {178, -35}}, "WGS84", world, "C_east", ""},
         }) {
        const CoordsysSetupPtr source = system(c.source, c.sourceRange), target = system(c.target, c.targetRange);
        ASSERT_TRUE(source && target);
        const DatumConversionPtr conversion = CS_datumShiftSetUpCs(*source, *target, ErrorMode::ReportEach);
        SCOPED_TRACE(std::string(c.source) + " to " + c.target + ", expecting " + c.chain);
        ASSERT_EQ(chainOf(conversion), c.chain);
        std::string passedOver;
        for (const cs_PassedOver_& skipped : conversion->passedOver) passedOver += skipped.transformation;
        EXPECT_EQ(passedOver, c.passedOver);
    }
    EXPECT_EQ(chainOf(between("A", "WGS84")), "A_shelf");
    EXPECT_EQ(chainOf(between("B", "WGS84")), "B_local");

    // The process's cache keeps a conversion for each area.
    const CoordsysSetupPtr inSpain = system("A", spain), offshore = system("A", northSea),
                           anywhere = system("WGS84", {});
    const cs_DatumConversion_* first = CS_dtcCacheGet(*inSpain, *anywhere, ErrorMode::ReportEach);
    const cs_DatumConversion_* second = CS_dtcCacheGet(*offshore, *anywhere, ErrorMode::ReportEach);
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->steps.at(0)->definition.key, "A_spain");
    EXPECT_STREQ(second->steps.at(0)->definition.key, "A_shelf");
    EXPECT_EQ(CS_dtcCacheGet(*inSpain, *anywhere, ErrorMode::ReportEach), first);
}

// The names of the steps that a point takes, as chainOf names them.
// The names of the candidates that take points, other than the whole-area steps.
std::string regionalOf(const cs_DatumConversion_& conversion) {
    std::string text;
    for (const cs_GeodeticTransformObject_* step : CS_datumShiftRegional(conversion))
        text += std::string(text.empty() ? "" : " ") + step->definition.key;
    return text;
}

std::string takenAt(const cs_DatumConversion_& conversion, double longitude, double latitude) {
    const double point[] = {longitude, latitude, 0};
    std::string text;
    for (const cs_GeodeticTransformObject_* step : CS_datumShiftStepsTaken(conversion, point))
        text += std::string(text.empty() ? "" : " ") + (step->direction == Direction::Inverse ? "-" : "") +
                step->definition.key;
    return text;
}

CoordsysSetupPtr geographicOn(const char* datum, Box range) {
    cs_Csdef_ definition = makeSystem(std::string("LL") + datum, "LL", {}, datum);
    definition.geographicRange = range;
    return CS_csSetupFromDef(definition);
}

// Of the transformations between two datums, each point takes the most accurate whose area holds it, and one that no
// area holds takes the one chosen for the whole area. Judged where the transformations start, a point and its image
// take the same one either way round, also at the edge of an area that the shift moves the point across.
TEST_F(DatumConversion, TakesForEachPointTheMostAccurateShiftWhoseAreaHoldsIt) {
    writeNadcon("grid", 3);
    addShift("A_europe", 5, {{-16, 34}, {48, 84}});
    addShift("A_shelf", 1, {{-16, 47}, {11, 64}});
    addShift("A_gibraltar", 1, {{-5.4, 36}, {-4.9, 36.2}});
    addShift("A_spain", 1.5, {{-7.5, 35.3}, {3.4, 43.6}}, {0, 800});
    addShift("A_spain_grid", 0.5, {{-9.4, 35.3}, {4.4, 43.8}}, {}, GxMethod::GridInterpolation, "./spain.l?s");
    addShift("A_america", 8, {{-130, 20}, {-60, 55}});
    addShift("A_grid", 0.1, {{-110, 35}, {-70, 50}}, {}, GxMethod::GridInterpolation);  // its file covers less
    cs_GeodeticTransform_ broken = makeShift("A", "WGS84", GxMethod::Geocentric);
    nameFor(broken, "A_broken", 0.2, {{-9, 36}, {3, 43}});
    broken.maxIterations = 40;  // which its set-up refuses
    put(broken);

    const CoordsysSetupPtr europe = geographicOn("A", {{-16, 34}, {48, 84}}), world = geographicOn("WGS84", {});
    const DatumConversionPtr there = CS_datumShiftSetUpCs(*europe, *world, ErrorMode::ReportEach);
    const DatumConversionPtr back = CS_datumShiftSetUpCs(*world, *europe, ErrorMode::ReportEach);
    ASSERT_TRUE(there && back);
    ASSERT_EQ(chainOf(there), "A_europe");
    ASSERT_EQ(chainOf(back), "-A_europe");
    struct Case {
        double longitude, latitude;
        const char* taken;
    };
    for (const Case& c : {
             Case{-3.7, 40.4, "A_spain"},  // the grid of the more accurate one is not found: no candidate
             Case{3, 56, "A_shelf"},
             Case{-5.2, 36.1, "A_gibraltar"},  // as accurate as the shelf, more than Spain
             Case{23.7, 38, "A_europe"},
             Case{-30, 40, "A_europe"},   // in no area at all
             Case{3.405, 40, "A_spain"},  // within the registry's rounding of its edge
             Case{3.42, 40, "A_europe"},
             Case{-3.7 + 360, 40.4, "A_spain"},
         }) {
        SCOPED_TRACE(std::to_string(c.longitude) + " " + std::to_string(c.latitude));
        EXPECT_EQ(takenAt(*there, c.longitude, c.latitude), c.taken);
        double point[] = {c.longitude, c.latitude, 0};
        ASSERT_EQ(CS_datumShift2D(*there, point, point), 0);
        EXPECT_EQ(takenAt(*back, point[0], point[1]), std::string("-") + c.taken);
    }

    // A_spain moves a point some 0.0094 degrees east, across its edge (3.41 with the rounding). A point that far east
    // of the edge or less shares its image with one inside, and comes back as that one; any other point comes back.
    for (int step = 0; step < 140; ++step) {
        const double longitude = 3.38 + step * 0.0005;
        if (longitude > 3.4101 && longitude < 3.4195) continue;
        SCOPED_TRACE(longitude);
        double point[] = {longitude, 40, 0};
        ASSERT_EQ(CS_datumShift2D(*there, point, point), 0);
        ASSERT_EQ(CS_datumShift2D(*back, point, point), 0);
        EXPECT_NEAR(point[0], longitude, 1e-10);
        EXPECT_NEAR(point[1], 40, 1e-10);
    }

    // A grid whose area holds a point that its file does not cover gives the point to the next: no warning.
    const CoordsysSetupPtr america = geographicOn("A", {{-130, 20}, {-60, 55}});
    const DatumConversionPtr west = CS_datumShiftSetUpCs(*america, *world, ErrorMode::ReportEach);
    ASSERT_EQ(chainOf(west), "A_america");
    EXPECT_EQ(CS_datumShiftIsReentrant(*west), 1);
    double inGrid[] = {-90, 42, 0}, pastIt[] = {-105, 42, 0};
    ASSERT_EQ(CS_datumShift2D(*west, inGrid, inGrid), 0);
    EXPECT_NEAR(inGrid[1], 42 + 3.0 / 3600, 1e-9);
    ASSERT_EQ(CS_datumShift2D(*west, pastIt, pastIt), 0);
    EXPECT_EQ(takenAt(*west, -105, 42), "A_america");

    // Between two datums alone nothing is known of where the points are.
    EXPECT_EQ(chainOf(between("A", "WGS84")), "A_grid");
    EXPECT_TRUE(between("A", "WGS84")->regional.empty());
}

TEST_F(DatumConversion, ThreadsShareOneThatChoosesForEachPoint) {
    writeNadcon("grid", 3);
    addShift("A_america", 8, {{-130, 20}, {-60, 55}});
    addShift("A_grid", 0.1, {{-110, 35}, {-70, 50}}, {}, GxMethod::GridInterpolation);
    addShift("A_east", 2, {{-90, 20}, {-60, 55}}, {300, -200});
    const CoordsysSetupPtr america = geographicOn("A", {{-130, 20}, {-60, 55}}), world = geographicOn("WGS84", {});
    const DatumConversionPtr conversion = CS_datumShiftSetUpCs(*world, *america, ErrorMode::ReportEach);
    ASSERT_EQ(conversion->regional.size(), 1U);
    expectEightThreadsToAgree(
        *conversion,
        [](int i) {
            return std::pair{-125 + i * 0.02, 30 + i * 0.005};
        },
        3000);
}

// The candidates of a conversion are read when a point first needs them, once between the threads that meet them at
// once: each of eight threads gets, either way round, what one thread gets from a conversion of its own.
TEST_F(DatumConversion, ThreadsMeetFreshCandidatesAtOnce) {
    writeNadcon("grid", 3);
    addShift("A_america", 8, {{-130, 20}, {-60, 55}});
    addShift("A_grid", 0.1, {{-110, 35}, {-70, 50}}, {}, GxMethod::GridInterpolation);
    for (int i = 0; i < 6; ++i) {
        const std::string name = "A_part" + std::to_string(i);
        const double west = -128 + i * 11;
        addShift(name.c_str(), 1 + i * 0.1, {{west, 22}, {west + 9, 52}}, {10.0 + i * 20, -5.0 * i});
    }
    addShift("A_inner", 3, {{-126, 30}, {-122, 40}}, {1, 1});  // within the first part, which takes its points
    const CoordsysSetupPtr america = geographicOn("A", {{-130, 20}, {-60, 55}}), world = geographicOn("WGS84", {});
    const auto pointAt = [](int i) { return std::pair{-129.5 + (i * 7 % 690) * 0.1, 21 + (i * 13 % 330) * 0.1}; };
    constexpr int kPoints = 2000;
    const auto sweep = [&](const cs_DatumConversion_& conversion) {
        std::vector<double> results;
        for (int i = 0; i < kPoints; ++i) {
            const auto [longitude, latitude] = pointAt(i);
            double point[] = {longitude, latitude, 0};
            const int status = CS_datumShift2D(conversion, point, point);
            results.insert(results.end(), {point[0], point[1], static_cast<double>(status)});
        }
        return results;
    };
    for (const auto& [from, to] : {std::pair{&america, &world}, std::pair{&world, &america}}) {
        const DatumConversionPtr shared = CS_datumShiftSetUpCs(**from, **to, ErrorMode::ReportEach);
        const DatumConversionPtr own = CS_datumShiftSetUpCs(**from, **to, ErrorMode::ReportEach);
        ASSERT_TRUE(shared && own);
        ASSERT_EQ(shared->regional.size(), 1U);
        EXPECT_EQ(std::ranges::count_if(shared->regional[0].candidates,
                                        [](const cs_RegionalCandidate_& candidate) {
                                            return candidate.state == cs_RegionalCandidate_::State::Fresh;
                                        }),
                  7);  // all but the whole-area step and the grid, whose file the set-up has looked at
        const std::vector<double> alone = sweep(*own);
        std::vector<double> results[8];
        {
            std::latch start(std::size(results));
            std::vector<std::jthread> threads;
            for (std::vector<double>& result : results) {
                threads.emplace_back([&] {
                    start.arrive_and_wait();
                    result = sweep(*shared);
                });
            }
        }
        EXPECT_THAT(results, testing::Each(alone));
        EXPECT_EQ(takenAt(*shared, -124, 35), from == &america ? "A_part0" : "-A_part0");
        EXPECT_EQ(regionalOf(*shared), "A_grid A_part0 A_part1 A_part2 A_part3 A_part4 A_part5");
    }
}

// A candidate whose record has gone by the time a point first needs it passes its points on, as one that cannot be set
// up does, to one within its area among others; one whose record now joins other datums, which would move points
// between those, refuses its points. The others' points are converted still.
TEST_F(DatumConversion, ACandidateIsReadWhenAPointFirstNeedsIt) {
    addShift("A_america", 8, {{-130, 20}, {-60, 55}});
    addShift("A_west", 1, {{-125, 30}, {-110, 45}}, {100, 0});
    addShift("A_inner", 2, {{-120, 35}, {-115, 40}}, {0, 100});
    addShift("A_east", 1, {{-90, 30}, {-70, 45}}, {0, 50});
    addShift("A_south", 1, {{-110, 20}, {-95, 29}}, {50, 0});
    const CoordsysSetupPtr america = geographicOn("A", {{-130, 20}, {-60, 55}}), world = geographicOn("WGS84", {});
    const DatumConversionPtr conversion = CS_datumShiftSetUpCs(*america, *world, ErrorMode::ReportEach);
    ASSERT_TRUE(conversion);

    cs_GeodeticTransform_ west{};
    setText(west.key, "A_west");
    ASSERT_EQ(CS_gxDictDelete(west), 0);
    cs_GeodeticTransform_ elsewhere = makeShift("A", "B", GxMethod::Geocentric);
    nameFor(elsewhere, "A_east", 1, {{-90, 30}, {-70, 45}});
    ASSERT_GE(put(elsewhere), 0);

    EXPECT_EQ(regionalOf(*conversion), "A_south A_inner");
    EXPECT_EQ(takenAt(*conversion, -122, 32), "A_america");
    EXPECT_EQ(takenAt(*conversion, -117, 37), "A_inner");
    EXPECT_EQ(takenAt(*conversion, -100, 25), "A_south");
    double point[] = {-80, 40, 0};
    CS_lastErrorCode = Error::None;
    EXPECT_LT(CS_datumShift2D(*conversion, point, point), 0);
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
    EXPECT_EQ(point[0], -80);
    double south[] = {-100, 25, 0};
    EXPECT_EQ(CS_datumShift2D(*conversion, south, south), 0);
    EXPECT_NE(south[0], -100);
}

// A candidate whose record has taken another method since the conversion was made, here a grid where the choice and
// whether threads may share the conversion were judged by a shift, refuses its points rather than run a grid that the
// conversion was not laid out for.
TEST_F(DatumConversion, ACandidateWhoseMethodHasChangedRefusesItsPoints) {
    writeNadcon("grid", 3);
    addShift("A_america", 8, {{-130, 20}, {-60, 55}});
    addShift("A_part", 1, {{-99, 41}, {-77, 43}}, {0, 100});
    const CoordsysSetupPtr america = geographicOn("A", {{-130, 20}, {-60, 55}}), world = geographicOn("WGS84", {});
    const DatumConversionPtr conversion = CS_datumShiftSetUpCs(*america, *world, ErrorMode::ReportEach);
    ASSERT_TRUE(conversion);
    addShift("A_part", 1, {{-99, 41}, {-77, 43}}, {}, GxMethod::GridInterpolation);

    double point[] = {-90, 42, 0};
    CS_lastErrorCode = Error::None;
    EXPECT_LT(CS_datumShift2D(*conversion, point, point), 0);
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
    EXPECT_EQ(point[0], -90);
    EXPECT_EQ(takenAt(*conversion, -120, 30), "A_america");
}

// Where the two datums are joined only by national shifts, the way through WGS84 serves the whole continent.
TEST_F(DatumConversion, GoesThroughWgs84WhereThatCoversMoreThanAnyDirectShift) {
    const auto addLink = [](const char* source, const char* target, const char* name, Box area) {
        cs_GeodeticTransform_ shift = makeShift(source, target, GxMethod::Geocentric, {{0, 0, 1}, {}, 0});
        setText(shift.key, name);
        shift.accuracy = 1;
        shift.west = area.min.x;
        shift.south = area.min.y;
        shift.east = area.max.x;
        shift.north = area.max.y;
        put(shift);
    };
    const Box europe{{-16, 34}, {48, 84}}, norway{{4, 58}, {31, 71}};
    addLink("A", "B", "A_B_norway", norway);
    addLink("A", "B", "A_B_spain", {{-9, 36}, {3, 44}});
    addLink("A", "WGS84", "A_WGS84", europe);
    addLink("B", "WGS84", "B_WGS84", europe);
    const auto chainOver = [](Box range) {
        cs_Csdef_ from = makeSystem("LLA", "LL", {}, "A"), to = makeSystem("LLB", "LL", {}, "B");
        from.geographicRange = to.geographicRange = range;
        return chainOf(CS_datumShiftSetUpCs(*CS_csSetupFromDef(from), *CS_csSetupFromDef(to), ErrorMode::Fail));
    };
    EXPECT_EQ(chainOver(europe), "A_WGS84 -B_WGS84");
    EXPECT_EQ(chainOver(norway), "A_B_norway");
    EXPECT_EQ(chainOf(between("A", "B")), "A_B_norway");
}

// A datum joined to its twin by a translation of nothing whose accuracy is not given, as one whose longitudes are
// counted from another meridian is joined to the datum itself, takes the twin's transformations where its own do not
// serve. A translation of nothing that claims an accuracy, or one of a metre, joins no twins.
TEST_F(DatumConversion, ADatumPassesThroughItsTwinWhereItsOwnTransformationsDoNotServe) {
    const Box italy{{6, 36}, {19, 47}}, island{{8, 38.8}, {9.9, 41.3}}, world{{-180, -90}, {180, 90}};
    const auto addLink = [](const char* source, const char* target, double accuracy, Box area, double metres = 1) {
        cs_GeodeticTransform_ shift = makeShift(source, target, GxMethod::Geocentric, {{0, 0, metres}, {}, 0});
        nameFor(shift, (std::string(source) + '_' + target).c_str(), accuracy, area);
        put(shift);
    };
    addLink("A", "B", 0, italy, 0);
    addLink("A", "WGS84", 44, island);
    addLink("B", "WGS84", 4, italy);
    addLink("B", "C", 4, italy);
    addLink("C", "WGS84", 1, world);
    addLink("D", "B", 1, italy, 0);
    addLink("D", "WGS84", 5, italy);
    addLink("E", "B", 0, italy);
    addLink("E", "WGS84", 5, italy);
    const auto chainOver = [](const char* source, const char* target, Box range) {
        cs_Csdef_ from = makeSystem(std::string("LL") + source, "LL", {}, source);
        cs_Csdef_ to = makeSystem(std::string("LL") + target, "LL", {}, target);
        from.geographicRange = to.geographicRange = range;
        return chainOf(CS_datumShiftSetUpCs(*CS_csSetupFromDef(from), *CS_csSetupFromDef(to), ErrorMode::Fail));
    };
    struct Case {
        const char *source, *target;
        Box range;
        const char* chain;
    };
    for (const Case& c : {
             Case{"A", "C", italy, "A_B B_C"},
             Case{"C", "A", italy, "-B_C -A_B"},
             Case{"A", "WGS84", italy, "A_B B_WGS84"},
             Case{"WGS84", "A", italy, "-B_WGS84 -A_B"},
             Case{"A", "WGS84", island, "A_WGS84"},
             Case{"A", "B", italy, "A_B"},
             Case{"D", "C", italy, "D_WGS84 -C_WGS84"},
             Case{"E", "C", italy, "E_WGS84 -C_WGS84"},
         }) {
        SCOPED_TRACE(std::string(c.source) + " to " + c.target);
        EXPECT_EQ(chainOver(c.source, c.target, c.range), c.chain);
    }
    // Between two datums alone, a twin stands in only where they have no transformation of their own.
    EXPECT_EQ(chainOf(between("A", "WGS84")), "A_WGS84");
    EXPECT_EQ(chainOf(between("C", "A")), "-B_C -A_B");

    // The twin changes nothing: the point reaches C as it would from B.
    const DatumConversionPtr fromA =
        CS_datumShiftSetUpCs(*geographicOn("A", italy), *geographicOn("C", italy), ErrorMode::Fail);
    const DatumConversionPtr fromB =
        CS_datumShiftSetUpCs(*geographicOn("B", italy), *geographicOn("C", italy), ErrorMode::Fail);
    ASSERT_TRUE(fromA && fromB);
    double viaTwin[] = {12.5, 41.9, 0}, direct[] = {12.5, 41.9, 0};
    ASSERT_EQ(CS_datumShift2D(*fromA, viaTwin, viaTwin), 0);
    ASSERT_EQ(CS_datumShift2D(*fromB, direct, direct), 0);
    EXPECT_NEAR(viaTwin[0], direct[0], 1e-12);
    EXPECT_NEAR(viaTwin[1], direct[1], 1e-12);
    EXPECT_GT(direct[1] - 41.9, 1e-6);
}

// The way through a twin is one hop longer: where the builder has room for one hop only, the datum's own
// transformation ends the way, although it covers less.
TEST_F(DatumConversion, TakesNoWayThroughATwinThatTheBuilderHasNoRoomFor) {
    const Box italy{{6, 36}, {19, 47}}, island{{8, 38.8}, {9.9, 41.3}};
    link({{"C", "D"}, {"D", "E"}, {"E", "F"}, {"F", "G"}, {"G", "H"}, {"H", "I"}, {"I", "J"}}, false);
    for (const auto& [source, target, area, metres] :
         {std::tuple{"A", "B", italy, 0.0}, {"J", "A", island, 1.0}, {"J", "B", italy, 1.0}}) {
        cs_GeodeticTransform_ shift = makeShift(source, target, GxMethod::Geocentric, {{0, 0, metres}, {}, 0});
        nameFor(shift, (std::string(source) + '_' + target).c_str(), 0, area);
        put(shift);
    }
    const DatumConversionPtr conversion =
        CS_datumShiftSetUpCs(*geographicOn("C", italy), *geographicOn("A", italy), ErrorMode::Fail);
    EXPECT_EQ(chainOf(conversion), "C_D D_E E_F F_G G_H H_I I_J J_A");
    EXPECT_EQ(chainOf(CS_datumShiftSetUpCs(*geographicOn("D", italy), *geographicOn("A", italy), ErrorMode::Fail)),
              "D_E E_F F_G G_H H_I I_J J_B -A_B");
}

// As a text may give it: a datum that no dictionary holds, with three, seven or no parameters of its own.
TEST_F(DatumConversion, ADatumOfItsOwnShiftJoinsAnyOtherThroughWgs84BothWays) {
    link({{"A", "WGS84"}, {"B", "WGS84"}});
    const cs_Eldef_ wgs84 = *CS_elDictGet("WGS84");
    const auto carried = [&](const char* key, DatumMethod method, SevenParameters shift) {
        cs_Dtdef_ datum = makeDatum(key);
        datum.method = method;
        datum.shift = shift;
        return CS_datumSetupBuild(&datum, wgs84);
    };
    const cs_DatumSetup_ three = carried("THREE", DatumMethod::Geocentric, {{0, 0, -3}, {}, 0});
    const cs_DatumSetup_ seven = carried("SEVEN", DatumMethod::BursaWolf, {{0, 0, 7}, {0, 0, 1e-9}, 0});
    const cs_DatumSetup_ alias = carried("MY_WGS84", DatumMethod::Wgs84, {});
    const cs_DatumSetup_ bare = carried("BARE", DatumMethod::None, {});
    const cs_DatumSetup_ a = *CS_datumSetupByName("A"), world = *CS_datumSetupByName("WGS84");
    struct Case {
        const cs_DatumSetup_ &source, &target;
        const char* chain;
        double heightChange;
    };
    for (const Case& c :
         {Case{three, world, "THREE_to_WGS84", -3}, Case{world, three, "-THREE_to_WGS84", 3},
          Case{three, a, "THREE_to_WGS84 -A_WGS84", -103}, Case{a, seven, "A_WGS84 -SEVEN_to_WGS84", 93},
          Case{three, seven, "THREE_to_WGS84 -SEVEN_to_WGS84", -10}, Case{alias, a, "-A_WGS84", -100},
          Case{bare, bare, "", 0}}) {
        const DatumConversionPtr conversion = CS_datumShiftSetUp(c.source, c.target, ErrorMode::Fail);
        SCOPED_TRACE(std::string(c.source.key) + " to " + c.target.key);
        ASSERT_EQ(chainOf(conversion), c.chain);
        double point[] = {0, 90, 0};
        ASSERT_EQ(CS_datumShift3D(*conversion, point, point), 0);
        EXPECT_NEAR(point[2], c.heightChange, 0.01);
    }
    // Without parameters it cannot be shifted, and the refusal says which datum lacks them.
    EXPECT_EQ(chainOf(CS_datumShiftSetUp(bare, a, ErrorMode::Fail)), "419");
    EXPECT_THAT(CS_lastErrorMessage, testing::HasSubstr("BARE"));
    EXPECT_EQ(chainOf(CS_datumShiftSetUp(world, bare, ErrorMode::Fail)), "419");
}

TEST_F(DatumConversion, AFailedStepLeavesThePoint) {
    link({{"A", "WGS84"}});
    put(makeShift("B", "WGS84", GxMethod::SixParameter));
    Point3 in = {1, 2, 3}, out = {};
    EXPECT_EQ(CS_datumShift3D(*between("A", "B"), in.data(), out.data()), kShiftFailed);
    EXPECT_EQ(out, in);
}

TEST_F(DatumConversion, AnUnshiftedStepWinsOverAFallbackWhileTheLastOneIsReported) {
    link({{"I", "J"}});
    linkWithoutCoverage("A", "WGS84");
    linkWithoutCoverage("B", "WGS84", "I_J");
    EXPECT_EQ(statusAt(between("B", "WGS84"), -7.9), kShiftedByFallback);
    EXPECT_STREQ(CS_lastErrorMessage, "Coordinate (approx) 7W:0N outside grid file coverage; fallback used.");
    EXPECT_EQ(statusAt(between("A", "B"), 0), kNotShifted);
    EXPECT_EQ(CS_lastErrorCode, Error::FallbackUsed);
    EXPECT_EQ(statusAt(between("B", "A"), 0), kNotShifted);
    EXPECT_EQ(CS_lastErrorCode, Error::OutsideCoverage);
}

TEST_F(DatumConversion, TheErrorModeDecidesHowOftenCoverageIsReported) {
    linkWithoutCoverage("A", "B");
    // Nine cells twice each, a tenth, and the first again.
    const auto reports = [&](ErrorMode mode) {
        const auto conversion = between("A", "B", mode);
        std::vector<std::pair<int, Error>> seen;
        for (int half = 0; half <= 19; ++half) {
            const int status = statusAt(conversion, half == 19 ? 0 : half / 2.0);
            if (half >= 16) seen.emplace_back(status, CS_lastErrorCode);
        }
        return seen;
    };
    const std::pair silent{0, Error::None}, warned{1, Error::OutsideCoverage}, tenth{-1, Error::TenthCoverageError};
    EXPECT_THAT(reports(ErrorMode::Fail), testing::Each(std::pair{-1, Error::NadconNoData}));
    EXPECT_THAT(reports(ErrorMode::ReportEach), testing::Each(warned));
    EXPECT_THAT(reports(ErrorMode::Ignore), testing::Each(silent));
    EXPECT_THAT(reports(ErrorMode::ReportCellsOrFail), ElementsAre(warned, silent, tenth, tenth));
    EXPECT_THAT(reports(ErrorMode::ReportCells),
                ElementsAre(warned, silent, std::pair{1, Error::CoverageSuppressed}, silent));
}

TEST_F(DatumConversion, ThreadsShareOneInsideAndOutsideItsGrid) {
    writeNadcon("grid", 3);
    auto shift = makeShift("A", "WGS84", GxMethod::GridInterpolation);
    addFile(shift.block, GridFormat::Nadcon, "./grid.l?s");
    put(shift);
    link({{"B", "WGS84"}});
    const auto conversion = between("A", "B");
    ASSERT_EQ(CS_datumShiftIsReentrant(*conversion), 1);
    expectEightThreadsToAgree(
        *conversion,
        [](int i) {
            return std::pair{-120 + i * 0.03, 42.0};
        },
        2000);
}

}  // namespace
