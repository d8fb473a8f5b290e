// The texts of wkt.tsv, converted through the API over the dictionaries that the build puts beside the module: from
// the text's own geographic system to the whole text, so that only its ellipsoid, meridian, projection and unit count.
#include <common/NumberText.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <testing/Files.h>
#include <testing/Paths.h>

#include <numbers>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

struct ReferenceText {
    std::string code, spelling;
    double longitude, latitude, x, y;
    std::string wkt;
};

std::vector<ReferenceText> referenceTexts() {
    std::vector<ReferenceText> texts;
    for (const std::vector<std::string>& columns : test::readTable(test::referencePath("wkt.tsv"), 7)) {
        const auto number = [&](int column) { return common::doublePrefix(columns[column]).value; };
        texts.push_back({columns[0], columns[1], number(2), number(3), number(4), number(5), columns[6]});
    }
    return texts;
}

// The first GEOGCS element of the text, brackets inside quotes passed over.
std::string geographicPart(const std::string& wkt) {
    const std::size_t start = wkt.find("GEOGCS[");
    if (start == std::string::npos) return {};
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = start; i < wkt.size(); ++i) {
        if (wkt[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (wkt[i] == '[') ++depth;
        if (wkt[i] == ']' && --depth == 0) return wkt.substr(start, i - start + 1);
    }
    return {};
}

// The number that follows the element's name in the text: the degrees of a PRIMEM, the radians of a UNIT.
double valueOf(const std::string& text, const std::string& element) {
    const std::size_t name = text.find(element + "[\"");
    const std::size_t comma = name == std::string::npos ? name : text.find("\",", name);
    return comma == std::string::npos ? 0 : common::doublePrefix(text.substr(comma + 2)).value;
}

class WktReference : public testing::Test {
protected:
    WktReference() { hvrxDynamicLinker()->loadModule(L"Geodexa"); }
    ~WktReference() override { EXPECT_TRUE(hvrxDynamicLinker()->unloadModule(L"Geodexa")); }

    const test::ScopedVariable systemPath{"KESTRAND_DICTIONARY_PATH", nullptr};
    const test::ScopedVariable engineDefault{"TERRAVEX_DIR", "/nonexistent"};
};

TEST_F(WktReference, ConvertsEveryTextFromItsOwnGeographicSystem) {
    const std::vector<ReferenceText> texts = referenceTexts();
    EXPECT_GT(texts.size(), 50U);
    for (const ReferenceText& text : texts) {
        SCOPED_TRACE(text.code + " " + text.spelling);
        HvCoordinateReferenceSystemDefinitionPtr geographic, system;
        ASSERT_EQ(
            FormatConverter::wktToDefinition(kWktDetect, HvString::fromUtf8(geographicPart(text.wkt)), geographic),
            eOk);
        ASSERT_EQ(FormatConverter::wktToDefinition(kWktDetect, HvString::fromUtf8(text.wkt), system), eOk);
        HvCoordinateReferenceSystemTransformationPtr transformation;
        const HvResult loaded = HvCoordinateReferenceSystemTransformation::load(geographic, system, transformation);
        EXPECT_EQ(loaded, eOk) << hvResultText(loaded);
        if (loaded != eOk) continue;

        CoordinateReferenceSystemType type = kNoCoordinateReferenceSystem;
        system->getType(type);
        double unitScale = 1;
        system->getUnitScale(unitScale);
        const double tolerance = type == kGeographic ? 1e-8 : 0.002 / unitScale;
        // The point in the terms of the text's own geographic system: from its meridian, in its unit.
        const std::string ownGeographic = geographicPart(text.wkt);
        const double unitDegrees = valueOf(ownGeographic, "UNIT") * 180 / std::numbers::pi;
        double x = (text.longitude - valueOf(ownGeographic, "PRIMEM")) / unitDegrees, y = text.latitude / unitDegrees;
        EXPECT_EQ(transformation->transform(x, y), eOk);
        EXPECT_NEAR(x, text.x, tolerance);
        EXPECT_NEAR(y, text.y, tolerance);
    }
}

// A datum whose longitudes the registry turns to another's (Tokyo 1892, by 10.405" to Tokyo) means the same by its
// EPSG code, by the registry's own text and by the text that the engine writes: systems at Greenwich, and the turn in
// the datum's shifts.
TEST_F(WktReference, ATurnedDatumConvertsAlikeByCodeAndByText) {
    const std::string geographic =
        R"(GEOGCS["Tokyo 1892",DATUM["Tokyo_1892",SPHEROID["Bessel 1841",6377397.155,299.1528128]],)"
        R"(PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]])";
    const std::string projected = R"(PROJCS["Tokyo 1892 / Korea East Sea Belt",)" + geographic +
                                  R"(,PROJECTION["Transverse_Mercator"],PARAMETER["latitude_of_origin",38],)"
                                  R"(PARAMETER["central_meridian",131],PARAMETER["scale_factor",1],)"
                                  R"(PARAMETER["false_easting",200000],PARAMETER["false_northing",500000],)"
                                  R"(UNIT["metre",1]])";
    const auto definition = [](const std::string& text) {
        HvCoordinateReferenceSystemDefinitionPtr system;
        EXPECT_EQ(FormatConverter::getCoordinateReferenceSystemDefinition(HvString::fromUtf8(text), system), eOk)
            << text;
        return system;
    };
    const auto written = [](const char* code, WktFlavor flavour) {
        HvString wkt;
        EXPECT_EQ(FormatConverter::idToWkt(kEpsgCode, HvString::fromUtf8(code), flavour, wkt), eOk) << code;
        return wkt.utf8();
    };
    // To WGS 84, the way the registry gives the shift; the other way the engine's exact inverse parts from the
    // registry's sign-changed parameters by 5 mm.
    const std::string toWgs84 = "EPSG:4326";
    const struct {
        std::string source, target;
        double east, north, x, y;
    } cases[] = {
        {"EPSG:5172", toWgs84, 111400, 432450, 129.9999453186, 37.3899311745},
        {projected, toWgs84, 111400, 432450, 129.9999453186, 37.3899311745},
        {written("5172", kWktOgc), toWgs84, 111400, 432450, 129.9999453186, 37.3899311745},
        {written("5172", kWktEsri), toWgs84, 111400, 432450, 129.9999453186, 37.3899311745},
        {"EPSG:5132", toWgs84, 130, 37.39, 130.0005210737, 37.3928386284},
        {geographic, toWgs84, 130, 37.39, 130.0005210737, 37.3928386284},
        {written("5132", kWktOgc), toWgs84, 130, 37.39, 130.0005210737, 37.3928386284},
        {"EPSG:5132", geographic, 130, 37.39, 130, 37.39},
    };
    for (const auto& [source, target, east, north, x, y] : cases) {
        SCOPED_TRACE(source + " to " + target);
        HvCoordinateReferenceSystemTransformationPtr transformation;
        ASSERT_EQ(
            HvCoordinateReferenceSystemTransformation::load(definition(source), definition(target), transformation),
            eOk);
        double u = east, v = north;
        ASSERT_EQ(transformation->transform(u, v), eOk);
        EXPECT_NEAR(u, x, 1e-8);
        EXPECT_NEAR(v, y, 1e-8);
    }
}

}  // namespace
