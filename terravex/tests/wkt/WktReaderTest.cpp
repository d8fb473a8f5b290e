/*
 * Reads WKT texts into the fixture's records cs, dt and el, and checks the keys, flavour and
 * parameters found, the errors that refuse a text, and in places the coordinates that the records
 * give. Many texts are kWgs84 or kZone33 with one piece exchanged by replaced, so a case shows
 * what that one change does. Names and dictionary records have to be stored before the read that
 * should find them. The records and the error globals hold the outcome of the last read, so checks
 * on them follow it directly.
 */
#include <common/Format.h>
#include <common/NumberText.h>
#include <terravex/dictionary/NameLists.h>
#include <terravex/support/Angles.h>
#include <terravex/support/Units.h>
#include <terravex/wkt/WktElement.h>

#include "ReferenceFile.h"
#include "wkt/WktFixture.h"
#include "wkt/reading/ProjectionBuilder.h"

namespace {

using enum WktElementKind;
using testing::ElementsAre;
using WktReader = WktFixture;

// Tests splice into this text at fragments such as "563]" and "433]]", so its digits and brackets
// are part of their input. replaced exchanges the first match, and throws std::out_of_range when
// there is none.
const std::string kWgs84 = R"(GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.0,298.257223563]],)"
                           R"(PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]])";

// An ESRI text on WGS 84 under a name that nobody knows. The parameters are written "Name=1 Other=2".
std::string projected(const char* method, const std::string& parameters, const char* more = "") {
    // The list is split at blanks, so neither a name nor a value can hold one. Azimuth=30 becomes
    // ,PARAMETER["Azimuth",30] because the = is exchanged for the closing quote and the comma.
    std::string list;
    std::istringstream words(parameters);
    for (std::string word; words >> word;) list += ",PARAMETER[\"" + replaced(word, "=", "\",") + ']';
    // What more holds comes behind the linear unit, inside the outer bracket, which is where axes
    // and an authority go.
    return common::format(R"(PROJCS["Site",%s,PROJECTION["%s"]%s,UNIT["Meter",1.0]%s])", kWgs84.c_str(), method,
                          list.c_str(), more);
}

// Has to stay below kWgs84: both are filled at run time in the order of their definitions, and
// projected copies kWgs84 in. The values are those of the dictionary's UTM84-33N, though the name
// Site is unknown.
const std::string kZone33 =
    projected("Transverse_Mercator", "False_Easting=500000 Central_Meridian=15 Scale_Factor=0.9996");

TEST(WktElement, SplitsATolerantTree) {
    // The text mixes square and round brackets, line breaks, quotes doubled within a name, and an
    // end that closes nothing. The words before the quoted PROJCS are passed over, as the name
    // checked below shows.
    TrcWktElement root(
        "projcs[x] 12 NOTE PROJCS (\"a, \"\"b\"\")\",\r\n EXTENSION[\"e\",ELLIPSOID[\"s\", 7 ,\"8\"]],"
        "AXIS(\"Lat\",\r\n north) , 5, UNIT[\"u\",2");
    ASSERT_TRUE(root.parseChildren());
    EXPECT_EQ(root.getKind(), ProjCs);
    EXPECT_EQ(root.getName(), "a, \"\"b\"\")");
    // Children point back to their parent. Copying and assigning both have to turn those pointers
    // to the new tree, or they would still lead into the old one.
    const TrcWktElement copy = root;
    // ELLIPSOID counts as the kind Spheroid, and is found although it sits inside EXTENSION and
    // not directly under the root.
    const TrcWktElement* spheroid = copy.childByKind(Spheroid);
    EXPECT_EQ(spheroid->getParent(), &copy);
    EXPECT_EQ(spheroid->fieldCount(), 2U);
    TrcWktElement assigned("UNIT[\"u\",1]");
    assigned = copy;
    EXPECT_EQ(assigned.childByKind(Spheroid)->getParent(), &assigned);
    // The name is not counted as a field, so field 0 is the 7. A quoted number is read like a bare
    // one, and a field past the end gives 0.
    EXPECT_THAT((std::array{spheroid->fieldLong(0), spheroid->fieldLong(1), spheroid->fieldLong(2)}),
                ElementsAre(7, 8, 0));
    EXPECT_EQ(root.childByKind(Axis)->axisNameKind(), WktAxisName::Lat);
    EXPECT_EQ(root.childByKind(Axis)->axisDirection(), WktAxisDirection::North);
    EXPECT_EQ(root.childByKind(Unit)->fieldDouble(0), 2);
    EXPECT_EQ(root.fieldText(1, false), "5");
    // A colon between the keyword and its bracket makes the keyword an unknown one.
    EXPECT_EQ(TrcWktElement("PROJCS:[]").getKind(), Unknown);
}

TEST_F(WktReader, DetectsTheSpelling) {
    const auto flavourOf = [this](const std::string& wkt) {
        // The record's flavour is looked at after a successful read alone; a refused text counts
        // as undetermined.
        return read(wkt) == Error::None ? WktFlavor{cs.wktFlavor} : WktFlavor::Undetermined;
    };
    EXPECT_EQ(flavourOf(kZone33), WktFlavor::Esri);
    EXPECT_EQ(flavourOf(replaced(replaced(kZone33, "Meter", "metre"), "D_WGS_1984", "WGS_1984")), WktFlavor::Ogc);
    // One projection name that no flavour has is enough to leave the whole text without a flavour.
    EXPECT_EQ(read(replaced(kZone33, "Transverse_Mercator", "Unheard_Of")), Error::WktFlavour);
    // A flavour given by the caller is not held against the spelling: these ESRI names are still
    // read under Epsg.
    EXPECT_EQ(read(kZone33, WktFlavor::Epsg), Error::None);
}

// A unit goes by its size, so a unit name that no flavour knows leaves the flavour to the other names: the ESRI text is
// read as ESRI, its datum is found, and only a size that is no unit is refused, naming the unit.
TEST_F(WktReader, ReadsAnUnknownUnitNameInTheFlavourOfTheOtherNames) {
    ASSERT_EQ(read(replaced(kZone33, "\"Meter\",1.0", "\"Furlong\",201.168")), Error::None) << CS_lastErrorMessage;
    EXPECT_EQ(WktFlavor{cs.wktFlavor}, WktFlavor::Esri);
    EXPECT_EQ(cs.unitScale, 201.168);
    EXPECT_STREQ(dt.key, "WGS84");
    // This size is 660 times the table's Foot, 660 x 0.3048006096012192 = 201.1684023368046; the
    // size above is 660 international feet.
    ASSERT_EQ(read(replaced(kZone33, "\"Meter\",1.0", "\"Furlong\",201.1684023368046")), Error::None);
    EXPECT_STREQ(cs.unit, "Furlong");
    const std::string grads = replaced(kWgs84, "\"Degree\",0.0174532925199433", "\"Gon_Of_Mine\",0.01570796326794897");
    ASSERT_EQ(read(grads), Error::None) << CS_lastErrorMessage;
    // Its unit keeps this system from being LL84, so the text's own name becomes the key, while
    // the datum is still found by its name.
    EXPECT_STREQ(cs.key, "GCS_WGS_1984");
    EXPECT_STREQ(dt.key, "WGS84");

    // Zero, a negative size and one beyond the earth are refused alike, and the message gives the
    // name from the text in brackets.
    for (const char* unit : {"\"Furlong\",0", "\"Furlong\",-201.168", "\"Furlong\",1e300"}) {
        EXPECT_EQ(read(replaced(kZone33, "\"Meter\",1.0", unit)), Error::WktUnit) << unit;
        EXPECT_THAT(CS_lastErrorMessage, testing::HasSubstr("(Furlong)")) << unit;
    }
    // Nothing that any flavour knows: no flavour at all.
    const std::string unknown = R"(GEOGCS["Mine",DATUM["Ours",SPHEROID["Round",6378137,298.257223563]],)"
                                R"(PRIMEM["Here",0],UNIT["Gon_Of_Mine",0.01570796326794897]])";
    EXPECT_EQ(read(unknown), Error::WktFlavour);
}

TEST_F(WktReader, FindsAParameterByTheEnginesNumber) {
    TrcWktElement root(kZone33);
    ASSERT_TRUE(root.parseChildren());
    // The number is the engine's, and the flavour chooses the spelling under which it is looked
    // for: 1 finds Central_Meridian and 105 Scale_Factor. A parameter that the text does not give,
    // or one spelled for another flavour, comes back as null.
    const TrcWktElement* meridian = root.parameterByNumber(WktFlavor::Esri, 1);
    ASSERT_NE(meridian, nullptr);
    EXPECT_EQ(meridian->fieldDouble(0), 15);
    EXPECT_EQ(root.parameterByNumber(WktFlavor::Esri, 105)->fieldDouble(0), 0.9996);
    EXPECT_EQ(root.parameterByNumber(WktFlavor::Esri, 2), nullptr);
    EXPECT_EQ(root.parameterByNumber(WktFlavor::Epsg, 1), nullptr);
}

TEST_F(WktReader, TellsTheTwoOracleSpellingsApartByTheirCodes) {
    // Of each pair of rows, the one with 3 in its third field spells the name with the code and
    // the one with 14 without it. The unit is spelled the same in both, so it cannot decide
    // between them; the datum and ellipsoid names do.
    test::writeFile(systemDirectory / "NameMapper.csv",
                    names.csv() +
                        "800000001,7,3,0,Decimal Degree,0,0\n800000001,7,14,0,Decimal Degree,0,0\n"
                        "800000002,12,3,0,WGS 84 (EPSG ID 6326),0,0\n800000002,12,14,0,WGS 84,0,0\n"
                        "800000003,9,3,0,WGS 84 (EPSG ID 7030),0,0\n800000003,9,14,0,WGS 84,0,0\n");
    // The mapper keeps the names it has loaded. Without this the lookups below could still be
    // answered from the file as it was before.
    NameMapperUnload();
    const auto flavourOf = [](const std::string& datum, const std::string& ellipsoid) {
        TrcWktElement root(common::format(
            R"x(GEOGCS["Longitude / Latitude (WGS 84)",DATUM["%s",SPHEROID["%s",6378137,298.257223563]],)x"
            R"(PRIMEM["Greenwich",0],UNIT["Decimal Degree",0.0174532925199433]])",
            datum.c_str(), ellipsoid.c_str()));
        return root.parseChildren() ? root.detectFlavour() : WktFlavor::Undetermined;
    };
    EXPECT_EQ(flavourOf("WGS 84 (EPSG ID 6326)", "WGS 84 (EPSG ID 7030)"), WktFlavor::Oracle);
    EXPECT_EQ(flavourOf("WGS 84", "WGS 84"), WktFlavor::Oracle9);
}

TEST_F(WktReader, ChoosesTheProjectionThatHoldsTheText) {
    // Parameters as well as the method choose the projection: a stereographic at latitude 45 is
    // oblique. Values that a method implies are filled in, such as the origin 90 of the north pole
    // form and the parallel 30 of Behrmann. Of two standard parallels the record holds 45 before
    // 33, though the text gives them the other way round.
    const struct {
        std::string wkt;
        const char* projection;
        double originLatitude, first, second = 0;
    } cases[] = {
        {projected("Lambert_Conformal_Conic", "Standard_Parallel_1=33 Standard_Parallel_2=45"), "LM", 0, 45, 33},
        {projected("Stereographic", "Latitude_Of_Origin=45"), "OSTERO", 45, 0},
        {projected("Polar_Stereographic", "Latitude_Of_Origin=-71"), "PSTEROSL", -90, -71},
        {projected("Stereographic_North_Pole", "Scale_Factor=0.994"), "PSTERO", 90, 0},
        {projected("Miller_Cylindrical", "Longitude_Of_Center=18"), "MILLER", 0, 18},
        {projected("Bonne", "Standard_Parallel_1=60"), "BONNE", 60, 0},
        {projected("Behrmann", "Central_Meridian=0"), "NEACYL", 0, 30},
        {projected("Hotine_Oblique_Mercator_Azimuth_Center", "Azimuth=30 Longitude_Of_Center=5"), "RSKEWC", 0, 5},
    };
    for (const auto& [wkt, projection, originLatitude, first, second] : cases) {
        ASSERT_EQ(read(wkt), Error::None) << wkt;
        EXPECT_STREQ(cs.projection, projection);
        EXPECT_THAT((std::array{cs.originLatitude, cs.parameters[0], cs.parameters[1]}),
                    ElementsAre(originLatitude, first, second))
            << wkt;
    }
}

// The engine turns an oblique Mercator's grid by the skew angle or the azimuth; a text's other angle is refused
// where the grids would part by more than a millimetre, which far from the natural origin is well under 1e-5 degree.
TEST_F(WktReader, TakesAnObliqueMercatorTurnOnlyWhereItHoldsTheGrid) {
    // Leaving off the last digits, 323.1301 for 323.1301023611, turns the grid by 2.4e-6 degree or
    // 4.1e-8 radian. That is 4 cm at 1,000 km from the point it turns about, far more than the
    // millimetre allowed.
    const std::string alaska =
        "Latitude_Of_Center=57 Longitude_Of_Center=-133.6666666666667 Azimuth=323.1301023611111 "
        "Scale_Factor=0.9999 False_Easting=5000000 False_Northing=-5000000 XY_Plane_Rotation=";
    // Azimuth and turn differ by 0.186 degree here and the text is still accepted, because the
    // turn is compared with the skew angle and not with the azimuth.
    const std::string borneo =
        "Latitude_Of_Center=4 Longitude_Of_Center=115 Azimuth=53.31580995 Scale_Factor=0.99984 "
        "False_Easting=0 False_Northing=0 XY_Plane_Rotation=";
    const struct {
        const char* method;
        std::string parameters;
        const char* projection;
    } cases[] = {
        {"Rectified_Skew_Orthomorphic_Natural_Origin", alaska + "323.1301023611111", "HOM1XY"},
        {"Rectified_Skew_Orthomorphic_Natural_Origin", alaska + "323.1301", nullptr},
        {"Rectified_Skew_Orthomorphic_Natural_Origin", alaska + "323.13011", nullptr},
        {"Rectified_Skew_Orthomorphic_Natural_Origin", borneo + "53.130102361", "RSKEW"},
        {"Rectified_Skew_Orthomorphic_Natural_Origin", borneo + "53.1301", nullptr},
        {"Rectified_Skew_Orthomorphic_Center", borneo + "53.130102361", "RSKEWC"},
        {"Rectified_Skew_Orthomorphic_Center", borneo + "53.1301", nullptr},
    };
    for (const auto& [method, parameters, projection] : cases) {
        const std::string wkt = projected(method, parameters);
        // A null projection marks a text that has to be refused.
        if (!projection) {
            EXPECT_EQ(read(wkt), Error::WktParameters) << wkt;
            continue;
        }
        ASSERT_EQ(read(wkt), Error::None) << wkt;
        EXPECT_STREQ(cs.projection, projection) << wkt;
    }
}

TEST_F(WktReader, RefusesWhatWouldBecomeAnotherSystem) {
    // The Hotine method was accepted above with its centre on the equator, where azimuth and skew
    // angle are equal. At latitude 27 they part, and the same method is refused.
    const std::string hotine = "Azimuth=52 Longitude_Of_Center=52 Latitude_Of_Center=27 ";
    const std::string krovak = "Pseudo_Standard_Parallel_1=78.5 Azimuth=30.3 Longitude_Of_Center=24.8 ";
    // The shapes refused here are no small errors: an inverse flattening of 0.5 means a flattening
    // of 2, 1.5 means 0.67, and the radius 637813.7 is a tenth of the earth's. A misspelled or
    // unsupported parameter is refused too, since dropping it would quietly describe another
    // system.
    const std::pair<std::string, Error> cases[] = {
        {replaced(kZone33, "False_Easting", "Flase_Easting"), Error::WktParameters},
        {projected("Cassini", "Scale_Factor=0.9999"), Error::WktParameters},
        {projected("Lambert_Conformal_Conic", "Standard_Parallel_1=44 Standard_Parallel_2=45 Scale_Factor=1.00004"),
         Error::WktParameters},
        {projected("Lambert_Conformal_Conic", "Standard_Parallel_1=44 Latitude_Of_Origin=45"), Error::WktParameters},
        {projected("Hotine_Oblique_Mercator_Azimuth_Center", hotine), Error::WktParameters},
        {projected("Rectified_Skew_Orthomorphic_Center", hotine + "XY_Plane_Rotation=52"), Error::WktParameters},
        {projected("Rectified_Skew_Orthomorphic_Natural_Origin", hotine + "XY_Plane_Rotation=1"), Error::WktParameters},
        {projected("Krovak", krovak + "Latitude_Of_Center=49.5 XY_Plane_Rotation=30"), Error::WktParameters},
        {projected("Krovak", krovak), Error::WktParameters},
        {projected("Equal_Earth", "Central_Meridian=0"), Error::WktProjection},
        {replaced(kZone33, "0.0174532925199433", "0"), Error::WktAngularUnit},
        {replaced(kZone33, "0.0174532925199433", "-0.0174532925199433"), Error::WktAngularUnit},
        {replaced(kZone33, "298.257223563", "0.5"), Error::InvalidEllipsoid},
        {replaced(kZone33, "\"Meter\",1.0", "\"Meter\",0"), Error::WktUnit},
        {replaced(kZone33, "0.9996", "0"), Error::InvalidScaleReduction},
        {replaced(kZone33, "6378137.0", "-6378137.0"), Error::WktNoSpheroid},
        {replaced(kZone33, "298.257223563", "1.5"), Error::InvalidEllipsoid},
        {replaced(kZone33, "298.257223563", "-298.257223563"), Error::InvalidEllipsoid},
        {replaced(kZone33, "6378137.0", "637813.7"), Error::InvalidEllipsoid},
        {replaced(kZone33, "D_WGS_1984", ""), Error::WktDatumUnnamed},
        // No dictionary would hold such a datum.
        {replaced(kZone33, "563]", "563],TOWGS84[50000.1,0,0]"), Error::InvalidDatum},
        {replaced(kZone33, "563]", "563],TOWGS84[0,0,-999999,0,0,0,0]"), Error::InvalidDatum},
        {replaced(kZone33, "563]", "563],TOWGS84[0,0,0,0,1e5,0,0]"), Error::InvalidDatum},
        {replaced(kZone33, "563]", "563],TOWGS84[0,0,0,0,0,0,1e6]"), Error::InvalidDatum},
        {replaced(kZone33, "563]", "563],TOWGS84[0,0,0,0,0,0,-1e6]"), Error::InvalidDatum},
        {replaced(kZone33, "DATUM", "DATE"), Error::WktNoDatum},
        // Axes that are no pair of one across and one along the meridian.
        {projected("Mercator", "Standard_Parallel_1=0", R"(,AXIS["Easting",EAST],AXIS["Easting",EAST])"),
         Error::WktParameters},
        {projected("Mercator", "Standard_Parallel_1=0", R"(,AXIS["Easting",UP],AXIS["Northing",NORTH])"),
         Error::WktParameters},
        {replaced(kWgs84, "433]]", R"(433],AXIS["Lat",NORTH],AXIS["Lat",SOUTH]])"), Error::WktMalformed},
        {"GEOCCS[\"x\"]", Error::WktWrongType},
        {"no text of the kind", Error::WktMalformed},
    };
    // The flavour is given, so that a misspelled name is reported by its own error and not as a
    // text without a flavour.
    for (const auto& [wkt, error] : cases) EXPECT_EQ(read(wkt, WktFlavor::Esri), error) << wkt;
    // Read once more because the loop has left the message of its last case behind. The message
    // shows the ellipsoid's key, made from WGS_1984 with a blank for the underscore.
    EXPECT_EQ(read(replaced(kZone33, "298.257223563", "1.5"), WktFlavor::Esri), Error::InvalidEllipsoid);
    EXPECT_STREQ(CS_lastErrorMessage, "Ellipsoid definition with key name WGS 1984 is invalid.");
    EXPECT_EQ(read(replaced(kZone33, "0.9996", "0"), WktFlavor::Esri), Error::InvalidScaleReduction);
    EXPECT_THAT(CS_lastErrorMessage, testing::EndsWith(":: Invalid scale reduction value encountered."));

    const char* const all = "False_Easting=0 False_Northing=0 Central_Meridian=0 Option=1";
    EXPECT_EQ(read(projected("Mollweide", all), WktFlavor::Esri), Error::None);
    // The bound belongs to what is accepted: 50000 passes here, and 50000.1 is refused in the
    // table above.
    EXPECT_EQ(read(replaced(kZone33, "563]", "563],TOWGS84[50000,-50000,0,0,50000,0,-2000]"), WktFlavor::Esri),
              Error::None);
}

// However slight a flattening, it is one: only 0 makes a sphere, and what is no shape of the earth is refused.
TEST_F(WktReader, ReadsEveryInverseFlatteningButZeroAsAFlattening) {
    for (const double inverse : {0.0, 298.257223563, 1000.0, 1000.5, 5000.0, 1e6, 1e12}) {
        ASSERT_EQ(read(replaced(kZone33, "298.257223563", common::shortestText(inverse)), WktFlavor::Esri), Error::None)
            << inverse;
        // Zero has to be caught before the division. For the rest, 1e12 gives a flattening of
        // 1e-12 and an eccentricity of about 1.4e-6; the product f * (2 - f) keeps its digits
        // there, where 1 - (1 - f) * (1 - f) would lose them.
        const double flattening = inverse == 0 ? 0 : 1 / inverse;
        EXPECT_DOUBLE_EQ(el.flattening, flattening) << inverse;
        EXPECT_DOUBLE_EQ(el.polarRadius, 6378137.0 * (1 - flattening)) << inverse;
        EXPECT_DOUBLE_EQ(el.eccentricity, std::sqrt(flattening * (2 - flattening))) << inverse;
    }
    // The first three give a flattening above 1. 200 gives 0.005, about one and a half times that
    // of WGS 84, and is refused as well.
    for (const char* inverse : {"0.1", "0.05", "1e-300", "200"}) {
        EXPECT_EQ(read(replaced(kZone33, "298.257223563", inverse), WktFlavor::Esri), Error::InvalidEllipsoid)
            << inverse;
    }
}

// Parameters that the engine has no slot for are still read: a mirror that the quadrant can give is taken, anything
// else refused, and so is a parameter given twice with two values.
TEST_F(WktReader, TakesOnlyTheScalesAndSpheresThatItCanGive) {
    // The parameters that the method needs are there already, so whatever more names is either an
    // extra or a repetition. False_Easting=500000 repeats a value and passes, while
    // False_Easting=0 contradicts it and is refused.
    const auto withTm = [](const char* more) {
        return projected("Transverse_Mercator",
                         std::string("False_Easting=500000 False_Northing=0 Central_Meridian=15 Scale_Factor=0.9996 "
                                     "Latitude_Of_Origin=0 ") +
                             more);
    };
    const auto withWebMercator = [](const char* more) {
        return projected("Mercator_Auxiliary_Sphere", std::string("False_Easting=0 False_Northing=0 "
                                                                  "Central_Meridian=0 Standard_Parallel_1=0 ") +
                                                          more);
    };
    // Quadrant 1 mirrors nothing, 2 mirrors x, 4 mirrors y and 3 both. The array hides the
    // fixture's read, which is why the calls below go through this.
    const std::pair<std::string, int> read[] = {
        {withTm(""), 1},
        {withTm("X_Scale=1 Y_Scale=1"), 1},
        {withTm("X_Scale=-1"), 2},
        {withTm("Y_Scale=-1.0"), 4},
        {withTm("X_Scale=-1 Y_Scale=-1"), 3},
        {withTm("False_Easting=500000"), 1},
        {withWebMercator(""), 1},
        {withWebMercator("Auxiliary_Sphere_Type=0"), 1},
    };
    for (const auto& [wkt, quadrant] : read) {
        ASSERT_EQ(this->read(wkt, WktFlavor::Esri), Error::None) << wkt;
        EXPECT_EQ(cs.quadrant, quadrant) << wkt;
    }
    for (const std::string& wkt :
         {withTm("X_Scale=2"), withTm("Y_Scale=0"), withTm("False_Easting=0"), withTm("Central_Meridian=9"),
          withWebMercator("Auxiliary_Sphere_Type=1"), withWebMercator("Auxiliary_Sphere_Type=2"),
          withWebMercator("Auxiliary_Sphere_Type=3")}) {
        EXPECT_EQ(this->read(wkt, WktFlavor::Esri), Error::WktParameters) << wkt;
    }
}

TEST_F(WktReader, SurvivesHostileText) {
    const auto repeated = [](std::string_view piece, int count = 100000) {
        std::string text;
        for (int i = 0; i < count; ++i) text += piece;
        return text;
    };
    // A hundred thousand elements, each opened inside the one before, have to end in an error and
    // not in exhausted stack.
    EXPECT_EQ(read(repeated("GEOGCS[\"a\",")), Error::WktMalformed);
    EXPECT_EQ(read(repeated("GEOGCS[\"a\",DATUM(\"b\",") + repeated("])")), Error::WktMalformed);
    // Breadth is not limited as depth is: 40,000 parameters side by side, about 920,000
    // characters, are read.
    EXPECT_EQ(read(replaced(kZone33, "PARAMETER", repeated("PARAMETER[\"Azimuth\",0],", 40000) + "PARAMETER")),
              Error::None);
    // The name alone has 1,000,000 characters, so the limit on a text's length lies above that.
    EXPECT_EQ(read(replaced(kZone33, "Site", repeated("Long name "))), Error::None);
    // Unknown elements count as well.
    const auto nested = [](int depth) {
        // The last bracket is taken off and put back behind the nest, so the system itself is the
        // first level. A depth of 3 ends the text in ,X[[]]].
        return kZone33.substr(0, kZone33.size() - 1) + ",X" + std::string(depth - 1, '[') +
               std::string(depth - 1, ']') + "]";
    };
    // kMaxDepth itself is still accepted, and one level more is refused, whether the flavour is
    // found or given.
    EXPECT_EQ(read(nested(TrcWktElement::kMaxDepth)), Error::None);
    EXPECT_EQ(read(nested(TrcWktElement::kMaxDepth + 1)), Error::WktMalformed);
    EXPECT_EQ(read(nested(TrcWktElement::kMaxDepth + 1), WktFlavor::Ogc), Error::WktMalformed);
    EXPECT_EQ(read(replaced(kZone33, "Site", std::string(TrcWktElement::kMaxLength, 'n'))), Error::WktMalformed);
    // The longest piece tried ends in UNIT["Meter", with its comma. One character more would give
    // the unit the value 1, and unclosed brackets alone do not make a text unreadable.
    for (std::size_t length = 0; length < kZone33.find("UNIT[\"Meter\",") + 14; ++length) {
        EXPECT_NE(read(kZone33.substr(0, length)), Error::None) << length;
    }
}

TEST_F(WktReader, TakesTheQuadrantFromTheDirections) {
    // A negative quadrant means that the axis along the meridian comes first. The direction counts
    // and not the letter: X pointing north behind Y pointing east is 1. The quadrant is relative
    // to the method, so west and south are 1 for the south orientated one.
    const struct {
        const char *method, *axes;
        int quadrant;
    } cases[] = {
        {"Cassini", R"(,AXIS["Y",NORTH],AXIS["X",EAST])", -1},
        {"Cassini", R"(,AXIS["Y",EAST],AXIS["X",NORTH])", 1},
        {"Cassini", R"(,AXIS["Northing",NORTH],AXIS["Easting",EAST])", -1},
        {"Cassini", R"(,AXIS["Westing",WEST],AXIS["Southing",SOUTH])", 3},
        {"Transverse_Mercator_South_Orientated", R"(,AXIS["Y",WEST],AXIS["X",SOUTH])", 1},
        {"Transverse_Mercator_South_Orientated", R"(,AXIS["X",EAST],AXIS["Y",SOUTH])", 2},
        {"Stereographic_North_Pole", R"(,AXIS["Easting",SOUTH],AXIS["Northing",SOUTH])", 1},
    };
    for (const auto& [method, axes, quadrant] : cases) {
        ASSERT_EQ(read(projected(method, "Central_Meridian=9", axes)), Error::None);
        EXPECT_EQ(cs.quadrant, quadrant) << axes;
    }
    // Both along the meridian is the polar form only in the same direction, and only for a map.
    for (const char* axes : {R"(,AXIS["E",EAST],AXIS["W",WEST])", R"(,AXIS["N",NORTH],AXIS["S",SOUTH])",
                             R"(,AXIS["Easting",EAST],AXIS["Height",UP])"}) {
        EXPECT_EQ(read(projected("Cassini", "Central_Meridian=9", axes)), Error::WktParameters) << axes;
    }
    // The closing bracket is taken off so that axes can be added inside the element.
    const std::string geographic = kWgs84.substr(0, kWgs84.size() - 1);
    EXPECT_EQ(read(geographic + R"(,AXIS["Lat",NORTH],AXIS["Lon",EAST]])"), Error::None);
    // Two axes along the meridian are no pair for a geographic system, even in the same direction.
    EXPECT_EQ(read(geographic + R"(,AXIS["Lat",NORTH],AXIS["Lat",NORTH]])"), Error::WktMalformed);
}

// The registry's S-JTSK / Krovak runs south and west, and is given westing first as the dictionaries give it, however
// a text spells it; its East North variant turns both round. Axes written out keep their order.
TEST_F(WktReader, ReadsKrovakAxesAsTheDictionariesGiveThem) {
    const std::string eastNorth =
        R"(PROJCS["S-JTSK / Krovak East North",GEOGCS["S-JTSK",DATUM["System_of_the_Unified_Trigonometrical_)"
        R"(Cadastral_Network",SPHEROID["Bessel 1841",6377397.155,299.1528128]],PRIMEM["Greenwich",0],)"
        R"(UNIT["degree",0.0174532925199433]],PROJECTION["Krovak"],PARAMETER["latitude_of_center",49.5],)"
        R"(PARAMETER["longitude_of_center",24.8333333333333],PARAMETER["azimuth",30.2881397527778],)"
        R"(PARAMETER["pseudo_standard_parallel_1",78.5],PARAMETER["scale_factor",0.9999],)"
        R"(PARAMETER["false_easting",0],PARAMETER["false_northing",0],UNIT["metre",1],AXIS["Easting",EAST],)"
        R"(AXIS["Northing",NORTH]])";
    // Writing the axes out as south and west gives the southing first, unlike the text without
    // axes, which gives the westing first.
    const std::string southWest =
        replaced(eastNorth, R"(AXIS["Easting",EAST],AXIS["Northing",NORTH])", R"(AXIS["X",SOUTH],AXIS["Y",WEST])");
    const std::string bare = replaced(eastNorth, R"(,AXIS["Easting",EAST],AXIS["Northing",NORTH])", "");
    // This text is itself a format with one %s, so it can hold no other percent sign. The place is
    // filled with nothing or with the scales and the rotation.
    const std::string esri =
        R"(PROJCS["S_JTSK_Krovak",GEOGCS["GCS_S_JTSK",DATUM["D_S_JTSK",SPHEROID["Bessel_1841",6377397.155,)"
        R"(299.1528128]],PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]],PROJECTION["Krovak"],)"
        R"(PARAMETER["False_Easting",0.0],PARAMETER["False_Northing",0.0],PARAMETER["Pseudo_Standard_Parallel_1",78.5],)"
        R"(PARAMETER["Scale_Factor",0.9999],PARAMETER["Azimuth",30.2881397527778],)"
        R"(PARAMETER["Longitude_Of_Center",24.8333333333333],PARAMETER["Latitude_Of_Center",49.5]%s,)"
        R"(UNIT["Meter",1.0]])";
    const auto esriWith = [&](const char* x, const char* y, const char* rotation) {
        return common::format(esri.c_str(), common::format(R"(,PARAMETER["X_Scale",%s],PARAMETER["Y_Scale",%s],)"
                                                           R"(PARAMETER["XY_Plane_Rotation",%s])",
                                                           x, y, rotation)
                                                .c_str());
    };
    // One point is expected in four arrangements. East North gives both values negated, (-456016,
    // -1185459); the bare texts give (456016, 1185459); the south and west axes give the southing
    // first.
    constexpr double kWesting = 456016.4863788, kSouthing = 1185459.2610221;
    const double ll[3] = {18.5814, 49.0953, 0};
    for (const auto& [wkt, flavour, x, y] :
         {std::tuple{eastNorth, WktFlavor::Ogc, -kWesting, -kSouthing},
          {southWest, WktFlavor::Ogc, kSouthing, kWesting},
          {bare, WktFlavor::Ogc, kWesting, kSouthing},
          {common::format(esri.c_str(), ""), WktFlavor::Esri, kWesting, kSouthing},
          {esriWith("1.0", "1.0", "0.0"), WktFlavor::Esri, kWesting, kSouthing},
          {esriWith("-1.0", "1.0", "90.0"), WktFlavor::Esri, -kWesting, -kSouthing}}) {
        ASSERT_EQ(read(wkt, flavour), Error::None) << CS_lastErrorMessage;
        // Set up from the records just read, so neither the datum nor the ellipsoid has to be in a
        // dictionary.
        const CoordsysSetupPtr system = CS_csSetupFromDefs(cs, &dt, el);
        ASSERT_TRUE(system);
        double xy[3];
        CS_geographicToCs(*system, xy, ll);
        EXPECT_NEAR(xy[0], x, 0.002) << wkt;
        EXPECT_NEAR(xy[1], y, 0.002) << wkt;
    }
    // Scales and turns that the engine cannot give are refused, not read as another system.
    for (const auto& [x, y, rotation] : {std::tuple{"-3", "1", "90"},
                                         {"1", "7", "90"},
                                         {"1", "1", "90"},
                                         {"-1", "1", "0"},
                                         {"1", "-1", "0"},
                                         {"1", "1", "45"}}) {
        // A quarter turn alone and a mirror alone are refused, though -1, 1 and 90 together passed
        // above as the East North form.
        EXPECT_EQ(read(esriWith(x, y, rotation), WktFlavor::Esri), Error::WktParameters)
            << x << ' ' << y << ' ' << rotation;
    }
}

// Web maps spell their sphere as a Mercator on WGS 84; only the name or a PROJ4 extension tells.
TEST_F(WktReader, ReadsThePseudoMercatorOfWebMaps) {
    const std::string mercator =
        R"(PROJCS["Web",GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],)"
        R"(PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]],PROJECTION["Mercator_1SP"],)"
        R"(PARAMETER["central_meridian",0],PARAMETER["scale_factor",1],PARAMETER["false_easting",0],)"
        R"(PARAMETER["false_northing",0],UNIT["metre",1],AXIS["Easting",EAST],AXIS["Northing",NORTH]%s])";
    // The extension names equal radii, which make a sphere, while the SPHEROID of the text stays
    // the WGS 84 ellipsoid.
    const std::string extension =
        R"(,EXTENSION["PROJ4","+proj=merc +a=6378137 +b=6378137 +lat_ts=0 +lon_0=0 +x_0=0 +y_0=0 +k=1 +units=m )"
        R"(+nadgrids=@null +wktext +no_defs"],AUTHORITY["EPSG","3857"])";
    const double ll[3] = {43.2, -15.3108, 0};
    const auto yOf = [&](const std::string& wkt) {
        EXPECT_EQ(read(wkt, WktFlavor::Ogc), Error::None) << CS_lastErrorMessage;
        const CoordsysSetupPtr system = CS_csSetupFromDefs(cs, &dt, el);
        // Zeros remain when the system cannot be set up, and the check of x then fails instead of
        // reading unset numbers.
        double xy[3] = {};
        if (system) CS_geographicToCs(*system, xy, ll);
        // x is the same on sphere and ellipsoid, 6378137 times the longitude in radians, so y has
        // to tell the two apart.
        EXPECT_NEAR(xy[0], 4809002.0022694, 0.002) << wkt;
        return xy[1];
    };
    EXPECT_NEAR(yOf(common::format(mercator.c_str(), extension.c_str())), -1725044.9582224, 0.002);
    EXPECT_STREQ(cs.projection, "MRCAT-PV");
    EXPECT_NEAR(yOf(replaced(common::format(mercator.c_str(), ""), "Web", "WGS 84 / Pseudo-Mercator")),
                -1725044.9582224, 0.002);
    // The y is negative, so adding the spherical value gives the difference between the two. On
    // the ellipsoid it has to be more than a kilometre.
    EXPECT_GT(std::fabs(yOf(common::format(mercator.c_str(), "")) + 1725044.9582224), 1000);
    EXPECT_STREQ(cs.projection, "MRCATK");
}

TEST_F(WktReader, MakesKeysAndShiftsForUnknownObjects) {
    // A datum name that neither the names nor the dictionaries hold, so a key has to be made for
    // it. North American Datum is shortened to NAD, and the system's key is built in the same way.
    const std::string unknown = replaced(kZone33, "D_WGS_1984", "D_North_American_Datum_1983");
    ASSERT_EQ(read(replaced(unknown, "Site", "North American Datum 1983 / UTM zone 33N")), Error::None);
    EXPECT_STREQ(cs.key, "NAD 1983.UTM-33N");
    EXPECT_STREQ(cs.datum, "NAD 1983");

    // The values choose the method: three shifts are geocentric, a scale among seven makes it
    // Bursa-Wolf, and three zeros mean the datum is WGS 84 itself.
    for (const auto& [values, method] : {std::pair{"1,2,3", DatumMethod::Geocentric},
                                         {"1,2,3,0,0,0,4", DatumMethod::BursaWolf},
                                         {"0,0,0", DatumMethod::Wgs84}}) {
        ASSERT_EQ(read(replaced(unknown, "563]", common::format("563],TOWGS84[%s]", values))), Error::None);
        EXPECT_EQ(dt.method, method);
    }
    ASSERT_EQ(read(replaced(kWgs84, "563]", "563], 1, 2, 3, 0, 0, 0, 1.000002"), WktFlavor::Oracle), Error::None);
    // This flavour gives the scale as a factor, and the record holds parts per million: (1.000002
    // - 1) x 1e6 = 2.
    EXPECT_NEAR(dt.shift.scale, 2, 1e-9);

    // 98169 is 32633 when it is cut to 16 bits.
    for (const auto& [authority, key] : {std::pair{R"("ESRI","32633")", "ESRI:32633"},
                                         {R"("EPSG","98169")", "EPSG:98169"},
                                         {R"("","32633")", "UTM84-33N"}}) {
        ASSERT_EQ(read(projected("Cassini", "Central_Meridian=9", common::format(",AUTHORITY[%s]", authority).c_str())),
                  Error::None);
        EXPECT_STREQ(cs.key, key);
    }
}

TEST_F(WktReader, KeysWhatOnlyTheRegistryKnowsByItsCode) {
    // The rows have no key, so the names are known but lead to no dictionary record, and the
    // registry's code has to serve as key.
    addName({NameType::Ellipsoid, "", {"Clarke_1866_Authalic_Sphere"}, {}, {{"Clarke 1866 Authalic Sphere", 7052}}});
    addName(
        {NameType::Datum, "", {"D_North_American_1983_CSRS"}, {}, {{"NAD83 Canadian Spatial Reference System", 6140}}});
    addName(
        {NameType::ProjectedSystem, "", {"NAD_1983_CSRS_UTM_Zone_33N_East"}, {}, {{"NAD83(CSRS) / UTM 33N", 2955}}});
    std::string wkt =
        replaced(replaced(kZone33, "563]", "563],TOWGS84[1,2,3]"), "D_WGS_1984", "D_North_American_1983_CSRS");
    // The quotes belong to the search: without them the first match would be inside GCS_WGS_1984.
    wkt = replaced(replaced(wkt, "\"WGS_1984\"", "\"Clarke_1866_Authalic_Sphere\""), "\"Site\"",
                   "\"NAD_1983_CSRS_UTM_Zone_33N_East\"");
    ASSERT_EQ(read(wkt), Error::None) << CS_lastErrorMessage;
    // Keys made from a name's registered code have two colons, and the one taken from a text's own
    // authority above has one.
    EXPECT_THAT((std::array<std::string, 5>{cs.key, cs.datum, dt.key, dt.ellipsoid, el.key}),
                ElementsAre("EPSG::2955", "EPSG::6140", "EPSG::6140", "EPSG::7052", "EPSG::7052"));

    // Oracle puts the code into the name.
    const std::string oracle = replaced(replaced(kWgs84, "D_WGS_1984", "An Unlisted Datum Of Long Name (EPSG ID 6140)"),
                                        "563]", "563], 1, 2, 3, 0, 0, 0, 0");
    ASSERT_EQ(read(oracle, WktFlavor::Oracle), Error::None) << CS_lastErrorMessage;
    EXPECT_STREQ(dt.key, "EPSG::6140");
}

// A datum's name is looked up whole, however much longer it is than a record's description.
TEST_F(WktReader, FindsADatumByANameLongerThanADescription) {
    const std::string name = "D_Reseau_Geodesique_des_Terres_Lointaines_et_des_Iles_Eparses_de_l_Ocean_2007";
    // Guards the premise: should the description field grow beyond this name, the test would no
    // longer try what it is for.
    ASSERT_GT(name.size(), sizeof dt.description);
    ASSERT_EQ(put(makeDatum("RGTLIE07")), 0);
    addName({NameType::Datum, "RGTLIE07", {name}, {}, {}});
    ASSERT_EQ(read(replaced(kWgs84, "D_WGS_1984", name)), Error::None) << CS_lastErrorMessage;
    EXPECT_THAT((std::array<std::string, 2>{cs.datum, dt.key}), ElementsAre("RGTLIE07", "RGTLIE07"));
}

// A datum that the registry names "ETRF2000 Poland" is "ETRF2000_Poland" in OGC texts and "D_ETRF2000_Poland" in ESRI
// ones, whether or not the ESRI names list it, and in a text of either flavour.
TEST_F(WktReader, FindsADatumByTheOgcSpellingBehindTheEsriPrefix) {
    cs_Dtdef_ pl2000 = makeDatum("PL2000");
    // With this method the datum agrees with the TOWGS84 of zeros in the second text; another
    // shift would make it a datum of its own.
    pl2000.method = DatumMethod::Wgs84;
    ASSERT_EQ(put(pl2000), 0);
    // The list of ESRI names is left empty, so D_ETRF2000_Poland can be found only by taking off
    // its prefix.
    addName({NameType::Datum, "PL2000", {}, {"ETRF2000_Poland"}, {{"ETRF2000 Poland", 1305}}});
    const std::string esri = replaced(kWgs84, "D_WGS_1984", "D_ETRF2000_Poland");
    const std::string ogc = replaced(replaced(esri, "GCS_WGS_1984", "ETRF2000-PL"), "Degree", "degree");
    for (const std::string& wkt : {esri, replaced(esri, "563]", "563],TOWGS84[0,0,0]"), ogc}) {
        for (const WktFlavor flavour : {WktFlavor::None, WktFlavor::Esri, WktFlavor::Ogc}) {
            ASSERT_EQ(read(wkt, flavour), Error::None) << wkt << CS_lastErrorMessage;
            EXPECT_THAT((std::array<std::string, 2>{cs.datum, dt.key}), ElementsAre("PL2000", "PL2000")) << wkt;
        }
    }
    // The prefix only: a name that is itself no spelling of the datum finds nothing.
    ASSERT_EQ(read(replaced(kWgs84, "D_WGS_1984", "ETRF2000_Poland_D_"), WktFlavor::Esri), Error::None);
    EXPECT_STRNE(dt.key, "PL2000");
}

TEST(WktProjectionCode, TakesAnOracleOperationNumberBeforeTheName) {
    using enum ProjectionCode;
    // The number decides here before the words do. An unlisted or negative number gives nothing,
    // and outside the Oracle flavour the same text is an ordinary, unknown name.
    for (const auto& [flavour, name, code] : {std::tuple{WktFlavor::Oracle, "Gauss (EPSG OP 16033)", Tm},
                                              {WktFlavor::Oracle, "Polar (EPSG OP 17293)", Psterosl},
                                              {WktFlavor::Oracle, "Krovak (EPSG OP 19952)", Krovak},
                                              {WktFlavor::Oracle, "Any (EPSG OP 19953)", None},
                                              {WktFlavor::Oracle, "Any (EPSG OP -16033)", None},
                                              {WktFlavor::Esri, "Gauss (EPSG OP 16033)", None}}) {
        EXPECT_EQ(wktProjectionCode(flavour, name), code) << name;
    }
}

TEST_F(WktReader, GivesACustomSystemItsDictionaryDatum) {
    // The meridian is moved to 16, where the dictionary has no system, so the text's name becomes
    // the key while datum and ellipsoid are still the dictionary's.
    ASSERT_EQ(read(replaced(kZone33, "\",15", "\",16")), Error::None);
    EXPECT_THAT((std::array<std::string, 5>{cs.key, cs.datum, dt.key, dt.ellipsoid, el.key}),
                ElementsAre("Site", "WGS84", "WGS84", "WGS84", "WGS84"));
    EXPECT_EQ(cs.parameters[0], 16);
    EXPECT_EQ(dt.method, DatumMethod::Wgs84);
    EXPECT_TRUE(CS_csSetupFromDef(cs));

    // An inverse flattening of 0 makes a sphere, which is not the dictionary's WGS84. The datum
    // then gets a key of its own, from its name without the D_ and with a blank for the
    // underscore.
    ASSERT_EQ(read(replaced(kZone33, "298.257223563", "0")), Error::None);
    EXPECT_THAT((std::array<std::string, 2>{cs.key, cs.datum}), ElementsAre("Site", "WGS 1984"));
}

TEST_F(WktReader, FindsAnEqualSystemOnlyOnTheSameDatum) {
    // Equal to UTM84-33N in all but key and group. As "A-" sorts before "UTM84", taking the first
    // equal system by key would choose this one.
    cs_Csdef_ legacy = makeSystem("A-Legacy", "UTM", {33, 1});
    setText(legacy.group, "LEGACY");
    cs_Dtdef_ other = makeDatum("Other");
    other.method = DatumMethod::Etrf89;
    for (const cs_Dtdef_& datum : {other, makeDatum("Bare")}) put(datum);
    for (const cs_Csdef_& system :
         {legacy, makeSystem("A-Other", "UTM", {33, 1}, "Other"), makeSystem("A-Bare", "UTM", {33, 1}, "Bare")})
        put(system);
    ASSERT_EQ(read(kZone33), Error::None);
    EXPECT_STREQ(cs.key, "UTM84-33N");
    // The numbers still match, but on an unknown datum they are no dictionary system, and the text
    // keeps its own name.
    ASSERT_EQ(read(replaced(kZone33, "D_WGS_1984", "D_Unknown")), Error::None);
    EXPECT_STREQ(cs.key, "Site");

    // From here on puts go to the user's dictionary. The same key with zone 34 stands in front of
    // the shipped system, which is then no longer equal to the text, so the one in the legacy
    // group is the best that is left.
    useUserDirectory();
    put(makeSystem("UTM84-33N", "UTM", {34, 1}));
    ASSERT_EQ(read(kZone33), Error::None);
    EXPECT_STREQ(cs.key, "A-Legacy");
}

TEST_F(WktReader, KnowsASystemByItsName) {
    // 70 letters and 10 more characters make 80, and the name has to be looked up whole to be
    // found.
    const std::string longName = std::string(70, 'N') + " of 80 end";
    addName({NameType::ProjectedSystem, "Long", {longName}});
    ASSERT_EQ(read(replaced(kZone33, "Site", longName)), Error::None);
    EXPECT_STREQ(cs.key, "Long");

    // The system's name is known, but the text brings a datum of its own with a shift, and that
    // datum is kept.
    const std::string shifted = replaced(replaced(kZone33, "563]", "563],TOWGS84[1,2,3]"), "D_WGS_1984", "D_Mine");
    ASSERT_EQ(read(replaced(shifted, "Site", "WGS_1984_UTM_Zone_33N")), Error::None);
    EXPECT_STREQ(cs.datum, "Mine");

    // Neither the method nor the parameters say anything here, so the projection is taken from the
    // dictionary system of that name.
    ASSERT_EQ(read(replaced(projected("Unheard_Of", ""), "Site", "WGS_1984_UTM_Zone_33N"), WktFlavor::Esri),
              Error::None);
    EXPECT_STREQ(cs.projection, "UTM");
}

TEST_F(WktReader, NamesAGeographicSystemOnlyWhenItsMeridianAndUnitAgree) {
    ASSERT_EQ(read(kWgs84), Error::None);
    EXPECT_STREQ(cs.key, "LL84");
    const std::string paris = replaced(kWgs84, "\"Greenwich\",0.0", "\"Paris\",2.33722917");
    const std::string grads = replaced(kWgs84, "\"Degree\",0.0174532925199433", "\"Grad\",0.01570796326794897");
    // The registered code does not overrule the text: with the meridian of Paris this is still not
    // LL84. Meridian and unit belong to the system and not to the datum, which stays WGS84.
    const std::string registered = paris.substr(0, paris.size() - 1) + ",AUTHORITY[\"EPSG\",4326]]";
    for (const std::string& wkt : {paris, grads, registered}) {
        ASSERT_EQ(read(wkt), Error::None) << wkt;
        EXPECT_STRNE(cs.key, "LL84") << wkt;
        EXPECT_STREQ(cs.datum, "WGS84") << wkt;
    }
}

TEST_F(WktReader, NamesNoEllipsoidOrDatumOfOtherRadii) {
    // The names still say WGS 84 while the radii are those of another ellipsoid, so trusting the
    // names would give the wrong figure of the earth.
    const std::string international = replaced(kWgs84, "6378137.0,298.257223563]", "6378388.0,297.0],TOWGS84[1,2,3]");
    for (const std::string& wkt : {international, replaced(international, "GCS_WGS_1984", "Mine")}) {
        ASSERT_EQ(read(wkt), Error::None) << wkt;
        EXPECT_STRNE(el.key, "WGS84");
        EXPECT_STRNE(dt.key, "WGS84");
        // New keys have to agree across the three records, or the system would refer to a datum
        // that it was not read with.
        EXPECT_STREQ(cs.datum, dt.key);
        EXPECT_STREQ(dt.ellipsoid, el.key);
        EXPECT_DOUBLE_EQ(el.equatorialRadius, 6378388.0);
    }
    // A shift of zeros is what WGS84 itself has, so this one does not make a new datum.
    ASSERT_EQ(read(replaced(kWgs84, "298.257223563]", "298.257223563],TOWGS84[0,0,0]")), Error::None);
    EXPECT_STREQ(el.key, "WGS84");
    EXPECT_STREQ(dt.key, "WGS84");
}

// A dictionary datum's name keeps its key where the text gives the dictionary's shift, to the digits that texts keep of
// it, or none; a text that gives another shift has a datum of its own, under a key that no dictionary datum has.
TEST_F(WktReader, NamesNoDictionaryDatumForAnotherShift) {
    cs_Dtdef_ ed50 = makeDatum("ED50", "INTNL");
    ed50.method = DatumMethod::Geocentric;
    ed50.shift = {{-87, -98, -121}, {}, 0};
    cs_Dtdef_ turned = makeDatum("TURNED", "INTNL");
    turned.method = DatumMethod::SevenParameter;
    turned.shift = {{-116.641, -56.931, -110.559}, {0.893, 0.921, -0.917}, -3.52};
    for (const cs_Dtdef_& datum : {ed50, turned}) ASSERT_EQ(put(datum), 0);
    // 6378388 x (1 - 1/297) is 6356911.946, so this record and the text's 297.0 are one ellipsoid.
    // With other radii the datum could not keep its key either.
    ASSERT_EQ(put(makeEllipsoid("INTNL", 6378388.0, 6356911.946)), 0);
    const auto text = [](const char* name, const char* shift) {
        return replaced(replaced(kWgs84, "D_WGS_1984", name), "\"WGS_1984\",6378137.0,298.257223563]",
                        std::string("\"International_1924\",6378388.0,297.0]") + shift);
    };
    // -87.00004 is 0.04 mm off and still the same shift; a scale of 1 more is not. The record of
    // TURNED has its rotations with signs opposite to those in the text, so the text with the
    // record's own signs is another shift.
    const struct {
        const char *name, *shift;
        bool isDictionarys;
    } cases[] = {
        {"ED50", "", true},
        {"ED50", ",TOWGS84[-87,-98,-121]", true},
        {"ED50", ",TOWGS84[-87.00004,-98,-121,0,0,0,0]", true},
        {"ED50", ",TOWGS84[-500,0,0,0,0,0,0]", false},
        {"ED50", ",TOWGS84[0,0,0,0,0,0,0]", false},
        {"ED50", ",TOWGS84[-87,-98,-121,0,0,0,1]", false},
        {"TURNED", ",TOWGS84[-116.641,-56.931,-110.559,-0.893,-0.921,0.917,-3.52]", true},
        {"TURNED", ",TOWGS84[-116.641,-56.931,-110.559,0.893,0.921,-0.917,-3.52]", false},
        {"TURNED", ",TOWGS84[-116.641,-56.931,-110.559]", false},
    };
    for (const auto& [name, shift, isDictionarys] : cases) {
        ASSERT_EQ(read(text(name, shift)), Error::None) << name << shift << CS_lastErrorMessage;
        EXPECT_EQ(std::string_view(dt.key) == name, isDictionarys) << name << shift;
        // A shift of its own must not only miss the expected key but also get one that no
        // dictionary datum has.
        EXPECT_EQ(CS_dtNameKnown(dt.key) > 0, isDictionarys) << name << shift << ": " << dt.key;
        EXPECT_STREQ(cs.datum, dt.key);
    }
}

TEST_F(WktReader, ReadsALocalSystemByItsUnitName) {
    // The name goes before the size: Foot_US gives Foot although the text says 1. West and north
    // give quadrant 2, and the system has an ellipsoid but no datum.
    ASSERT_EQ(read(R"(LOCAL_CS["Plant",LOCAL_DATUM["d",0],UNIT["Foot_US",1],AXIS["X",WEST],AXIS["Y",NORTH]])"),
              Error::None);
    EXPECT_THAT((std::array<std::string, 4>{cs.projection, cs.unit, cs.datum, cs.ellipsoid}),
                ElementsAre("NERTH", "Foot", "", "WGS84"));
    EXPECT_EQ(cs.quadrant, 2);

    // A name that no table knows leaves the size to decide: a unit of the table that has it, else the text's own.
    const std::string strides = R"(LOCAL_CS["Plant",LOCAL_DATUM["d",0],UNIT["Stride",%s]])";
    ASSERT_EQ(read(common::format(strides.c_str(), "1000.0"), WktFlavor::Esri), Error::None);
    EXPECT_STREQ(cs.unit, "Kilometer");
    ASSERT_EQ(read(common::format(strides.c_str(), "0.7"), WktFlavor::Esri), Error::None);
    EXPECT_STREQ(cs.unit, "0.7 m");
    // The made name is no row of the table. The lookup reads the size out of "0.7 m", so the
    // record can be used without adding a unit.
    EXPECT_EQ(CS_linearUnitFactor(cs.unit), 0.7);
    EXPECT_EQ(read(common::format(strides.c_str(), "0"), WktFlavor::Esri), Error::WktNoUnit);
}

// Near a unit of the table is not that unit: a metre of 1.00005 m would be 250 m short at 5,000 km.
TEST_F(WktReader, KeepsTheSizeOfAUnitThatTheTableLacks) {
    // Gives the unit's name and the factor that a lookup makes of it, so a case holds only when
    // the name tells the size exactly.
    const auto unitOf = [this](const char* unit) {
        const Error refusal = read(replaced(kZone33, "\"Meter\",1.0", unit), WktFlavor::Esri);
        EXPECT_EQ(refusal, Error::None) << unit << ' ' << CS_lastErrorMessage;
        return std::pair{std::string(cs.unit), CS_linearUnitFactor(cs.unit)};
    };
    // A difference of 1e-13 still counts as the table's unit, and one of 5e-5 does not, whatever
    // the text calls it.
    EXPECT_EQ(unitOf("\"Meter\",1.0000000000001"), std::pair(std::string("Meter"), 1.0));
    EXPECT_EQ(unitOf("\"Long metre\",1.00005"), std::pair(std::string("1.00005 m"), 1.00005));
    EXPECT_EQ(unitOf("\"Meter\",1.00005"), std::pair(std::string("1.00005 m"), 1.00005));
    EXPECT_EQ(unitOf("\"Meter\",0.5"), std::pair(std::string("0.5 m"), 0.5));
    // A size whose name would not fit a system's unit field has no name that tells it, and sizes beyond the table's
    // are no units at all.
    for (const char* unit : {"\"Meter\",1.000000000002", "\"Meter\",1e-300", "\"Meter\",2e-8", "\"Meter\",1e300"})
        EXPECT_EQ(read(replaced(kZone33, "\"Meter\",1.0", unit), WktFlavor::Esri), Error::WktUnit) << unit;
    // The common degree of twelve digits is not quite a degree, and is named by its radians.
    ASSERT_EQ(read(replaced(kWgs84, "0.0174532925199433", "0.0174532925199"), WktFlavor::Esri), Error::None)
        << CS_lastErrorMessage;
    // Radians are written without the leading zero and the blank, which makes 15 characters.
    // Written out as 0.0174532925199 r it would have 17, more than the 16 of the refused
    // "1.000000000002 m".
    EXPECT_STREQ(cs.unit, ".0174532925199r");
    EXPECT_EQ(cs.unitScale, 0.0174532925199 * kRadian);
    // kRadian is the number of degrees in a radian, so .25r is about 14.32 degrees.
    EXPECT_EQ(CS_unitFactor(UnitType::Angular, ".25r"), 0.25 * kRadian);

    const std::string text = replaced(kZone33, "\"Meter\",1.0", "\"Long metre\",1.00005");
    ASSERT_EQ(read(text, WktFlavor::Esri), Error::None);
    const CoordsysSetupPtr system = CS_csSetupFromDefs(cs, &dt, el);
    ASSERT_TRUE(system) << CS_lastErrorMessage;
    const double ll[3] = {15, 45, 0};
    double xy[3], metres[3];
    // Converted before the next read, which fills the same records with the text in metres.
    CS_geographicToCs(*system, xy, ll);
    ASSERT_EQ(read(kZone33), Error::None);
    CS_geographicToCs(*CS_csSetupFromDefs(cs, &dt, el), metres, ll);
    // The northing is about 4,983 km, so the longer unit makes the number smaller by some 249;
    // reading it as a plain metre would lose that.
    EXPECT_NEAR(xy[1], metres[1] / 1.00005, 1e-6);
}

// A value is a whole number or the text is refused: nothing is read as 0, or as the digits before the junk.
TEST_F(WktReader, RefusesMalformedNumbers) {
    // Several of these would pass a plain strtod, which takes 0x10, nan and inf and stops quietly
    // at the x of 9x. The comma in 9,5 starts another field.
    for (const char* value :
         {"abc", "9abc", "0x10", "", " ", "nan", "inf", "1e999", "9,5", "1e", "+", "1.2.3", "--1"}) {
        EXPECT_EQ(read(replaced(kZone33, "500000", value)), Error::WktMalformed) << '"' << value << '"';
    }
    // A sign, an exponent and a point without digits on one side of it are all proper numbers, and
    // have to give exactly 500000.
    for (const char* value : {"+500000", "5e5", "500000.", ".5e6", "5E+5"}) {
        EXPECT_EQ(read(replaced(kZone33, "500000", value)), Error::None) << value;
        EXPECT_EQ(cs.falseEasting, 500000) << value;
    }
    // A decimal comma makes one value into two fields, so the element has a field too many.
    // TOWGS84 takes three or seven values, not four.
    for (const auto& [old, malformed] : {std::pair{"6378137.0", "6378137,0"},
                                         {"0.0174532925199433", "0,0174532925199433"},
                                         {"PRIMEM[\"Greenwich\",0.0]", "PRIMEM[\"Greenwich\",0.0,1]"},
                                         {"563]", "563],TOWGS84[1,2,3,4]"},
                                         {"563]", "563],TOWGS84[1,2,x]"}}) {
        EXPECT_EQ(read(replaced(kZone33, old, malformed)), Error::WktMalformed) << malformed;
    }
    std::string withNul = kZone33;
    // The text is passed with its length, so a zero byte in the middle does not end it and has to
    // be refused.
    withNul.insert(withNul.find("PROJECTION"), 1, '\0');
    EXPECT_EQ(read(withNul), Error::WktMalformed);
}

TEST_F(WktReader, StoresATextUnderGivenKeys) {
    // The new name and shift make this a datum of its own, so there is one to store under the
    // given key instead of a reference to WGS84.
    const std::string wkt = replaced(replaced(kZone33, "563]", "563],TOWGS84[1,2,3]"), "D_WGS_1984", "D_Mine");
    ASSERT_EQ(wktStoreDefinitions("MyGrid", "MyDatum", "MyShape", WktFlavor::None, wkt), 0) << CS_lastErrorMessage;
    EXPECT_TRUE(CS_csSetupByName("MyGrid"));
    EXPECT_EQ(CS_dtDictGet("MyDatum")->shift.delta[2], 3);
}

TEST_F(WktReader, ReadsATransformationAsADatum) {
    // The first system is the source and the second the target. The datum read is the source's,
    // with the method's parameters as its shift towards WGS 84.
    const std::string wkt =
        "GEOGTRAN[\"t\"," + replaced(kWgs84, "D_WGS_1984", "D_Old") + ',' + kWgs84 +
        R"(,METHOD["Position_Vector"],PARAMETER["X_Axis_Translation",5],PARAMETER["Z_Axis_Rotation",2]])";
    EXPECT_EQ(wktClassify(wkt), WktContent::Transformation);
    EXPECT_TRUE(wktBracketsBalance(wkt));
    // A bracket has to be closed by its own kind, so a square one closed by a round one is out of
    // balance.
    EXPECT_FALSE(wktBracketsBalance(replaced(wkt, "5]", "5)")));
    ASSERT_EQ(wktGeogtranToDatum(dt, el, wkt), 0);
    EXPECT_STREQ(dt.key, "Old");
    EXPECT_EQ(dt.method, DatumMethod::SevenParameter);
    EXPECT_EQ(dt.shift.delta[0], 5);
    // The two rotation conventions differ in sign: the position vector's 2 is stored as -2 for the
    // seven parameter method.
    EXPECT_EQ(dt.shift.rotation[2], -2);
    // A geocentric translation has no rotation to take, so the Z_Axis_Rotation left in the text
    // refuses it.
    EXPECT_EQ(wktGeogtranToDatum(dt, el, replaced(wkt, "Position_Vector", "Geocentric_Translation")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::GeogtranParameters);
    // A method that works from a grid file is not one that this reading turns into a datum, and it
    // is refused by name, before its parameters matter.
    EXPECT_EQ(wktGeogtranToDatum(dt, el, replaced(wkt, "Position_Vector", "NTv2")), -1);
    EXPECT_EQ(CS_lastErrorCode, Error::GeogtranMethod);

    EXPECT_EQ(wktClassify(R"(VERT_CS["h",VERT_DATUM["d",2005],UNIT["metre",1]])"), WktContent::Vertical);
    EXPECT_EQ(wktClassify(R"(GEOCCS["g"])"), WktContent::Unknown);
}

}  // namespace
