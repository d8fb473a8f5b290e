/*
 * Writes French, Japanese and Ordnance Survey grids as text, opens them and checks converted
 * points, refusals and the binary caches that the last two kinds leave beside their source. A
 * cache is used or rebuilt according to file times, so the order in which a test writes, ages and
 * removes files is part of what it checks. Expected shifts follow from node values that are
 * constant or linear, or from a few meshes worked out by hand. The last tests reach the grid
 * through a whole coordinate system instead of opening it directly.
 */
#include <terravex/coordsys/Setup.h>

#include <thread>

#include "ScratchDictionaries.h"
#include "grid/GridFixtures.h"
#include "grid/GridFolder.h"
#include "gridfile/OstnGrid.h"

namespace fixtures {
namespace {

namespace fs = std::filesystem;
using test::writeFile;

// Five seconds put a source clearly before a cache written a moment ago, without waiting for the
// clock.
void makeOlder(const fs::path& path) { fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(5)); }

class FrenchGrid : public testing::Test {
protected:
    // Nodes at every degree from 2 W, 45 N to 2 E, 50 N, column by column. TX grows eastwards from -168 at 1.4 W.
    std::string write(double txPerDegree, int nodeCount = 30, const std::string& tail = "") {
        std::string text =
            " GR3D  002024 024 20370201\r\n GR3D1   -2.0000  2.0000  45.0000  50.0000  1.0  1.0\r\n"
            " GR3D2 INTERPOLATION BILINEAIRE\r\n GR3D3 PREC CM 01:5 02:10\r\n";
        for (int node = 0; node < nodeCount; ++node) {
            // Six latitudes make a column: node 7 is 1 W, 46 N. The full 30 nodes end at 2 E, 50
            // N, so a count of 29 drops just that corner.
            const int longitude = node / 6 - 2, latitude = 45 + node % 6;
            // The slope turns about 1.4 W, where TX is -168 whatever the slope.
            text += common::format("00002 %d.0 %d.0  %.3f  -60.000  320.000  01  2314\r\n", longitude, latitude,
                                   -168 + txPerDegree * (longitude + 1.4));
        }
        writeFile(m_folder / "gr3d.txt", text + tail);
        return m_folder / "gr3d.txt";
    }

    GridFolder m_folder;
};

// The points are those of the plain translation (-168, -60, 320), computed independently.
TEST_F(FrenchGrid, TakesRgf93ToNtfAndBackWithTheHeight) {
    const Point ntf{-1.4, 46.382716, 0}, rgf93{-1.40083307218, 46.38264505135, 46.128447};
    // The added lines must not disturb the opening: one has too few words for a node, the other
    // begins with the old end-of-file character.
    const auto constantGrid =
        openGrid(GridFormat::French, write(0, 30, "a line of seven words is skipped\r\n\x1A 1 2 3 4 5 6 7"));
    ASSERT_TRUE(constantGrid);
    expectShift(*constantGrid, rgf93, ntf, 1e-9, 1e-4);
    EXPECT_THAT(run(*constantGrid, &GridShift::inverse2D, ntf), isNear({rgf93[0], rgf93[1], 0}, 2e-8));
    // With a slope of one metre a degree, TX at 1.40083 W differs from -168 by 0.8 mm, which the
    // wider tolerance allows.
    expectShift(*openGrid(GridFormat::French, write(1)), rgf93, ntf, 1e-8, 1e-3);
}

// The missing corner at 2 E, 50 N spoils the cell from 1 E, 49 N. Forward reports such a point as
// outside but still writes the result of the plain translation, without the slope of 5; inverse
// leaves the point as it was. The cell to the south has all its corners and converts normally.
TEST_F(FrenchGrid, CountsCellsThatACutFileLacksAsOutside) {
    const Point ntf{1.1, 49.216049, 2542.857}, rgf93{1.09922118069, 49.21596967731, 2586.789698};
    const auto grid = openGrid(GridFormat::French, write(5, 29));
    EXPECT_THAT(run(*grid, &GridShift::forward3D, rgf93, kGridOutside), isNear(ntf, 1e-9, 1e-4));
    EXPECT_EQ(run(*grid, &GridShift::inverse3D, ntf, kGridOutside), ntf);
    run(*grid, &GridShift::forward3D, {1.1, 48.9, 0});
}

TEST_F(FrenchGrid, RefusesMalformedText) {
    // A node east of the header's limit of 2 E, a word that is not a number, and a shift beyond
    // any sensible size.
    for (const char* line : {"2 3.0 45.0 1 1 1 01 1", "2 1.0 45.0 x 1 1 01 1", "2 1.0 45.0 1e30 1 1 01 1"}) {
        EXPECT_EQ(refusal(GridFormat::French, write(0, 30, line)), Error::CorruptFile) << line;
    }
    // Another kind of file, no bounds, a step of zero, and a step so small that 90001 nodes a side
    // would make over eight thousand million.
    for (const char* text :
         {"GR2D\n", "GR3D\nGR3D3\n", "GR3D\nGR3D1 0 9 0 9 0 1\n", "GR3D\nGR3D1 0 9 0 9 .0001 .0001\n"}) {
        writeFile(m_folder / "bad.txt", text);
        EXPECT_EQ(refusal(GridFormat::French, m_folder / "bad.txt"), Error::CorruptFile) << text;
    }
}

// A grid of a million nodes from a text of a hundred bytes: refused before anything is allocated for it.
TEST_F(FrenchGrid, RefusesAGridFarLargerThanTheNodesOfTheFile) {
    // 99 degrees in steps of 0.1 are 991 nodes a side, 982081 in all, while the text has two. The
    // second text asks for 50 by 50 and is accepted with one node.
    writeFile(m_folder / "sparse.txt",
              "GR3D\nGR3D1 0.0 99.0 0.0 99.0 0.1 0.1\nGR3D3\n1 0.0 0.0 1 1 1 01 1\n1 99.0 99.0 1 1 1 01 1\n");
    EXPECT_EQ(refusal(GridFormat::French, m_folder / "sparse.txt"), Error::CorruptFile);
    writeFile(m_folder / "sparse.txt", "GR3D\nGR3D1 0.0 4.9 0.0 4.9 0.1 0.1\nGR3D3\n1 0.0 0.0 1 1 1 01 1\n");
    EXPECT_TRUE(openGrid(GridFormat::French, m_folder / "sparse.txt")) << "a small grid may be sparse";
}

// The four meshes that meet at 140 E, 36 N, where every order of the code turns over, and one to the north-east.
constexpr const char* kMeshes =
    "JGD2000 TokyoDatum Ver.2.1.1\r\nMeshCode   dB(sec)   dL(sec)\r\n"
    "54400000  14.00000 -18.00000\r\n53397799  10.00000 -10.00000\r\n\r\n"
    "53407090  11.00000 -12.00000\r\n54390709  12.00000 -14.00000\r\n54400022  1.0 1.0";
// A mesh is 45 seconds wide and 30 high. This point lies a quarter of a mesh east of the western
// nodes and halfway between the southern and northern ones.
const Point kInMesh{140 - 0.75 * 45 / 3600, 36 - 0.5 * 30 / 3600, 5};

TEST(JapanMesh, InterpolatesBetweenTheFourMeshesAroundAPoint) {
    const test::TempDir folder;
    writeFile(folder / "tky.par", kMeshes);
    const auto grid = openGrid(GridFormat::Japanese, folder / "tky.par");
    ASSERT_TRUE(grid);
    // The latitude shift is 10.25 on the southern side and 12.5 on the northern, 11.375 halfway.
    // The longitude shift is -10.5 and -15, which gives -12.75.
    EXPECT_THAT(run(*grid, &GridShift::forward3D, kInMesh), isNear(moved(kInMesh, -12.75, 11.375)));
    // Now three quarters east and a quarter north: 10.75 + 0.25 * 2.75 = 11.4375 for latitude and
    // -11.5 - 0.25 * 5.5 = -12.875 for longitude.
    const Point middle = moved(kInMesh, 22.5, -7.5);
    expectShift(*grid, middle, moved(middle, -12.875, 11.4375));

    // The mesh at 140 E, 36 N is in the file, so it has a density, 45 seconds in degrees. Its
    // neighbours to the north and east are not, so nothing can be interpolated and the point must
    // stay unchanged.
    const Point besideAGap{140.001, 36.001, 0};
    EXPECT_EQ(grid->density(besideAGap.data(), Direction::Forward), 0.0125);
    expectUnconverted(*grid, besideAGap);
}

TEST(JapanMesh, ThreadsShareOneFileInsideAndOutsideItsMeshes) {
    const test::TempDir folder;
    writeFile(folder / "tky.par", kMeshes);
    const auto grid = openGrid(GridFormat::Japanese, folder / "tky.par");
    ASSERT_TRUE(grid);
    // Across the four meshes and into the gap beside them, both ways: every look-up searches the meshes again.
    const auto sweep = [&grid](std::vector<double>& results) {
        for (int i = 0; i < 400; ++i) {
            for (const Slot slot : {&GridShift::forward3D, &GridShift::inverse3D}) {
                // The line starts west and south of the meshes, crosses the square between the
                // four nodes and ends in the gap to the north-east.
                Point point = {139.985 + i * 0.0001, 35.985 + i * 0.00008, 5};
                const int status = (*grid.*slot)(point.data(), point.data());
                results.insert(results.end(), {point[0], point[1], point[2], static_cast<double>(status)});
            }
        }
    };
    std::vector<double> results[8], alone;
    {
        // The threads are joined at the end of this block, before the results are read. Each
        // writes to a vector of its own, so the grid is the one thing they share.
        std::vector<std::jthread> threads;
        for (std::vector<double>& result : results) threads.emplace_back(sweep, std::ref(result));
    }
    sweep(alone);
    // Without both outcomes in the sweep, equal results would prove little. The comparison is
    // exact, since the same input must take the same steps in any thread.
    EXPECT_THAT(alone, testing::Contains(kGridOk));
    EXPECT_THAT(alone, testing::Contains(kGridOutside));
    EXPECT_THAT(results, testing::Each(alone));
}

TEST(GridCache, ServesOnlyWhenItIsNewerThanItsSourceOrAlone) {
    const test::TempDir folder;
    const fs::path source = folder / "tky.par", cache = folder / "tky._par";
    // Tells which data was served: the first text has the mesh around this point and the second
    // has not.
    const auto covers = [&] {
        return openGrid(GridFormat::Japanese, source)->density(kInMesh.data(), Direction::Forward) != 0;
    };
    writeFile(source, kMeshes);
    EXPECT_TRUE(covers());
    const std::string bytes = test::readFile(cache);
    // The third and sixth numbers, like the two before them, are bounds in seconds: 129570 and
    // 503955 for the lowest corner, 129660 and 504090 for the highest. Records follow in order of
    // mesh code, so the second line of the text comes first, with 10 seconds stored as 1000000.
    EXPECT_EQ(bytes.substr(0, 36), bytesOf(false, 1, 129570, 503955, 2, 129660, 504090, 53397799, 1000000, -1000000));

    writeFile(source, "MeshCode\n54400022 1.0 1.0\n");
    // The new text lacks the mesh, but its time is before the cache's, so the old data is still
    // served.
    makeOlder(source);
    EXPECT_TRUE(covers());
    // Equal times do not count as newer: the cache is built again from the text and the mesh is
    // gone.
    fs::last_write_time(source, fs::last_write_time(cache));
    EXPECT_FALSE(covers());

    // With no source there is nothing to compare times with, and the cache serves alone. Checking
    // the missing source's name finds no problem either.
    fs::remove(source);
    writeFile(cache, bytes);
    EXPECT_TRUE(covers());
    EXPECT_THAT(problems(findGridFormat(GridFormat::Japanese), source), testing::IsEmpty());
    // The header takes 24 bytes and a record 12, so 50 bytes end inside the third record.
    writeFile(cache, bytes.substr(0, 50));
    EXPECT_EQ(refusal(GridFormat::Japanese, source), Error::CorruptFile);
    std::string unbounded = bytes;
    unbounded[0] = '\x07';
    writeFile(cache, unbounded);
    EXPECT_EQ(refusal(GridFormat::Japanese, source), Error::Internal);
}

TEST(GridCache, AFailedBuildLeavesTheSourceAndNothingElse) {
    // A text that is no mesh file at all, or one without a mesh, makes no cache either.
    for (const auto& [name, text] :
         {std::pair("a.par", "MeshCode\n53397799 10.0\n"), std::pair("a._PAR", kMeshes),
          std::pair("folder.d/a", kMeshes), std::pair("notes.txt", "private notes\n"),
          std::pair("a.par", "MeshCode dB dL\n"), std::pair("a.par", "meshcode\n0 1.0 1.0\n")}) {
        const test::TempDir folder;
        const fs::path source = folder / name;
        writeFile(source, text);
        EXPECT_EQ(refusal(GridFormat::Japanese, source), Error::GridFileOpen);
        EXPECT_EQ(test::readFile(source), text);
        EXPECT_EQ(std::distance(fs::directory_iterator(source.parent_path()), {}), 1);
    }
}

TEST(GridCache, ACacheThatCannotBeWrittenIsRefusedAndLeavesNothingBehind) {
    const test::TempDir folder;
    const fs::path source = folder / "tky.par";
    writeFile(source, kMeshes);
    const auto entries = [&] { return std::distance(fs::directory_iterator(folder.path()), {}); };
    {
        // The whole cache takes 84 bytes, so a limit of 16 stops it partway. The limit is confined
        // to this block, and the partial file must be gone afterwards.
        const test::FileSizeLimit diskFull(16);
        EXPECT_EQ(refusal(GridFormat::Japanese, source), Error::GridFileOpen);
    }
    EXPECT_EQ(entries(), 1);

    // A directory in the cache's place, older than the source: the cache cannot replace it, nor is it removed.
    fs::create_directory(folder / "tky._par");
    makeOlder(folder / "tky._par");
    EXPECT_EQ(refusal(GridFormat::Japanese, source), Error::GridFileOpen);
    EXPECT_TRUE(fs::is_directory(folder / "tky._par"));
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(test::readFile(source), kMeshes);
}

// A writer killed at any point of the cache leaves none or a whole one, and the next writer clears the temporary of the
// killed one, as well as one of the older form that has not changed for an hour.
TEST(GridCache, IsWholeOrAbsentWhereverItsWriterIsKilled) {
    const test::TempDir folder;
    const fs::path source = folder / "tky.par", cache = folder / "tky._par";
    writeFile(source, kMeshes);
    ASSERT_TRUE(openGrid(GridFormat::Japanese, source));
    const std::string whole = test::readFile(cache);
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    };
    // Two leftovers named in the older form: one is dated two hours back and must go, the other is
    // fresh and must stay through all rounds, as a living writer could still own it.
    const std::string oldForm = "tky._par.0123456789abcdef", recentOldForm = "tky._par.fedcba9876543210";
    writeFile(folder / oldForm, "left");
    fs::last_write_time(folder / oldForm, fs::last_write_time(source) - std::chrono::hours(2));
    writeFile(folder / recentOldForm, "left");

    int kills = 0;
    // Steps of 12 bytes try the start, the middle of the header and the record boundaries: 0 to 72
    // for the 84 bytes, which makes seven kills.
    for (rlim_t bytes = 0; bytes < whole.size(); bytes += 12) {
        // A cache left by the last round would be served, and no writer would run.
        fs::remove(cache);
        kills += test::killedAfter(bytes, [&] { openGrid(GridFormat::Japanese, source); });
        EXPECT_FALSE(fs::exists(cache)) << bytes << " bytes";
        EXPECT_EQ(std::ranges::count_if(entries(), [](const std::string& name) { return name.starts_with("DEL_ME"); }),
                  1)
            << "the killed writer's temporary stays until the next writer";
        ASSERT_TRUE(openGrid(GridFormat::Japanese, source));
        EXPECT_EQ(test::readFile(cache), whole);
        EXPECT_EQ(entries(), (std::vector<std::string>{"tky._par", recentOldForm, "tky.par"})) << bytes << " bytes";
    }
    // Rounded up, so it equals the number of rounds. A writer that finished despite its limit
    // would make the count fall short.
    EXPECT_EQ(kills, static_cast<int>((whole.size() + 11) / 12));
}

// Caister water tower, from the Ordnance Survey's guide.
const Point kCaisterEtrs89{1 + 42 / 60.0 + 57.8663 / 3600, 52 + 39 / 60.0 + 28.8282 / 3600, 108.05};
const Point kCaisterOsgb36{1 + 43 / 60.0 + 4.5177 / 3600, 52 + 39 / 60.0 + 27.2531 / 3600, 108.05};

// The shifts of the self-test at its point, changing by a centimetre each kilometre. Node (100, 100) has no data.
std::string ostnText(int flag) {
    // Nodes are numbered from 1, row by row from the south. Eastings grow from 96.39 by column,
    // written with an exponent. At column 651 and row 313, near the self-test's point, they give
    // 102.90 and, rounded to two decimals, -78.42.
    std::string text;
    for (int row = 0, number = 1; row < 1251; ++row) {
        const std::string rest = common::format(",%.2f,45.1,%d\r\n", -78.416 - 0.01 * (row - 313), flag);
        for (int column = 0; column < 701; ++column, ++number) {
            text += std::to_string(number) + ',' + std::to_string(column * 1000) + ",0,";
            text +=
                column == 100 && row == 100 ? "0.000,0.000,0.000,0\r\n" : std::to_string(9639 + column) + "e-2" + rest;
        }
    }
    return text;
}

TEST(Ostn, ShiftsThePublishedExampleAndLeavesOutCellsWithoutData) {
    const test::TempDir folder;
    const std::string path = folder / "OSTN15.txt", nodes = ostnText(15);
    writeFile(path, "Point_ID,ETRS89_Easting\r\n" + nodes);
    const auto grid = CS_ostn15Create(path);
    ASSERT_TRUE(grid);
    // 701 by 1251 nodes with two floats each.
    EXPECT_EQ(fs::file_size(folder / "OSTN15._15"), 7015608u);

    double xy[] = {699500, 13250};
    EXPECT_EQ(grid->forward(xy, xy), kGridOk);
    // Column 699.5 gives 96.39 + 6.995 = 103.385. Rows 13 and 14 hold -75.42 and -75.43 after
    // rounding, and a quarter of the way between them is -75.4225.
    EXPECT_NEAR(xy[0], 699500 + 103.385, 1e-4);
    EXPECT_NEAR(xy[1], 13250 - 75.4225, 1e-4);
    EXPECT_EQ(grid->inverse(xy, xy), kGridOk);
    EXPECT_NEAR(xy[0], 699500, 1e-4);
    EXPECT_NEAR(xy[1], 13250, 1e-4);
    // The last column has no cell to its east, -1000 lies west of the grid, the third point's cell
    // touches the node without data, and 1e300 is too large for a column number.
    for (Point point : {Point{700000, 5000}, Point{-1000, 5000}, Point{99500, 100500}, Point{1e300, 0}}) {
        const Point before = point;
        EXPECT_EQ(grid->forward(point.data(), point.data()), kGridOutside);
        EXPECT_EQ(grid->inverse(point.data(), point.data()), kGridOutside);
        EXPECT_EQ(point, before);
    }

    // Keeps the cache just built newer than its text, so the opening reads the cache.
    makeOlder(path);
    const auto shift = openGrid(GridFormat::Ostn15, path);
    expectShift(*shift, kCaisterEtrs89, kCaisterOsgb36, 1e-7);
    expectUnconverted(*shift, {3.5, 52, 1});
    EXPECT_EQ(shift->density(Point{0, 61.02}.data(), Direction::Forward), 0);

    writeFile(folder / "OSTN02.txt", nodes);
    EXPECT_EQ(refusal(GridFormat::Ostn02, folder / "OSTN02.txt"), Error::CorruptFile) << "flag 15 is new in OSTN15";
}

TEST(Ostn, RefusesMalformedTextAndLeavesNoCache) {
    const test::TempDir folder;
    // A field missing, numbering that starts at 2, a zero height shift with a flag set, a second
    // node out of place, and a text that ends after one node.
    for (const char* text : {"1,0,0,1,1,1\n", "2,0,0,1,1,1,1\n", "1,0,0,1,1,0,3\n", "1,0,0,1,1,1,1\n2,0,1000,1,1,1,1\n",
                             "1,0,0,1,1,1,1\n"}) {
        // Planted before the text is written, so it is not newer than its source. The failed build
        // must remove it as well, or it could serve later once the text is gone.
        writeFile(folder / "OSTN02._02", "stale");
        writeFile(folder / "OSTN02.txt", text);
        EXPECT_EQ(refusal(GridFormat::Ostn02, folder / "OSTN02.txt"), Error::CorruptFile) << text;
        EXPECT_FALSE(fs::exists(folder / "OSTN02._02"));
    }
}

TEST(Ostn, TestsItselfAndReportsNodesBeyondAShortCache) {
    const test::TempDir folder;
    const auto create = [&](const std::string& line) {
        std::string text;
        // 320 of the 1251 rows are enough for the self-test's point near row 313. The file is
        // created under a name in small letters and opened in capitals.
        for (int node = 0; node < 701 * 320; ++node) text += line;
        writeFile(folder / "ostn97.txt", text);
        return CS_ostn97Create(folder / "OSTN97.TXT");
    };
    EXPECT_FALSE(create("102.0 -78.416\n"));
    EXPECT_EQ(CS_lastErrorCode, Error::SelfTest);

    const auto grid = create("102.9 -78.416\n");
    ASSERT_TRUE(grid);
    // Row 319 is the last one present and the cell needs row 320 too. The point is within the
    // grid, so this is a failed read, not a point outside.
    double xy[] = {1000, 319000};
    EXPECT_EQ(grid->forward(xy, xy), kGridFailed);
    EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
}

using OstnProjection = ScratchDictionaries;

TEST_F(OstnProjection, RunsFromACacheAloneWhateverItsCase) {
    writeFile(systemDirectory / "ostn02._02",
              floatRows(2 * 701, 1251, [](int word, int) { return word % 2 ? -78.416 : 102.9; }));
    const auto system = CS_csSetupFromDef(makeSystem("BNG", "OSTN02"));
    ASSERT_TRUE(system) << CS_lastErrorMessage;
    Point xy, ll;
    EXPECT_EQ(CS_geographicToCs(*system, xy.data(), kCaisterEtrs89.data()), kInside);
    EXPECT_THAT(xy, isNear({651409.903, 313177.27, 108.05}, 0.005));
    EXPECT_EQ(CS_csToGeographic(*system, ll.data(), xy.data()), kInside);
    EXPECT_THAT(ll, isNear(kCaisterEtrs89, 1e-8));
    EXPECT_EQ(CS_geographicToCs(*system, xy.data(), Point{3.5, 52}.data()), kOutsideDomain);
}

}  // namespace
}  // namespace fixtures
