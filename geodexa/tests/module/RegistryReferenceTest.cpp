// The EPSG registry in the distribution dictionaries, against points that another library computed from the same
// registry: each case is converted by transform-points between the two EPSG codes, as a user would.
#include <common/Format.h>
#include <common/NumberText.h>
#include <gtest/gtest.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/datum/DatumConversion.h>
#include <terravex/datum/GeodeticTransformation.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/dictionary/EpsgNumbers.h>
#include <terravex/projection/ProjectionTable.h>
#include <terravex/support/Text.h>
#include <testing/Files.h>
#include <testing/Paths.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include <unistd.h>

namespace {

struct RegistryCase {
    std::string kind, source, target;
    double lon, lat, x, y;
    std::string operation;  // the registry's transformation for a grid case, as the file's comment names it
    std::string line;
};

std::vector<RegistryCase> registryCases() {
    std::vector<RegistryCase> cases;
    std::istringstream file(test::readFile(test::referencePath("registry.tsv")));
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::vector<std::string> columns;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) columns.push_back(cell);
        if (columns.size() < 7) {
            ADD_FAILURE() << line;
            continue;
        }
        const auto number = [&](int column) { return common::doublePrefix(columns[column]).value; };
        std::string operation = columns.size() > 7 ? columns[7] : "";
        const std::size_t plus = operation.find(" + "), last = operation.rfind(" + ");
        operation = plus != last ? operation.substr(plus + 3, last - plus - 3) : "";
        cases.push_back(
            {columns[0], columns[1], columns[2], number(3), number(4), number(5), number(6), operation, line});
    }
    return cases;
}

// The tolerance of the file's header: the arithmetic of a conversion, not the accuracy of a shift.
double toleranceOf(const RegistryCase& c) { return c.kind == "projected" ? 0.002 : 1e-7; }

struct Answer {
    bool converted = false;
    double x = 0, y = 0;
    std::string text;
};

// What transform-points prints, stdout and stderr, for those arguments and lines of points; a dictionary directory
// given is the one it reads in the place of the built one.
std::string transformPointsOutput(const std::string& arguments, const std::string& lines,
                                  const std::filesystem::path& dictionaries = {}) {
    const std::filesystem::path points =
        std::filesystem::temp_directory_path() / ("registry-points-" + std::to_string(::getpid()));
    test::writeFile(points, lines);
    const std::string command = (dictionaries.empty() ? "" : "TERRAVEX_DIR='" + dictionaries.string() + "' ") +
                                test::buildPath("bin/transform-points").string() + " " + arguments + " < " +
                                points.string() + " 2>&1";
    std::string output;
    if (const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose); pipe) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, n);
    }
    std::filesystem::remove(points);
    return output;
}

// What transform-points answers for the points of cases that share their pair of systems, in order.
std::vector<Answer> transformPoints(const std::vector<const RegistryCase*>& cases) {
    std::string lines;
    for (const RegistryCase* c : cases) lines += common::format("%.9f %.9f\n", c->lon, c->lat);
    const std::string output =
        transformPointsOutput("EPSG:" + cases.front()->source + " EPSG:" + cases.front()->target, lines);
    std::vector<Answer> answers;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        const common::Prefix<double> x = common::doublePrefix(line);
        const std::string_view rest = CS_strTrim(std::string_view(line).substr(x.length));
        const common::Prefix<double> y = common::doublePrefix(rest);
        const bool isPoint = x.length > 0 && y.length > 0 && CS_strTrim(rest.substr(y.length)).empty();
        // A line of stderr that is not a point refuses the point that it names, or all of them; one that names the
        // transformation taken is a note.
        if (!isPoint && line.starts_with("transform-points: using ")) continue;
        if (isPoint) answers.push_back({true, x.value, y.value, line});
        if (!isPoint) answers.push_back({false, 0, 0, line});
    }
    return answers;
}

TEST(RegistryReference, ConvertsNearlyEveryCaseAndNoneWrongWithSuccess) {
    const std::vector<RegistryCase> cases = registryCases();
    ASSERT_GT(cases.size(), 100U);
    std::map<std::pair<std::string, std::string>, std::vector<const RegistryCase*>> pairs;
    for (const RegistryCase& c : cases) pairs[{c.source, c.target}].push_back(&c);

    int right = 0, refused = 0;
    std::vector<std::string> wrong, gridFaults;
    for (const auto& [pair, group] : pairs) {
        const std::vector<Answer> answers = transformPoints(group);
        const bool isWhole =
            answers.size() == group.size() && std::ranges::all_of(answers, [](const Answer& a) { return a.converted; });
        for (std::size_t i = 0; i < group.size(); ++i) {
            const RegistryCase& c = *group[i];
            if (!isWhole) {
                ++refused;
                if (c.kind == "grid") gridFaults.push_back(c.line + "\n    refused: " + answers.front().text);
                continue;
            }
            const double dx = answers[i].x - c.x, dy = answers[i].y - c.y;
            if (std::hypot(dx, dy) <= toleranceOf(c)) {
                right += c.kind != "grid";
            } else if (c.kind == "grid") {
                gridFaults.push_back(c.line + common::format("\n    off by %.3g %.3g", dx, dy));
            } else {
                wrong.push_back(c.line + common::format("\n    off by %.3g %.3g", dx, dy));
            }
        }
    }
    const std::size_t total = cases.size() - std::ranges::count(cases, std::string("grid"), &RegistryCase::kind);
    std::string report;
    for (const std::string& text : wrong) report += text + "\n";
    EXPECT_TRUE(wrong.empty()) << "converted wrong with success:\n" << report;
    EXPECT_GE(right * 100, total * 97) << right << " of " << total << " right, " << refused << " refused";
    // A grid case is right only through its grid file, and which of the shifts between two datums is taken is the
    // datum conversion's choice: the data is tested below on the transformation that the registry names.
    for (const std::string& text : gridFaults) std::cout << "grid case not met by default: " << text << "\n";
}

// The grid transformation that the registry names for each grid case, run on its own.
TEST(RegistryReference, MeetsEveryGridCaseThroughTheTransformationItNames) {
    const std::filesystem::path dictionaries = test::buildPath("lib/CSDicts");
    ASSERT_EQ(CS_dictionaryDirSet(dictionaries.c_str()), 0);
    CS_userDictionaryDirSet(nullptr);
    std::vector<cs_GeodeticTransform_> transformations;
    ASSERT_GT(CS_gxDictGetAll(transformations), 0);
    int grids = 0;
    for (const RegistryCase& c : registryCases()) {
        if (c.kind != "grid") continue;
        ++grids;
        const bool isInverse = c.operation.starts_with("Inverse of ");
        const std::string name = isInverse ? c.operation.substr(11) : c.operation;
        const auto named = std::ranges::find_if(transformations, [&](const cs_GeodeticTransform_& t) {
            return t.method == GxMethod::GridInterpolation && textOf(t.description).starts_with(name + " [");
        });
        ASSERT_NE(named, transformations.end()) << c.line;
        if (!std::filesystem::exists(dictionaries / named->block.grid.files[0].path))
            GTEST_SKIP() << "no grid file " << named->block.grid.files[0].path;
        const GxObjectPtr object = CS_gxObjectCreate(*named, isInverse ? Direction::Inverse : Direction::Forward);
        ASSERT_TRUE(object) << c.line;
        const double in[3] = {c.lon, c.lat, 0};
        double out[3];
        const int status = isInverse ? CS_gxObjectInverse2D(*object, out, in) : CS_gxObjectForward2D(*object, out, in);
        EXPECT_EQ(status, 0) << c.line;
        EXPECT_NEAR(out[0], c.x, 1e-7) << c.line;
        EXPECT_NEAR(out[1], c.y, 1e-7) << c.line;
    }
    EXPECT_GT(grids, 0);
}

// The lines that are not the program's notes.
std::string withoutNotes(const std::string& output) {
    std::string kept;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("transform-points: ")) kept += line + '\n';
    }
    return kept;
}

// As a user converts a point, by the transformation named or else by the engine's own choice.
std::string converted(const char* via, const char* source, const char* point, const char* target = "4326") {
    return withoutNotes(transformPointsOutput(
        std::string(via ? "--via '" + std::string(via) + "' " : "") + "EPSG:" + source + " EPSG:" + target,
        std::string(point) + "\n"));
}

std::vector<double> numbersOf(const std::string& text) {
    std::vector<double> numbers;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (const std::optional<double> number = common::parseDouble(word)) numbers.push_back(*number);
    }
    return numbers;
}

// Of the registry's many shifts from ED50 to WGS 84, a system on ED50 takes the one made for where it is used. By the
// registry's own areas (its usage and extent tables), the shift for the common offshore area of the North Sea (1311)
// covers the North Sea grids (23090, 23095); the zones of Spain (23030) and of Norway (23032) and Europe as a whole
// (4230) reach far beyond it and every other, and take the mean solution for western Europe (1133).
TEST(RegistryDefault, AnEd50SystemTakesTheShiftMadeForWhereItIsUsed) {
    ASSERT_EQ(CS_dictionaryDirSet(test::buildPath("lib/CSDicts").c_str()), 0);
    CS_userDictionaryDirSet(nullptr);
    const auto setUp = [](std::uint32_t epsg) {
        const std::optional<std::string> key = CS_csKeyOfEpsg(epsg);
        return key ? CS_csSetupByName(*key) : nullptr;
    };
    const CoordsysSetupPtr wgs84 = setUp(4326);
    ASSERT_TRUE(wgs84);
    for (const auto& [system, transformation] :
         {std::pair{4230U, 1133}, {23030U, 1133}, {23032U, 1133}, {23090U, 1311}, {23095U, 1311}}) {
        const CoordsysSetupPtr ed50 = setUp(system);
        ASSERT_TRUE(ed50) << system;
        for (const bool fromEd50 : {true, false}) {
            const DatumConversionPtr conversion = fromEd50 ? CS_datumShiftSetUpCs(*ed50, *wgs84, ErrorMode::ReportEach)
                                                           : CS_datumShiftSetUpCs(*wgs84, *ed50, ErrorMode::ReportEach);
            ASSERT_TRUE(conversion) << system;
            ASSERT_EQ(conversion->steps.size(), 1U) << system;
            EXPECT_EQ(conversion->steps[0]->definition.epsgCode, transformation) << system;
        }
    }

    // ED50 and ETRS89 are joined by national shifts alone; across Europe the way is through WGS 84.
    const CoordsysSetupPtr ed50 = setUp(4230), etrs89 = setUp(4258);
    ASSERT_TRUE(ed50 && etrs89);
    const DatumConversionPtr acrossEurope = CS_datumShiftSetUpCs(*ed50, *etrs89, ErrorMode::ReportEach);
    ASSERT_TRUE(acrossEurope);
    ASSERT_EQ(acrossEurope->steps.size(), 2U);
    EXPECT_EQ(acrossEurope->steps[0]->definition.epsgCode, 1133);
    EXPECT_EQ(acrossEurope->steps[1]->definition.epsgCode, 1149);

    // As a user converts: a point in the North Sea exactly as through the transformation named.
    EXPECT_EQ(converted(nullptr, "23090", "500000 6000000"),
              converted("ED50toWGS8418~1311", "23090", "500000 6000000"));
}

// A point takes the most accurate of the shifts between its two datums whose area holds it, whatever the area of its
// systems; the expected points were computed independently, with pyproj 3.4.1 over the same registry. A point that no
// shift's area holds takes the shift chosen for where the systems are used.
TEST(RegistryDefault, APointTakesTheMostAccurateShiftWhoseAreaHoldsIt) {
    struct Case {
        const char *source, *target, *point, *expected;
    };
    for (const Case& c : {
             // NAD27 in Kansas, by the shift for the west of the conterminous United States rather than Canada's mean
             // one (the grid for all of them, more accurate, is not found).
             Case{"4267", "4326", "-98 38.5", "-98.000344490 38.500023786"},
             Case{"4326", "4267", "-98 38.5", "-97.999655522 38.499976213"},
             Case{"26714", "4326", "587201.0872 4261560.3246", "-98.000344490 38.500023786"},
             // ED50 in Madrid, by the shift for mainland Spain rather than the mean one for western Europe.
             Case{"4230", "4326", "-3.7 40.4", "-3.701305138 40.398818912"},
             Case{"4326", "4230", "-3.7 40.4", "-3.698694872 40.401181063"},
             Case{"23030", "4326", "440291 4474254", "-3.705059531 40.414893368"},
             // ED50 east of Bornholm, by the shift for west central Europe (6 m) rather than the mean one (10 m).
             Case{"4230", "4326", "16.255 55.22", "16.253934553 55.219429655"},
             Case{"4326", "4230", "16.255 55.22", "16.256065434 55.220570318"},
         }) {
        SCOPED_TRACE(std::string(c.source) + " to " + c.target);
        const std::vector<double> got = numbersOf(converted(nullptr, c.source, c.point, c.target)),
                                  expected = numbersOf(c.expected);
        ASSERT_EQ(got.size(), 2U);
        EXPECT_NEAR(got[0], expected[0], 1e-7);
        EXPECT_NEAR(got[1], expected[1], 1e-7);
    }
    EXPECT_EQ(converted(nullptr, "4230", "-3.7 40.4"), converted("ED50toWGS8428~1633", "4230", "-3.7 40.4"));
    EXPECT_EQ(converted(nullptr, "4267", "-98 38.5"), converted("NAD27toWGS846~1175", "4267", "-98 38.5"));
    EXPECT_EQ(converted(nullptr, "4230", "-30 40"), converted("ED50_to_WGS84", "4230", "-30 40"));
    EXPECT_EQ(converted(nullptr, "4267", "-150 10"), converted("NAD27toWGS843~1172", "4267", "-150 10"));
    // The shift for Russia from PZ-90 reaches across the antimeridian to Chukotka and no further: Alaska takes the
    // shift for the whole earth.
    for (const auto& [point, transformation] : {std::pair{"-170 66", "PZ90toWGS842~1244"},
                                                {"170 66", "PZ90toWGS842~1244"},
                                                {"-150 65", "PZ90toWGS841~15843"}}) {
        EXPECT_EQ(converted(nullptr, "4740", point), converted(transformation, "4740", point)) << point;
        EXPECT_EQ(converted(nullptr, "4326", point, "4740"), converted(transformation, "4326", point, "4740")) << point;
    }

    // A text that carries no area of use, and its EPSG code, give one answer.
    constexpr const char* kMichigan =
        "PROJCS[\"NAD_1983_HARN_Michigan_GeoRef_Meters\",GEOGCS[\"GCS_North_American_1983_HARN\","
        "DATUM[\"D_North_American_1983_HARN\",SPHEROID[\"GRS_1980\",6378137.0,298.257222101]],"
        "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],"
        "PROJECTION[\"Hotine_Oblique_Mercator_Azimuth_Natural_Origin\"],PARAMETER[\"False_Easting\",2546731.496],"
        "PARAMETER[\"False_Northing\",-4354009.816],PARAMETER[\"Scale_Factor\",0.9996],"
        "PARAMETER[\"Azimuth\",-22.74444],PARAMETER[\"Longitude_Of_Center\",-86.0],"
        "PARAMETER[\"Latitude_Of_Center\",45.3091666666667],UNIT[\"Meter\",1.0]]";
    const std::string fromText = withoutNotes(
        transformPointsOutput(std::string("'") + kMichigan + "' EPSG:4326", "620101.1107783297 384280.50250364095\n"));
    EXPECT_EQ(fromText, converted(nullptr, "3079", "620101.1107783297 384280.50250364095"));
    EXPECT_EQ(fromText, "-84.500000000 44.000000000\n");
}

// The registry replaces the Swiss shift from CH1903 to WGS 84 by a grid. Where the grid file is found the grid is
// taken, though the shift is as accurate; where it is not, the shift still converts, and the program says which file it
// did not find.
TEST(RegistryDefault, AShiftThatAGridReplacesConvertsWhereTheGridIsNotFound) {
    const std::filesystem::path built = test::buildPath("lib/CSDicts");
    const std::filesystem::path bare =
        std::filesystem::temp_directory_path() / ("registry-no-grids-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bare);
    for (const auto& file : std::filesystem::directory_iterator(built)) {
        if (file.is_regular_file()) std::filesystem::copy_file(file.path(), bare / file.path().filename());
    }
    const std::string withoutGrids = transformPointsOutput("EPSG:4149 EPSG:4326", "8.225 46.815\n", bare);
    // The grid asked for by name is refused with the file that is not found, as the default choice passes it over.
    const std::string viaGrid =
        transformPointsOutput("--via CH1903toWGS843~7788 EPSG:4149 EPSG:4326", "8.225 46.815\n", bare);
    std::filesystem::remove_all(bare);
    EXPECT_NE(withoutGrids.find("using CH1903toWGS842~1766"), std::string::npos) << withoutGrids;
    const std::string passedOver = "not using CH1903toWGS843~7788: ";
    const std::size_t note = withoutGrids.find(passedOver);
    ASSERT_NE(note, std::string::npos) << withoutGrids;
    const std::string reason =
        withoutGrids.substr(note + passedOver.size(), withoutGrids.find('\n', note) - note - passedOver.size());
    EXPECT_NE(reason.find((bare / "grids").string()), std::string::npos) << reason;
    EXPECT_TRUE(viaGrid.starts_with("transform-points: cannot convert from EPSG:4149 to EPSG:4326: ")) << viaGrid;
    EXPECT_NE(viaGrid.find("(" + reason + ")\n"), std::string::npos) << viaGrid;
    EXPECT_EQ(withoutNotes(withoutGrids), converted("CH1903toWGS842~1766", "4149", "8.225 46.815"));

    const std::string atHome = converted(nullptr, "4149", "8.225 46.815");
    if (std::filesystem::exists(built / "grids/CHENyx06_ETRS.gsb") ||
        std::filesystem::exists(built / "grids/CHENYX06_etrs.gsb"))
        EXPECT_EQ(atHome, converted("CH1903toWGS843~7788", "4149", "8.225 46.815"));
    else
        EXPECT_EQ(atHome, converted("CH1903toWGS842~1766", "4149", "8.225 46.815"));
}

}  // namespace

// Every system that the registry gave the dictionaries sets up, and takes the middle of its area of use to the grid
// and back: a parameter lost or misplaced on the way from the registry shows as a refusal or a point that moves.
TEST(RegistryReference, SetsUpEverySystemAndReturnsTheMiddleOfItsArea) {
    ASSERT_EQ(CS_dictionaryDirSet(test::buildPath("lib/CSDicts").c_str()), 0);
    CS_userDictionaryDirSet(nullptr);
    std::vector<cs_Csdef_> systems;
    ASSERT_GT(CS_csDictGetAll(systems), 5000);
    std::string faults;
    int tried = 0;
    for (const cs_Csdef_& system : systems) {
        if (system.epsgCode == 0 || !system.geographicRange.isSet()) continue;
        ++tried;
        const CoordsysSetupPtr setup = CS_csSetupByName(textOf(system.key));
        if (!setup) {
            faults += common::format("%s: %s\n", textOf(system.key).data(), CS_lastErrorMessage);
            continue;
        }
        // An area across the antimeridian runs east past 180, and one all around the earth has its system's origin in
        // it. A longitude that comes back a whole turn away is the same.
        const Box& range = system.geographicRange;
        const bool isCircle = range.max.x - range.min.x >= 360;
        cs_Csdef_ origin = system;
        CS_csDefOriginFill(origin);
        const double ll[3] = {isCircle ? origin.originLongitude : (range.min.x + range.max.x) / 2,
                              (range.min.y + range.max.y) / 2, 0};
        double xy[3], back[3];
        const int there = CS_geographicToCs(*setup, xy, ll);
        const int again = CS_csToGeographic(*setup, back, xy);
        if (there < 0 || again < 0 || std::fabs(std::remainder(back[0] - ll[0], 360)) > 1e-7 ||
            std::fabs(back[1] - ll[1]) > 1e-7)
            faults += common::format("%s: %.9f %.9f to %.9f %.9f\n", textOf(system.key).data(), ll[0], ll[1], back[0],
                                     back[1]);
    }
    EXPECT_GT(tried, 5000);
    EXPECT_TRUE(faults.empty()) << faults;
}

// Systems whose datum the registry turns by a longitude rotation to another datum: between the two the answer is that
// rotation alone, whatever shifts each datum has to WGS 84. NTF (Paris) counts in grads from Paris; MGI (Ferro) from
// Ferro; Tokyo 1892 is turned by 10.405" at Greenwich. Under ONGD14 the registry's only shift to WGS 84 between the
// geographic systems is the null one.
TEST(RegistryData, TurnsLongitudesByTheRegistrysRotationAlone) {
    constexpr double kParis = 2.5969213 * 0.9, kFerro = -(17 + 40.0 / 60), kTokyo1892 = 10.405 / 3600;
    struct Case {
        const char *source, *target;
        double lon, lat, x, y;
    };
    for (const Case& c : {
             Case{"4807", "4275", 2.5, 51, 2.5 * 0.9 + kParis, 51 * 0.9},
             Case{"4807", "4275", -3.5, 47.5, -3.5 * 0.9 + kParis, 47.5 * 0.9},
             Case{"4805", "4312", 31.5, 47.8, 31.5 + kFerro, 47.8},
             Case{"5132", "4162", 127.5, 37.5, 127.5 + kTokyo1892, 37.5},
             Case{"5132", "4301", 127.5, 37.5, 127.5 + kTokyo1892, 37.5},
             Case{"4162", "5132", 128, 36, 128 - kTokyo1892, 36},
             Case{"7373", "4326", 57, 21, 57, 21},
         }) {
        const RegistryCase line{"datum", c.source, c.target, c.lon, c.lat, c.x, c.y, "", ""};
        const std::vector<Answer> answers = transformPoints({&line});
        ASSERT_EQ(answers.size(), 1U) << c.source << " " << c.target;
        ASSERT_TRUE(answers[0].converted) << c.source << " " << c.target << ": " << answers[0].text;
        EXPECT_NEAR(answers[0].x, c.x, 1e-8) << c.source << " " << c.target;
        EXPECT_NEAR(answers[0].y, c.y, 1e-8) << c.source << " " << c.target;
    }
}

// A system on a datum turned from another takes to WGS 84 the shift that the registry's operation for it names, and not
// the other datum's default: the same as the other datum's system through that shift, at the turned longitude. Where
// that operation serves a part of the system's area only (Monte Mario's, Sardinia), the turned datum takes the other
// datum's transformation for the whole of it.
TEST(RegistryData, ShiftsATurnedDatumByTheRegistrysOperationForIt) {
    struct Case {
        const char *turned, *other, *shift;
        double lon, lat, otherLon, otherLat;
    };
    for (const Case& c : {
             Case{"4807", "4275", "NTFtoWGS841~1193", 1, 51, 0.9 + 2.5969213 * 0.9, 51 * 0.9},
             Case{"4802", "4218", "Bogota1975toWGS841~1125", 0.5, 4.5, 0.5 - (74 + 4.0 / 60 + 51.3 / 3600), 4.5},
             Case{"4806", "4265", "MonteMariotoWGS844~1660", 0.5, 42, 0.5 + 12 + 27.0 / 60 + 8.4 / 3600, 42},
         }) {
        const RegistryCase turned{"datum", c.turned, "4326", c.lon, c.lat, 0, 0, "", ""};
        const std::vector<Answer> answers = transformPoints({&turned});
        const std::string expected =
            transformPointsOutput(common::format("--via %s EPSG:%s EPSG:4326", c.shift, c.other),
                                  common::format("%.12f %.12f\n", c.otherLon, c.otherLat));
        const common::Prefix<double> x = common::doublePrefix(expected);
        const common::Prefix<double> y = common::doublePrefix(CS_strTrim(std::string_view(expected).substr(x.length)));
        ASSERT_TRUE(x.length > 0 && y.length > 0) << expected;
        ASSERT_EQ(answers.size(), 1U) << c.turned;
        ASSERT_TRUE(answers[0].converted) << c.turned << ": " << answers[0].text;
        EXPECT_NEAR(answers[0].x, x.value, 2e-9) << c.turned;
        EXPECT_NEAR(answers[0].y, y.value, 2e-9) << c.turned;
    }
}

// The Cassini grids of Austria count westing and southing: the same system with easting and northing gives the
// opposite signs. The quadrant follows the registry's axes for every method.
TEST(RegistryData, CountsWestingAndSouthingWhereTheRegistrysAxesDo) {
    ASSERT_EQ(CS_dictionaryDirSet(test::buildPath("lib/CSDicts").c_str()), 0);
    CS_userDictionaryDirSet(nullptr);
    std::vector<cs_Csdef_> systems;
    ASSERT_GT(CS_csDictGetAll(systems), 5000);
    const auto byNumber = [&](int code) {
        return std::ranges::find(systems, code, [](const cs_Csdef_& s) { return static_cast<int>(s.epsgCode); });
    };
    for (const int code : {8044, 8045, 2065, 5513}) {
        const auto system = byNumber(code);
        ASSERT_NE(system, systems.end()) << code;
        EXPECT_EQ(system->quadrant, 3) << code;
        cs_Csdef_ eastNorth = *system;
        eastNorth.quadrant = 1;
        const CoordsysSetupPtr given = CS_csSetupFromDef(*system), plain = CS_csSetupFromDef(eastNorth);
        ASSERT_TRUE(given && plain) << code;
        const double ll[3] = {(system->geographicRange.min.x + system->geographicRange.max.x) / 2,
                              (system->geographicRange.min.y + system->geographicRange.max.y) / 2, 0};
        double xy[3], plainXy[3];
        ASSERT_GE(CS_geographicToCs(*given, xy, ll), 0);
        ASSERT_GE(CS_geographicToCs(*plain, plainXy, ll), 0);
        EXPECT_NEAR(xy[0], -plainXy[0] + 2 * system->falseEasting, 1e-6) << code;
        EXPECT_NEAR(xy[1], -plainXy[1] + 2 * system->falseNorthing, 1e-6) << code;
    }
    // A south-orientated transverse Mercator is orientated by its projection, and sets no quadrant of its own.
    const auto southern = byNumber(2046);
    ASSERT_NE(southern, systems.end());
    EXPECT_EQ(southern->quadrant, 1);
}
