// Heights between the registry's datums through the distribution dictionaries, read as a client reads them: a geoid
// model whose files a user has copied into the grid folder, and an offset with a slope.
#include <geodexa/EngineMessage.h>
#include <geodexa/HvCompoundCoordinateReferenceSystemTransformation.h>
#include <testing/Paths.h>
#include <testing/ScopedVariable.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

using Compound = HvCompoundCoordinateReferenceSystemTransformationPtr;

// A geoid file of the binary layout that the registry's NGS models have: the south-west node, the steps in degrees,
// the numbers of rows and columns, a byte-order mark, then the heights as floats, rows from south to north.
std::string geoidFile(double south, double west, double step, int rows, int columns,
                      double (*separation)(int row, int column)) {
    std::string bytes;
    const auto append = [&bytes](const auto value) {
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes.append(raw, sizeof value);
    };
    for (const double value : {south, west, step, step}) append(value);
    for (const std::int32_t value : {rows, columns, 1}) append(value);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) append(static_cast<float>(separation(row, column)));
    }
    return bytes;
}

// Over the nodes of the conterminous file: a surface that bilinear interpolation reproduces exactly between them.
double conusSeparation(double row, double column) { return -30 + row + 0.25 * column + 0.125 * row * column; }

// The conterminous file covers 39 to 40 N and 100 to 99 W in half degrees, its west written east of Greenwich, as
// the registry's files write it; the Alaskan one, 60 to 61 N and 160 to 159 W, lies 10 m above the ellipsoid.
class RegistryHeights : public testing::Test {
protected:
    RegistryHeights() {
        std::filesystem::create_directories(folder / "grids");
        for (const auto& file : std::filesystem::directory_iterator(test::buildPath("lib/CSDicts"))) {
            if (file.is_regular_file()) std::filesystem::copy_file(file.path(), folder / file.path().filename());
        }
        test::writeFile(folder / "grids/g2018u0.bin", geoidFile(39, 260, 0.5, 3, 3, [](int row, int column) {
                            return conusSeparation(row, column);
                        }));
        hvrxDynamicLinker()->loadModule(L"Geodexa");
    }
    ~RegistryHeights() override {
        EXPECT_TRUE(hvrxDynamicLinker()->unloadModule(L"Geodexa"));
        std::filesystem::remove_all(folder);
    }

    void addAlaska() const {
        test::writeFile(folder / "grids/g2012ba0.bin", geoidFile(60, 200, 1, 2, 2, [](int, int) { return 10.0; }));
    }

    static Compound loaded(const HvString& source, const HvString& sourceHeights, const HvString& target,
                           const HvString& targetHeights) {
        Compound compound;
        EXPECT_EQ(HvCompoundCoordinateReferenceSystemTransformation::load(source, sourceHeights, target, targetHeights,
                                                                          compound),
                  eOk)
            << getEngineMessage().utf8();
        return compound;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("registry-heights-" + std::to_string(::getpid()));
    const test::ScopedVariable systemPath{"KESTRAND_DICTIONARY_PATH", folder.c_str()};
};

// NAD83(2011) to NAVD88 reads GEOID18 and, in Alaska, GEOID12B: H = h - N either way round.
TEST_F(RegistryHeights, AGeoidModelConvertsEllipsoidalHeightsWhereItsFilesCoverThePoint) {
    addAlaska();
    const Compound down = loaded(L"NAD832011~6318", L"NAD832011~6319", L"NAD832011~6318", L"NAVD88-M");
    const Compound up = loaded(L"NAD832011~6318", L"NAVD88-M", L"NAD832011~6318", L"NAD832011~6319");
    ASSERT_TRUE(down && up);
    struct Case {
        double longitude, latitude, separation;
    };
    const Case cases[] = {{-99.8, 39.3, conusSeparation(0.6, 0.4)},
                          {-99.25, 39.9, conusSeparation(1.8, 1.5)},
                          {-99, 40, conusSeparation(2, 2)},
                          {-159.5, 60.5, 10}};
    for (const Case& c : cases) {
        double x = c.longitude, y = c.latitude, z = 100;
        ASSERT_EQ(down->transform(x, y, z), eOk) << c.longitude << " " << c.latitude << getEngineMessage().utf8();
        EXPECT_NEAR(z, 100 - c.separation, 1e-5) << c.longitude << ' ' << c.latitude;
        EXPECT_NEAR(x, c.longitude, 1e-12);
        EXPECT_NEAR(y, c.latitude, 1e-12);
        ASSERT_EQ(up->transform(x, y, z), eOk);
        EXPECT_NEAR(z, 100, 1e-9);
    }

    // Where no file covers the point, the height is refused, never passed through.
    double x = -90, y = 45, z = 100;
    EXPECT_EQ(down->transform(x, y, z), eNotApplicable);
    EXPECT_EQ(z, 100);
    EXPECT_NE(getEngineMessage().find(L"outside grid file coverage"), HvString::npos) << getEngineMessage().utf8();
}

// Every file of the model is needed: without the Alaskan one it does not load, and says which file it lacks.
TEST_F(RegistryHeights, AGeoidModelWithAFileMissingIsRefusedWithTheFile) {
    Compound compound;
    EXPECT_NE(HvCompoundCoordinateReferenceSystemTransformation::load(L"NAD832011~6318", L"NAD832011~6319",
                                                                      L"NAD832011~6318", L"NAVD88-M", compound),
              eOk);
    EXPECT_EQ(compound, nullptr);
    const std::string message = getEngineMessage().utf8();
    EXPECT_NE(message.find((folder / "grids/g2012ba0.bin").string()), std::string::npos) << message;
}

// The registry's example of LN02 to EVRF2000: 473.0 m at 47 20 N, 9 40 E is 472.690 m.
TEST_F(RegistryHeights, AnOffsetAndSlopeMeetsTheRegistrysExample) {
    const Compound there = loaded(L"ETRS89~4258", L"LN02height~5728", L"ETRS89~4258", L"EVRF2000height~5730");
    const Compound back = loaded(L"ETRS89~4258", L"EVRF2000height~5730", L"ETRS89~4258", L"LN02height~5728");
    ASSERT_TRUE(there && back);
    double x = 9 + 40 / 60.0, y = 47 + 20 / 60.0, z = 473;
    ASSERT_EQ(there->transform(x, y, z), eOk);
    EXPECT_NEAR(z, 472.690, 5e-4);
    ASSERT_EQ(back->transform(x, y, z), eOk);
    EXPECT_NEAR(z, 473, 1e-9);
}

}  // namespace
