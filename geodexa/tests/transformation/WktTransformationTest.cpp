#include <geodexa/EngineMessage.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>

#include <numbers>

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

// A unit name that no flavour of WKT knows, in an ESRI text: the text is still read as ESRI, so its datum is the
// dictionary's and its unit the size it gives. A size that is no unit is refused, and the refusal names the unit.
TEST_F(WktTransformationTest, ConvertsAnEsriTextInAUnitOfItsOwnName) {
    const std::wstring text =
        L"PROJCS[\"Site\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
        L"298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],"
        L"PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",2485.5],PARAMETER[\"Central_Meridian\",9],"
        L"PARAMETER[\"Scale_Factor\",0.9996],UNIT[\"Furlong\",201.168]]";
    const HvCoordinateReferenceSystemDefinitionPtr furlongs = fromWkt(HvString(text));
    ASSERT_NE(furlongs, nullptr);
    HvCoordinateReferenceSystemTransformationPtr transformation;
    ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(fromWkt(wktOf(L"LL84")), furlongs, transformation), eOk)
        << getEngineMessage().utf8();
    // UTM zone 32N's 574595.112 5316784.009, with its false easting of 500,000 m given in furlongs.
    double x = 10, y = 48;
    ASSERT_EQ(transformation->transform(x, y), eOk);
    EXPECT_NEAR(x * 201.168, 574595.112 - 500000 + 2485.5 * 201.168, 0.001);
    EXPECT_NEAR(y * 201.168, 5316784.009, 0.001);

    HvString zero = HvString(text);
    ASSERT_EQ(zero.replace(L"201.168", L"0"), 1u);
    HvCoordinateReferenceSystemDefinitionPtr refused;
    EXPECT_NE(FormatConverter::wktToDefinition(kWktDetect, zero, refused), eOk);
    EXPECT_NE(getEngineMessage().utf8().find("(Furlong)"), std::string::npos) << getEngineMessage().utf8();
}

// A geographic text on the WGS84 ellipsoid with the datum and shift given.
HvString geographicText(const std::wstring& datum, const std::wstring& shift) {
    return HvString(L"GEOGCS[\"Own\",DATUM[\"" + datum + L"\",SPHEROID[\"WGS 84\",6378137,298.257223563]" + shift +
                    L"],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]");
}

// A datum that the dictionaries know is theirs where the text gives it their shift; one they do not know, or one of
// theirs with another shift, converts by the text's own parameters, both ways, and without them cannot be shifted at
// all.
TEST_F(WktTransformationTest, ATextsDatumConvertsByTheDictionaryOrByItsOwnShift) {
    const HvCoordinateReferenceSystemDefinitionPtr wgs84 = fromWkt(wktOf(L"LL84"));
    // 100 m east at the origin of longitude and latitude.
    const double east = 100 / 6378137.0 * 180 / std::numbers::pi;
    struct Case {
        const wchar_t *datum, *shift;
        double longitude;
    };
    for (const Case& c :
         {Case{L"WGS_1984", L",TOWGS84[0,0,0,0,0,0,0]", 0}, Case{L"WGS_1984", L",TOWGS84[0,100,0,0,0,0,0]", east},
          Case{L"Own_Datum", L",TOWGS84[0,100,0]", east}, Case{L"Own_Datum", L",TOWGS84[0,100,0,0,0,0,0]", east}}) {
        SCOPED_TRACE(std::wstring(c.datum) + c.shift);
        const HvCoordinateReferenceSystemDefinitionPtr own = fromWkt(geographicText(c.datum, c.shift));
        ASSERT_NE(own, nullptr);
        for (const bool toWgs84 : {true, false}) {
            HvCoordinateReferenceSystemTransformationPtr transformation;
            ASSERT_EQ(HvCoordinateReferenceSystemTransformation::load(toWgs84 ? own : wgs84, toWgs84 ? wgs84 : own,
                                                                      transformation),
                      eOk);
            double x = 0, y = 0;
            ASSERT_EQ(transformation->transform(x, y), eOk);
            EXPECT_NEAR(x, toWgs84 ? c.longitude : -c.longitude, 1e-9);
            EXPECT_NEAR(y, 0, 1e-9);
        }
    }
    const HvCoordinateReferenceSystemDefinitionPtr unshifted = fromWkt(geographicText(L"Own_Datum", L""));
    ASSERT_NE(unshifted, nullptr);
    HvCoordinateReferenceSystemTransformationPtr transformation;
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(unshifted, wgs84, transformation), eNotApplicable);
    EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(unshifted, unshifted, transformation), eOk);
}

}  // namespace
