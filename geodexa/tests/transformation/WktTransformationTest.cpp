#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>

#include "GeodexaTest.h"
#include "Wgs84Names.h"

using namespace Geodexa;

namespace {

// The client's road from two WKT texts, with a name map that knows the fixture's WGS84 systems.
class WktTransformationTest : public GeodexaTest {
protected:
    void SetUp() override {
        test::writeFile(dictionaries.system / "NameMapper.csv", fixture::wgs84Names().csv());
        start();
    }

    static HvCoordinateReferenceSystemDefinitionPtr fromWkt(const HvString& wkt) {
        HvCoordinateReferenceSystemDefinitionPtr system;
        EXPECT_EQ(FormatConverter::wktToDefinition(kWktDetect, wkt, system), eOk) << wkt;
        return system;
    }

    static HvString wktOf(const HvString& code) {
        HvString wkt;
        EXPECT_EQ(FormatConverter::idToWkt(kKeyName, code, kWktOgc, wkt), eOk) << code;
        return wkt;
    }
};

// A text of a name that no dictionary holds converts by its own parameters, to the same numbers.
TEST_F(WktTransformationTest, ConvertsBetweenSystemsGivenAsText) {
    const HvString utm = wktOf(L"UTM84-32N");
    HvString own = utm;
    ASSERT_EQ(own.replace(L"PROJCS[\"WGS 84 / UTM zone 32N\"", L"PROJCS[\"Zone 32 of my own\""), 1u) << utm;
    for (const HvString& target : {utm, own}) {
        const HvCoordinateReferenceSystemDefinitionPtr source = fromWkt(wktOf(L"LL84")), projected = fromWkt(target);
        ASSERT_NE(projected, nullptr);
        HvCoordinateReferenceSystemTransformationPtr transformation;
        ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(source, projected, transformation), eOk);
        double x = 10, y = 48;
        ASSERT_EQ(transformation->transform(x, y), eOk);
        EXPECT_NEAR(x, 574595.112, 0.001);
        EXPECT_NEAR(y, 5316784.009, 0.001);
    }
}

}  // namespace
