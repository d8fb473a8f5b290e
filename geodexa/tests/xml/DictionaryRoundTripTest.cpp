// Definitions written as XML and read back: every kind, and the same conversions in dictionaries that held nothing.
#include <geodexa/EngineMessage.h>
#include <geodexa/HvCategoryDefinition.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvEllipsoidDefinition.h>
#include <geodexa/HvGeodeticPathDefinition.h>
#include <geodexa/HvGeodeticPathElement.h>
#include <geodexa/HvGeodeticTransformationAnalytical.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>
#include <geodexa/HvGeodeticTransformationInterpolation.h>
#include <geodexa/HvGeodeticTransformationMultipleRegression.h>
#include <geodexa/HvVerticalDatumDefinition.h>
#include <terravex/dictionary/Definitions.h>

#include <thread>
#include <vector>

#include "xml/XmlFixture.h"

using namespace Geodexa;
using xmltest::Definitions;

namespace {

// Each test starts on dictionaries filled by addXmlCases, with the engine running. Most then
// export definitions to text, parse that text and check the definitions read back, while some
// check the text itself or call HvCsdFormatter directly for its error codes. Tests that need
// further records put them in themselves and call start() again.
class XmlDictionaryTest : public GeodexaTest {
protected:
    void SetUp() override {
        // The cases go in before start(), so the loads in a test body can find them.
        fixture::addXmlCases(dictionaries);
        start();
    }

    // Uses EXPECT_EQ because the ASSERT macros return without a value and so need a void function.
    // A failed load therefore marks the test as failed but does not stop it, and the caller goes
    // on with whatever pointer load left.
    template <class Definition>
    HvSmartPtr<Definition> loaded(const wchar_t* code) {
        HvSmartPtr<Definition> definition;
        EXPECT_EQ(Definition::load(code, definition), eOk) << HvString(code);
        return definition;
    }

    // The first definition of the class and code among those read.
    template <class Definition>
    static HvSmartPtr<Definition> find(const Definitions& definitions, const wchar_t* code) {
        // The cast filters by class before the codes are compared. Code alone would be ambiguous
        // in a mixed list: WGS84, for one, names an ellipsoid and a datum.
        for (const auto& definition : definitions) {
            HvString own;
            if (auto found = Definition::cast(definition.get()); found && found->getCode(own) == eOk && own == code)
                return found;
        }
        // Null when nothing matches. Tests that call straight through the result rely on the code
        // being in the list.
        return nullptr;
    }
};

// A class cannot be stored in a table, so a row holds pointers to functions instantiated for it:
// load appends the definitions of that class to a list, desc gives the runtime class to compare
// with. The name becomes part of a test name, so it must be unique and made of letters, digits or
// underscores.
struct KindCase {
    const char* name;
    void (*load)(Definitions&);
    HvRxClass* (*desc)();
};

// This is not an order of dependency: coordinate systems stand before the datums they name. It can
// be so because everything() merely collects, and updateAll sorts by class when it stores.
const KindCase kKinds[] = {
    {"CoordinateSystems", &xmltest::appendAll<HvCoordinateReferenceSystemDefinition>,
     &HvCoordinateReferenceSystemDefinition::desc},
    {"Datums", &xmltest::appendAll<HvDatumDefinition>, &HvDatumDefinition::desc},
    {"Ellipsoids", &xmltest::appendAll<HvEllipsoidDefinition>, &HvEllipsoidDefinition::desc},
    {"Transformations", &xmltest::appendAll<HvGeodeticTransformationDefinition>,
     &HvGeodeticTransformationDefinition::desc},
    {"Paths", &xmltest::appendAll<HvGeodeticPathDefinition>, &HvGeodeticPathDefinition::desc},
    {"VerticalSystems", &xmltest::appendAll<HvVerticalCoordinateReferenceSystemDefinition>,
     &HvVerticalCoordinateReferenceSystemDefinition::desc},
    {"VerticalDatums", &xmltest::appendAll<HvVerticalDatumDefinition>, &HvVerticalDatumDefinition::desc},
};

// Joins the fixture to a table row, so SetUp runs afresh for each kind.
class EveryKind : public XmlDictionaryTest, public testing::WithParamInterface<KindCase> {};

// What the format carries comes back whole: written again, it gives the same text.
TEST_P(EveryKind, IsWrittenAgainAsItWasRead) {
    Definitions definitions;
    GetParam().load(definitions);
    // With an empty list the loop below would check nothing and the test would pass without
    // meaning.
    ASSERT_FALSE(definitions.empty());
    const HvString text = xmltest::exported(definitions);
    const Definitions read = xmltest::parsed(text);
    // Fatal, because the loop indexes both lists with one counter. Pairing by index also requires
    // that definitions of one kind keep their order through the text.
    ASSERT_EQ(read.size(), definitions.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(read[i]->isKindOf(GetParam().desc()));
        HvString original, again;
        definitions[i]->getCode(original);
        read[i]->getCode(again);
        EXPECT_EQ(again, original);
    }
    // The loop compares just class and code. This comparison covers the remaining fields that are
    // written, since a value lost or altered in reading would change the second text.
    EXPECT_EQ(xmltest::exported(read), text);
}

// Without the generator the instances would be numbered. With it a failure reads
// XmlDictionary/EveryKind.IsWrittenAgainAsItWasRead/Datums.
INSTANTIATE_TEST_SUITE_P(XmlDictionary, EveryKind, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& kind) { return std::string(kind.param.name); });

// Reads from the dictionaries in use at the time of the call, so a test that stops the engine must
// call it beforehand. Every load appends to the same list.
Definitions everything() {
    Definitions all;
    for (const KindCase& kind : kKinds) kind.load(all);
    return all;
}

// The point is given in LL84 degrees, longitude first, as it is passed to transform as x and y.
// The system is the target.
struct Place {
    const wchar_t* system;
    double longitude, latitude;
};

// A point in each system, reached from LL84 through datum shifts: the NADCON grid, a geocentric translation and the
// interrupted, scaled, turned and ranged systems.
const Place kPlaces[] = {
    {L"TM-FT", -90.5, 41.5},   {L"LL27", -80.25, 42.75},  {L"LLED50", 12, 48},   {L"LM-SCALED", 11, 47},
    {L"UTM-NE", 15, 45},       {L"UTM84-32N", 9, 48},     {L"LL-RANGE", 10, 45}, {L"SINUS-LAND", -90, -40},
    {L"GOODE-LAND", 150, -45}, {L"MOLLWEID-4", 100, -30},
};

// Returns one pair per row of kPlaces, in table order and even after a failure, so that two runs
// can be compared by index.
std::vector<std::pair<double, double>> convertedPlaces() {
    std::vector<std::pair<double, double>> results;
    for (const Place& place : kPlaces) {
        HvSmartPtr<HvCoordinateReferenceSystemTransformation> transformation;
        EXPECT_EQ(HvCoordinateReferenceSystemTransformation::load(L"LL84", place.system, transformation), eOk)
            << HvString(place.system);
        // The transformation works in place on these copies. If the load gives no transformation,
        // the pair keeps the input longitude and latitude, and the failed EXPECT_EQ tells why.
        double x = place.longitude, y = place.latitude;
        if (transformation) {
            EXPECT_EQ(transformation->transform(x, y), eOk) << HvString(place.system);
        }
        results.emplace_back(x, y);
    }
    return results;
}

// Stores what was read, each kind after those it names.
void updateAll(const Definitions& definitions) {
    // Makes one pass over the whole list for each class, so the list may come in any order of
    // kinds. Within a class the order of the list is kept. A new kind needs a place here after the
    // kinds it refers to, or its definitions would not be stored.
    for (HvRxClass* (*desc)() :
         {&HvEllipsoidDefinition::desc, &HvDatumDefinition::desc, &HvVerticalDatumDefinition::desc,
          &HvCoordinateReferenceSystemDefinition::desc, &HvVerticalCoordinateReferenceSystemDefinition::desc,
          &HvGeodeticTransformationDefinition::desc, &HvGeodeticPathDefinition::desc}) {
        for (const auto& definition : definitions) {
            HvString code;
            definition->getCode(code);
            if (definition->isKindOf(desc())) {
                // Not fatal, so one refused definition is reported by its code and the others are
                // still stored.
                EXPECT_EQ(definition->update(), eOk) << code;
            }
        }
    }
}

TEST_F(XmlDictionaryTest, ConvertsPointsAsBeforeOnceStoredInEmptyDictionaries) {
    // The reference points and the text must both be taken before stop(), while the dictionaries
    // of the fixture are still in use.
    const auto before = convertedPlaces();
    const HvString text = xmltest::exported(everything());
    stop();

    // Declared ahead of the two ScopedVariable objects. Locals are destroyed in reverse order, so
    // the variables go before the directory they point into.
    const test::TempDir empty;
    const auto system = empty / "system", user = empty / "user";
    std::filesystem::create_directories(system);
    std::filesystem::create_directories(user);
    ASSERT_EQ(createEmptyDictionaries(system.string()), 0);
    // The XML names grid files but does not hold their contents, so the pair must be laid out
    // again for the NADCON shift to work. The arguments of nadconFile must stay in step with the
    // grid that the first conversion used, or the results would differ.
    for (const auto& folder : {system, user}) {
        test::writeFile(folder / "Vertcon.gdc", "# none\n");
        test::writeFile(folder / "grid.las", fixture::nadconFile(-100, 40, 3));
        test::writeFile(folder / "grid.los", fixture::nadconFile(-100, 40, 0));
    }
    // Both paths are set before the module is loaded, so that the engine comes up on the new
    // folders.
    const test::ScopedVariable systemPath("KESTRAND_DICTIONARY_PATH", system.c_str());
    const test::ScopedVariable userPath("KESTRAND_USER_DICTIONARY_PATH", user.c_str());
    hvrxDynamicLinker()->loadModule(L"Geodexa");

    // Just the text and the numbers in before cross over from the first run. The definitions are
    // parsed anew here, so none of them can lean on an object from the old dictionaries.
    updateAll(xmltest::parsed(text));
    const auto after = convertedPlaces();
    // The tolerance is absolute and in the units of the target system. For a system in degrees,
    // 1e-7 is about one centimetre of latitude on the ground.
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        EXPECT_NEAR(after[i].first, before[i].first, 1e-7) << HvString(kPlaces[i].system);
        EXPECT_NEAR(after[i].second, before[i].second, 1e-7) << HvString(kPlaces[i].system);
    }
}

TEST_F(XmlDictionaryTest, BringsBackTheUnitScaleOfSystemsInOtherUnits) {
    const Definitions read = xmltest::parsed(xmltest::exported(everything()));
    // About 0.3048006 metres. The international foot is 0.3048 exactly, two parts in a million
    // less, and EXPECT_DOUBLE_EQ allows four units in the last place, so a mix-up of the two feet
    // fails here.
    constexpr double kUsSurveyFoot = 1200.0 / 3937.0;
    double scale = 0;
    ASSERT_EQ(find<HvCoordinateReferenceSystemDefinition>(read, L"TM-FT")->getUnitScale(scale), eOk);
    EXPECT_DOUBLE_EQ(scale, kUsSurveyFoot);
    ASSERT_EQ(find<HvVerticalCoordinateReferenceSystemDefinition>(read, L"NAVD88-FT")->getUnitScale(scale), eOk);
    EXPECT_DOUBLE_EQ(scale, kUsSurveyFoot);
    ASSERT_EQ(find<HvCoordinateReferenceSystemDefinition>(read, L"LL-GRAD")->getUnitScale(scale), eOk);
    // A full circle is 400 grads or 360 degrees, so one grad is 360 / 400 = 0.9 degrees. For a
    // geographic system the scale is thus an angle, not a length.
    EXPECT_DOUBLE_EQ(scale, 0.9);  // degrees
    ASSERT_EQ(find<HvCoordinateReferenceSystemDefinition>(read, L"LM-SCALED")->getMapScale(scale), eOk);
    EXPECT_EQ(scale, 25000);
}

TEST_F(XmlDictionaryTest, CarriesEpsgCodesInAliases) {
    const Definitions read = xmltest::parsed(xmltest::exported(everything()));
    // The status of the getters is not checked. Each expected code differs from what the variable
    // held before, so a getter that left it alone would still be noticed.
    std::int32_t code = 0;
    find<HvCoordinateReferenceSystemDefinition>(read, L"TM-FT")->getEpsgCode(code);
    EXPECT_EQ(code, 2222);
    find<HvVerticalCoordinateReferenceSystemDefinition>(read, L"NAVD88-FT")->getEpsgCode(code);
    EXPECT_EQ(code, 6360);
    // The getters of vertical datums and transformations take a short, those of the coordinate
    // systems a 32-bit integer, hence the second variable.
    short shortCode = 0;
    find<HvVerticalDatumDefinition>(read, L"NAVD88")->getEpsgCode(shortCode);
    EXPECT_EQ(shortCode, 5103);
    find<HvGeodeticTransformationDefinition>(read, L"ED50_to_WGS84_7")->getEpsgCode(shortCode);
    EXPECT_EQ(shortCode, 1311);
}

TEST_F(XmlDictionaryTest, WritesRotationsInDegreesAndTheScaleAsARatio) {
    const Definitions seven = {
        HvSmartPtr<HvDefinitionBase>(loaded<HvGeodeticTransformationDefinition>(L"ED50_to_WGS84_7"))};
    const std::string text = xmltest::exported(seven).utf8();
    // The rotation is held in arc seconds and written in degrees: 0.35 / 3600 = 9.7222e-05. The
    // bracket in front and the closing tag behind make the search match the whole value, so extra
    // digits would fail.
    EXPECT_NE(text.find(">9.722222222222222e-05</Value>"), std::string::npos) << text;
    EXPECT_NE(text.find(">-87.12345678901235</Value>"), std::string::npos);
    // The scale is held in parts per million, so 1.5 becomes the ratio 1.5e-06.
    EXPECT_NE(text.find(">1.5e-06</Value>"), std::string::npos);
    EXPECT_NE(text.find("<OperationVersion>2</OperationVersion>"), std::string::npos);
    EXPECT_NE(text.find("<Accuracy uom=\"meter\">2.5</Accuracy>"), std::string::npos);

    HvSmartPtr<HvGeodeticTransformationParameters> parameters;
    // The parsed list is a temporary that ends with this statement. The smart pointer filled by
    // getParameters keeps the parameters for the checks below.
    ASSERT_EQ(find<HvGeodeticTransformationDefinition>(xmltest::parsed(HvString::fromUtf8(text)), L"ED50_to_WGS84_7")
                  ->getParameters(parameters),
              eOk);
    const auto analytical = HvGeodeticTransformationAnalytical::cast(parameters.get());
    ASSERT_NE(analytical, nullptr);
    // Rotation and scale are converted on the way out and back, which may round the last digits.
    // The shift in X is not converted, so it must come back as exactly the same double.
    EXPECT_NEAR(analytical->getRotateX(), 0.35, 1e-12);
    EXPECT_NEAR(analytical->getScale(), 1.5, 1e-12);
    EXPECT_EQ(analytical->getDeltaX(), -87.123456789012345);
}

TEST_F(XmlDictionaryTest, SplitsANadconPairIntoItsTwoFilesAndJoinsThemAgain) {
    const Definitions grid = {
        HvSmartPtr<HvDefinitionBase>(loaded<HvGeodeticTransformationDefinition>(L"NAD27_to_WGS84_fallback"))};
    const std::string text = xmltest::exported(grid).utf8();
    // The definition names the pair once, as ./grid.l?s. The question mark stands for the letter
    // that differs: a for the latitude shifts, o for the longitude shifts.
    EXPECT_NE(text.find("<ValueGridFile direction=\"forward\">./grid.las</ValueGridFile>"), std::string::npos) << text;
    EXPECT_NE(text.find("<ValueGridFile direction=\"forward\">./grid.los</ValueGridFile>"), std::string::npos);
    EXPECT_NE(text.find("<StringValue>NAD27_to_WGS84_null</StringValue>"), std::string::npos);

    HvSmartPtr<HvGeodeticTransformationParameters> parameters;
    find<HvGeodeticTransformationDefinition>(xmltest::parsed(HvString::fromUtf8(text)), L"NAD27_to_WGS84_fallback")
        ->getParameters(parameters);
    const auto interpolation = HvGeodeticTransformationInterpolation::cast(parameters.get());
    ASSERT_NE(interpolation, nullptr);
    HvArray<HvSmartPtr<HvGridFile>> files;
    interpolation->getGridFiles(files);
    // Two file elements were written, yet one grid file must come back. Two here would mean that
    // the halves had not been joined.
    ASSERT_EQ(files.size(), 1u);
    HvString path;
    files[0]->getFileName(path);
    EXPECT_EQ(path, L"./grid.l?s");
    EXPECT_EQ(files[0]->getFileFormat(), 3);
    EXPECT_FALSE(files[0]->isInverseDirection());
    interpolation->getFallback(path);
    EXPECT_EQ(path, L"NAD27_to_WGS84_null");
}

TEST_F(XmlDictionaryTest, WritesOnlyTheRegressionCoefficientsThatAreNotZero) {
    const Definitions regression = {
        HvSmartPtr<HvDefinitionBase>(loaded<HvGeodeticTransformationDefinition>(L"ED50_to_WGS84_mrt"))};
    const std::string text = xmltest::exported(regression).utf8();
    std::vector<std::string> names;
    // Collects the text between each opening tag and the next bracket, in document order.
    // Searching on from at + 1 keeps the same tag from being found again.
    for (std::size_t at = text.find("<OperationParameterId>"); at != std::string::npos;
         at = text.find("<OperationParameterId>", at + 1)) {
        const std::size_t start = at + std::strlen("<OperationParameterId>");
        names.push_back(text.substr(start, text.find('<', start) - start));
    }
    // The whole list is compared, so a coefficient of zero that was written would show up as an
    // extra name. The first four entries are not coefficients.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Mid-Latitude of the Normalization", "Mid-Longitude of the Normalization",
                         "Scaling Factor of the Normalization", "Validation", "A0", "Au1v1", "B0", "Bu3v7", "Cu10v0"}));

    HvSmartPtr<HvGeodeticTransformationParameters> parameters;
    find<HvGeodeticTransformationDefinition>(xmltest::parsed(HvString::fromUtf8(text)), L"ED50_to_WGS84_mrt")
        ->getParameters(parameters);
    const auto read = HvGeodeticTransformationMultipleRegression::cast(parameters.get());
    ASSERT_NE(read, nullptr);
    double value = 0;
    // The index is ten times the power of u plus the power of v: 11 is u1v1, and 100 below is
    // u10v0.
    read->getCoefficientLambda(11, value);
    EXPECT_EQ(value, -2e-7);
    read->getCoefficientHeight(100, value);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(read->getValidation(), 1.5);
    EXPECT_EQ(read->getNormalizationScale(), 0.05);
}

TEST_F(XmlDictionaryTest, KeepsThePathsDirectionsAndWhetherItRunsBackwards) {
    const Definitions read = xmltest::parsed(xmltest::exported(everything()));
    const auto path = find<HvGeodeticPathDefinition>(read, L"NAD27_to_ED50_xml");
    ASSERT_NE(path, nullptr);
    // Starts as false, so the check passes only if the getter sets it.
    bool reversible = false;
    path->getIsReversible(reversible);
    EXPECT_TRUE(reversible);
    HvArray<HvSmartPtr<HvGeodeticPathElement>> elements;
    path->getPathElements(elements);
    ASSERT_EQ(elements.size(), 2u);
    // The first step runs forward and the second inverted. A reader that dropped the directions,
    // or gave both steps the same one, would fail one of these two checks.
    EXPECT_FALSE(elements[0]->isInversed());
    EXPECT_TRUE(elements[1]->isInversed());
}

TEST_F(XmlDictionaryTest, WritesTheKindsInTheirOrderWhateverTheArrays) {
    // Given as vertical datum, system, ellipsoid, and expected as system, ellipsoid, vertical
    // datum, so text that followed the array would fail.
    const Definitions mixed = {
        HvSmartPtr<HvDefinitionBase>(loaded<HvVerticalDatumDefinition>(L"NAVD88")),
        HvSmartPtr<HvDefinitionBase>(loaded<HvCoordinateReferenceSystemDefinition>(L"LL84")),
        HvSmartPtr<HvDefinitionBase>(loaded<HvEllipsoidDefinition>(L"WGS84")),
    };
    const std::string text = xmltest::exported(mixed).utf8();
    const std::size_t system = text.find("<GeographicCoordinateSystem id=\"LL84\""),
                      ellipsoid = text.find("<Ellipsoid id=\"WGS84\""),
                      datum = text.find("<VerticalDatum id=\"NAVD88\"");
    // npos is the largest size_t. A missing system or ellipsoid fails the comparisons below by
    // itself, but a missing datum would satisfy the last one, so it has to be ruled out here.
    ASSERT_NE(datum, std::string::npos) << text;
    EXPECT_LT(system, ellipsoid);
    EXPECT_LT(ellipsoid, datum);
    // Position 0 also means that no byte order mark precedes the declaration.
    EXPECT_EQ(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"), 0u);
}

TEST_F(XmlDictionaryTest, WritesAnEmptyDictionaryForNoDefinitions) {
    const std::string text = xmltest::exported({}).utf8();
    // Compared as a whole, so the closed root element and the final line break are part of what is
    // fixed here.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<Dictionary version=\"1.0\" "
              "xmlns=\"http://schemas.kestrand.org/geodexa/dictionary/1.0\" />\n");
    EXPECT_TRUE(xmltest::parsed(HvString::fromUtf8(text)).empty());
}

TEST_F(XmlDictionaryTest, RefusesACategoryAndWritesNothing) {
    HvSmartPtr<HvCategoryDefinition> category = HvCategoryDefinition::createObject();
    // The ellipsoid comes first and could be written. The refusal of the category must still leave
    // no part of the document behind.
    const Definitions definitions = {HvSmartPtr<HvDefinitionBase>(loaded<HvEllipsoidDefinition>(L"WGS84")),
                                     HvSmartPtr<HvDefinitionBase>(category)};
    // Filled beforehand, so that an empty text afterwards shows that createXml cleared it.
    HvString text = L"before";
    EXPECT_EQ(HvCsdFormatter::createXml(definitions, text), eNotApplicable);
    EXPECT_TRUE(text.empty());
}

// A character that XML forbids, or a number that is not finite, has no text that a reader would take.
TEST_F(XmlDictionaryTest, RefusesToWriteWhatNoReaderWouldTake) {
    const auto controlled = loaded<HvEllipsoidDefinition>(L"WGS84");
    // The escape ends at z because z is not a hexadecimal digit. A letter from a to f in its place
    // would be read as part of the character number. The setter accepts the character, so the
    // refusal is left to the writer.
    ASSERT_EQ(controlled->setDescription(L"a\x01z"), eOk);
    const auto infinite = loaded<HvCoordinateReferenceSystemDefinition>(L"TM-FT");
    // HUGE_VAL is infinity in IEEE arithmetic. Both changes stay in the loaded objects, since
    // update() is not called.
    ASSERT_EQ(infinite->setOffsetX(HUGE_VAL), eOk);
    const std::pair<HvSmartPtr<HvDefinitionBase>, const char*> kCases[] = {
        {controlled, "a text holds a character that XML forbids"},
        {infinite, "a number is not finite"},
    };
    for (const auto& [definition, reason] : kCases) {
        HvString text = L"before";
        EXPECT_EQ(HvCsdFormatter::createXml({definition}, text), eNotApplicable);
        EXPECT_TRUE(text.empty());
        // The status is the same in both cases, so the message is what tells the reasons apart. It
        // is read straight after the call it belongs to.
        EXPECT_NE(getEngineMessage().utf8().find(reason), std::string::npos) << getEngineMessage().utf8();
    }
}

TEST_F(XmlDictionaryTest, ExportsASystemWithTheDefinitionsItNeeds) {
    const auto system = loaded<HvCoordinateReferenceSystemDefinition>(L"TM-FT");
    const auto heights = loaded<HvVerticalCoordinateReferenceSystemDefinition>(L"NAVD88-FT");
    HvString text;
    ASSERT_EQ(HvCsdFormatter::createXml(system.get(), heights.get(), text), eOk);
    const std::string bytes = text.utf8();
    // The closing quote belongs to each search text. Without it NAD27_to_WGS84 would also match
    // NAD27_to_WGS84_fallback, and NAVD88 would match NAVD88-FT.
    for (const char* element : {"<ProjectedCoordinateSystem id=\"TM-FT\"", "<GeodeticDatum id=\"NAD27\"",
                                "<Ellipsoid id=\"CLRK66\"", "<Transformation id=\"NAD27_to_WGS84\"",
                                "<VerticalCoordinateSystem id=\"NAVD88-FT\"", "<VerticalDatum id=\"NAVD88\""})
        EXPECT_NE(bytes.find(element), std::string::npos) << element << "\n" << bytes;

    // The second argument may be null when there is no vertical system. PLANE brings nothing else
    // along, so one definition is read back.
    const auto plane = loaded<HvCoordinateReferenceSystemDefinition>(L"PLANE");
    ASSERT_EQ(HvCsdFormatter::createXml(plane.get(), nullptr, text), eOk);
    EXPECT_EQ(xmltest::parsed(text).size(), 1u);
    // With neither system there is nothing to export. The text still holds the export of PLANE at
    // this point, so finding it empty shows that it is cleared on this error too.
    EXPECT_EQ(HvCsdFormatter::createXml(nullptr, nullptr, text), eNullObject);
    EXPECT_TRUE(text.empty());
}

// The path that the shift to WGS84 follows travels with its steps; a system that cannot be set up travels alone.
TEST_F(XmlDictionaryTest, ExportsThePathASystemFollowsOrTheSystemAlone) {
    // The records are put in with the engine stopped, and start() follows once the datum, the
    // system, the transformation and the path are all there.
    stop();
    fixture::put(fixture::datum("ED50B", "INTNL"));
    fixture::put(fixture::system("LLED50B", "LL", "DEGREE", {}, "ED50B"));
    fixture::put(fixture::transformation("ED50B_to_ED50", "ED50B", "ED50", GxMethod::Null));
    // The braces zero the whole record, so the fields and elements not set below are empty.
    cs_GeodeticPath_ path{};
    setText(path.key, "ED50B_to_WGS84");
    setText(path.sourceDatum, "ED50B");
    setText(path.targetDatum, "WGS84");
    // Two steps lead from ED50B to ED50 and on to WGS84. The count must match the elements filled
    // in below.
    path.elementCount = 2;
    setText(path.elements[0].transformation, "ED50B_to_ED50");
    setText(path.elements[1].transformation, "ED50_to_WGS84");
    path.elements[0].direction = path.elements[1].direction = Direction::Forward;
    fixture::check(CS_gpDictPut(path), path.key);
    start();

    HvString text;
    ASSERT_EQ(HvCsdFormatter::createXml(loaded<HvCoordinateReferenceSystemDefinition>(L"LLED50B").get(), nullptr, text),
              eOk);
    std::string bytes = text.utf8();
    for (const char* element : {"<TransformationPath id=\"ED50B_to_WGS84\"", "<Transformation id=\"ED50B_to_ED50\"",
                                "<Transformation id=\"ED50_to_WGS84\"", "<GeodeticDatum id=\"ED50B\""})
        EXPECT_NE(bytes.find(element), std::string::npos) << element << "\n" << bytes;

    // Built in memory and not stored. Its datum code has no definition behind it, yet the export
    // must succeed and give the system by itself.
    const auto nowhere = HvCoordinateReferenceSystemDefinition::createObject();
    nowhere->initialize();
    nowhere->setCode(L"NOWHERE-LL");
    nowhere->setProjection(L"LL");
    nowhere->setDatum(L"NOWHERE");
    nowhere->setUnitCode(kUnitDegree);
    ASSERT_EQ(HvCsdFormatter::createXml(nowhere.get(), nullptr, text), eOk);
    const Definitions read = xmltest::parsed(text);
    // Fatal, as the next line takes the first element.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NE(HvCoordinateReferenceSystemDefinition::cast(read[0].get()), nullptr);
}

}  // namespace

namespace {

// Calls share nothing but the engine lock, which the unit factors of what is read are taken under.
TEST_F(XmlDictionaryTest, ReadsAndWritesOnSeveralThreadsAtOnce) {
    const HvString text = xmltest::exported(everything());
    // Sized before the threads start and not resized later, so the reference each thread holds to
    // its own element stays valid and no two threads write the same one.
    std::vector<HvString> results(4);
    std::vector<std::thread> threads;
    for (HvString& result : results) {
        threads.emplace_back([&text, &result] {
            Definitions read;
            // A failed parse leaves the result empty, which then differs from the text, so
            // failures show in the main thread without checks inside the workers.
            if (HvCsdFormatter::parseXml(text, read) == eOk) HvCsdFormatter::createXml(read, result);
        });
    }
    // All threads are joined before a result is read. A std::thread destroyed while still joinable
    // would end the program.
    for (std::thread& thread : threads) thread.join();
    for (const HvString& result : results) EXPECT_EQ(result, text);
}

// What was read is unpacked when it is first asked for, which may happen on several threads at once.
TEST_F(XmlDictionaryTest, GivesWhatWasReadToSeveralThreadsAtOnce) {
    const HvString text = xmltest::exported(everything());
    // One list is shared by all threads, unlike in the test above. Nothing is asked of it before
    // they start, so as to leave the first unpacking to them. A check on its contents placed here
    // would defeat the test.
    const Definitions read = xmltest::parsed(text);
    std::vector<HvString> results(4);
    std::vector<std::thread> threads;
    for (HvString& result : results) {
        threads.emplace_back([&read, &result] { HvCsdFormatter::createXml(read, result); });
    }
    for (std::thread& thread : threads) thread.join();
    for (const HvString& result : results) EXPECT_EQ(result, text);
}

}  // namespace

namespace {

TEST_F(XmlDictionaryTest, WritesNothingForAnAxisOrientationOutsideItsRange) {
    cs_Csdef_ turned = fixture::system("TURNED", "LL", "DEGREE");
    // Written into the raw record before it is stored, so the value reaches the writer through a
    // loaded definition.
    turned.axisOrientation = 5;
    fixture::put(turned);
    start();
    HvString text = L"before";
    // The valid ellipsoid stands first, so an empty text shows that what was already written is
    // dropped as well.
    const Definitions definitions = {
        HvSmartPtr<HvDefinitionBase>(loaded<HvEllipsoidDefinition>(L"WGS84")),
        HvSmartPtr<HvDefinitionBase>(loaded<HvCoordinateReferenceSystemDefinition>(L"TURNED"))};
    EXPECT_EQ(HvCsdFormatter::createXml(definitions, text), eNotApplicable);
    EXPECT_TRUE(text.empty());
}

}  // namespace
