#include <data/NameTable.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <testing/Paths.h>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

// The client's road from two WKT texts, with a name map that knows the fixture's WGS84 systems.
class WktTransformationTest : public GeodexaTest {
protected:
    void SetUp() override {
        NameTable names(test::sourcePath("data/names"));
        names.add({NameType::Ellipsoid, "WGS84", {"WGS_1984"}, {}, {{"WGS 84", 7030}}});
        names.add({NameType::Datum, "WGS84", {"D_WGS_1984"}, {"WGS_1984"}, {{"World Geodetic System 1984", 6326}}});
        names.add({NameType::GeographicSystem, "LL84", {"GCS_WGS_1984"}, {}, {{"WGS 84", 4326}}});
        names.add({NameType::ProjectedSystem,
                   "UTM84-32N",
                   {"WGS_1984_UTM_Zone_32N"},
                   {},
                   {{"WGS 84 / UTM zone 32N", 32632}}});
        test::writeFile(dictionaries.system / "NameMapper.csv", names.csv());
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
