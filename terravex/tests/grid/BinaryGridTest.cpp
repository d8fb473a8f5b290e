/*
 * Checks the readers of the NTv2, NADCON, GEOCON and ATS77 grid formats and the search for grid
 * files on disk. Most cases build a file in memory with a known function as its shifts, write it
 * to a scratch folder, open it and compare the converted points with values worked out from that
 * function. Others compare with points from an independent source, with a slow reference search,
 * or with one thread's results when eight share a grid. Damaged files must be refused with a
 * particular error code.
 */
#include <terravex/support/Geocentric.h>

#include <cmath>
#include <cstring>
#include <random>
#include <thread>

#include "grid/GridFixtures.h"
#include "grid/GridFolder.h"
#include "grid/height/Vertcon.h"
#include "gridfile/GridPath.h"

namespace fixtures {
namespace {

using test::writeFile;
using testing::ElementsAre;
using testing::IsEmpty;

// Degrees, positive east. The shifts are a function of columns from the east: that much north, and twice that west.
struct SubGrid {
    std::string name, parent;
    double west, south, east, north, step;
    // Called with the column counted from the east edge and the row from the south edge, both from
    // 0, in arc seconds.
    NodeValue shift;
};

// Builds a file header of 11 records, then for each sub-grid 11 header records and its nodes. A
// record has 16 bytes, eight for its name and eight for its value; without padding the integer
// records have only 12. No end record is written, so the readers must do without one.
std::string ntv2File(const std::vector<SubGrid>& grids, bool padded = true) {
    const auto text = [](const std::string& name) { return common::format("%-8s", name.c_str()); };
    const auto integer = [&](const char* name, auto value) {
        return text(name) + bytesOf(false, static_cast<int>(value)) + std::string(padded ? 4 : 0, '\0');
    };
    std::string file = integer("NUM_OREC", 11) + integer("NUM_SREC", 11) + integer("NUM_FILE", grids.size());
    file.append(8 * 16, ' ');
    for (const SubGrid& g : grids) {
        file += text("SUB_NAME") + text(g.name) + text("PARENT") + text(g.parent) + std::string(32, ' ');
        // Longitudes count positive west in the file, so both are negated and the east edge comes
        // first as the lesser one. The values are in arc seconds.
        for (const double degrees : {g.south, g.north, -g.east, -g.west, g.step, g.step}) {
            file += text("") + bytesOf(false, degrees * 3600);
        }
        const int columns = std::lround((g.east - g.west) / g.step) + 1,
                  rows = std::lround((g.north - g.south) / g.step) + 1;
        file += integer("GS_COUNT", columns * rows);
        // Each node has four floats, which get 1, 2, 3 and 4 times the function: the latitude
        // shift, the longitude shift towards the west, and two accuracies. Different factors make
        // a mix-up of the four show in the result.
        file +=
            floatRows(4 * columns, rows, [&](int word, int row) { return g.shift(word / 4, row) * (word % 4 + 1); });
    }
    return file;
}

class BinaryGrid : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        writeFile(m_folder / name, bytes);
        return m_folder / name;
    }

    // The longitude shift equals the column from the west and the latitude shift is column times
    // row, so the expected values can be read off a point's position. The returned path has a
    // question mark for the letter in which the two names differ.
    std::string writeNadcon(const std::string& name, float west) {
        write(name + ".los", nadconFile(west, 40, 0.25, [](int column, int) { return column; }));
        write(name + ".las", nadconFile(west, 40, 0.25, [](int column, int row) { return column * row; }));
        return m_folder / (name + ".l?s");
    }

    // Three files on one lattice of 17 columns at half a degree, from 172 E and 30 N, so the last
    // column lies on the 180th meridian. The header and each row stand between marks of their
    // length in bytes: 44 for four doubles and three integers, 68 for 17 floats. Another value of
    // heightRows makes the height file disagree with the other two.
    std::string writeGeocon(const NodeValue& value, bool reversed = false, int heightRows = 16) {
        const auto file = [&](double factor, int rows) {
            const std::string length = bytesOf(reversed, 4 * 17);
            return bytesOf(reversed, 44, 30.0, 172.0, 0.5, 0.5, rows, 17, 1, 44) +
                   floatRows(
                       17, rows, [&](int c, int r) { return factor * value(c, r); }, length, length, reversed);
        };
        // The factors turn seconds into the files' hundred-thousandths of a second, and metres
        // into centimetres. The latitude gets the opposite sign, so that swapped files would be
        // noticed.
        write("dslo.b", file(1e5, 16));
        write("dsla.b", file(-1e5, 16));
        write("dsv.b", file(100, heightRows));
        return m_folder / "dsl?.b";
    }

    GridFolder m_folder;
};

// Five columns and four rows, 20 nodes. The function is linear in the column and in the row, so
// bilinear interpolation gives it exactly between the nodes too.
const SubGrid kParent{"TOP", "NONE", 10, 50,
                      14,    53,     1,  [](int column, int row) { return column + 10 * row + column * row; }};

TEST_F(BinaryGrid, Ntv2MeetsIndependentPointsInARealFile) {
    const auto grid = openGrid(GridFormat::Ntv2, "/usr/share/proj/beta2007.GSB");
    ASSERT_TRUE(grid);
    expectShift(*grid, {10.032, 53.383951, 25}, {10.03077564944, 53.38242389814, 25}, 1e-9);
    expectUnconverted(*grid, {2, 50, 7});
    // A longitude that is not a number lies outside the grid; it is not an error of the file.
    run(*grid, &GridShift::inverse2D, {NAN, 50, 0}, kGridOutside);
}

// The published grid DHDN to ETRS89, written again as an unpadded NTv2 file and as a NADCON pair. The points come from
// an independent implementation.
TEST_F(BinaryGrid, ARealGridMeetsTheSamePointsInEveryLayout) {
    const std::string gsb = test::readFile("/usr/share/proj/BETA2007.gsb");
    ASSERT_EQ(gsb.substr(0, 8), "NUM_OREC");
    // The second argument serves only to choose the type: 0 reads an integer, 0.0 a double and
    // 0.0f a float.
    const auto number = [&]<class Number>(std::size_t offset, Number) {
        Number value;
        std::memcpy(&value, gsb.data() + offset, sizeof value);
        return value;
    };
    // The file header takes 11 records of 16 bytes, 176 in all, and the header of the only
    // sub-grid as many again, so the nodes start at byte 352.
    constexpr std::size_t kSubGrid = 176, kNodes = 2 * 176;
    ASSERT_EQ(number(40, 0), 1) << "one sub-grid";
    // The value of a record follows its eight-byte name. Records 4 to 9 of the sub-grid hold
    // south, north, east, west and the two steps, and record 10, at byte 168, the number of nodes.
    const auto seconds = [&](int record) { return number(kSubGrid + 16 * record + 8, 0.0); };
    const double south = seconds(4), north = seconds(5), east = -seconds(6), west = -seconds(7);
    const double latitudeStep = seconds(8), longitudeStep = seconds(9);
    const int columns = static_cast<int>(std::lround((east - west) / longitudeStep)) + 1;
    const int rows = static_cast<int>(std::lround((north - south) / latitudeStep)) + 1;
    ASSERT_EQ(number(kSubGrid + 168, 0), columns * rows);
    ASSERT_EQ(gsb.size(), kNodes + 16 * std::size_t(columns * rows) + 16) << "nodes and the end record";

    // Each integer record loses the four bytes that pad it.
    std::string unpadded;
    for (int record = 0; record < 22; ++record) {
        // The integer records are the first three of the file and the node count, which is record
        // 11 + 10 = 21.
        const bool isInteger = record < 3 || record == 21;
        unpadded += gsb.substr(16 * record, isInteger ? 12 : 16);
    }
    write("unpadded.gsb", unpadded + gsb.substr(kNodes));

    // NADCON rows run from the south too, but each from the west; both files count longitudes positive west.
    const auto nadcon = [&](int component) {
        // A row is one leading integer and a float for each column. The header of 64 characters
        // and eight numbers is filled up to the length of one such record.
        const int recordSize = 4 * (columns + 1);
        std::string file = "NADCON EXTRACTED REGION";
        file.resize(64, ' ');
        file +=
            bytesOf(false, columns, rows, 1, static_cast<float>(west / 3600), static_cast<float>(longitudeStep / 3600),
                    static_cast<float>(south / 3600), static_cast<float>(latitudeStep / 3600), 0.0f);
        file.resize(recordSize);
        return file +
               floatRows(
                   columns, rows,
                   [&](int column, int row) {
                       // Reverses the columns within the row, since the NTv2 nodes run from the
                       // east: column 0 reads the last node of its row. The component chooses the
                       // latitude shift at byte 0 of the node or the longitude shift at byte 4.
                       return number(kNodes + 16 * std::size_t(row * columns + columns - 1 - column) + 4 * component,
                                     0.0f);
                   },
                   bytesOf(false, 0));
    };
    // A NADCON grid opens only beside a catalog of height files; one that holds just a remark is
    // enough and leaves heights unchanged.
    write("Vertcon.gdc", "# No files.\n");
    write("beta.las", nadcon(0));
    write("beta.los", nadcon(1));

    const std::pair<Point, Point> kDhdnToEtrs89[] = {{{8.232, 50.817284, 0}, {8.23105650249, 50.81604294089, 0}},
                                                     {{11.832, 49.106173, 0}, {11.83056228657, 49.10514891389, 0}},
                                                     {{10.5, 51.2, 0}, {10.49872183332, 51.19872633064, 0}}};
    for (const auto& [path, format] :
         {std::pair{m_folder / "unpadded.gsb", GridFormat::Ntv2}, {m_folder / "beta.l?s", GridFormat::Nadcon}}) {
        const auto grid = openGrid(format, path);
        ASSERT_TRUE(grid) << path;
        for (const auto& [dhdn, etrs89] : kDhdnToEtrs89) expectShift(*grid, dhdn, etrs89, 2e-9);
    }
}

TEST_F(BinaryGrid, Ntv2InterpolatesUpToEveryEdgeInBothLayouts) {
    for (const bool padded : {true, false}) {
        const auto grid = openGrid(GridFormat::Ntv2, write("a.gsb", ntv2File({kParent}, padded)));
        ASSERT_TRUE(grid);
        // The point is 1.5 columns from the east and 1.25 rows from the south: 1.5 + 12.5 + 1.875
        // = 15.875 seconds north, and twice that west.
        expectShift(*grid, {12.5, 51.25, 3}, moved({12.5, 51.25, 3}, -31.75, 15.875));
        // The points lie on the edges or closer to them than 1e-12 degrees, where rounding could
        // push a column or row index past the last node. Each must get the value of the node
        // beside it.
        for (const double longitude : {10.0, 10 + 5e-13, 14.0}) {
            for (const double latitude : {50.0, 53 - 5e-13, 53.0}) {
                const Point point{longitude, latitude, 0};
                const double north = kParent.shift(std::lround(14 - longitude), std::lround(latitude - 50));
                EXPECT_THAT(run(*grid, &GridShift::forward2D, point), isNear(moved(point, -2 * north, north)));
            }
        }
    }
}

TEST_F(BinaryGrid, Ntv2TakesTheDeepestChildOrTheFinestOfOverlappingRoots) {
    // The parent is written in lower case and still matches TOP. In the file the grandchild also
    // comes before both of its ancestors, so the tree cannot depend on their order.
    const SubGrid child{"CHILD", "top", 11, 51, 13, 52, 0.5, constant(1)};
    const SubGrid grandchild{"GRAND", "CHILD", 12, 51, 12.5, 51.5, 0.25, constant(2)};
    // A sub-grid that names itself as its parent hangs below no root. It is never reached: at
    // (10.5, 50.5) the density is 1, that of TOP, and not 0.125.
    const SubGrid orphan{"LOOP", "LOOP", 10, 50, 11, 51, 0.125, constant(3)};
    const auto tree = openGrid(GridFormat::Ntv2, write("a.gsb", ntv2File({grandchild, kParent, child, orphan})));
    // A child owns its south and east edges but not its west and north ones: (13, 51.7) and (11.5,
    // 51) give the child's 0.5, while (11, 51.5) and (12, 52) fall back to the parent's 1. Outside
    // every root the density is 0.
    const std::pair<Point, double> densities[] = {{{12.2, 51.2}, 0.25}, {{13, 51.7}, 0.5}, {{11.5, 51}, 0.5},
                                                  {{11, 51.5}, 1},      {{12, 52}, 1},     {{10.5, 50.5}, 1},
                                                  {{9.9, 51}, 0}};
    for (const auto& [point, density] : densities)
        EXPECT_EQ(tree->density(point.data(), Direction::Forward), density) << point[0];

    // The corner of TOP at (14, 50) lies inside this root, so the finer of the two serves the
    // point: 4 seconds north and 8 west.
    const SubGrid neighbour{"OTHER", "NONE", 13, 49, 15, 51, 0.5, constant(4)};
    const auto overlapping = openGrid(GridFormat::Ntv2, write("b.gsb", ntv2File({kParent, neighbour})));
    expectShift(*overlapping, {13.5, 50.5, 0}, moved({13.5, 50.5, 0}, -8, 4));
}

// Roots that only touch are searched in the file's order, so the first that holds a shared edge serves it; once a
// corner of one root lies strictly inside another, the finest root serves.
TEST_F(BinaryGrid, Ntv2SearchesAllRootsOnlyWhenACornerOfOneLiesInsideAnother) {
    std::vector<SubGrid> row;
    for (int i = 0; i < 300; ++i) {
        // The steps alternate, so the density tells which root answered. On the edge at longitude
        // 11 the order of the file gives R0 with step 1, and a search for the finest gives R1 with
        // step 0.5.
        row.push_back({common::format("R%d", i), "NONE", 10.0 + i, 50, 11.0 + i, 51, i % 2 ? 0.5 : 1, constant(i)});
    }
    const struct {
        const char* what;
        SubGrid extra;
        double densityOnASharedEdge;
    } cases[] = {
        {"a root that touches the row's end", {"END", "NONE", 310, 50, 311, 51, 0.25, constant(0)}, 1},
        {"a copy of a root", {"COPY", "NONE", 10, 50, 11, 51, 0.25, constant(0)}, 1},
        {"a root over corners of two others, below the row",
         {"BELOW", "NONE", 209.5, 49.5, 210.5, 50.5, 0.25, constant(0)},
         0.5},
        {"a root over a corner of the first, above the row",
         {"ABOVE", "NONE", 9.5, 50.5, 10.5, 51.5, 0.25, constant(0)},
         0.5},
        {"a root inside another", {"INSIDE", "NONE", 150.25, 50.25, 150.75, 50.75, 0.25, constant(0)}, 0.5},
    };
    for (const auto& [what, extra, density] : cases) {
        std::vector<SubGrid> grids = row;
        grids.push_back(extra);
        const auto grid = openGrid(GridFormat::Ntv2, write("roots.gsb", ntv2File(grids)));
        ASSERT_TRUE(grid) << what;
        // The point stays the same in all cases, mostly far from the added root: one overlap
        // anywhere changes how the whole file is searched.
        const double shared[] = {11, 50.5, 0};
        EXPECT_EQ(grid->density(shared, Direction::Forward), density) << what;
    }
}

// Hundreds of children that overlap, nest and stray beyond their parents, several parents with many of them, a line
// of children two hundred deep, and points on and between their edges: the sub-grid that serves each point is the one
// that the walk through the file in order finds, in the tree and, once a second root overlaps the first, among all
// sub-grids by density.
TEST_F(BinaryGrid, Ntv2FindsTheSubGridOfTheScanInOrderAmongManyOverlappingChildren) {
    std::mt19937 random(20);
    // Whole multiples of half a degree, so that many edges coincide and points fall exactly on
    // them.
    const auto lattice = [&](int from, int to) { return std::uniform_int_distribution(from, to)(random) * 0.5; };
    std::vector<SubGrid> grids = {{"TOP", "NONE", 10, 50, 20, 60, 0.5, constant(0)}};
    for (int i = 0; i < 400; ++i) {
        // From the 150th on, a deep line of wide children of the root, with one in three a sibling of the one before.
        const bool deep = i >= 150;
        // A parent always has a lower number than its child, so no loop can arise. Up to C149 the
        // parent is the root or one of at most eleven early children, which gives those many
        // children each. In the deep part C152 hangs below C151, and so does C153, as 153 is a
        // multiple of 3.
        const int parent = deep ? (i == 150 ? -1 : i - 1 - (i % 3 == 0))
                                : std::uniform_int_distribution(-1, i < 8 ? i - 1 : 7 + i % 4)(random);
        const double west = deep ? lattice(19, 24) : lattice(19, 40),
                     south = deep ? lattice(99, 104) : lattice(99, 120);
        const double width = deep ? lattice(10, 14) : lattice(1, 6), height = deep ? lattice(10, 14) : lattice(1, 6);
        grids.push_back({common::format("C%d", i), parent < 0 ? "TOP" : common::format("C%d", parent), west, south,
                         west + width, south + height, i % 3 ? 0.5 : 0.25, constant(i + 1)});
    }
    // A root holds all four of its edges, but a child does not hold its west and north edges.
    const auto holds = [](const SubGrid& g, double lon, double lat, bool asChild) {
        return lat >= g.south && (asChild ? lon > g.west && lat < g.north : lon >= g.west && lat <= g.north) &&
               lon <= g.east;
    };
    // The number in the shift of the sub-grid that serves the point, or -1 for none.
    const auto walk = [&](double lon, double lat) {
        if (!holds(grids[0], lon, lat, false)) return -1;
        std::string parent = "TOP";
        for (std::size_t i = 1; i < grids.size(); ++i) {
            if (grids[i].parent == parent && holds(grids[i], lon, lat, true)) {
                parent = grids[i].name;
                // After a step down, the scan starts again at the front of the list, as the
                // children of the sub-grid just entered may stand anywhere in it. The loop's
                // increment then passes over the root at index 0. It ends because each step down
                // goes to a higher number.
                i = 0;
            }
        }
        return parent == "TOP" ? 0 : std::stoi(parent.substr(1)) + 1;
    };
    const auto finest = [&](double lon, double lat) {
        const SubGrid* found = nullptr;
        for (const SubGrid& g : grids) {
            // The strict comparison keeps the first in the file among equally fine sub-grids.
            if (holds(g, lon, lat, false) && (!found || g.step < found->step)) found = &g;
        }
        return found ? static_cast<int>(std::lround(found->shift(0, 0))) : -1;
    };

    std::vector<std::pair<double, double>> points;
    for (int x = 0; x <= 88; ++x) {
        for (int y = 0; y <= 88; ++y) points.emplace_back(9.5 + x * 0.125, 49.5 + y * 0.125);
    }
    for (int i = 0; i < 5000; ++i) points.emplace_back(lattice(19, 42) + 0.1 * (i % 7), lattice(99, 122));

    for (const bool searchAll : {false, true}) {
        // This root covers the corner of TOP at (20, 50), which switches the reader from the tree
        // to the search by density. From here on the expected answer comes from finest instead of
        // walk.
        if (searchAll) grids.push_back({"OVER", "NONE", 19, 49, 21, 59.5, 0.25, constant(1000)});
        const auto grid = openGrid(GridFormat::Ntv2, write("many.gsb", ntv2File(grids)));
        ASSERT_TRUE(grid);
        for (const auto& [lon, lat] : points) {
            const double in[3] = {lon, lat, 0};
            double out[3];
            const int status = grid->forward2D(out, in);
            // Each sub-grid shifts north by its own number of seconds, so the change in latitude,
            // turned back into seconds and rounded, names the sub-grid that served the point.
            const int found = status == kGridOk ? static_cast<int>(std::lround((out[1] - lat) * 3600)) : -1;
            ASSERT_EQ(found, searchAll ? finest(lon, lat) : walk(lon, lat)) << lon << " " << lat << " " << searchAll;
        }
    }
}

TEST_F(BinaryGrid, Ntv2RefusesCutAndCorruptFiles) {
    const std::string good = ntv2File({kParent});
    // Byte positions of values in the file: 40 is the third record's value, and the others lie in
    // the sub-grid header from byte 176 on, such as north at 176 + 5 * 16 + 8 = 264.
    constexpr std::size_t kFileCount = 40, kNorth = 264, kLatitudeStep = 312, kNodeCount = 344;
    // Cuts within each header and one byte before the end, a wrong record name, impossible counts,
    // a north edge that is huge or not a number, a step of zero, and node counts that disagree
    // with the 20 that the edges and steps give.
    for (const std::string& bad :
         {good.substr(0, 100), good.substr(0, 300), good.substr(0, good.size() - 1), patched(good, 16, 'X'),
          patched(good, kFileCount, -1), patched(good, kFileCount, 2000000000), patched(good, kNorth, 1e300),
          patched<double>(good, kNorth, NAN), patched(good, kLatitudeStep, 0.0), patched(good, kNodeCount, 19),
          patched(good, kNodeCount, -20)}) {
        EXPECT_EQ(refusal(GridFormat::Ntv2, write("bad.gsb", bad)), Error::CorruptFile);
    }
    EXPECT_EQ(refusal(GridFormat::Ntv2, m_folder / "none.gsb"), Error::GridFileOpen);
    EXPECT_EQ(refusal(GridFormat::Ntv2, m_folder.path()), Error::GridFileOpen);
    EXPECT_EQ(refusal(GridFormat::Ntv2, write(std::string(250, 'x'), good)), Error::GridFileOpen);
    EXPECT_EQ(refusal(GridFormat::Ntv1, write("a.gsb", good)), Error::UnsupportedShift);
}

// A sub-grid's shifts are read when a point first needs them, from the file that was opened: once it has been rewritten
// or removed, the points of a sub-grid not read before fail, each time, rather than take what the headers no longer
// describe.
TEST_F(BinaryGrid, Ntv2ReadsEachSubGridWhenFirstNeededFromTheFileThatItOpened) {
    const SubGrid child{"CHILD", "TOP", 11, 51, 13, 52, 0.5, constant(1)};
    const std::string path = write("tree.gsb", ntv2File({kParent, child}));
    const auto rewritten = openGrid(GridFormat::Ntv2, path), removed = openGrid(GridFormat::Ntv2, path);
    const auto restamped = openGrid(GridFormat::Ntv2, path);
    ASSERT_TRUE(rewritten && removed && restamped);
    const Point inParent{13.5, 50.5, 0}, inChild{12, 51.5, 0};
    // The first point makes each of the three grids read the shifts of TOP, while those of CHILD
    // stay unread. After the file has changed, the one must still answer and the other must fail.
    const Point shifted = run(*rewritten, &GridShift::forward2D, inParent);
    EXPECT_EQ(run(*removed, &GridShift::forward2D, inParent), shifted);
    EXPECT_EQ(run(*restamped, &GridShift::forward2D, inParent), shifted);
    const auto expectFailure = [&](const GridShift& grid, Error error) {
        // Asked twice, as a first failure must neither be stored as if it were data nor go
        // unreported the second time. The code is reset in between for that reason, and the point
        // comes back unchanged.
        for (int again = 0; again < 2; ++again) {
            CS_lastErrorCode = Error::None;
            EXPECT_EQ(run(grid, &GridShift::forward2D, inChild, kGridFailed), inChild);
            EXPECT_EQ(CS_lastErrorCode, error);
        }
    };
    // Rewritten in place to the same size, with its time of change put back as a copy that keeps times does.
    const auto stamp = std::filesystem::last_write_time(path);
    // Only the child's constant differs, from 1 to 2, so neither the size nor the time of change
    // betrays the new content.
    write("tree.gsb", ntv2File({kParent, {"CHILD", "TOP", 11, 51, 13, 52, 0.5, constant(2)}}));
    std::filesystem::last_write_time(path, stamp);
    EXPECT_EQ(run(*restamped, &GridShift::forward2D, inParent), shifted);
    expectFailure(*restamped, Error::CorruptFile);
    write("tree.gsb", ntv2File({kParent, child}) + "and more");
    EXPECT_EQ(run(*rewritten, &GridShift::forward2D, inParent), shifted);
    expectFailure(*rewritten, Error::CorruptFile);
    std::filesystem::remove(path);
    EXPECT_EQ(run(*removed, &GridShift::forward2D, inParent), shifted);
    expectFailure(*removed, Error::GridFileOpen);
}

// Threads that meet a file's sub-grids first at the same time read each once between them.
TEST_F(BinaryGrid, ThreadsShareTheFirstReadOfEachNtv2SubGrid) {
    const SubGrid child{"CHILD", "TOP", 11, 51, 13, 52, 0.5, constant(1)};
    const std::string path = write("tree.gsb", ntv2File({kParent, child}));
    // Each from another point: the status and the point of each.
    const auto sweep = [](const GridShift& grid, int first) {
        constexpr int kCount = 200;
        std::vector<double> results(3 * kCount);
        for (int i = 0; i < kCount; ++i) {
            // Each thread starts 25 points further on, so different sub-grids are met first.
            // Results are stored by the point's number and not by the order of visit, which lets
            // the vectors be compared whole.
            const int at = (first + i) % kCount;
            const double in[3] = {10 + 0.02 * at, 50 + 0.015 * at, 0};
            double out[3];
            results[3 * at] = grid.inverse2D(out, in);
            results[3 * at + 1] = out[0];
            results[3 * at + 2] = out[1];
        }
        return results;
    };
    const std::vector<double> alone = sweep(*openGrid(GridFormat::Ntv2, path), 0);
    const auto shared = openGrid(GridFormat::Ntv2, path);
    std::vector<double> results[8];
    {
        // The threads join when this block ends, so the results are complete before they are
        // compared.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 8; ++t) threads.emplace_back([&, t] { results[t] = sweep(*shared, 25 * t); });
    }
    for (const std::vector<double>& result : results) EXPECT_EQ(result, alone);
}

TEST_F(BinaryGrid, AnInverseThatRunsOutOfIterationsKeepsThePointAndSaysHowNearItCame) {
    const std::string path = write("a.gsb", ntv2File({kParent}));
    // The first two rows differ only in their last limit, 3 against 2, and that decides between
    // kGridOutside and kGridFailed. In all three the point is returned unchanged and the same
    // error code is set, so only the status tells a near result from a far one.
    const std::pair<IterationLimits, int> cases[] = {
        {{1e-3, 1e-11, 3}, kGridOutside}, {{1e-3, 1e-11, 2}, kGridFailed}, {{1, 1e-11, 1}, kGridFailed}};
    for (const auto& [limits, status] : cases) {
        CS_lastErrorCode = Error::None;
        const Point point{12, 51, 0};
        EXPECT_EQ(run(*openGrid(GridFormat::Ntv2, path, limits), &GridShift::inverse2D, point, status), point);
        EXPECT_EQ(CS_lastErrorCode, Error::GridInverseDiverges);
    }
}

TEST_F(BinaryGrid, NadconShiftsHeightsByTheFinestVertconFileThatCoversThePoint) {
    write("coarse.94", nadconFile(-101, 39, 0.125, constant(250), 20));
    write("fine.94", nadconFile(-100, 40, 0.025, constant(-500), 20));
    // A catalog with both kinds of separator, both kinds of line ending and no newline at its end.
    write("VERTCON.gdc", ".\\coarse.94\r\n./fine.94");
    auto grid = openGrid(GridFormat::Nadcon, writeNadcon("conus", -100));
    ASSERT_TRUE(grid);
    // Both height files cover the point and the finer one serves: -500 millimetres, so -0.5. Half
    // a column and half a row in, the shifts are 0.5 west and 0.5 * 0.5 = 0.25 north.
    expectShift(*grid, {-99.875, 40.125, 9}, moved({-99.875, 40.125, 9}, -0.5, 0.25, -0.5));
    // Beyond the fine file the coarse one gives 0.25, and at 95 W neither reaches, so the height
    // stays as it is. The position is still shifted there.
    expectShift(*grid, {-99, 40.625, 9}, moved({-99, 40.625, 9}, -4, 10, 0.25));
    expectShift(*grid, {-95, 40.625, 9}, moved({-95, 40.625, 9}, -20, 50, 0));
    expectUnconverted(*grid, {-94, 40.5, 9});
    EXPECT_EQ(grid->density(Point{-100, 40}.data(), Direction::Forward), 0.25);
    EXPECT_EQ(grid->density(Point{-94, 40.5}.data(), Direction::Forward), 0)
        << "the east edge is outside, also west of Greenwich";
    // The same data under the name cohpgn changes no height, although coarse.94 covers the point.
    expectShift(*openGrid(GridFormat::Nadcon, writeNadcon("cohpgn", -100)), {-99, 40.5, 9},
                moved({-99, 40.5, 9}, -4, 8));

    // The height shift is available only while a NADCON grid that uses it is alive; once the last
    // one is released, a call fails as not initialized.
    grid.reset();
    double shift;
    EXPECT_EQ(CS_vertconShift(shift, Point{-99, 40.5}.data()), kGridFailed);
    EXPECT_EQ(CS_lastErrorCode, Error::ShiftNotInitialized);
}

TEST_F(BinaryGrid, NadconCrossesTheDateLineOnManyThreads) {
    write("Vertcon.gdc", "# No files.\n");
    const auto grid = openGrid(GridFormat::Nadcon, writeNadcon("alaska", -183));
    ASSERT_TRUE(grid);
    std::vector<std::jthread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            // The grid starts at -183, so 178 E counts as -182 and lies in column 4, while -179
            // lies in column 16. With row 2 the latitude shifts are 8 and 32.
            expectShift(*grid, {178, 40.5, 0}, moved({178, 40.5, 0}, -4, 8));
            expectShift(*grid, {-179, 40.5, 0}, moved({-179, 40.5, 0}, -16, 32));
            expectUnconverted(*grid, {170, 40.5, 0});
        });
    }
}

TEST_F(BinaryGrid, NadconRefusesWhatDoesNotFitTogether) {
    const std::string path = writeNadcon("conus", -100), good = nadconFile(-100, 40, 0.25, constant(0));
    EXPECT_EQ(refusal(GridFormat::Nadcon, path), Error::GridFileOpen) << "without the VERTCON catalog";
    write("Vertcon.gdc", "./conus.las\n");
    EXPECT_EQ(refusal(GridFormat::Nadcon, path), Error::VertconCatalogNot94);
    // The last argument changes the size of this file only, so the two files of the pair no longer
    // agree.
    write("conus.las", nadconFile(-100, 40, 0.25, constant(0), 6));
    EXPECT_EQ(refusal(GridFormat::Nadcon, path), Error::NadconInconsistent);
    // A byte too many, a cut header, a negative column count at byte 64 and a longitude step of
    // zero at byte 80.
    for (const std::string& bad : {good + ' ', good.substr(0, 50), patched(good, 64, -1), patched(good, 80, 0.0f)}) {
        write("conus.las", bad);
        EXPECT_EQ(refusal(GridFormat::Nadcon, path), Error::CorruptFile);
    }
}

TEST_F(BinaryGrid, GeoconReproducesAQuadraticSurfaceEverywhereInEitherByteOrder) {
    // Interpolation over three by three nodes gives a quadratic surface exactly, so any error
    // points to a wrong node or weight. The points include the first and last rows and the
    // outermost cells.
    const auto surface = [](double u, double v) { return (u * u - 2 * u * v + 3 * v * v) / 64; };
    for (const bool reversed : {false, true}) {
        const auto grid = openGrid(GridFormat::Geocon, writeGeocon(surface, reversed));
        ASSERT_TRUE(grid);
        for (const double u : {0.0, 0.3, 7.5, 15.7}) {
            for (const double v : {0.2, 4.5, 14.6, 15.0}) {
                const Point point{172 + u / 2, 30 + v / 2, 10};
                const double s = surface(u, v);
                expectShift(*grid, point, moved(point, s, -s, s), 1e-10, 0.02);
            }
        }
        // The last column is asked for as 180 W instead of 180 E: with u = 16 and v = 0 the
        // surface is 256 / 64 = 4.
        EXPECT_THAT(run(*grid, &GridShift::forward3D, {-180, 30, 0}), isNear(moved({-180, 30, 0}, 4, -4, 4)));
        expectUnconverted(*grid, {170, 32, 1});
    }
}

TEST_F(BinaryGrid, GeoconCentresItsBlockOnTheNearestNode) {
    const auto grid = openGrid(GridFormat::Geocon, writeGeocon([](int column, int) { return column == 4 ? 1 : 0; }));
    // At column 5.25 the nearest node is 5, and the block takes in columns 4 to 6. The node 4 then
    // weighs 0.25 * (0.25 - 1) / 2 = -0.09375. From 5.5 on the nearest is 6, and the block from 5
    // to 7 no longer holds the only node that is not zero.
    EXPECT_NEAR(run(*grid, &GridShift::forward3D, {172 + 5.25 / 2, 33, 0})[2], -0.09375, 1e-12);
    EXPECT_EQ(run(*grid, &GridShift::forward3D, {172 + 5.5 / 2, 33, 0})[2], 0);
}

TEST_F(BinaryGrid, GeoconRefusesAnIncompleteSet) {
    // A height file one row too long is inconsistent with the others, and one a row too short
    // cannot be opened. A file cut short and a missing one have error codes of their own.
    EXPECT_EQ(refusal(GridFormat::Geocon, writeGeocon(constant(0), false, 17)), Error::NadconInconsistent);
    EXPECT_EQ(refusal(GridFormat::Geocon, writeGeocon(constant(0), false, 15)), Error::GridFileOpen);
    const std::string path = writeGeocon(constant(0));
    std::filesystem::resize_file(m_folder / "dsv.b", 1000);
    EXPECT_EQ(refusal(GridFormat::Geocon, path), Error::CorruptFile);
    std::filesystem::remove(m_folder / "dsv.b");
    EXPECT_EQ(refusal(GridFormat::Geocon, path), Error::GridFileMissing);
}

// Centred on 63 W, 45 N, with the polynomial 1 + 2i z and two control points at the same distance from z = 0.25i.
std::string ats77File(int direction, int degree = 1, int controlPoints = 2) {
    return bytesOf(false, 84, degree, controlPoints, direction, 0.5, 45.0, 63.0, 0.25, -0.5, 0.5, 0.25, 2.0, 4.0, 84,
                   0) +
           bytesOf(false, 0.1, 0.25, -0.1, 0.25, /* residuals */ 4.0, 0.0, 0.0, 8.0, /* weights */ 3.0, 1.0) +
           bytesOf(false, 1.0, 0.0, 0.0, 2.0, 0.0);
}

TEST_F(BinaryGrid, Ats77AddsPolynomialAndResidualsToTheChangeOfEllipsoid) {
    const Point onAts77{-64, 45, 0};
    Point xyz, nad27;
    // Works backwards: the point wanted after the change of ellipsoid is chosen first, and the
    // input is what that change turns into it. So z is exactly 0.25i, and only the polynomial and
    // the residuals remain to be checked.
    CS_geographicToGeocentric(xyz.data(), onAts77.data(), 6378135.0, 0.00669438497508474);
    xyz = {xyz[0] + 15, xyz[1] - 165, xyz[2] - 175};
    CS_geocentricToGeographic(nad27.data(), xyz.data(), 6378206.4, 0.00676865799729122);
    nad27[2] = 12;

    // P = 0.5 and R = 3 + 2i.
    const auto grid = openGrid(GridFormat::Ats77, write("TRNS2777.dat", ats77File(1)));
    ASSERT_TRUE(grid);
    // The sum is 3.5 + 2i. Its imaginary part gives the longitude shift, 2 / 4 - 0.5 = 0, and its
    // real part the latitude shift with the sign reversed, -(1.75 + 0.25) = -2 seconds. The height
    // passes through.
    EXPECT_THAT(run(*grid, &GridShift::forward3D, nad27),
                isNear(moved({-64, 45, 12}, 2 / 4.0 - 0.5, -(3.5 / 2 + 0.25)), 1e-8));

    // The density is given even for a point whose conversion is refused as outside.
    const Point corner{-67.5, 47.25, 0};
    EXPECT_EQ(grid->density(corner.data(), Direction::Forward), 0.1);
    EXPECT_EQ(run(*grid, &GridShift::forward2D, corner, kGridOutside), corner);
    // A file of direction 1 converts forward only; its inverse fails with an error code of its
    // own.
    run(*grid, &GridShift::inverse3D, nad27, kGridFailed);
    EXPECT_EQ(CS_lastErrorCode, Error::Ats77Inverse);
}

// Hundreds of control points scattered over the disc and a few far beyond it, with a smoothing distance that lets
// each point feel only the few near it, often only one at the edge of its reach, and a cluster where many overlap:
// the shift is bit for bit the sum over all of them in the file's order.
TEST_F(BinaryGrid, Ats77SumsTheSameControlPointsInTheSameOrderAsTheFullVisit) {
    // The divisor makes the shift so large that the rounding of the residual shows in the point.
    constexpr double kSmoothing = 0.008, kOriginLatitude = 45, kOriginLongitude = 63, kScale[] = {0.5, 0.25},
                     kDivisor = 1e-6;
    std::mt19937 random(20);
    std::uniform_real_distribution<double> uniform(-1.3, 1.3);
    std::vector<Complex> positions, residuals;
    std::vector<double> weights;
    for (int j = 0; j < 400; ++j) {
        // The first 100 control points form the dense cluster and the other 300 are spread ten
        // times as wide.
        const double spread = j < 100 ? 0.1 : 1;
        positions.emplace_back(spread * uniform(random), spread * uniform(random));
        residuals.emplace_back(uniform(random), uniform(random));
        weights.push_back(uniform(random) + 1.5);
    }
    // Squaring 1e300 overflows to infinity and one position is not a number. Neither may reach the
    // mean, nor upset whatever the reader does to find near points quickly.
    for (const Complex far : {Complex(1e300, 0), Complex(0, -1e300), Complex(NAN, 0.5), Complex(3, 3)}) {
        positions.push_back(far);
        residuals.emplace_back(1, 1);
        weights.push_back(1);
    }
    const auto header = [&](int count) {
        return bytesOf(false, 84, 0, count, 1, kSmoothing, kOriginLatitude, kOriginLongitude, 0.0, 0.0, kScale[0],
                       kScale[1], kDivisor, kDivisor, 84, 0);
    };
    std::string file = header(static_cast<int>(positions.size()));
    for (const auto* values : {&positions, &residuals}) {
        for (const Complex value : *values) file += bytesOf(false, value.real(), value.imag());
    }
    for (const double weight : weights) file += bytesOf(false, weight);
    file += bytesOf(false, 0.0, 0.0, 0.0);
    const auto grid = openGrid(GridFormat::Ats77, write("TRNS2777.dat", file));
    // Without control points, the shift is only the change of ellipsoid, which gives the point that z is made of.
    const auto ellipsoidOnly =
        openGrid(GridFormat::Ats77, write("TRPE2777.dat", header(0) + bytesOf(false, 0.0, 0.0, 0.0)));
    ASSERT_TRUE(grid && ellipsoidOnly);

    const auto fullVisit = [&](Complex z) {
        Complex mean;
        double totalWeight = 0;
        for (std::size_t j = 0; j < positions.size(); ++j) {
            const double q = std::norm(z - positions[j]) / (kSmoothing * kSmoothing);
            // Written as a negation so that a q that is not a number is skipped too. The limit
            // gives a control point a reach of 0.008 * sqrt(172), about 0.105.
            if (!(q < 172)) continue;
            const double weight = weights[j] * std::exp(-q), sum = totalWeight + weight;
            // A running mean, whose rounding depends on the order of the visits; that is why the
            // reader must keep the file's order for equal bits. At the edge of the reach the
            // weights can fall below 1e-75, and then the division is left out while the weight
            // still counts.
            if (std::abs(sum) >= 1e-75) mean = (mean * totalWeight + residuals[j] * weight) / sum;
            totalWeight = sum;
        }
        return mean;
    };
    int shifted = 0;
    for (int i = 0; i < 2000; ++i) {
        // Every other point falls into the cluster, where many control points overlap.
        const double spread = i % 2 ? 0.1 : 1;
        const double in[3] = {-63 + 4 * spread * uniform(random), 45 + 2 * spread * uniform(random), 0};
        double ll[3], out[3];
        if (ellipsoidOnly->forward2D(ll, in) != kGridOk) continue;
        ASSERT_EQ(grid->forward2D(out, in), kGridOk);
        // The same origin and scales as in the header, applied to the point after the change of
        // ellipsoid, with the longitude counted positive west.
        const Complex z((ll[1] - kOriginLatitude) * kScale[0], (-ll[0] - kOriginLongitude) * kScale[1]);
        const Complex residual = Complex() + fullVisit(z);
        ASSERT_EQ(out[0], ll[0] + (residual.imag() / kDivisor + 0.0) * (1.0 / 3600)) << in[0] << ' ' << in[1];
        ASSERT_EQ(out[1], ll[1] + -(residual.real() / kDivisor + 0.0) * (1.0 / 3600)) << in[0] << ' ' << in[1];
        shifted += residual != Complex();
    }
    // Guards against an empty success: if hardly a point were within reach of a control point, the
    // comparisons above would pass without testing the sum.
    EXPECT_GT(shifted, 500);
}

TEST_F(BinaryGrid, Ats77RefusesBadNamesAndCounts) {
    // The same bytes open under the name TRNS2777.dat, so the name of the file takes part in the
    // check.
    EXPECT_EQ(refusal(GridFormat::Ats77, write("TRQC2777.dat", ats77File(1))), Error::CorruptFile);
    for (const std::string& bad : {ats77File(3), ats77File(2, 10), ats77File(2, -1), ats77File(2, 1, -1)}) {
        EXPECT_EQ(refusal(GridFormat::Ats77, write("trpe.dat", bad)), Error::CorruptFile);
    }
    // A count this large is reported as a failure to read and not as corrupt content.
    EXPECT_EQ(refusal(GridFormat::Ats77, write("trnb.dat", ats77File(2, 1, 2000000000))), Error::InputOutput);
}

// The formats that now run without the engine lock, shared by eight threads: each gets what one thread alone gets,
// inside, outside and in the inverses that iterate.
TEST_F(BinaryGrid, ThreadsShareEveryFormerlyLockedFormat) {
    const SubGrid child{"CHILD", "top", 11, 51, 13, 52, 0.5, constant(1)};
    const std::pair<std::unique_ptr<const GridShift>, Point> grids[] = {
        {openGrid(GridFormat::Ntv2, write("tree.gsb", ntv2File({kParent, child}))), Point{12, 51.5, 0}},
        {openGrid(GridFormat::Ats77, write("TRNS2777.dat", ats77File(1))), Point{-63, 45, 0}},
        {openGrid(GridFormat::Geocon, writeGeocon([](int c, int r) { return c * r / 64.0; })), Point{176, 34, 0}},
    };
    // Across each grid and beyond its edges.
    const auto sweep = [&] {
        std::vector<double> results;
        for (const auto& [grid, centre] : grids) {
            for (int i = 0; i < 400; ++i) {
                // Walks diagonally over ten degrees of longitude and six of latitude around the
                // centre, so each grid is entered and left again and both results occur.
                const double in[3] = {centre[0] - 5 + 0.025 * i, centre[1] - 3 + 0.015 * i, 1.0 * i};
                double out[3];
                results.push_back(grid->forward3D(out, in));
                results.insert(results.end(), out, out + 3);
                results.push_back(grid->inverse2D(out, in));
                results.insert(results.end(), out, out + 3);
            }
        }
        return results;
    };
    for (const auto& [grid, centre] : grids) ASSERT_TRUE(grid) << centre[0];
    const std::vector<double> alone = sweep();
    std::vector<double> results[8];
    {
        std::vector<std::jthread> threads;
        for (std::vector<double>& result : results) threads.emplace_back([&] { result = sweep(); });
    }
    for (const std::vector<double>& result : results) EXPECT_EQ(result, alone);
}

TEST_F(BinaryGrid, ChecksTellMissingFilesFromFilesOfAnotherFormat) {
    const std::string other = write("other.l_s", "Some text that is no grid at all"), none = m_folder / "none.l?s";
    const std::pair<GridFormat, std::string> good[] = {
        {GridFormat::Ntv2, write("a.gsb", ntv2File({kParent}))},
        {GridFormat::French, write("gr3d.txt", " gr3d  002024")},
        {GridFormat::Japanese, write("a.par", "JGD2000\nmeshcode dB dL\n")},
        {GridFormat::Ats77, write("trns.dat", ats77File(1))},
        {GridFormat::Ostn15, write("15.txt", "Point_ID,ETRS89_Easting")},
    };
    for (const auto& [format, path] : good) {
        const auto* row = findGridFormat(format);
        EXPECT_THAT(problems(row, path), IsEmpty()) << path;
        EXPECT_THAT(problems(row, other), ElementsAre(Error::GridFileFormat)) << path;
        EXPECT_THAT(problems(row, none), ElementsAre(Error::GridFileMissing)) << path;
    }
    for (const auto& [format, path] : {std::pair(GridFormat::Nadcon, writeNadcon("conus", -100)),
                                       std::pair(GridFormat::Geocon, writeGeocon(constant(0)))}) {
        const auto* row = findGridFormat(format);
        EXPECT_THAT(problems(row, path), IsEmpty());
        // These formats are sets of files named by a pattern, so a path without a question mark
        // fails for its name before its content matters.
        EXPECT_THAT(problems(row, other), ElementsAre(Error::GridFileName));
        // Several files of a set can be missing at once, each with its own report, so the number
        // of reports is left open.
        EXPECT_THAT(problems(row, none), testing::Contains(Error::GridFileMissing));
    }
    // The formats without a reader pass any check and fail when they are set up.
    for (const GridFormat format : {GridFormat::Ntv1, GridFormat::Ostn97}) {
        EXPECT_THAT(problems(findGridFormat(format), none), IsEmpty());
        EXPECT_EQ(refusal(format, other), Error::UnsupportedShift);
    }
}

TEST_F(BinaryGrid, AnEntryBelowTheDictionariesIsFoundWhateverItsSeparatorsAndCase) {
    const std::string path = write("Usa/Nadcon/conus.las", ""), directory = m_folder / "";
    for (const char* entry : {".\\USA\\nadcon\\CONUS.LAS", "./Usa/Nadcon/conus.las"}) {
        EXPECT_EQ(spelledAsOnDisk(resolveGridPath(entry, directory)), path);
    }
    // An entry that leads upwards is not placed below the dictionaries' directory; only its
    // separators are changed.
    EXPECT_EQ(resolveGridPath("..\\x.gsb", directory), "../x.gsb");
    // What is missing keeps its spelling below the last folder that is found.
    EXPECT_EQ(spelledAsOnDisk(m_folder / "USA/NADCON/none.las"), m_folder / "Usa/Nadcon/none.las");
    EXPECT_EQ(spelledAsOnDisk(m_folder / "usa/Other/none.las"), m_folder / "Usa/Other/none.las");
    // For a missing file this gives no path at all, while spelledAsOnDisk still gives one that can
    // be shown in a message.
    EXPECT_EQ(foundOnDisk(m_folder / "USA/NADCON/none.las"), std::nullopt);
    EXPECT_EQ(foundOnDisk(m_folder / "usa/NADCON/Conus.las"), path);
}

// A set-up looks into each folder once: a file that it writes is found by its spelling, and one that a user copies in
// meanwhile under another spelling is found by the next set-up.
TEST_F(BinaryGrid, AFolderIsListedOnceWhileASetUpLasts) {
    write("grids/other.gsb", "");
    const std::string lower = m_folder / "grids/new.gsb", upper = m_folder / "grids/NEW.GSB";
    {
        const GridFolderListings listings;
        // This failed look lists the folder, without new.gsb. The file written next is therefore
        // found by its exact spelling, but not by another one, which would need the listing.
        EXPECT_EQ(foundOnDisk(upper), std::nullopt);
        write("grids/new.gsb", "");
        EXPECT_EQ(foundOnDisk(lower), lower);
        EXPECT_EQ(foundOnDisk(upper), std::nullopt);
        // A nested object goes on with the listing of the outer one instead of starting anew; only
        // when the outer one ends is the folder read again.
        const GridFolderListings inner;
        EXPECT_EQ(foundOnDisk(upper), std::nullopt);
    }
    EXPECT_EQ(foundOnDisk(upper), lower);
}

}  // namespace
}  // namespace fixtures
