#include <common/NumberText.h>
#include <terravex/coordsys/Setup.h>
#include <terravex/wkt/WktWriter.h>

#include <cstdio>
#include <fstream>
#include <numbers>

#include <common/Format.h>

#include "ReferenceFile.h"
#include "wkt/WktFixture.h"

namespace {

struct ReferenceText {
    std::string code, spelling;
    double ll[3], xy[3];
    std::string wkt;
};

// The lines of wkt.tsv: code, spelling, a point in degrees, the same in the system, and the text.
std::vector<ReferenceText> referenceTexts() {
    std::vector<ReferenceText> texts;
    for (const std::vector<std::string>& columns : test::readTable(test::referencePath("wkt.tsv"), 7)) {
        const auto number = [&](int column) { return common::doublePrefix(columns[column]).value; };
        texts.push_back({columns[0], columns[1], {number(2), number(3), 0}, {number(4), number(5), 0}, columns[6]});
    }
    return texts;
}

using WktReference = WktFixture;

TEST_F(WktReference, ReadsEveryTextAndMeetsItsPointBothWays) {
    const std::vector<ReferenceText> texts = referenceTexts();
    EXPECT_GT(texts.size(), 50U);
    for (const ReferenceText& text : texts) {
        SCOPED_TRACE(text.code + " " + text.spelling);
        const Error refusal = read(text.wkt);
        EXPECT_EQ(refusal, Error::None) << CS_lastErrorMessage;
        if (refusal != Error::None) continue;
        const CoordsysSetupPtr system = CS_csSetupFromDefs(cs, &dt, el);
        EXPECT_TRUE(system) << CS_lastErrorMessage;
        if (!system) continue;
        const bool isGeographic = system->isGeographic();
        const double tolerance = isGeographic ? 1e-8 : 0.002 / cs.unitScale;
        double xy[3], ll[3];
        CS_geographicToCs(*system, xy, text.ll);
        EXPECT_NEAR(xy[0], text.xy[0], tolerance);
        EXPECT_NEAR(xy[1], text.xy[1], tolerance);
        CS_csToGeographic(*system, ll, text.xy);
        EXPECT_LT(groundDistance(ll, text.ll), 0.002);
    }
}

// Another reader of WKT, Debian's python3-pyproj, takes lines of a tag, a text, and a longitude and latitude in degrees
// from Greenwich; it answers each with the tag and the point in the text's system, or with "error" and why.
constexpr char kOtherReader[] = R"(
import math, sys, pyproj
for line in sys.stdin:
    tag, wkt, lon, lat = line.rstrip("\n").split("\t")
    try:
        crs = pyproj.CRS.from_wkt(wkt)
        base = crs.geodetic_crs
        meridian = base.prime_meridian.longitude * base.prime_meridian.unit_conversion_factor * 180 / math.pi
        toUnit = math.pi / 180 / base.axis_info[0].unit_conversion_factor
        lam, phi = (float(lon) - meridian) * toUnit, float(lat) * toUnit
        x, y = (lam, phi) if crs.is_geographic else pyproj.Transformer.from_crs(base, crs, always_xy=True).transform(lam, phi)
        print(tag, x, y, sep="\t")
    except Exception as error:
        print(tag, "error", str(error).replace("\n", " "), sep="\t")
)";

constexpr char kPython[] = "/usr/bin/python3";

bool hasOtherReader() { return std::system((std::string(kPython) + " -c 'import pyproj' 2>/dev/null").c_str()) == 0; }

// The other reader's answer for each line, by its tag.
std::map<std::string, std::string> readElsewhere(const std::string& lines) {
    const test::TempDir directory;
    test::writeFile(directory / "reader.py", kOtherReader);
    test::writeFile(directory / "in.tsv", lines);
    const std::string command = std::string(kPython) + " '" + (directory / "reader.py").string() + "' < '" +
                                (directory / "in.tsv").string() + "' > '" + (directory / "out.tsv").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::map<std::string, std::string> answers;
    std::istringstream out(test::readFile(directory / "out.tsv"));
    for (std::string line; std::getline(out, line);) {
        const std::size_t tab = line.find('\t');
        answers[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return answers;
}

// What the writers write, another reader reads as the same system: the reference point comes out where it should.
TEST_F(WktReference, WrittenTextsGiveTheSamePointToAnotherReader) {
    if (!hasOtherReader()) GTEST_SKIP() << "python3-pyproj is not installed";
    struct Written {
        const ReferenceText* reference;
        double tolerance;
    };
    std::map<std::string, Written> written;
    std::string lines;
    std::vector<ReferenceText> texts = referenceTexts();
    // The registry's S-JTSK / Krovak is the East North one turned round: a southing and a westing, given westing first
    // unless the axes say otherwise.
    for (const ReferenceText& text : std::vector(texts)) {
        constexpr std::string_view kEastNorth = R"(AXIS["Easting",EAST],AXIS["Northing",NORTH])";
        if (text.code != "5514" || text.spelling != "ogc" || text.wkt.find(kEastNorth) == std::string::npos) continue;
        texts.push_back({"5513",
                         "ogc",
                         {text.ll[0], text.ll[1], 0},
                         {-text.xy[1], -text.xy[0], 0},
                         replaced(text.wkt, kEastNorth, R"(AXIS["X",SOUTH],AXIS["Y",WEST])")});
        texts.push_back(
            {"5513",
             "ogc-bare",
             {text.ll[0], text.ll[1], 0},
             {-text.xy[0], -text.xy[1], 0},
             replaced(replaced(text.wkt, std::string(",") + std::string(kEastNorth), ""), " East North", "")});
    }
    for (const ReferenceText& text : texts) {
        if (read(text.wkt) != Error::None) continue;
        const double tolerance = textOf(cs.projection) == "LL" ? 1e-8 : 0.002 / cs.unitScale;
        for (const auto& [flavour, spelling] : {std::pair{WktFlavor::Ogc, "ogc"}, {WktFlavor::Esri, "esri"}}) {
            const std::string tag = text.code + "-" + text.spelling + "-as-" + spelling;
            char wkt[4096];
            // The ESRI spelling has no projection for some of them, and says so.
            if (csToWkt(wkt, sizeof wkt, flavour, &cs, &dt, &el, kWktMapNames) != 0) {
                EXPECT_EQ(CS_lastErrorCode, Error::WktProjectionUnnamed) << tag << ' ' << CS_lastErrorMessage;
                EXPECT_EQ(flavour, WktFlavor::Esri) << tag;
                continue;
            }
            written[tag] = {&text, tolerance};
            lines += common::format("%s\t%s\t%.12f\t%.12f\n", tag.c_str(), wkt, text.ll[0], text.ll[1]);
        }
    }
    const std::map<std::string, std::string> answers = readElsewhere(lines);
    for (const auto& [tag, text] : written) {
        SCOPED_TRACE(tag);
        const auto answer = answers.find(tag);
        ASSERT_NE(answer, answers.end());
        std::istringstream words(answer->second);
        double x = 0, y = 0;
        EXPECT_TRUE(words >> x >> y) << answer->second;
        EXPECT_NEAR(x, text.reference->xy[0], text.tolerance);
        EXPECT_NEAR(y, text.reference->xy[1], text.tolerance);
    }
}

}  // namespace
