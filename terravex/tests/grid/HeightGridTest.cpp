/*
 * Writes small geoid files and catalogs into a temporary folder, opens them through the table of
 * vertical formats and compares the heights with values worked out from the nodes. Node values are
 * mostly simple functions of column and row, so an expected height can be checked by hand. Refused
 * files are recognised by a null result together with the global error code. A checksum test
 * stands apart from the folder.
 */
#include <terravex/support/Crc16.h>

#include <fstream>

#include "grid/GridFixtures.h"
#include "grid/VerticalGridFile.h"
#include "grid/height/DataCatalog.h"

namespace fixtures {
namespace {

class HeightGrid : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        test::writeFile(m_folder / name, bytes);
        return m_folder / name;
    }

    // The status of the initialisation is dropped: a refused file shows as a null geoid, with the
    // reason in the global error code.
    static std::unique_ptr<const Geoid> open(VerticalGridFormat format, const std::string& path) {
        cs_VGridFileObject_ file{path};
        findVerticalGridFormat(format)->init(file);
        return std::move(file.geoid);
    }

    // Both directions start from the height 100. With a separation of 7 the forward result is 93
    // and the inverse 107, so their sum is 200 for any separation, which proves that the two
    // agree.
    static double separation(const Geoid& geoid, double longitude, double latitude) {
        const Point point{longitude, latitude, 100};
        double orthometric = 0, ellipsoidal = 0;
        EXPECT_GT(geoid.density(point.data()), 0);
        EXPECT_EQ(geoid.forward(point.data(), orthometric), kGridOk);
        EXPECT_EQ(geoid.inverse(point.data(), ellipsoidal), kGridOk);
        EXPECT_NEAR(orthometric + ellipsoidal, 200, 1e-9);
        return ellipsoidal - 100;
    }

    test::TempDir m_folder;
};

// A row is framed by its length in bytes, once before and once after its floats.
std::string egm2008File(int columns, int rows, const NodeValue& value) {
    return floatRows(columns, rows, value, bytesOf(false, 4 * columns), bytesOf(false, 4 * columns));
}

TEST_F(HeightGrid, Egm2008LayoutGivesThePublishedHeightsOfEgm96) {
    const std::string gtx = test::readFile("/usr/share/proj/egm96_15.gtx");
    const auto value = [&](int column, int row) {
        // The source has a 40-byte header and big-endian floats, with rows from south to north and
        // columns from 180 W. The test wants north first and Greenwich first, so row 0 reads
        // source row 720, and column 0 reads source column 720.
        return numberAt<float>(gtx, 40 + 4 * ((720 - row) * 1440 + (column + 720) % 1440), true);
    };
    const auto geoid = open(VerticalGridFormat::Egm2008, write("egm96", egm2008File(1440, 721, value)));
    ASSERT_TRUE(geoid);
    EXPECT_NEAR(separation(*geoid, -0.1, 51.5), 45.9293, 1e-4);
    EXPECT_NEAR(separation(*geoid, -104.99, 39.74), -16.9841, 1e-4);
    EXPECT_NEAR(separation(*geoid, 151.2, -33.87), 22.4273, 1e-4);
    // All three longitudes mean column 0. Adding 360 to -1e-14 rounds to exactly 360, so wrapping
    // alone can give a column one past the last.
    for (const double longitude : {0.0, 360.0, -1e-14})
        EXPECT_NEAR(separation(*geoid, longitude, 0), value(0, 360), 1e-9);
    // At a quarter of a degree, 10 E is column 40; rows 0 and 720 are the poles, which have no
    // further row beyond them.
    EXPECT_NEAR(separation(*geoid, 10, -90), value(40, 720), 1e-9);
    EXPECT_NEAR(separation(*geoid, 10, 90), value(40, 0), 1e-9);
    double height;
    EXPECT_EQ(geoid->forward(Point{0, 90.1}.data(), height), kGridOutside);
}

TEST_F(HeightGrid, Egm2008ReadsAOneMinuteGridByPosition) {
    // A record is 21600 floats and two length marks, 86408 bytes. Row 4086 lies 68.1 degrees below
    // the north pole, at 21.9 N.
    constexpr std::int64_t kColumns = 21600, kRecord = 4 * kColumns + 8, kRow = 4086;
    const std::string path = write("sparse", bytesOf(false, static_cast<int>(4 * kColumns)));
    // Growing the file fills it with zeros, so about 933 million bytes need not be written out.
    // The marks of the later records are zero too, and the file must open all the same.
    std::filesystem::resize_file(path, kRecord * 10801);
    // Skips the leading mark and 600 floats, which is 10 E at one minute a column. A quarter of
    // the way from 8 to 4 gives 7.
    std::fstream(path).seekp(kRow * kRecord + 4 + 4 * 600) << bytesOf(false, 8.0f, 4.0f);
    const auto geoid = open(VerticalGridFormat::Egm2008, path);
    ASSERT_TRUE(geoid);
    EXPECT_NEAR(separation(*geoid, 10 + 0.25 / 60, 21.9), 7, 1e-9);

    // The file is cut while the geoid is open. A row that can no longer be read is a failure, not
    // a point outside.
    std::filesystem::resize_file(path, kRecord);
    double height;
    EXPECT_EQ(geoid->forward(Point{10, 20}.data(), height), kGridFailed);
}

TEST_F(HeightGrid, Egm2008RefusesAGridThatIsNotGlobal) {
    for (const std::string& bad :
         {egm2008File(8, 4, constant(0)), egm2008File(8, 1, constant(0)), bytesOf(false, -4), std::string()}) {
        EXPECT_FALSE(open(VerticalGridFormat::Egm2008, write("bad", bad)));
        EXPECT_EQ(CS_lastErrorCode, Error::GridFileOpen);
    }
}

// South edge, west edge, the latitude and longitude steps, then the row and column counts and a
// last int: 44 bytes before the nodes. The grid spans 125 W to 123 W and 40 N to 41.5 N.
std::string geoid99File(bool reversed) {
    return bytesOf(reversed, 40.0, 235.0, 0.5, 1.0, 4, 3, 1) +
           floatRows(
               3, 4, [](int column, int row) { return column + 10 * row; }, "", "", reversed);
}

TEST_F(HeightGrid, Geoid99CoversItsEdgesInEitherByteOrder) {
    for (const bool reversed : {false, true}) {
        const auto geoid = open(VerticalGridFormat::Geoid, write("g.BIN", geoid99File(reversed)));
        ASSERT_TRUE(geoid);
        // Column 0.5 and row 0.25 give 0.5 + 10 * 0.25 = 3. The next point is the last node, 2 +
        // 10 * 3 = 32, and still belongs to the grid.
        EXPECT_DOUBLE_EQ(separation(*geoid, -124.5, 40.125), 3);
        EXPECT_DOUBLE_EQ(separation(*geoid, -123, 41.5), 32);
        EXPECT_EQ(geoid->density(Point{-122.9, 41}.data()), 0);
    }
}

TEST_F(HeightGrid, Geoid99RefusesOtherNamesAndSizes) {
    const std::string good = geoid99File(false);
    // In turn: a second dot in the name, four bytes too many, another last header int, a negative
    // latitude step and no columns.
    for (const std::string& path :
         {write("a.b.bin", good), write("b.bin", good + "    "), write("c.bin", patched(good, 40, 2)),
          write("d.bin", patched(good, 16, -0.5)), write("e.bin", patched(good, 36, 0))}) {
        EXPECT_FALSE(open(VerticalGridFormat::Geoid, path)) << path;
        EXPECT_EQ(CS_lastErrorCode, Error::CorruptFile);
    }
    const auto* row = findVerticalGridFormat(VerticalGridFormat::Geoid);
    // The check is looser than opening: the file with extra bytes, refused above, passes here.
    EXPECT_EQ(problems(row, m_folder / "b.bin"), std::vector<Error>());
    EXPECT_EQ(problems(row, m_folder / "none.bin"), std::vector{Error::GridFileMissing});
    EXPECT_EQ(problems(row, write("short.bin", "tiny")), std::vector{Error::VxGridFormat});
}

TEST_F(HeightGrid, ACatalogListsFilesBesideItselfWithTheirOptions) {
    const auto catalog = CS_catalogLoad(write("a.gdc",
                                              "# one\n\n# and more\n"
                                              ".\\Usa\\w.94, 4096, 1, 15  # trailing\r\n# two\n"
                                              "FallBack , NAD27\n# three\n"
                                              "\"../a,#\"\"b.94\",,3\n# four\n"
                                              "/data/c.94"));
    ASSERT_TRUE(catalog);
    using testing::FieldsAre;
    // Backslashes become separators, 15 minutes become 0.25 degrees, and options left out or empty
    // become 0. In the quoted path the comma and the hash are plain characters and the doubled
    // quote is one.
    EXPECT_THAT(catalog->entries,
                testing::ElementsAre(FieldsAre(m_folder / "Usa/w.94", 0.25, 4096, 1, CatalogPathKind::BelowCatalog),
                                     FieldsAre(m_folder / "../a,#\"b.94", 0, 0, 3, CatalogPathKind::AboveCatalog),
                                     FieldsAre("/data/c.94", 0, 0, 0, CatalogPathKind::AsWritten)));
    EXPECT_EQ(catalog->fallback, "NAD27");
    EXPECT_THAT(catalog->comments, testing::ElementsAre("# one\n# and more\n", "# two\n", "# three\n"));
}

// The result of one call is the starting value of the next, so data can be fed in parts.
TEST(Crc16, GivesThePublishedCheckValueAlsoInPieces) { EXPECT_EQ(CS_crc16(CS_crc16(0xFFFF, "1234"), "56789"), 0x29B1); }

TEST_F(HeightGrid, ABadEntryFailsTheWholeCatalog) {
    // The first line is a good entry, so a null result shows that nothing is kept from a catalog
    // once one line fails.
    for (const auto& [line, error] :
         {std::pair("./a.94,0,0,75", Error::CatalogDensity), std::pair("a.94", Error::CatalogPath),
          std::pair("./a.", Error::CatalogFileName)}) {
        EXPECT_FALSE(CS_catalogLoad(write("a.gdc", std::string("./good.94\n") + line)));
        EXPECT_EQ(CS_lastErrorCode, error) << line;
    }
}

}  // namespace
}  // namespace fixtures
