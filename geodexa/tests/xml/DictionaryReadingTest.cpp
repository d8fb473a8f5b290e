// Reading texts that no writer of ours made: hand-written, hostile or broken.
#include <geodexa/EngineMessage.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvEllipsoidDefinition.h>
#include <geodexa/HvGeodeticPathDefinition.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>
#include <geodexa/HvGeodeticTransformationInterpolation.h>
#include <geodexa/HvGeodeticTransformationMultipleRegression.h>

#include <cmath>
#include <limits>
#include <string>

#include "xml/XmlFixture.h"

using namespace Geodexa;
using xmltest::Definitions;

namespace {

std::string dictionary(std::string_view content) {
    return "<Dictionary version=\"1.0\">" + std::string(content) + "</Dictionary>";
}

// A count of zero or less gives an empty text, so callers can ask for no steps or files without a
// case of their own.
std::string repeated(std::string_view part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
}

// The root that dictionary() adds counts as a level too. nested(63) inside it is 64 elements deep
// and is read, while nested(64) makes 65 and is refused.
std::string nested(int depth) { return repeated("<DictionaryGroup>", depth) + repeated("</DictionaryGroup>", depth); }

// The id and both radii are pasted in as they are, so a caller can pass entities, control
// characters or words in place of numbers. The default radii are ones the reader accepts, so a
// case that changes only the id is decided by the id alone.
std::string ellipsoid(std::string_view id, std::string_view major = "6378137", std::string_view minor = "6356752.3") {
    return "<Ellipsoid id=\"" + std::string(id) + "\"><SemiMajorAxis uom=\"meter\">" + std::string(major) +
           "</SemiMajorAxis><SecondDefiningParameter><SemiMinorAxis uom=\"meter\">" + std::string(minor) +
           "</SemiMinorAxis></SecondDefiningParameter></Ellipsoid>";
}

// An ellipsoid with that many attributes, its `id` among them.
std::string ellipsoidOfAttributes(int count) {
    // The loop starts at 1 because the `id` that ellipsoid() writes is one of the count. For 1000
    // it adds a1 to a999, which makes 1000 with the `id`; for 1001 it adds a1 to a1000.
    std::string attributes;
    for (int i = 1; i < count; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
    std::string text = ellipsoid("E");
    // The attributes go in directly behind the element's name. Each begins with its own blank, so
    // the name stays separate from the first one, and the blank before `id` separates the last.
    return text.insert(std::string_view("<Ellipsoid").size(), attributes);
}

// Every entry names the same file, so only the number of entries changes between 50, which is
// read, and 51, which is refused. The method and the file can be replaced to test the rule on
// NADCON names: "grid.las" passes, "grid.lxs" does not.
std::string gridTransformation(int files, std::string_view method = "NADCON", std::string_view file = "grid.las") {
    // The two adjacent literals join into the single parameter name "Latitude difference file".
    // Splitting them elsewhere must keep the blank between the words.
    const std::string entry = "<OperationMethod><OperationMethodId>" + std::string(method) +
                              "</OperationMethodId><ParameterValue><OperationParameterId>Latitude difference "
                              "file</OperationParameterId><ValueGridFile>" +
                              std::string(file) + "</ValueGridFile></ParameterValue></OperationMethod>";
    return "<Transformation id=\"T\"><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId>"
           "<OperationMethodGroup>" +
           repeated(entry, files) + "</OperationMethodGroup></Transformation>";
}

// Each step refers to a transformation T that the text does not define. Eight such steps are still
// read, so the refusal of nine comes from their number and not from the unresolved reference.
std::string path(int steps) {
    return "<TransformationPath id=\"P\"><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId>"
           "<TransformationOperationGroup>" +
           repeated("<TransformationOperation><TransformationId>T</TransformationId></TransformationOperation>",
                    steps) +
           "</TransformationOperationGroup></TransformationPath>";
}

// This must stay above kTexts: constants of one source file are initialised from top to bottom,
// and the table calls projected(), which copies this text. The upper-case METER is also searched
// for, letter by letter, by transverseMercator().
const std::string kAxis =
    "<Axis uom=\"METER\"><CoordinateSystemAxis><AxisOrder>1</AxisOrder><AxisDirection>east</AxisDirection>"
    "</CoordinateSystemAxis><CoordinateSystemAxis><AxisOrder>2</AxisOrder><AxisDirection>north</AxisDirection>"
    "</CoordinateSystemAxis></Axis>";

// No projection parameters are written, so a case that is read this way also shows that the method
// accepts their absence. An empty `additional` still leaves an empty AdditionalInformation element
// in the text.
std::string projected(std::string_view method, std::string_view additional = "", std::string_view axis = kAxis) {
    return "<ProjectedCoordinateSystem id=\"S\"><AdditionalInformation>" + std::string(additional) +
           "</AdditionalInformation><DatumId>WGS84</DatumId>" + std::string(axis) +
           "<Conversion><Projection><OperationMethodId>" + std::string(method) +
           "</OperationMethodId></Projection></Conversion></ProjectedCoordinateSystem>";
}

// The item belongs inside AdditionalInformation, so it is passed as the second argument of
// projected(). A scale of 25000 is read and one of 0.5 is refused.
std::string mapScale(std::string_view value) {
    return "<ParameterItem><Key>MapScale</Key><NumericValue>" + std::string(value) + "</NumericValue></ParameterItem>";
}

// This item holds an IntegerValue where the map scale holds a NumericValue. The cases read -4 and
// 3 and refuse 5; the sign is part of the value and says whether the two axes are swapped.
std::string quadrant(std::string_view value) {
    return "<ParameterItem><Key>CSQuadrantSimplified</Key><IntegerValue>" + std::string(value) +
           "</IntegerValue></ParameterItem>";
}

// The attributes come as one piece of text so that a case can leave out `id` or `type`, or give a
// type that no alias has. The default content points at the id "E", the one most cases give their
// ellipsoid.
std::string alias(std::string_view attributes, std::string_view content = "<ObjectId>E</ObjectId>") {
    return "<Alias " + std::string(attributes) + ">" + std::string(content) + "</Alias>";
}

// The geographic counterpart of kAxis: the same two axes in the same order, but in degrees.
const std::string kGeographicAxis =
    "<Axis uom=\"DEGREE\"><CoordinateSystemAxis><AxisOrder>1</AxisOrder><AxisDirection>east</AxisDirection>"
    "</CoordinateSystemAxis><CoordinateSystemAxis><AxisOrder>2</AxisOrder><AxisDirection>north</AxisDirection>"
    "</CoordinateSystemAxis></Axis>";

// Only the opening tag stands here, because vertical() writes the axis and then the closing tag. A
// replacement must be left open in the same way, as "<Axis>" is in the case without a unit.
const std::string kVerticalAxis = "<Axis uom=\"METER\">";
// The Vertical element is also left open, since vertical() adds the Type and closes it. The cases
// without a datum or a unit repeat this text with one element left out.
const std::string kVerticalDatum = "<Vertical><DatumId>NAVD88</DatumId><UnitId>METER</UnitId>";

// A vertical system with its parts replaced where given.
std::string vertical(std::string_view axis = kVerticalAxis, std::string_view order = "1",
                     std::string_view datumAndUnit = kVerticalDatum, std::string_view type = "GeoidModelDerived") {
    // With its defaults this builds a system the reader accepts, so each case replaces one
    // argument and is decided by that part alone. The accepted cases also show that "Down" is a
    // valid direction and that "ellipsoidal" may be in lower case.
    return "<VerticalCoordinateSystem id=\"H\">" + std::string(axis) + "<CoordinateSystemAxis><AxisOrder>" +
           std::string(order) +
           "</AxisOrder><AxisName>Height</AxisName><AxisAbbreviation>H</AxisAbbreviation>"
           "<AxisDirection>Down</AxisDirection></CoordinateSystemAxis></Axis>" +
           std::string(datumAndUnit) + "<Type>" + std::string(type) + "</Type></Vertical></VerticalCoordinateSystem>";
}

// A Transverse Mercator in the unit of its axes, with these `ParameterValue` elements.
std::string transverseMercator(std::string_view parameters, std::string_view unit = "METER") {
    // A copy of the axis text is changed, so the shared constant keeps its metres. The 5 is the
    // length of "METER", not of the new unit: "FOOT" has four letters and still replaces the whole
    // word.
    std::string axis = kAxis;
    axis.replace(axis.find("METER"), 5, unit);
    // The result is a whole document with its own root. Putting it inside another Dictionary, as
    // the test of error messages does, nests one Dictionary in another.
    return dictionary("<ProjectedCoordinateSystem id=\"S\"><DatumId>WGS84</DatumId>" + axis +
                      "<Conversion><Projection><OperationMethodId>Transverse Mercator</OperationMethodId>" +
                      std::string(parameters) + "</Projection></Conversion></ProjectedCoordinateSystem>");
}

// Nothing ties the unit to the parameter here, so cases can pair a latitude with metres or an
// easting with degrees and expect a refusal.
std::string parameter(std::string_view name, std::string_view value, std::string_view uom) {
    return "<ParameterValue><OperationParameterId>" + std::string(name) + "</OperationParameterId><Value uom=\"" +
           std::string(uom) + "\">" + std::string(value) + "</Value></ParameterValue>";
}

// Only the first standard parallel is given. The case of 45 degrees is read, so a missing second
// parallel does not refuse the system, and the refusal of 91 is due to its range.
std::string lambert(std::string_view parallel) {
    return dictionary("<ProjectedCoordinateSystem id=\"S\"><DatumId>WGS84</DatumId>" + kAxis +
                      "<Conversion><Projection><OperationMethodId>Lambert Conic Conformal (2SP)</OperationMethodId>" +
                      parameter("Latitude of 1st standard parallel", parallel, "degree") +
                      "</Projection></Conversion></ProjectedCoordinateSystem>");
}

// The zone is an IntegerValue without a unit, so parameter() cannot write it. The hemisphere is
// left out and takes its default; zone 60 is read and zone 61 refused.
std::string utm(std::string_view zone) {
    return dictionary("<ProjectedCoordinateSystem id=\"S\"><DatumId>WGS84</DatumId>" + kAxis +
                      "<Conversion><Projection><OperationMethodId>Transverse Mercator Zoned Grid System"
                      "</OperationMethodId><ParameterValue><OperationParameterId>UTM Zone Number"
                      "</OperationParameterId><IntegerValue>" +
                      std::string(zone) +
                      "</IntegerValue></ParameterValue></Projection></Conversion>"
                      "</ProjectedCoordinateSystem>");
}

// A three-parameter transformation with these `ParameterValue` elements.
std::string geocentric(std::string_view parameters) {
    // The cases give one translation of the three and one of 500 metres is read, so missing ones
    // do not refuse the transformation. The limit holds after conversion to metres: 60 kilometres
    // is refused just as 60000 metres is.
    return dictionary(
        "<Transformation id=\"T\"><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId>"
        "<OperationMethod><OperationMethodId>Geocentric translations (geog2D domain)</OperationMethodId>" +
        std::string(parameters) + "</OperationMethod></Transformation>");
}

// One row of the table: a text and the result that reading it must give.
struct TextCase {
    // This becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, or GoogleTest rejects the suite.
    const char* name;
    // A std::string rather than a C string, because the RawNul row holds a zero byte in its middle
    // and passes its length of 5 to keep what follows it.
    std::string text;
    HvResult expected;
};

// A key of twelve two-byte characters needs 24 bytes and its terminator.
const std::string kTwelveE = repeated("\xc3\xa9", 12);

// Three outcomes are told apart. A well-formed text with an unknown root or element gives
// eKeyNotFound; a text that is not well-formed, or holds a broken or out-of-range definition,
// gives eNotApplicable; the rest give eOk. Well-formedness is decided first: "<Catalogue/>" is
// eKeyNotFound, but "<Catalogue>" is eNotApplicable. Limits are tested from both sides, for
// example units of 15 and 16 characters, 8 and 9 steps, zones 60 and 61, so moving a limit means
// changing both rows.
const TextCase kTexts[] = {
    {"Empty", "", eNotApplicable},
    {"OnlyAComment", "<!-- nothing here -->", eNotApplicable},
    {"Unfinished", "<Dictionary><Ellipsoid id=\"E\">", eNotApplicable},
    {"OtherRoot", "<Catalogue/>", eKeyNotFound},
    {"UnknownElement", dictionary("<Datum id=\"D\"/>"), eKeyNotFound},
    {"NestedDeeperThan64", dictionary(nested(64)), eNotApplicable},
    {"Nested64Deep", dictionary(nested(63)), eOk},
    {"TagsInCommentsAndCharacterData",
     dictionary("<!--" + repeated("<DictionaryGroup>", 100) + "--><DictionaryGroup><![CDATA[" +
                repeated("<DictionaryGroup>", 100) + "]]></DictionaryGroup>"),
     eOk},
    {"NestedAHundredThousandDeep", nested(100000), eNotApplicable},
    {"KeyOf24Characters", dictionary(ellipsoid(repeated("K", 24))), eNotApplicable},
    {"KeyOf24Bytes", dictionary(ellipsoid(kTwelveE)), eNotApplicable},
    {"AliasWithoutObjectId", dictionary(alias("id=\"7030\" type=\"Ellipsoid\"", "")), eNotApplicable},
    {"AliasWithoutId", dictionary(alias("type=\"Ellipsoid\"")), eNotApplicable},
    {"AliasOfAnotherType", dictionary(alias("id=\"7030\" type=\"Spheroid\"")), eNotApplicable},
    {"FiftyOneGridFiles", dictionary(gridTransformation(51)), eNotApplicable},
    {"NadconFileWithoutItsLetter", dictionary(gridTransformation(1, "NADCON", "grid.lxs")), eNotApplicable},
    {"NineSteps", dictionary(path(9)), eNotApplicable},
    {"TransformationWithoutDatums",
     dictionary("<Transformation id=\"T\"><OperationMethod><OperationMethodId/>"
                "</OperationMethod></Transformation>"),
     eNotApplicable},
    {"AxisWithoutUnit", dictionary(projected("Transverse Mercator", "", "<Axis/>")), eNotApplicable},
    {"UnknownProjection", dictionary(projected("Nonsense")), eNotApplicable},
    {"EllipsoidInFeet", dictionary("<Ellipsoid id=\"E\"><SemiMajorAxis uom=\"foot\">1</SemiMajorAxis></Ellipsoid>"),
     eNotApplicable},
    {"VerticalWithoutUnit", dictionary(vertical("<Axis>")), eNotApplicable},
    {"VerticalUnitOf16", dictionary(vertical("<Axis uom=\"" + repeated("M", 16) + "\">")), eNotApplicable},
    {"VerticalOfSecondAxis", dictionary(vertical(kVerticalAxis, "2")), eNotApplicable},
    {"VerticalWithoutDatum", dictionary(vertical(kVerticalAxis, "1", "<Vertical><UnitId>METER</UnitId>")),
     eNotApplicable},
    {"VerticalWithoutUnitId", dictionary(vertical(kVerticalAxis, "1", "<Vertical><DatumId>NAVD88</DatumId>")),
     eNotApplicable},
    {"VerticalOfUnspecifiedType", dictionary(vertical(kVerticalAxis, "1", kVerticalDatum, "NotSpecified")),
     eNotApplicable},
    {"VerticalUnitOf15", dictionary(vertical("<Axis uom=\"" + repeated("M", 15) + "\">")), eOk},
    {"VerticalEllipsoidal", dictionary(vertical(kVerticalAxis, "1", kVerticalDatum, "ellipsoidal")), eOk},
    {"DatumOnAnotherMeridian",
     dictionary("<GeodeticDatum id=\"D\"><PrimeMeridianId>Paris</PrimeMeridianId><EllipsoidId>E</EllipsoidId>"
                "</GeodeticDatum>"),
     eNotApplicable},
    {"DatumWithoutEllipsoid",
     dictionary("<GeodeticDatum id=\"D\"><PrimeMeridianId>greenwich</PrimeMeridianId></GeodeticDatum>"),
     eNotApplicable},
    {"AccuracyInFeet",
     dictionary("<Transformation id=\"T\"><CoordinateOperationAccuracy><Accuracy uom=\"foot\">2</Accuracy>"
                "</CoordinateOperationAccuracy><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId>"
                "<OperationMethod><OperationMethodId>Molodensky</OperationMethodId></OperationMethod>"
                "</Transformation>"),
     eNotApplicable},
    {"StepWithoutTransformation",
     dictionary("<TransformationPath id=\"P\"><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId>"
                "<TransformationOperationGroup><TransformationOperation><Direction>inverse</Direction>"
                "</TransformationOperation></TransformationOperationGroup></TransformationPath>"),
     eNotApplicable},
    {"EngineeringDatumWithAnEllipsoid",
     dictionary("<EngineeringDatum id=\"D\"><EllipsoidId></EllipsoidId></EngineeringDatum>"), eOk},
    {"WithoutFinalNewLine", "<Dictionary/>", eOk},
    {"FiftyGridFiles", dictionary(gridTransformation(50)), eOk},
    {"EightSteps", dictionary(path(8)), eOk},
    {"KeyOf22Bytes", dictionary(ellipsoid(repeated("\xc3\xa9", 11))), eOk},
    {"HugeAndBadNumbers", dictionary(ellipsoid("E", "1e999999", "twelve")), eNotApplicable},
    {"EllipsoidOfRadius5", dictionary(ellipsoid("E", "5", "5")), eNotApplicable},
    {"EllipsoidOfNegativeRadius", dictionary(ellipsoid("E", "-6378137", "-6356752.3")), eNotApplicable},
    {"EllipsoidTooFlat", dictionary(ellipsoid("E", "6378137", "6300000")), eNotApplicable},
    {"NestedAndLowerCase", "<dictionary><dictionarygroup>" + ellipsoid("E") + "</dictionarygroup></dictionary>", eOk},
    {"TwoRoots", dictionary(ellipsoid("E")) + dictionary(ellipsoid("F")), eNotApplicable},
    {"JunkAfterTheRoot", dictionary(ellipsoid("E")) + "junk", eNotApplicable},
    {"NulReference", dictionary(ellipsoid("WGS84&#0;EVIL")), eNotApplicable},
    {"RawNul", dictionary(ellipsoid(std::string("ab\0cd", 5))), eNotApplicable},
    {"ControlCharacter",
     dictionary(ellipsoid("ab\x01"
                          "cd")),
     eNotApplicable},
    {"ReferenceBeyondUnicode", dictionary(ellipsoid("&#x110000;")), eNotApplicable},
    {"UndefinedEntity", dictionary(ellipsoid("&nope;")), eNotApplicable},
    {"BareAmpersand", dictionary(ellipsoid("a&b")), eNotApplicable},
    {"DocumentType", "<!DOCTYPE Dictionary [<!ENTITY e \"E\">]>" + dictionary(ellipsoid("&e;")), eNotApplicable},
    {"FractionalAliasCode", dictionary(alias("id=\"7030.5\" type=\"Ellipsoid\"") + ellipsoid("E")), eNotApplicable},
    {"DeclaredAsUtf16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + dictionary(ellipsoid("E")), eOk},
    {"CharacterReferences", dictionary(ellipsoid("&#x45;&#49;")), eOk},
    {"AliasOfOutOfRangeCode", dictionary(alias("id=\"70000\" type=\"Ellipsoid\"") + ellipsoid("E")), eOk},
    {"MapScaleOf25000", dictionary(projected("Transverse Mercator", mapScale("25000"))), eOk},
    {"MapScaleBelowOne", dictionary(projected("Transverse Mercator", mapScale("0.5"))), eNotApplicable},
    {"QuadrantOfFour", dictionary(projected("Transverse Mercator", quadrant("-4"))), eOk},
    {"QuadrantOfFive", dictionary(projected("Transverse Mercator", quadrant("5"))), eNotApplicable},
    {"OtherRootNotWellFormed", "<Catalogue>", eNotApplicable},
    {"UnknownElementInATextNotWellFormed", dictionary("<Datum id=\"D\"/>") + "<", eNotApplicable},
    {"UnknownElementAfterABrokenAlias", dictionary(alias("type=\"Ellipsoid\"") + "<Datum id=\"D\"/>"), eKeyNotFound},
    {"BrokenDefinitionBeforeABrokenAlias", dictionary(ellipsoid("E", "x") + alias("type=\"Ellipsoid\"")),
     eNotApplicable},
    {"ElementOfAThousandAttributes", dictionary(ellipsoidOfAttributes(1000)), eOk},
    {"ElementOfAThousandAndOneAttributes", dictionary(ellipsoidOfAttributes(1001)), eNotApplicable},
    {"ScaleOfZero", transverseMercator(parameter("Scaling factor for coord differences", "0", "unity")),
     eNotApplicable},
    {"NegativeScale", transverseMercator(parameter("Scaling factor for coord differences", "-0.9996", "unity")),
     eNotApplicable},
    {"OriginLatitudeOf91", transverseMercator(parameter("Latitude of false origin", "91", "degree")), eNotApplicable},
    {"OriginLatitudeOf90", transverseMercator(parameter("Latitude of false origin", "90", "degree")), eOk},
    {"OriginLatitudeOf2Radians", transverseMercator(parameter("Latitude of false origin", "2", "radian")),
     eNotApplicable},
    {"CentralMeridianBeyondReach", transverseMercator(parameter("Longitude of natural origin", "1e300", "degree")),
     eNotApplicable},
    {"StandardParallelOf45", lambert("45"), eOk},
    {"StandardParallelOf91", lambert("91"), eNotApplicable},
    {"FalseEastingInAnUnknownUnit", transverseMercator(parameter("False easting", "500000", "nonsense")),
     eNotApplicable},
    {"FalseEastingInDegrees", transverseMercator(parameter("False easting", "500000", "degree")), eNotApplicable},
    {"ScaleInMetres", transverseMercator(parameter("Scaling factor for coord differences", "1", "meter")),
     eNotApplicable},
    {"LatitudeInMetres", transverseMercator(parameter("Latitude of false origin", "1", "meter")), eNotApplicable},
    {"UtmZoneOf60", utm("60"), eOk},
    {"UtmZoneOf61", utm("61"), eNotApplicable},
    {"ShiftOf500Metres", geocentric(parameter("X-axis translation", "500", "meter")), eOk},
    {"ShiftOf60000Metres", geocentric(parameter("X-axis translation", "60000", "meter")), eNotApplicable},
    {"ShiftOf60Kilometres", geocentric(parameter("Y-axis translation", "60", "Kilometer")), eNotApplicable},
    {"ShiftInAnUnknownUnit", geocentric(parameter("Z-axis translation", "5", "parsec")), eNotApplicable},
    {"ManyDefinitionsInATextOfMegabytes", dictionary(repeated(ellipsoid("\xc3\xa9") + "\n", 20000)), eOk},
};

// Gives the tests written out below and the table-driven ones a common fixture.
class XmlReadingTest : public GeodexaTest {};

// GoogleTest's TestWithParam brings its own testing::Test base. To keep the project's fixture,
// only the parameter interface is added here.
class EveryText : public XmlReadingTest, public testing::WithParamInterface<TextCase> {};

// A refused text leaves the array as it was.
TEST_P(EveryText, IsReadOrRefusedWithItsResult) {
    // Only the result code is compared. The reason behind a refusal is checked through the engine
    // message in the tests further down.
    EXPECT_EQ(xmltest::parseResult(GetParam().text), GetParam().expected);
}

// The table is copied when the tests are registered, and each row runs as a test of its own, so
// one failure does not hide the others. The lambda puts the row's name in place of its index,
// which allows one case to be chosen by a filter.
INSTANTIATE_TEST_SUITE_P(XmlReading, EveryText, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<TextCase>& text) { return std::string(text.param.name); });

// Despite its name, the element InverseFlattening may hold the flattening itself. Here f =
// 0.0033528106647474805, so the polar radius is 6378137 * (1 - f) = 6378137 - 21384.685754821 =
// 6356752.314245179. A later test gives the same element 298.25 and expects that to be taken as a
// true inverse.
TEST_F(XmlReadingTest, DerivesThePolarRadiusFromTheFlatteningItself) {
    const Definitions read = xmltest::parsed(HvString::fromUtf8(dictionary(
        "<Ellipsoid id=\"F\"><SemiMajorAxis uom=\"Meter\">6378137</SemiMajorAxis><SecondDefiningParameter>"
        "<InverseFlattening uom=\"unity\">0.0033528106647474805</InverseFlattening></SecondDefiningParameter>"
        "</Ellipsoid><Ellipsoid id=\"S\"><SemiMajorAxis uom=\"meter\">6370997</SemiMajorAxis>"
        "<SecondDefiningParameter><IsSphere>TRUE</IsSphere></SecondDefiningParameter></Ellipsoid>")));
    // An assertion that ends the test, because both elements are taken by index below.
    ASSERT_EQ(read.size(), 2u);
    double radius = 0, eccentricity = 0;
    const auto flattened = HvEllipsoidDefinition::cast(read[0].get());
    flattened->getPolarRadius(radius);
    EXPECT_NEAR(radius, 6356752.314245179, 1e-6);  // WGS 84
    flattened->getEccentricity(eccentricity);
    // The eccentricity follows from the same flattening as the square root of f * (2 - f), about
    // the root of 0.00669438.
    EXPECT_NEAR(eccentricity, 0.0818191908426215, 1e-15);
    HvEllipsoidDefinition::cast(read[1].get())->getPolarRadius(radius);
    // The sphere's polar radius is its semi-major axis itself, so it is compared exactly. The
    // "TRUE" in the text shows that the flag is read without regard to case.
    EXPECT_EQ(radius, 6370997);
}

TEST_F(XmlReadingTest, AppliesAliasesWhereverTheyStand) {
    // This hides the helper of the same name, which builds a derived, downward system. Its id "H"
    // differs from the "h" of the geographic system only in case, so that one alias can reach
    // both.
    const std::string vertical =
        "<VerticalCoordinateSystem id=\"H\"><Axis uom=\"METER\"><CoordinateSystemAxis><AxisOrder>1</AxisOrder>"
        "<AxisName>height</AxisName><AxisAbbreviation>h</AxisAbbreviation><AxisDirection>UP</AxisDirection>"
        "</CoordinateSystemAxis></Axis><Vertical><DatumId>WGS84</DatumId><UnitId>METER</UnitId>"
        "<Type>Ellipsoidal</Type></Vertical></VerticalCoordinateSystem>";
    const std::string system =
        "<GeographicCoordinateSystem id=\"h\"><DatumId>WGS84</DatumId>"
        "</GeographicCoordinateSystem>";
    // One alias stands in a group ahead of the definitions it names and the other behind them, so
    // aliases cannot be applied while the text is read from top to bottom. The type is also
    // written in two different cases.
    const Definitions read = xmltest::parsed(HvString::fromUtf8(
        dictionary("<DictionaryGroup>" + alias("id=\"4326\" type=\"coordinatesystem\"", "<ObjectId>H</ObjectId>") +
                   "</DictionaryGroup>" + vertical + "<PrimeMeridian id=\"Greenwich\"/>" + system +
                   alias("id=\"70000\" type=\"CoordinateSystem\"", "<ObjectId>H</ObjectId>"))));
    // Two, not three: the PrimeMeridian element is accepted but yields no definition.
    ASSERT_EQ(read.size(), 2u);
    // The last alias of a key wins, with the low 16 bits of its number.
    std::int32_t code = 0;
    // The geographic system comes first in the array although the vertical one stands before it in
    // the text, so the result does not follow the order of the document here.
    HvCoordinateReferenceSystemDefinition::cast(read[0].get())->getEpsgCode(code);
    // 70000 - 65536 is 4464. Had the earlier alias won, the code would be 4326.
    EXPECT_EQ(code, 70000 - 65536);
    HvVerticalCoordinateReferenceSystemDefinition::cast(read[1].get())->getEpsgCode(code);
    EXPECT_EQ(code, 70000 - 65536);
}

TEST_F(XmlReadingTest, GivesTheFirstSystemOrANullPointer) {
    // The text holds two horizontal systems, S before G, an ellipsoid ahead of both, and no
    // vertical system, so each overload below meets both what it wants and what it must pass over.
    const HvString text = HvString::fromUtf8(
        dictionary(ellipsoid("E") + projected("Transverse Mercator") +
                   "<GeographicCoordinateSystem id=\"G\"><DatumId>WGS84</DatumId></GeographicCoordinateSystem>"));
    HvSmartPtr<HvCoordinateReferenceSystemDefinition> system;
    // The ellipsoid is skipped and the first system in the text is given; that there is a second
    // one is no error.
    ASSERT_EQ(HvCsdFormatter::parseXml(text, system), eOk);
    HvString code;
    system->getCode(code);
    EXPECT_EQ(code, L"S");

    HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition> vertical;
    // A well-formed text without a system of the wanted kind is refused, and the pointer is null.
    EXPECT_EQ(HvCsdFormatter::parseXml(text, vertical), eNotApplicable);
    EXPECT_EQ(vertical, nullptr);
    // The overload for both kinds succeeds when one of them is found, and the other pointer is
    // null. Callers therefore have to test the pointers and not only the result.
    EXPECT_EQ(HvCsdFormatter::parseXml(text, system, vertical), eOk);
    EXPECT_EQ(vertical, nullptr);
    // `system` still holds S from the call above, so the null pointer afterwards shows that a
    // failed read clears what the caller passed in.
    EXPECT_EQ(HvCsdFormatter::parseXml(L"<Dictionary>", system), eNotApplicable);
    EXPECT_EQ(system, nullptr);
    // This text is well-formed, unlike the one before, yet holds only an ellipsoid. The absence of
    // a system is refused in the same way as broken markup.
    EXPECT_EQ(HvCsdFormatter::parseXml(HvString::fromUtf8(dictionary(ellipsoid("E"))), system), eNotApplicable);
    EXPECT_EQ(system, nullptr);
}

// A variant that the 16-bit field cannot hold is no variant; the path reads it alike.
TEST_F(XmlReadingTest, KeepsOnlyAVariantThatFitsItsField) {
    // The same version goes into a transformation and a path within one text, so a single call
    // shows whether the two readers agree.
    const auto variantOf = [](std::string_view version) {
        const Definitions read = xmltest::parsed(HvString::fromUtf8(dictionary(
            "<Transformation id=\"T\"><OperationVersion>" + std::string(version) +
            "</OperationVersion><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId><OperationMethod>"
            "<OperationMethodId>Molodensky</OperationMethodId></OperationMethod></Transformation>"
            "<TransformationPath id=\"P\"><OperationVersion>" +
            std::string(version) +
            "</OperationVersion><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId>"
            "</TransformationPath>")));
        // Starting at -1 keeps a failed read apart from a variant that was dropped, which the
        // getters give as 0.
        short transformation = -1, path = -1;
        if (read.size() == 2) {
            HvGeodeticTransformationDefinition::cast(read[0].get())->getEpsgVariation(transformation);
            HvGeodeticPathDefinition::cast(read[1].get())->getEpsgVariant(path);
        }
        return std::pair{transformation, path};
    };
    // The pairs stand in parentheses because the macro would otherwise take the comma between the
    // template arguments as one of its own.
    EXPECT_EQ(variantOf("7"), (std::pair<short, short>{7, 7}));
    EXPECT_EQ(variantOf("32767"), (std::pair<short, short>{32767, 32767}));
    // The number is not cut down as an alias's code is: its low 16 bits would give 4464, but the
    // variant is 0, and the definition is read all the same.
    EXPECT_EQ(variantOf("70000"), (std::pair<short, short>{0, 0}));
    // 32767 is the largest value of a signed 16-bit field, so this is the first number that no
    // longer fits.
    EXPECT_EQ(variantOf("32768"), (std::pair<short, short>{0, 0}));
}

// Written again, what was read shows what was kept.
std::string rewritten(const std::string& text) {
    return xmltest::exported(xmltest::parsed(HvString::fromUtf8(text))).utf8();
}

TEST_F(XmlReadingTest, KeepsTheLobesAndMapScaleOfAnInterruptedProjection) {
    // The third key is in lower case and must still be recognised. The 25th has an index that the
    // projection does not keep; it is dropped without refusing the text.
    const std::string items =
        "<ParameterItem><Key>ProjectionParameter1</Key><NumericValue>-180</NumericValue></ParameterItem>"
        "<ParameterItem><Key>ProjectionParameter2</Key><NumericValue>-100</NumericValue></ParameterItem>"
        "<ParameterItem><Key>projectionparameter3</Key><NumericValue>-20</NumericValue></ParameterItem>"
        "<ParameterItem><Key>ProjectionParameter25</Key><NumericValue>7</NumericValue></ParameterItem>"
        "<ParameterItem><Key>MapScale</Key><NumericValue>25000</NumericValue></ParameterItem>";
    const std::string text = rewritten(dictionary(projected("Sinusoidal", items)));
    // The line breaks and indentation belong to the texts searched for, since they tie each key to
    // its own value. A change to the exporter's layout has to be repeated here. The key read as
    // "projectionparameter3" is written with its capitals.
    for (const char* item : {"<Key>ProjectionParameter1</Key>\n                <NumericValue>-180</NumericValue>",
                             "<Key>ProjectionParameter3</Key>\n                <NumericValue>-20</NumericValue>",
                             "<Key>MapScale</Key>\n                <NumericValue>25000</NumericValue>"})
        EXPECT_NE(text.find(item), std::string::npos) << item << "\n" << text;
    EXPECT_EQ(text.find("ProjectionParameter25"), std::string::npos);
}

// A true inverse flattening is read as one, and so gives its polar radius; a lone equatorial radius is a sphere. A
// system on a bare ellipsoid names that ellipsoid.
TEST_F(XmlReadingTest, WritesBackWhatAnEllipsoidOrABareSystemHeld) {
    // The system stands before the ellipsoid it names, so the reference is not bound to the order
    // of the text.
    const std::string text = rewritten(
        dictionary("<GeographicCoordinateSystem id=\"G\"><EllipsoidId>F</EllipsoidId>" + kGeographicAxis +
                   "</GeographicCoordinateSystem>"
                   "<Ellipsoid id=\"F\"><SemiMajorAxis uom=\"meter\">6378137</SemiMajorAxis><SecondDefiningParameter>"
                   "<InverseFlattening uom=\"unity\">298.25</InverseFlattening></SecondDefiningParameter></Ellipsoid>"
                   "<Ellipsoid id=\"R\"><SemiMajorAxis uom=\"meter\">6370997</SemiMajorAxis></Ellipsoid>"));
    // The polar radius is 6378137 * (1 - 1 / 298.25) = 6378137 - 21385.2037 = 6356751.7963. The
    // text searched for stops after three decimals, so the remaining digits do not matter.
    for (const char* element :
         {"<EllipsoidId>F</EllipsoidId>", "<SemiMinorAxis uom=\"meter\">6356751.796", "<IsSphere>true</IsSphere>"})
        EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text;
    // Neither the system nor the ellipsoids give a datum in this text, so the word must be absent
    // from the whole output.
    EXPECT_EQ(text.find("DatumId"), std::string::npos) << text;
}

TEST_F(XmlReadingTest, TellsTheAxisOrientationFromTheTwoDirections) {
    // East is listed first but has order 2, and north is listed second with order 1. Reading the
    // axes by their position instead of their AxisOrder would give the usual east-north system.
    const std::string swapped =
        "<Axis uom=\"METER\"><CoordinateSystemAxis><AxisOrder>2</AxisOrder><AxisDirection>East</AxisDirection>"
        "</CoordinateSystemAxis><CoordinateSystemAxis><AxisOrder>1</AxisOrder><AxisDirection>NORTH</AxisDirection>"
        "</CoordinateSystemAxis></Axis>";
    const std::string text = rewritten(dictionary(projected("Transverse Mercator", "", swapped)));
    const std::size_t north = text.find("<AxisDirection>north</AxisDirection>");
    ASSERT_NE(north, std::string::npos) << text;
    // The exporter writes the axis of order 1 first, so north comes before east, both in lower
    // case however they were read.
    EXPECT_LT(north, text.find("<AxisDirection>east</AxisDirection>"));
}

// Another writer's axes turn the grid where the engine's quadrant item is missing; with the item, axes other than east
// and north must agree with it, and two axes of one direction are no axes.
TEST_F(XmlReadingTest, TurnsTheGridByTheAxesWhereNoQuadrantSaysOtherwise) {
    // Builds the two axes with orders 1 and 2 from their directions, in metres like kAxis, so that
    // only the directions vary.
    const auto axes = [](const char* first, const char* second) {
        return std::string("<Axis uom=\"METER\"><CoordinateSystemAxis><AxisOrder>1</AxisOrder><AxisDirection>") +
               first +
               "</AxisDirection></CoordinateSystemAxis><CoordinateSystemAxis><AxisOrder>2</AxisOrder>"
               "<AxisDirection>" +
               second + "</AxisDirection></CoordinateSystemAxis></Axis>";
    };
    // West and south without an item give quadrant 3; north and east give -1, the negative sign
    // standing for swapped axes. An item of 3 decides when the axes are the plain east and north,
    // and it also agrees with west and south. An item of 1 contradicts west and south, so that
    // text is refused.
    const struct {
        std::string additional, axes;
        short quadrant;  // 0 where the text is refused
    } kCases[] = {
        {"", axes("west", "south"), 3},
        {"", axes("north", "east"), -1},
        {quadrant("3"), axes("east", "north"), 3},
        {quadrant("3"), axes("west", "south"), 3},
        {quadrant("1"), axes("west", "south"), 0},
        {"", axes("east", "east"), 0},
    };
    for (const auto& c : kCases) {
        const std::string text = dictionary(projected("Transverse Mercator", c.additional, c.axes));
        HvSmartPtr<HvCoordinateReferenceSystemDefinition> system;
        // A quadrant of 0 in the table doubles as the sign that the text must be refused.
        ASSERT_EQ(HvCsdFormatter::parseXml(HvString::fromUtf8(text), system), c.quadrant ? eOk : eNotApplicable)
            << text;
        // For a refused text the pointer is null and the getter is skipped, so the 0 set here is
        // what the comparison below meets in the table.
        short read = 0;
        if (system) system->getQuadrant(read);
        EXPECT_EQ(read, c.quadrant) << text;
    }
}

TEST_F(XmlReadingTest, TakesTheDefaultsOfMissingParameters) {
    // The zoned method is given without a zone or hemisphere, so both values read below can only
    // be defaults.
    const Definitions read =
        xmltest::parsed(HvString::fromUtf8(dictionary(projected("Transverse Mercator Zoned Grid System"))));
    const auto system = HvCoordinateReferenceSystemDefinition::cast(read[0].get());
    // The zeros differ from both expected values, so a getter that leaves its argument alone
    // cannot pass the test.
    double zone = 0, hemisphere = 0;
    // For this method, index 0 is the zone and index 1 the hemisphere.
    system->getProjectionParameter(0, zone);
    system->getProjectionParameter(1, hemisphere);
    EXPECT_EQ(zone, 30);
    EXPECT_EQ(hemisphere, 1);
}

}  // namespace

namespace {

// Unlike gridTransformation(), this builds one entry with its own parameter and direction, so that
// entries of different formats can be joined in a single transformation.
std::string gridEntry(std::string_view method, std::string_view parameter, std::string_view file,
                      std::string_view direction = "forward") {
    std::string entry = "<OperationMethod><OperationMethodId>" + std::string(method) + "</OperationMethodId>";
    // An empty parameter leaves out the whole ParameterValue, which gives an entry with a method
    // but no file at all.
    if (!parameter.empty()) {
        entry += "<ParameterValue><OperationParameterId>" + std::string(parameter) +
                 "</OperationParameterId><ValueGridFile direction=\"" + std::string(direction) + "\">" +
                 std::string(file) + "</ValueGridFile></ParameterValue>";
    }
    return entry + "</OperationMethod>";
}

// Wraps the entries in one transformation and gives its grid files in the order they were kept.
// The array is empty when the text is refused or the parameters cannot be had, so callers compare
// its size before they look at an element.
HvArray<HvSmartPtr<HvGridFile>> gridFilesOf(const std::string& entries) {
    const Definitions read = xmltest::parsed(HvString::fromUtf8(
        dictionary("<Transformation id=\"T\"><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId>"
                   "<OperationMethodGroup>" +
                   entries + "</OperationMethodGroup></Transformation>")));
    HvSmartPtr<HvGeodeticTransformationParameters> parameters;
    HvArray<HvSmartPtr<HvGridFile>> files;
    // The size is tested first, since read[0] exists only when the read gave a definition.
    if (read.size() == 1 && HvGeodeticTransformationDefinition::cast(read[0].get())->getParameters(parameters) == eOk)
        HvGeodeticTransformationInterpolation::cast(parameters.get())->getGridFiles(files);
    return files;
}

TEST_F(XmlReadingTest, ReadsTheFilesOfEveryGridFormat) {
    const std::string both = "Latitude and longitude difference file";
    // The entries vary in case as well as in format: "ntv2" and "Inverse" must be taken like their
    // usual spellings. Two entries have no file and are still kept, with an empty name.
    const auto files = gridFilesOf(
        gridEntry("NADCON", "Latitude difference file", ".\\Nadcon\\CONUS.LAS") +
        gridEntry("ntv2", both, "ntv2_0.gsb", "Inverse") + gridEntry("OSTN15", both, "OSTN15_NTv2.gsb") +
        gridEntry("Maritime Provinces polynomial interpolation", "", "") + gridEntry("Grid file unspecified", "", "") +
        gridEntry("France geocentric interpolation", "Geocentric translation file", "gr3df97a.txt"));
    struct Expected {
        unsigned char format;
        const wchar_t* path;
        bool inverse;
    };
    // The rows follow the order of the entries above. NADCON's "CONUS.LAS" is kept as "CONUS.L?S":
    // the letter that tells the latitude file from its companion becomes a placeholder, which is
    // why the table at the top refuses "grid.lxs", where that letter is not in its place.
    const Expected expected[] = {{3, L".\\Nadcon\\CONUS.L?S", false},
                                 {2, L"ntv2_0.gsb", true},
                                 {9, L"OSTN15_NTv2.gsb", false},
                                 {6, L"", false},
                                 {0, L"", false},
                                 {4, L"gr3df97a.txt", false}};
    // Ends the test when the counts differ, so the loop cannot run past the expected rows.
    ASSERT_EQ(files.size(), std::size(expected));
    for (std::size_t i = 0; i < files.size(); ++i) {
        HvString path;
        files[i]->getFileName(path);
        EXPECT_EQ(files[i]->getFileFormat(), expected[i].format) << i;
        EXPECT_EQ(path, expected[i].path) << i;
        EXPECT_EQ(files[i]->isInverseDirection(), expected[i].inverse) << i;
    }
}

// The British and Maritime grids keep the file that a stored document may name, and OSTN15 its own method. A grid
// transformation without files says so.
TEST_F(XmlReadingTest, WritesTheFilesOfTheGridsThatMayNameOne) {
    // This parameter name is shared by formats that keep both differences in one file, where
    // NADCON's parameter speaks of the latitude alone.
    const std::string both = "Latitude and longitude difference file";
    // The directions are mixed on purpose of the check: ats77.dat and OSTN15 are inverse, OSTN02
    // is forward, so a writer that put out one fixed direction would miss at least one of the
    // texts below. Transformation U has an empty group and supplies the case without files.
    const std::string text = rewritten(
        dictionary("<Transformation id=\"T\"><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId>"
                   "<OperationMethodGroup>" +
                   gridEntry("Maritime Provinces polynomial interpolation", both, "ats77.dat", "inverse") +
                   gridEntry("Ordnance Survey National Transformation", both, "OSTN02_NTv2.gsb") +
                   gridEntry("OSTN15", both, "OSTN15_NTv2.gsb", "inverse") +
                   "</OperationMethodGroup></Transformation><Transformation id=\"U\"><SourceDatumId>A</SourceDatumId>"
                   "<TargetDatumId>B</TargetDatumId><OperationMethodGroup/></Transformation>"));
    for (const char* written : {"<OperationMethodId>Grid file unspecified</OperationMethodId>",
                                "<ValueGridFile direction=\"inverse\">ats77.dat</ValueGridFile>",
                                "<ValueGridFile direction=\"forward\">OSTN02_NTv2.gsb</ValueGridFile>",
                                "<OperationMethodId>OSTN15</OperationMethodId>",
                                "<ValueGridFile direction=\"inverse\">OSTN15_NTv2.gsb</ValueGridFile>"})
        EXPECT_NE(text.find(written), std::string::npos) << written << "\n" << text;
}

// A polynomial keeps its degree where a regression keeps a latitude, so that number travels as a denormal.
TEST_F(XmlReadingTest, KeepsEveryNumberOfAPolynomial) {
    // The values carry no `uom`. The first is three times the smallest positive double, whose bit
    // pattern is that of the integer 3, so a degree of 3 survives only if the reader keeps
    // denormals exactly and does not round them to zero.
    std::string values;
    for (const auto& [name, value] :
         {std::pair{"Mid-Latitude of the Normalization", "1.48219693752374e-323"}, std::pair{"Validation", "0.25"},
          std::pair{"TestPhi", "1.5"}, std::pair{"DeltaHeight", "-3.5"}, std::pair{"Bu5v4", "2e-300"}})
        values += "<ParameterValue><OperationParameterId>" + std::string(name) + "</OperationParameterId><Value>" +
                  value + "</Value></ParameterValue>";
    const std::string text = dictionary(
        "<Transformation id=\"T\"><SourceDatumId>A</SourceDatumId><TargetDatumId>B</TargetDatumId><OperationMethod>"
        "<OperationMethodId>General Polynomial Transformation</OperationMethodId>" +
        values + "</OperationMethod></Transformation>");
    const Definitions read = xmltest::parsed(HvString::fromUtf8(text));
    HvSmartPtr<HvGeodeticTransformationParameters> parameters;
    ASSERT_EQ(HvGeodeticTransformationDefinition::cast(read[0].get())->getParameters(parameters), eOk);
    // Polynomials and regressions share this parameter class, which is why the polynomial's degree
    // comes back from getPhiOffset().
    const auto polynomial = HvGeodeticTransformationMultipleRegression::cast(parameters.get());
    ASSERT_NE(polynomial, nullptr);
    // Multiples of the smallest denormal are exact, so the comparison needs no tolerance; one bit
    // more or less would be another degree.
    EXPECT_EQ(polynomial->getPhiOffset(), 3 * std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(polynomial->getValidation(), 0.25);
    EXPECT_EQ(polynomial->getTestPhi(), 1.5);
    EXPECT_EQ(polynomial->getDeltaHeight(), -3.5);
    const std::string again = xmltest::exported(read).utf8();
    // The exporter's own text must come back unchanged when it is read and written again. It is
    // compared with itself and not with the hand-written text, whose numbers are spelled
    // differently.
    EXPECT_EQ(rewritten(again), again);
    // The exporter writes fewer digits than were read. 1.5e-323 is about 3.04 times the smallest
    // denormal, and the nearest double is again exactly three times it.
    EXPECT_NE(again.find(">1.5e-323</Value>"), std::string::npos) << again;
}

// A system read from XML is held to the checks of any other: a false origin that no number can carry is refused as
// it is read, as the check refuses it when one made through the API is stored; one within reach converts.
TEST_F(XmlReadingTest, RefusesAFalseOriginBeyondReachAsItIsRead) {
    // Only the false origin varies; the scale is a fixed and valid 0.9996, so it cannot be the
    // cause of a refusal.
    const auto withFalseOrigin = [](std::string_view parameter, std::string_view value) {
        return dictionary(
            "<ProjectedCoordinateSystem id=\"S\"><DatumId>WGS84</DatumId>" + kAxis +
            "<Conversion><Projection><OperationMethodId>Transverse Mercator</OperationMethodId><ParameterValue>"
            "<OperationParameterId>" +
            std::string(parameter) + "</OperationParameterId><Value uom=\"METER\">" + std::string(value) +
            "</Value></ParameterValue><ParameterValue><OperationParameterId>Scaling factor for coord differences"
            "</OperationParameterId><Value uom=\"unity\">0.9996</Value></ParameterValue></Projection></Conversion>"
            "</ProjectedCoordinateSystem>");
    };
    // A false easting of 1e11 is read and one of -1.5e11 refused, so the limit lies between those
    // magnitudes and holds for negative values too. Both 1e308 rows are finite doubles, which
    // means the refusal comes from the range and not from reading the number.
    const struct {
        const char* parameter;
        const char* value;
        HvResult expected;
    } kCases[] = {
        {"False easting", "500000", eOk},
        {"False easting", "1e11", eOk},
        {"False easting", "1e308", eNotApplicable},
        {"False easting", "-1.5e11", eNotApplicable},
        {"False northing", "1e308", eNotApplicable},
    };
    for (const auto& c : kCases) {
        HvSmartPtr<HvCoordinateReferenceSystemDefinition> system, wgs84;
        ASSERT_EQ(HvCsdFormatter::parseXml(HvString::fromUtf8(withFalseOrigin(c.parameter, c.value)), system),
                  c.expected)
            << c.parameter << " " << c.value;
        // A refused system leaves a null pointer, so there is nothing to convert with and the rest
        // of the loop is skipped.
        if (c.expected != eOk) {
            EXPECT_EQ(system, nullptr);
            continue;
        }
        ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"LL84", wgs84), eOk);
        HvCoordinateReferenceSystemTransformationPtr transformation;
        // Loading the transformation is the point of the check: a false origin accepted by the
        // reader must also be accepted where the system is put to use.
        EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(wgs84.get(), system.get(), transformation), eOk)
            << c.value;
    }
    // The same definition made through the API is refused by the same check, when it is stored.
    HvSmartPtr<HvCoordinateReferenceSystemDefinition> system;
    // Starts from a definition that reads well, so the false easting set next is the only thing
    // wrong with it.
    ASSERT_EQ(HvCsdFormatter::parseXml(HvString::fromUtf8(withFalseOrigin("False easting", "500000")), system), eOk);
    // The setter takes the value without complaint; the range is checked only when the definition
    // is stored.
    ASSERT_EQ(system->setOffsetX(1e308), eOk);
    EXPECT_NE(system->update(), eOk);
}

// A value in another unit of the engine's table is converted to the unit that the record keeps; one that the writer
// wrote in that unit reads back as it was (the round trips of every kind show it).
TEST_F(XmlReadingTest, ReadsAParameterInTheUnitItsUomNames) {
    // The US survey foot in metres, 1200 / 3937. The international foot is 0.3048 exactly, and the
    // two must not be mixed up in the cases below.
    constexpr double kFoot = 0.3048006096012192;
    // The axes are in FOOT, so a false easting is kept in survey feet: 1000 metres become about
    // 3280.8333, 1000 international feet about 999.998, and 1000 FOOT stay as they are. Latitudes
    // are kept in degrees: 100 grad are 90, and 0.855 radian is about 48.988. The names of units
    // are taken without regard to case.
    const struct {
        const char* name;
        const char* value;
        const char* uom;
        double expected;
    } kCases[] = {
        {"Latitude of false origin", "0.855", "radian", 0.855 * 57.29577951308232},
        {"Latitude of false origin", "30", "DEGREE", 30},
        {"Latitude of false origin", "100", "grad", 90},
        {"False easting", "1000", "FOOT", 1000},
        {"False easting", "1000", "meter", 1000 / kFoot},
        {"False easting", "1000", "IFoot", 1000 * 0.3048 / kFoot},
        {"Scaling factor for coord differences", "0.9996", "Unity", 0.9996},
    };
    for (const auto& c : kCases) {
        HvSmartPtr<HvCoordinateReferenceSystemDefinition> system;
        ASSERT_EQ(HvCsdFormatter::parseXml(
                      HvString::fromUtf8(transverseMercator(parameter(c.name, c.value, c.uom), "FOOT")), system),
                  eOk)
            << c.name << " " << c.uom;
        double value = 0;
        // The getter is chosen by the parameter's name, and any name other than these two is taken
        // for the scale. A row with a new parameter needs a branch of its own.
        if (std::string_view(c.name) == "False easting") {
            system->getOffsetX(value);
        } else if (std::string_view(c.name) == "Latitude of false origin") {
            system->getOriginLatitude(value);
        } else {
            system->getScaleReduction(value);
        }
        // Allows for a few units in the last place, because the converted values pass through a
        // multiplication or division that may round.
        EXPECT_DOUBLE_EQ(value, c.expected) << c.name << " " << c.uom;
    }
}

// A name that the method does not take is passed over while all that it takes are given; where one of those is
// missing, it is a misspelling or a stranger's name, and two values for one parameter are no value.
TEST_F(XmlReadingTest, RefusesAParameterThatStandsForAMissingOneOrHasTwoValues) {
    // Gives five parameters with valid values, which together are what the method takes. The names
    // of the first and last can be replaced, and `more` adds elements behind them, so each case
    // departs from a complete set in one place.
    const auto tm = [](std::string_view easting, std::string_view latitude, std::string_view more = "") {
        return transverseMercator(parameter(easting, "400000", "METER") +
                                  parameter("False northing", "-100000", "METER") +
                                  parameter("Scaling factor for coord differences", "0.9996012717", "unity") +
                                  parameter("Longitude of natural origin", "-2", "degree") +
                                  parameter(latitude, "49", "degree") + std::string(more));
    };
    const std::string easting = "False easting", latitude = "Latitude of false origin";
    // This names the false northing a second time. Its first value repeats the -100000 already
    // given and its second is 5, so it is the differing 5 that makes the parameter ambiguous.
    const std::string twoValues =
        "<ParameterValue><OperationParameterId>False northing</OperationParameterId><Value "
        "uom=\"METER\">-100000</Value><Value uom=\"METER\">5</Value></ParameterValue>";
    // The azimuth is ignored because the set is complete. A repeated false easting with the same
    // 400000 is no conflict, but 500000 is. When the easting is given under the name "False
    // northing", the values 400000 and -100000 clash, and this is reported rather than the missing
    // easting.
    const struct {
        std::string text;
        const char* reason;  // null where the text is read
    } kCases[] = {
        {tm(easting, latitude), nullptr},
        {tm(easting, latitude, parameter("Azimuth of initial line", "5", "degree")), nullptr},
        {tm(easting, latitude, parameter("False easting", "400000", "METER")), nullptr},
        {tm("False eastin", latitude), "a parameter that the method does not take stands where one"},
        {tm(easting, "Latitude of natural origin"), "a parameter that the method does not take stands where one"},
        {tm("False northing", latitude), "a parameter is given two values"},
        {tm(easting, latitude, parameter("False easting", "500000", "METER")), "a parameter is given two values"},
        {tm(easting, latitude, twoValues), "a parameter is given two values"},
    };
    for (const auto& c : kCases) {
        // The engine's message is added to the output, so an unexpected refusal shows its reason
        // in the test log.
        EXPECT_EQ(xmltest::parseResult(c.text), c.reason ? eNotApplicable : eOk) << getEngineMessage().utf8();
        if (c.reason) {
            EXPECT_NE(getEngineMessage().utf8().find(c.reason), std::string::npos) << getEngineMessage().utf8();
        }
    }
}

// A refused read tells why, with the line; the next read that succeeds leaves no reason behind.
TEST_F(XmlReadingTest, TellsWhyATextIsRefused) {
    const struct {
        std::string text;
        const char* reason;
    } kCases[] = {
        {"<Dictionary>\n" + ellipsoid("E") + "\n" +
             transverseMercator(parameter("Scaling factor for coord differences", "0", "unity")) + "</Dictionary>",
         "line 3: the ProjectedCoordinateSystem \"S\" is refused: a parameter is beyond the range of its kind"},
        {geocentric(parameter("X-axis translation", "60000", "meter")), "beyond what the transformation check allows"},
        {dictionary(projected("Transverse Mercator", mapScale("0.5"))),
         "a false origin, map scale or quadrant is beyond its range"},
        {dictionary("\n\n" + ellipsoid("E", "6378137", "abc")), "line 3: the Ellipsoid \"E\" is refused: a number is"},
        {transverseMercator(parameter("False easting", "1", "nonsense")), "a value's uom is not a unit of its kind"},
        {dictionary("\n<Ellipsoid id=\"a&b\"/>"), "not a well-formed XML document, line 2: "},
        {dictionary("\n\n<Spheroid id=\"E\"/>"), "line 3: no definition is an element named Spheroid"},
        {dictionary("\n" + alias("type=\"Ellipsoid\"")), "line 2: an Alias is refused"},
    };
    for (const auto& c : kCases) {
        // The exact code is left open because it is not the same for every row: the unknown
        // Spheroid gives a different result from the broken definitions.
        EXPECT_NE(xmltest::parseResult(c.text), eOk) << c.text;
        EXPECT_NE(getEngineMessage().utf8().find(c.reason), std::string::npos) << getEngineMessage().utf8();
    }
    // The loop above ended with a refusal, so a message is still set at this point and the check
    // below shows that a successful read clears it.
    EXPECT_EQ(xmltest::parseResult(dictionary(ellipsoid("E"))), eOk);
    EXPECT_TRUE(getEngineMessage().empty());
}

// A number is a whole field of a finite decimal: a sign, digits with a point and an exponent, blanks around it.
TEST_F(XmlReadingTest, ReadsOnlyWholeFiniteNumbers) {
    // The western bound of a geographic system serves as a plain number field. The system has
    // neither datum nor ellipsoid and is still read, so the spelling of the number alone decides
    // the result.
    const auto westOf = [](std::string_view number) {
        return dictionary(
            "<GeographicCoordinateSystem id=\"G\"><DomainOfValidity><Extent><GeographicElement>"
            "<GeographicBoundingBox><WestBoundLongitude>" +
            std::string(number) +
            "</WestBoundLongitude></GeographicBoundingBox></GeographicElement></Extent></DomainOfValidity>"
            "</GeographicCoordinateSystem>");
    };
    // The first text has a leading blank, a plus sign and a closing line break, all of which are
    // allowed. The last rounds to the smallest positive double; a very small number is kept,
    // unlike 1e999, which is too large and refused.
    for (const auto& [text, expected] : {std::pair{" +12.5\n", 12.5}, std::pair{"-1e-3", -0.001}, std::pair{".5", 0.5},
                                         std::pair{"4.9e-324", std::numeric_limits<double>::denorm_min()}}) {
        const Definitions read = xmltest::parsed(HvString::fromUtf8(westOf(text)));
        double west = 0;
        HvCoordinateReferenceSystemDefinition::cast(read[0].get())->getLonMin(west);
        EXPECT_EQ(west, expected) << text;
    }
    // Several of these would pass strtod in whole or in part: it reads "9abc" as 9, "12,5" as 12
    // in the C locale, and takes "0x10", "nan" and "INF" as numbers. The reader must not fall back
    // on such behaviour. An empty element is refused too; it does not count as a missing one.
    for (const char* text : {"12,5", "9abc", "abc", "", "0x10", "nan", "INF", "-INF", "1e999", "1 2"})
        EXPECT_EQ(xmltest::parseResult(westOf(text)), eNotApplicable) << text;
}

}  // namespace
