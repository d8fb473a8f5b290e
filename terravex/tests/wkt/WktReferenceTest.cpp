#include <common/NumberText.h>
#include <terravex/coordsys/Setup.h>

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
    std::istringstream file(test::readFile(test::referencePath("wkt.tsv")));
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::vector<std::string> columns;
        for (std::size_t at = 0; at <= line.size();) {
            const std::size_t tab = std::min(line.find('\t', at), line.size());
            columns.push_back(line.substr(at, tab - at));
            at = tab + 1;
        }
        if (columns.size() != 7) ADD_FAILURE() << line;
        if (columns.size() != 7) continue;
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

}  // namespace
