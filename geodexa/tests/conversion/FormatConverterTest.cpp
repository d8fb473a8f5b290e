/*
 * Runs FormatConverter over WKT, key names and EPSG numbers, against dictionaries and a name map
 * that the fixture's constructor writes. Many tests write a stored system as WKT, change one piece
 * of the text and read it back, to see whether the dictionary's record comes out or a system built
 * from the text. The descriptions set in the constructor are the marks that tell the two apart.
 * Identifiers are checked the same way in both directions, and the output argument of many refused
 * calls starts as "kept" to show that a refusal leaves it alone.
 */
#include <geodexa/EngineMessage.h>
#include <geodexa/FormatConverter.h>

#include <thread>

#include "GeodexaTest.h"
#include "Wgs84Names.h"

using namespace Geodexa;

namespace {

// Holds the systems that the tests look for. Their keys, descriptions and numbers are repeated
// literally in the tests, so a change here must be followed there.
class FormatConverterTest : public GeodexaTest {
protected:
    // The name map has to lie beside the dictionaries before a test first converts something,
    // because the converter builds its name mapper on first use.
    FormatConverterTest() {
        NameTable names = fixture::wgs84Names();
        // This entry has a WKT name and no EPSG number; the vertical one after it has a number and
        // no WKT name. Each can be found in one way only.
        names.add({NameType::ProjectedSystem, "UTM-ELL-32N", {"Ellipsoid_UTM_Zone_32N"}, {}, {}});
        names.add({NameType::VerticalSystem, "WGS84-HEIGHTS", {}, {}, {{"WGS 84 height", 4979}}});
        test::writeFile(dictionaries.system / "NameMapper.csv", names.csv());
        // The two UTM parameters are the zone number and the hemisphere, so {32, 1} is zone 32
        // north, whose central meridian is 9 degrees.
        cs_Csdef_ utm = fixture::system("UTM84-32N", "UTM", "METER", {32, 1});
        setText(utm.description, "In the dictionary");
        fixture::put(utm);
        // The same grid counted in units of ten metres. Its key is not in the name map, so reading
        // its WKT back does not lean on an entry there.
        cs_Csdef_ inDekameters = fixture::system("UTM84-32N-DAM", "UTM", "Dekameter", {32, 1});
        setText(inDekameters.description, "In dekameters");
        fixture::put(inDekameters);
        // The last argument puts the system on the ellipsoid "WGS84" itself instead of on a datum;
        // getDatum answers eNotApplicable for it later on.
        cs_Csdef_ onEllipsoid = fixture::system("UTM-ELL-32N", "UTM", "METER", {32, 1}, "WGS84", true);
        setText(onEllipsoid.description, "On the ellipsoid");
        fixture::put(onEllipsoid);
        // A number that the record carries and the name map does not know.
        cs_Csdef_ numbered = fixture::system("NUMBERED-32N", "UTM", "METER", {32, 1});
        // ConvertsIdentifiers looks this number up. Since no line of the name map has it, only the
        // record can give the answer NUMBERED-32N.
        numbered.epsgCode = 31466;
        fixture::put(numbered);
        // Stored by its scale, but written in the ESRI flavour with a standard parallel, which
        // gives the tests one grid with two spellings.
        cs_Csdef_ mercator = fixture::system("MERC-BY-SCALE", "MRCATK", "METER", {0});
        setText(mercator.description, "In the dictionary");
        fixture::put(mercator);
        fixture::put(fixture::verticalSystem("WGS84-HEIGHTS"));
        // Three non-earth systems that differ only in key and unit. The codes are compared through
        // string_view because == between two plain character pointers would compare addresses, not
        // text.
        for (const char* code : {"XY-M", "XY-FT", "XY-UI"}) {
            fixture::put(fixture::system(code, "NERTH",
                                         code == std::string_view("XY-M")    ? "METER"
                                         : code == std::string_view("XY-FT") ? "FOOT"
                                                                             : "MicroInch",
                                         {}, "WGS84", true));
        }
    }

    // The check is an EXPECT because the fatal ASSERT macros cannot be used in a function that
    // returns a value. After a failure the test goes on with whatever text is there.
    static HvString wktOf(const HvString& code, Geodexa::WktFlavor flavour = kWktOgc) {
        HvString wkt;
        EXPECT_EQ(FormatConverter::idToWkt(kKeyName, code, flavour, wkt), eOk) << code;
        return wkt;
    }
};

// Insists on exactly one replacement. If the writer's format changed and the old piece were no
// longer found, the text would stay as it was, and a test that expects the dictionary's system
// would pass without testing anything.
HvString replaced(const HvString& text, std::wstring_view old, std::wstring_view replacement) {
    HvString copy = text;
    EXPECT_EQ(copy.replace(old, replacement), 1u) << old;
    return copy;
}

// Leaves the flavour to the converter, so that the same helper reads OGC and ESRI text. A failure
// is reported together with the text, but does not stop the calling test.
HvCoordinateReferenceSystemDefinitionPtr fromWkt(const HvString& wkt) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    EXPECT_EQ(FormatConverter::wktToDefinition(kWktDetect, wkt, system), eOk) << wkt;
    return system;
}

// The description is what shows that an object came from the dictionary: WKT does not carry it.
HvString descriptionOf(const HvDefinitionBase& definition) {
    HvString text;
    definition.getDescription(text);
    return text;
}

// Both flavours must lead back to the same record, though they name the system differently: the
// map pairs UTM84-32N with "WGS_1984_UTM_Zone_32N" as well as with "WGS 84 / UTM zone 32N".
TEST_F(FormatConverterTest, GivesTheDictionarySystemThatATextDescribes) {
    for (const Geodexa::WktFlavor flavour : {kWktOgc, kWktEsri}) {
        const HvString wkt = wktOf(L"UTM84-32N", flavour);
        const auto system = fromWkt(wkt);
        EXPECT_EQ(codeOf(*system), L"UTM84-32N") << wkt;
        EXPECT_EQ(descriptionOf(*system), L"In the dictionary");
        HvString id;
        EXPECT_EQ(FormatConverter::wktToId(kWktDetect, wkt, kEpsgCode, id), eOk);
        // The number comes without a prefix, also when a conversion starts from a key name.
        EXPECT_EQ(id, L"32632");
    }
}

// Rounded angles, another spelling of the unit and the usual axes written out change nothing that a conversion does.
TEST_F(FormatConverterTest, OverlooksWhatDoesNotChangeAConversion) {
    // The changes are far below what a coordinate shows. A meridian moved by 0.00000004 degree
    // shifts a point on the equator by about 4 mm, and a scale changed by 4e-13 alters 10,000 km
    // by about 4 micrometres.
    HvString wkt = wktOf(L"UTM84-32N");
    wkt = replaced(wkt, L"9.00000000000000", L"9.00000004");
    wkt = replaced(wkt, L"0.9996", L"0.9996000000004");
    // The pattern takes in the bracket that closes the whole system, so the axes land inside it,
    // after the unit. The replacement ends with that bracket again.
    wkt = replaced(wkt, L"UNIT[\"metre\",1.00000000000000]]",
                   L"UNIT[\"Meter\",1],AXIS[\"Easting\",EAST],AXIS[\"Northing\",NORTH]]");
    EXPECT_EQ(descriptionOf(*fromWkt(wkt)), L"In the dictionary");
    HvString id;
    EXPECT_EQ(FormatConverter::wktToId(kWktDetect, wkt, kKeyName, id), eOk);
    EXPECT_EQ(id, L"UTM84-32N");
}

// Axes in another order or direction give other coordinates: a text that says so is read so, whatever its name.
TEST_F(FormatConverterTest, KeepsTheAxesOfATextThatNamesADictionarySystem) {
    const HvString wkt = wktOf(L"UTM84-32N");
    // The quadrant carries both facts about the axes. Its sign tells the order, negative when the
    // northing comes first, and its number tells the directions: 1 for east and north, 3 for west
    // and south.
    for (const auto& [axes, quadrant] : {std::pair{L",AXIS[\"Northing\",NORTH],AXIS[\"Easting\",EAST]]", -1},
                                         {L",AXIS[\"Westing\",WEST],AXIS[\"Southing\",SOUTH]]", 3}}) {
        const std::wstring_view text = wkt.view();
        // Cuts off the system's closing bracket, since each axes text brings its own at the end.
        // The view points into wkt, which stays unchanged through the loop.
        const HvString turned(std::wstring(text.substr(0, text.size() - 1)) + axes);
        const auto system = fromWkt(turned);
        short read = 0;
        ASSERT_EQ(system->getQuadrant(read), eOk);
        EXPECT_EQ(read, quadrant) << turned;
        EXPECT_NE(descriptionOf(*system), L"In the dictionary");
    }
}

// "Decameter" and "Dekameter" are two names of ten metres.
TEST_F(FormatConverterTest, OverlooksAnotherNameOfTheSameUnit) {
    const HvString wkt = wktOf(L"UTM84-32N-DAM");
    // The quotes belong to the pattern, so only the unit's name changes. The factor beside it
    // stays, and it is what shows the two names to be one unit.
    EXPECT_EQ(descriptionOf(*fromWkt(replaced(wkt, L"\"Dekameter\"", L"\"Decameter\""))), L"In dekameters");
}

TEST_F(FormatConverterTest, BuildsATextsOwnSystemWhenItDiffersFromTheDictionarys) {
    // Moves the grid by 100 m and leaves the name, so the text still names UTM84-32N but describes
    // another grid.
    const HvString wkt = replaced(wktOf(L"UTM84-32N"), L"500000.000", L"500100.000");
    const auto system = fromWkt(wkt);
    EXPECT_NE(descriptionOf(*system), L"In the dictionary");
    double falseEasting = 0;
    ASSERT_EQ(system->getOffsetX(falseEasting), eOk);
    EXPECT_EQ(falseEasting, 500100);
    // Only the system is the text's own. Its datum still agrees with the dictionary and keeps the
    // key WGS84.
    HvDatumDefinitionPtr datum;
    ASSERT_EQ(system->getDatumDefinition(datum), eOk);
    EXPECT_EQ(codeOf(*datum), L"WGS84");
    // No identifier is given for a system that differs from the one it is named after, and the
    // output keeps its earlier value.
    HvString id = L"kept";
    EXPECT_EQ(FormatConverter::wktToId(kWktDetect, wkt, kKeyName, id), eNotApplicable);
    EXPECT_EQ(id, L"kept");
}

// Under a dictionary system's name, another projection is the text's own, and another spelling of the same grid (a
// Mercator by its standard parallel for one stored by its scale) is the dictionary's.
TEST_F(FormatConverterTest, TakesTheDictionarySystemOfAnotherProjectionOnlyForTheSameGrid) {
    const HvString utm = wktOf(L"UTM84-32N");
    // Only the projection's name is exchanged; the parameters stay those of the transverse
    // Mercator. The texts therefore differ from the record in nothing but the method.
    for (const auto& [from, to] : {std::pair{L"Transverse_Mercator", L"Mercator_1SP"},
                                   {L"Transverse_Mercator", L"Lambert_Conformal_Conic_1SP"}}) {
        const HvString wkt = replaced(utm, from, to);
        EXPECT_NE(descriptionOf(*fromWkt(wkt)), L"In the dictionary") << wkt;
        HvString id = L"kept";
        EXPECT_EQ(FormatConverter::wktToId(kWktDetect, wkt, kKeyName, id), eNotApplicable);
    }
    const HvString mercator = wktOf(L"MERC-BY-SCALE", kWktEsri);
    // Makes sure that the writer really uses the other spelling. If it wrote the scale, the check
    // below would pass without comparing a standard parallel with a scale.
    ASSERT_NE(mercator.view().find(L"Standard_Parallel_1"), std::wstring_view::npos) << mercator;
    EXPECT_EQ(descriptionOf(*fromWkt(mercator)), L"In the dictionary") << mercator;
}

TEST_F(FormatConverterTest, ReadsASystemThatNoDictionaryHolds) {
    // Two changes are needed: a name that the name map does not know, and a meridian that differs
    // from the stored one. 10.5 degrees is no central meridian of a UTM zone, as those lie at 3,
    // 9, 15 and so on.
    const HvString wkt = replaced(replaced(wktOf(L"UTM84-32N"), L"WGS 84 / UTM zone 32N", L"my: own:grid"),
                                  L"9.00000000000000", L"10.5");
    const auto system = fromWkt(wkt);
    // The key is made from the name: "my: own:grid" loses its blank and its second colon, while
    // the first colon stays, which gives "my:owngrid".
    EXPECT_EQ(codeOf(*system), L"my:owngrid");
    double meridian = 0;
    // Parameter 0 is the meridian itself in the system built from the text. The stored UTM record
    // has its zone number, 32, in that place.
    ASSERT_EQ(system->getProjectionParameter(0, meridian), eOk);
    EXPECT_EQ(meridian, 10.5);
    // Reading a text must not store anything: the new key can be used on the returned object, but
    // no dictionary finds it.
    HvCoordinateReferenceSystemDefinitionPtr stored;
    EXPECT_EQ(HvCoordinateReferenceSystemDefinition::load(L"my:owngrid", stored), eKeyNotFound);
}

// Its datum comes with it, though no dictionary knows it.
TEST_F(FormatConverterTest, ReadsASystemOnADatumThatNoDictionaryHolds) {
    // The inner call renames the datum, the outer one the geographic system. The pattern of the
    // outer one runs on to ",DATUM" so that it can only match the system's name, not the same
    // words elsewhere in the text.
    const HvString wkt = replaced(replaced(wktOf(L"LL84"), L"DATUM[\"WGS_1984\"", L"DATUM[\"Island_1911\""),
                                  L"\"WGS 84\",DATUM", L"\"Island 1911\",DATUM");
    const auto system = fromWkt(wkt);
    HvDatumDefinitionPtr datum;
    ASSERT_EQ(system->getDatumDefinition(datum), eOk);
    const HvString code = codeOf(*datum);
    EXPECT_NE(code, L"WGS84");
    HvDatumDefinitionPtr stored;
    // The datum exists only inside the system that was read. Loading it by its code fails, so the
    // ellipsoid below has to be reached through the object.
    EXPECT_EQ(HvDatumDefinition::load(code, stored), eKeyNotFound) << code;
    HvEllipsoidDefinitionPtr ellipsoid;
    ASSERT_EQ(system->getEllipsoidDefinition(ellipsoid, true), eOk);
    double a = 0;
    ellipsoid->getEquatorialRadius(a);
    EXPECT_EQ(a, 6378137.0);
}

// Names that are no legal keys (a double blank, a comma) become keys, and the datum names its ellipsoid by the new key.
TEST_F(FormatConverterTest, MakesKeysOfTheNamesThatATextGives) {
    const auto system = fromWkt(
        L"GEOGCS[\"Island  grid\",DATUM[\"Island 1911\",SPHEROID[\"(Hayford, 1909)\",6378388,297]],"
        L"PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]");
    ASSERT_NE(system, nullptr);
    // Both blanks go, so "Island  grid" becomes "Islandgrid". In the ellipsoid's name the
    // brackets, the comma and the blank go, so "(Hayford, 1909)" becomes "Hayford1909".
    EXPECT_EQ(codeOf(*system), L"Islandgrid");
    HvDatumDefinitionPtr datum;
    ASSERT_EQ(system->getDatumDefinition(datum), eOk);
    // The datum refers to its ellipsoid by key. If it kept the raw name, it would point to an
    // ellipsoid that goes by another key, so both ends of the link are checked.
    HvString ellipsoidOfDatum;
    datum->getEllipsoid(ellipsoidOfDatum);
    EXPECT_EQ(ellipsoidOfDatum, L"Hayford1909");
    HvEllipsoidDefinitionPtr ellipsoid;
    ASSERT_EQ(system->getEllipsoidDefinition(ellipsoid, true), eOk);
    EXPECT_EQ(codeOf(*ellipsoid), L"Hayford1909");
    double a = 0;
    ellipsoid->getEquatorialRadius(a);
    EXPECT_EQ(a, 6378388.0);
}

// A text without parameters is read by its name; the dictionary's system has no datum, and the text's gets none.
TEST_F(FormatConverterTest, ReadsASystemOnABareEllipsoidByItsName) {
    // The names are those of the ESRI flavour, which the name map lists for the system, the datum
    // and the ellipsoid. The projection has no parameters at all, so the name alone has to lead to
    // UTM-ELL-32N.
    const auto system = fromWkt(
        L"PROJCS[\"Ellipsoid_UTM_Zone_32N\",GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\","
        L"6378137.0,298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],"
        L"PROJECTION[\"Transverse_Mercator\"],UNIT[\"Meter\",1.0]]");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(descriptionOf(*system), L"On the ellipsoid");
    HvString code;
    // The text names a datum, but the dictionary's record wins: it has an ellipsoid only, and
    // asking for the datum is refused.
    EXPECT_EQ(system->getDatum(code), eNotApplicable);
    EXPECT_EQ(system->getEllipsoid(code, false), eOk);
    EXPECT_EQ(code, L"WGS84");
}

// The text keeps the dictionary system's name, but not its datum: no identifier names what it describes.
TEST_F(FormatConverterTest, NamesNoDictionarySystemForItsNameOnAnotherDatum) {
    // Only the datum's name changes. The system's name and the ellipsoid's figures still fit LL84,
    // so nothing but the datum can make the difference.
    const HvString wkt = replaced(wktOf(L"LL84"), L"DATUM[\"WGS_1984\"", L"DATUM[\"Island_1911\"");
    const auto system = fromWkt(wkt);
    HvString datum;
    ASSERT_EQ(system->getDatum(datum), eOk);
    EXPECT_NE(datum, L"WGS84");
    // The number must be withheld as well as the key: the text's name alone would lead to 4326,
    // which means WGS 84.
    for (const CodeFormatType to : {kKeyName, kEpsgCode}) {
        HvString id = L"kept";
        EXPECT_EQ(FormatConverter::wktToId(kWktDetect, wkt, to, id), eNotApplicable);
        EXPECT_EQ(id, L"kept");
    }
}

TEST_F(FormatConverterTest, ReadsALocalSystemByItsUnit) {
    // The factor is the same in every text, 1200/3937 m, and only the names vary. What changes
    // between the calls below therefore comes from the names.
    const auto local = [](const std::wstring& name, const std::wstring& unit) {
        return HvString(L"LOCAL_CS[\"" + name + L"\",LOCAL_DATUM[\"Local Datum\",0],UNIT[\"" + unit +
                        L"\",0.3048006096012192],AXIS[\"X\",EAST],AXIS[\"Y\",NORTH]]");
    };
    EXPECT_EQ(codeOf(*fromWkt(local(L"Plant", L"Foot"))), L"XY-FT");
    // The system's name begins with the letters of the keyword UNIT. A plain search for that word
    // would stop inside the name and miss the real unit.
    EXPECT_EQ(codeOf(*fromWkt(local(L"UNITED plant", L"foot"))), L"XY-FT");
    HvCoordinateReferenceSystemDefinitionPtr system;
    // An unknown unit is refused as bad input, because the text is recognised as a local system.
    // The misspelt keyword in the next call is not, so that text is merely not applicable.
    EXPECT_EQ(FormatConverter::wktToDefinition(kWktDetect, local(L"Plant", L"Cubit"), system), eInvalidInput);
    EXPECT_EQ(
        FormatConverter::wktToDefinition(kWktDetect, L"LOCALCS[\"Plant\",LOCAL_DATUM[\"Local Datum\",0]]", system),
        eNotApplicable);
    EXPECT_EQ(system, nullptr);

    // A projected system of that name is no local one.
    const HvString named = replaced(wktOf(L"UTM84-32N"), L"WGS 84 / UTM zone 32N", L"MY_LOCAL_CS");
    ASSERT_EQ(FormatConverter::wktToDefinition(kWktDetect, named, system), eOk);
    CoordinateReferenceSystemType type{};
    system->getType(type);
    EXPECT_EQ(type, kProjected);
}

TEST_F(FormatConverterTest, RefusesWhatNoFlavourReads) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    // An empty text, one that breaks off, a datum without its ellipsoid and plain words all get
    // the same answer. The pointer lives outside the loop, so the check after it covers all four
    // calls.
    for (const wchar_t* text : {L"", L"PROJCS[", L"GEOGCS[\"x\",DATUM[\"y\"]]", L"not a system"}) {
        EXPECT_EQ(FormatConverter::wktToDefinition(kWktDetect, text, system), eNotApplicable) << text;
    }
    EXPECT_EQ(system, nullptr);
}

TEST_F(FormatConverterTest, WritesALocalSystemByItsUnit) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"XY-M", system), eOk);
    HvString wkt;
    // A local system is written even when the flavour is left to the converter, while an earth
    // system asks for a definite one, as the end of ConvertsIdentifiers shows. The name in the
    // text is formed from the unit: "Non-Earth (METER)".
    ASSERT_EQ(FormatConverter::definitionToWkt(system, kWktDetect, wkt), eOk);
    EXPECT_EQ(wkt,
              L"LOCAL_CS[\"Non-Earth (METER)\",LOCAL_DATUM[\"Local Datum\",0],UNIT[\"METER\", 1],"
              L"AXIS[\"X\",EAST],AXIS[\"Y\",NORTH]]");

    // 2.54e-8 m, in the nearest double, keeps its exponent whole.
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"XY-UI", system), eOk);
    ASSERT_EQ(FormatConverter::definitionToWkt(system, kWktOgc, wkt), eOk);
    EXPECT_NE(wkt.find(L"UNIT[\"MicroInch\", 2.53999999999999991E-08]"), HvString::npos) << wkt;

    // Unlike the refusals that keep the old output, a null definition empties the text, which
    // still held the MicroInch system. A definition that was created but never filled is refused
    // with another result.
    EXPECT_EQ(FormatConverter::definitionToWkt(nullptr, kWktOgc, wkt), eInvalidInput);
    EXPECT_EQ(wkt, L"");
    EXPECT_EQ(FormatConverter::definitionToWkt(HvCoordinateReferenceSystemDefinition::createObject(), kWktOgc, wkt),
              eNotApplicable);
}

TEST_F(FormatConverterTest, ConvertsIdentifiers) {
    // For a refused row the last column is "kept", the value that out starts with, so one
    // comparison covers both the result of a success and the untouched output of a refusal.
    struct Case {
        CodeFormatType from;
        const wchar_t* id;
        CodeFormatType to;
        HvResult result;
        const wchar_t* out;
    };
    // A number converted to a number comes back as it was written, known or not, as "epsg:9999"
    // shows; only converting it to a key needs the system. The long number is 2^32 + 4326, which
    // 32-bit arithmetic would cut down to 4326 and so take for LL84. Blanks around a number do no
    // harm, but a sign or anything after the digits does. The cast value 2 is refused on either
    // side.
    for (const Case& c : {
             Case{kEpsgCode, L"epsg:32632", kKeyName, eOk, L"UTM84-32N"},
             Case{kEpsgCode, L"4326", kKeyName, eOk, L"LL84"},
             Case{kEpsgCode, L"EPSG:31466", kKeyName, eOk, L"NUMBERED-32N"},
             Case{kEpsgCode, L"EPSG:4326", kEpsgCode, eOk, L"EPSG:4326"},
             Case{kEpsgCode, L"epsg:9999", kEpsgCode, eOk, L"epsg:9999"},
             Case{kEpsgCode, L"EPSG:0", kEpsgCode, eNotApplicable, L"kept"},
             Case{kKeyName, L"UTM84-32N", kEpsgCode, eOk, L"32632"},
             Case{kKeyName, L"LL84", kKeyName, eOk, L"LL84"},
             Case{kEpsgCode, L"EPSG:9999", kKeyName, eNotApplicable, L"kept"},
             Case{kEpsgCode, L"EPSG:", kKeyName, eNotApplicable, L"kept"},
             // A code is a whole number: its first digits would name another system.
             Case{kEpsgCode, L"EPSG:4326.5", kKeyName, eNotApplicable, L"kept"},
             Case{kEpsgCode, L"EPSG:4326foo", kKeyName, eNotApplicable, L"kept"},
             Case{kEpsgCode, L"EPSG:32632 junk", kKeyName, eNotApplicable, L"kept"},
             Case{kEpsgCode, L"EPSG:32632x", kEpsgCode, eNotApplicable, L"kept"},
             Case{kEpsgCode, L"EPSG:+4326", kKeyName, eNotApplicable, L"kept"},
             Case{kEpsgCode, L"EPSG:4294971622", kKeyName, eNotApplicable, L"kept"},
             Case{kEpsgCode, L" 4326 ", kKeyName, eOk, L"LL84"},
             Case{kKeyName, L"XY-M", kEpsgCode, eNotApplicable, L"kept"},
             Case{kKeyName, L"NOT-THERE", kKeyName, eNotApplicable, L"kept"},
             Case{kKeyName, L"LL84", static_cast<CodeFormatType>(2), eNotApplicable, L"kept"},
             Case{static_cast<CodeFormatType>(2), L"LL84", kKeyName, eNotApplicable, L"kept"},
         }) {
        HvString out = L"kept";
        EXPECT_EQ(FormatConverter::idToId(c.from, c.id, c.to, out), c.result) << c.id;
        EXPECT_EQ(out, c.out) << c.id;
    }
    HvString wkt;
    // Writing an earth system needs a definite flavour; there is no text here from which one could
    // be detected.
    EXPECT_EQ(FormatConverter::idToWkt(kEpsgCode, L"4326", kWktDetect, wkt), eNotApplicable);
    EXPECT_EQ(FormatConverter::idToWkt(kEpsgCode, L"4326", kWktEsri, wkt), eOk);
    // Position 0 means that the text starts with the system's ESRI name, taken from the name map.
    EXPECT_EQ(wkt.find(L"GEOGCS[\"GCS_WGS_1984\""), 0u) << wkt;
}

TEST_F(FormatConverterTest, FindsASystemByAnyOfItsNames) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    // The same call takes a key, a number or a whole WKT text, and all three must end at the same
    // record.
    for (const HvString& text : {HvString(L"UTM84-32N"), HvString(L"EPSG:32632"), wktOf(L"UTM84-32N")}) {
        ASSERT_EQ(FormatConverter::getCoordinateReferenceSystemDefinition(text, system), eOk) << text;
        EXPECT_EQ(codeOf(*system), L"UTM84-32N");
    }
    EXPECT_EQ(FormatConverter::getCoordinateReferenceSystemDefinition(L"NOT-THERE", system), eNotApplicable);

    HvVerticalCoordinateReferenceSystemDefinitionPtr vertical;
    for (const wchar_t* text : {L"WGS84-HEIGHTS", L"EPSG:4979"}) {
        ASSERT_EQ(FormatConverter::getVerticalCoordinateReferenceSystemDefinition(text, vertical), eOk) << text;
        EXPECT_EQ(codeOf(*vertical), L"WGS84-HEIGHTS");
    }
    // The pointer still holds the system found last. It is emptied first, so that the null check
    // shows that the refused call gave nothing. The number asked for is known, but belongs to a
    // projected system.
    vertical.reset();
    EXPECT_EQ(FormatConverter::getVerticalCoordinateReferenceSystemDefinition(L"EPSG:32632", vertical), eNotApplicable);
    EXPECT_EQ(vertical, nullptr);
}

// The registry's numbers that the dictionaries leave out are refused with what they stand for and why, from the list
// beside the dictionaries; without the list, or for a number that it does not hold, the refusal is as it always was.
TEST_F(FormatConverterTest, SaysWhyTheDictionariesLeaveOutANumberOfTheRegistry) {
    const std::filesystem::path list = dictionaries.system / "left-out.tsv";
    // Each line has four columns split by tabs: the kind, the number, the name and the reason. A
    // line that starts with # is a remark.
    test::writeFile(
        list,
        "# What the dictionaries leave out of the registry, and why.\n"
        "transformation\t1764\tNTF (Paris) to NTF (2)\ta longitude rotation of its own\n"
        "projected\t8857\tWGS 84 / Equal Earth Greenwich\tmethod 1078 (Equal Earth) is not one of the "
        "engine's\n"
        "vertical\t5754\tPoolbeg height (ft(Br36))\tits axis is not up or down in a unit of the engine's\n");
    // The message is put together from one line: "EPSG:" with the number, the name in brackets, a
    // fixed phrase, then the reason word for word.
    const HvString why =
        L"EPSG:8857 (WGS 84 / Equal Earth Greenwich) is left out of the dictionaries: method 1078 "
        L"(Equal Earth) is not one of the engine's";
    HvCoordinateReferenceSystemDefinitionPtr system;
    HvString out = L"kept", wkt;
    // With or without its prefix the number gets the same message, and the message writes the
    // prefix in both cases. eKeyNotFound marks a number that the list explains; one it does not
    // explain gets eNotApplicable.
    for (const wchar_t* code : {L"EPSG:8857", L"8857"}) {
        EXPECT_EQ(FormatConverter::idToId(kEpsgCode, code, kKeyName, out), eKeyNotFound);
        EXPECT_EQ(getEngineMessage(), why);
        EXPECT_EQ(FormatConverter::getCoordinateReferenceSystemDefinition(code, system), eKeyNotFound);
        EXPECT_EQ(getEngineMessage(), why);
        EXPECT_EQ(FormatConverter::idToWkt(kEpsgCode, code, kWktEsri, wkt), eKeyNotFound);
        EXPECT_EQ(getEngineMessage(), why);
    }
    EXPECT_EQ(out, L"kept");
    EXPECT_EQ(system, nullptr);
    // A transformation's number is no system's, and is refused as a key name that names none, not as WKT.
    EXPECT_EQ(FormatConverter::getCoordinateReferenceSystemDefinition(L"EPSG:1764", system), eNotApplicable);
    EXPECT_EQ(getEngineMessage(), L"Coordinate system named EPSG:1764 does not exist.");
    // Nor is a vertical system's, which the vertical look-up refuses with its reason.
    EXPECT_EQ(FormatConverter::getCoordinateReferenceSystemDefinition(L"EPSG:5754", system), eNotApplicable);
    HvVerticalCoordinateReferenceSystemDefinitionPtr vertical;
    EXPECT_EQ(FormatConverter::getVerticalCoordinateReferenceSystemDefinition(L"EPSG:5754", vertical), eKeyNotFound);
    EXPECT_EQ(getEngineMessage(),
              L"EPSG:5754 (Poolbeg height (ft(Br36))) is left out of the dictionaries: its axis "
              L"is not up or down in a unit of the engine's");
    EXPECT_EQ(vertical, nullptr);

    // The very next look-up already answers without a reason, so the list is not held in memory
    // from the calls above.
    std::filesystem::remove(list);
    EXPECT_EQ(FormatConverter::idToId(kEpsgCode, L"EPSG:8857", kKeyName, out), eNotApplicable);
    EXPECT_EQ(FormatConverter::getCoordinateReferenceSystemDefinition(L"EPSG:8857", system), eNotApplicable);
    EXPECT_EQ(getEngineMessage().find(L"left out"), HvString::npos) << getEngineMessage();
}

// The name mapper and the reader are built on first use; threads that start together all find them whole.
TEST_F(FormatConverterTest, ThreadsReadAndNameSystemsAtOnce) {
    stop();
    start();
    // The changed false easting makes each reading build a system of its own instead of handing
    // out the dictionary's, so the threads go through the whole reader.
    const HvString wkt = replaced(wktOf(L"UTM84-32N", kWktEsri), L"500000.000", L"500100.000");
    // Writing the text has already used the converter on this thread. The engine is restarted so
    // that the first use happens in the threads.
    stop();
    start();
    // The threads only count their failures, and the one assertion runs on the main thread after
    // they have ended. The counter is atomic because several may raise it at once.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // The thread's number is captured by value, because the loop changes t while the threads
        // run. Odd threads name a system and even ones read the text, 20 times each, which makes
        // 60 calls of either kind.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                HvString id;
                if (t % 2) {
                    if (FormatConverter::idToId(kEpsgCode, L"EPSG:32632", kKeyName, id) != eOk || id != L"UTM84-32N")
                        ++wrong;
                } else {
                    HvCoordinateReferenceSystemDefinitionPtr system;
                    double falseEasting = 0;
                    if (FormatConverter::wktToDefinition(kWktDetect, wkt, system) != eOk ||
                        system->getOffsetX(falseEasting) != eOk || falseEasting != 500100)
                        ++wrong;
                }
            }
        });
    }
    // All threads must be joined before the count is read, and before wkt and wrong, which they
    // use by reference, go out of scope.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
