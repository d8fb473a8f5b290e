/*
 * Checks datum shifts, the part of a conversion that leads from one datum to another through zero
 * or more steps. A shift is made from two datum names, from two datum definitions, or from one
 * stored transformation and a direction; the tests then ask for its steps, the path they form and
 * the points it converts. SetUp() stores its records before start(), and the tests load from those
 * dictionaries. The helpers report a failed load but still return, so several tests check the
 * pointer for null before they use it.
 */
#include <geodexa/EngineMessage.h>
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvDatumDefinition.h>
#include <geodexa/HvDatumShift.h>
#include <geodexa/HvTransformationInfo.h>
#include <terravex/dictionary/Dictionary.h>

#include <limits>

#include "transformation/TransformationFixture.h"

using namespace Geodexa;

namespace {

// Besides the fixture's transformations, a stored reversible path from NAD27 to ED50 of two null steps.
class DatumShiftTest : public TransformationTest {
protected:
    // Replaces the fixture's SetUp() without calling it, so adding the transformations and calling
    // start() are both done here. The path goes in between, so that it is stored when the engine
    // starts.
    void SetUp() override {
        fixture::addTransformations(dictionaries);
        cs_GeodeticPath_ path{};
        setText(path.key, "NAD27_to_ED50");
        setText(path.sourceDatum, "NAD27");
        setText(path.targetDatum, "ED50");
        path.reversible = 1;
        path.elementCount = 2;
        // The two steps meet at WGS84: the first runs forward from NAD27 to WGS84, the second runs
        // ED50_to_WGS84_null inversely, from WGS84 to ED50.
        setText(path.elements[0].transformation, "NAD27_to_WGS84_null");
        path.elements[0].direction = Direction::Forward;
        setText(path.elements[1].transformation, "ED50_to_WGS84_null");
        path.elements[1].direction = Direction::Inverse;
        // A negative result means the path was not stored. The fatal check ends SetUp() here, and
        // GoogleTest then does not run the test body.
        ASSERT_GE(CS_gpDictPut(path), 0);
        start();
    }

    static HvDatumShiftPtr between(const HvString& source, const HvString& target) {
        HvDatumShiftPtr shift;
        EXPECT_EQ(HvDatumShift::load(source, target, shift), eOk);
        return shift;
    }

    // With inverse set, the shift runs from the transformation's target datum to its source datum.
    static HvDatumShiftPtr of(const HvString& code, bool inverse) {
        HvGeodeticTransformationDefinitionPtr definition;
        EXPECT_EQ(HvGeodeticTransformationDefinition::load(code, definition), eOk);
        HvDatumShiftPtr shift;
        EXPECT_EQ(HvDatumShift::getDatumShift(definition, inverse, shift), eOk);
        return shift;
    }

    static std::uint32_t countOf(const HvDatumShift& shift) {
        // Starts at a count that no test expects, so a call that reports success without writing
        // the count is noticed.
        std::uint32_t count = 99;
        EXPECT_EQ(shift.getCount(count), eOk);
        return count;
    }
};

TEST_F(DatumShiftTest, BetweenOneDatumDoesNothing) {
    HvDatumShiftPtr shift;
    ASSERT_EQ(HvDatumShift::load(L"WGS84", L"WGS84", shift), eOk);
    EXPECT_TRUE(shift->isNullTransformation());
    EXPECT_EQ(countOf(*shift), 0u);
    double longitude = 10, latitude = 48;
    EXPECT_EQ(shift->convert(longitude, latitude), eOk);
    EXPECT_EQ(longitude, 10);
    EXPECT_EQ(latitude, 48);

    // Even without steps the shift can describe itself as a path, with a generated description and
    // the common datum as its source.
    HvGeodeticPathDefinitionPtr path;
    ASSERT_EQ(shift->getPath(path), eOk);
    HvString text;
    path->getDescription(text);
    EXPECT_EQ(text, L"Auto-generated geodetic path");
    path->getSourceDatum(text);
    EXPECT_EQ(text, L"WGS84");
}

// Being null and having no steps are different things: one null transformation counts as one step
// and is still null, whereas the stored path of two null steps is not reported as null.
TEST_F(DatumShiftTest, OneNullStepDoesNothingButTwoAreSteps) {
    const HvDatumShiftPtr one = of(L"ED50_to_WGS84_null", false);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->isNullTransformation());
    EXPECT_EQ(countOf(*one), 1u);

    const HvDatumShiftPtr two = between(L"NAD27", L"ED50");
    ASSERT_NE(two, nullptr);
    EXPECT_FALSE(two->isNullTransformation());
    EXPECT_EQ(countOf(*two), 2u);
}

TEST_F(DatumShiftTest, TellsItsStepsAndTheirDirections) {
    const HvDatumShiftPtr inverse = of(L"ED50_to_WGS84", true);
    ASSERT_NE(inverse, nullptr);
    ASSERT_EQ(countOf(*inverse), 1u);
    // Starts as the opposite of the expected value, so true can only come from getAt().
    bool inversed = false;
    HvGeodeticTransformationDefinitionPtr step;
    ASSERT_EQ(inverse->getAt(0, inversed, step), eOk);
    EXPECT_TRUE(inversed);
    HvString code;
    step->getCode(code);
    EXPECT_EQ(code, L"ED50_to_WGS84");
    // With one step, index 0 is the last valid one.
    EXPECT_EQ(inverse->getAt(1, inversed, step), eInvalidIndex);

    // The path made of the steps runs the way the shift does.
    HvGeodeticPathDefinitionPtr path, again;
    ASSERT_EQ(inverse->getPath(path), eOk);
    HvString source, target;
    path->getSourceDatum(source);
    path->getTargetDatum(target);
    EXPECT_EQ(source, L"WGS84");
    EXPECT_EQ(target, L"ED50");
    HvArray<HvGeodeticPathElementPtr> elements;
    path->getPathElements(elements);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_TRUE(elements[0]->isInversed());
    // The path handed out is a copy: after this change, a second getPath() must still give the
    // generated description. The variable source is reused below to hold that text.
    path->setDescription(L"Changed");
    ASSERT_EQ(inverse->getPath(again), eOk);
    again->getDescription(source);
    EXPECT_EQ(source, L"Auto-generated geodetic path");
}

// The path is stored from NAD27 to ED50 and followed backwards here, so the order of its steps and
// their directions both turn round. The stored second step, ED50_to_WGS84_null inversely, becomes
// the first and runs forward, while the path keeps its stored code.
TEST_F(DatumShiftTest, NamesTheStoredPathItFollows) {
    const HvDatumShiftPtr shift = between(L"ED50", L"NAD27");
    ASSERT_NE(shift, nullptr);
    HvGeodeticPathDefinitionPtr path;
    ASSERT_EQ(shift->getPath(path), eOk);
    HvString code;
    path->getCode(code);
    EXPECT_EQ(code, L"NAD27_to_ED50");
    bool inversed = false;
    HvGeodeticTransformationDefinitionPtr step;
    ASSERT_EQ(shift->getAt(0, inversed, step), eOk);
    step->getCode(code);
    EXPECT_EQ(code, L"ED50_to_WGS84_null");
    EXPECT_FALSE(inversed);
}

// A dictionary of transformations that another program puts in the place of the one read before, as an update does
// while the host runs, is what the next load goes by: the record that now joins NAD27 is its step.
TEST_F(DatumShiftTest, FollowsADictionaryReplacedFromOutside) {
    // Loads once before the exchange, so that the old dictionary has been read. Without this the
    // later load could be the first read and would prove nothing about noticing a replacement.
    ASSERT_NE(between(L"NAD27", L"WGS84"), nullptr);
    // Keeps the known key but starts from NAD27 instead of ED50. It is the single record of the
    // new dictionary, so the answer ED50_to_WGS84 for NAD27 cannot come from the old contents.
    cs_GeodeticTransform_ moved = fixture::transformation("ED50_to_WGS84", "NAD27", "WGS84", GxMethod::ThreeParameter);
    moved.block.analytical.shift = {{-8, 160, 176}, {0, 0, 0}, 0};
    const std::filesystem::path aside = dictionaries.folder / "aside";
    std::filesystem::create_directories(aside);
    ASSERT_EQ(Dictionary<cs_GeodeticTransform_>::create(aside.string(), std::span(&moved, 1)), 0);
    // The dictionary and the index made beside it.
    for (const auto& made : std::filesystem::directory_iterator(aside)) {
        const std::filesystem::path file = dictionaries.system / made.path().filename();
        // Copies under another name in the same folder and then renames, so the file's real name
        // does not stand for a half-written copy while the engine is running.
        std::filesystem::copy_file(made.path(), file.string() + ".new");
        std::filesystem::rename(file.string() + ".new", file);
    }

    HvDatumShiftPtr shift;
    ASSERT_EQ(HvDatumShift::load(L"NAD27", L"WGS84", shift), eOk);
    ASSERT_EQ(countOf(*shift), 1u);
    // Starts as true, so the false expected below must have been written by getAt().
    bool inversed = true;
    HvGeodeticTransformationDefinitionPtr step;
    ASSERT_EQ(shift->getAt(0, inversed, step), eOk);
    HvString code;
    step->getCode(code);
    EXPECT_EQ(code, L"ED50_to_WGS84");
    EXPECT_FALSE(inversed);
}

TEST_F(DatumShiftTest, LoadsBetweenDatumsOfTheDictionariesOnly) {
    HvDatumShiftPtr shift;
    ASSERT_EQ(HvDatumShift::load(L"ED50", L"WGS84", shift), eOk);
    EXPECT_FALSE(shift->isNullTransformation());
    // Clears the pointer from the successful load, so the failing loads start without a shift.
    shift.reset();
    EXPECT_EQ(HvDatumShift::load(L"", L"WGS84", shift), eNotApplicable);
    // The target's read comes last: a good target leaves no error for the missing source, whose reason is still told.
    EXPECT_EQ(HvDatumShift::load(L"NOT-THERE", L"WGS84", shift), eNotApplicable);
    EXPECT_EQ(getEngineMessage(), L"Datum definition NOT-THERE does not exist.");
    EXPECT_EQ(HvDatumShift::load(L"WGS84", L"NOT-THERE", shift), eKeyNotFound);
    // A name of 24 characters is reported as not found even in the place of the source, where the
    // shorter NOT-THERE gave eNotApplicable.
    EXPECT_EQ(HvDatumShift::load(HvString(std::wstring(24, L'W')), L"WGS84", shift), eKeyNotFound);
    EXPECT_EQ(shift, nullptr);

    HvDatumDefinitionPtr ed50, wgs84;
    ASSERT_EQ(HvDatumDefinition::load(L"ED50", ed50), eOk);
    ASSERT_EQ(HvDatumDefinition::load(L"WGS84", wgs84), eOk);
    EXPECT_EQ(HvDatumShift::load(ed50, wgs84, shift), eOk);
    EXPECT_EQ(HvDatumShift::load(ed50, nullptr, shift), eNotApplicable);
}

TEST_F(DatumShiftTest, ConvertsNothingUnlessSetUpAndFinite) {
    const HvDatumShiftPtr unset = HvDatumShift::createObject();
    double longitude = 1, latitude = 2, height = 3;
    // A shift that was never set up converts as if it had nothing to do: it returns eOk and leaves
    // the point alone. Asking it for its count or its path is an error instead.
    EXPECT_EQ(unset->convert3D(longitude, latitude, height), eOk);
    EXPECT_EQ(longitude, 1);
    std::uint32_t count = 0;
    EXPECT_EQ(unset->getCount(count), eNotInitialized);
    HvGeodeticPathDefinitionPtr path;
    EXPECT_EQ(unset->getPath(path), eNotInitialized);

    HvDatumShiftPtr shift;
    ASSERT_EQ(HvDatumShift::load(L"ED50", L"WGS84", shift), eOk);
    // Only the height is bad, yet the longitude must stay at 1: the input is checked as a whole
    // before anything is written.
    height = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(shift->convert3D(longitude, latitude, height), eInvalidInput);
    EXPECT_EQ(longitude, 1);
}

TEST_F(DatumShiftTest, MakesDatumShiftsOnlyOfStoredTransformations) {
    HvGeodeticTransformationDefinitionPtr definition;
    ASSERT_EQ(HvGeodeticTransformationDefinition::load(L"ED50_to_WGS84", definition), eOk);
    HvDatumShiftPtr shift;
    // Changes the definition in memory, not the stored record. The refusal shows that
    // getDatumShift() goes by the flag of the object it is given.
    definition->setInverseSupported(false);
    EXPECT_EQ(HvDatumShift::getDatumShift(definition, true, shift), eNotApplicable);
    definition->setCode(L"NEVER-STORED");
    // Asks for the forward direction, because the inverse is already ruled out by the flag above;
    // what is left to fail is the code, which must exist in the dictionary.
    EXPECT_EQ(HvDatumShift::getDatumShift(definition, false, shift), eKeyNotFound);
    EXPECT_EQ(HvDatumShift::getDatumShift(nullptr, false, shift), eInvalidInput);
    EXPECT_EQ(shift, nullptr);
}

TEST_F(DatumShiftTest, ListsCandidatesOfTheSystemsDatumsOnly) {
    HvArray<HvTransformationInfoPtr> ways;
    // The stored path is listed in both directions, being reversible. Its steps through WGS84 are
    // not listed by themselves, since neither joins NAD27 and ED50 alone.
    for (const auto& [source, target] : {std::pair{L"LL27", L"LLED50"}, std::pair{L"LLED50", L"LL27"}}) {
        ASSERT_EQ(HvTransformationInfo::loadAll(source, target, ways), eOk);
        ASSERT_EQ(ways.size(), 1u);
        EXPECT_EQ(ways[0]->getCode(), L"NAD27_to_ED50");
        EXPECT_EQ(ways[0]->getType(), HvTransformationInfo::kGeodeticPath);
    }
    // Two systems on one datum need no way between them, so the list is emptied and the call
    // succeeds.
    ASSERT_EQ(HvTransformationInfo::loadAll(L"LL84", L"LL84", ways), eOk);
    EXPECT_TRUE(ways.empty());
    EXPECT_EQ(HvTransformationInfo::loadAll(L"LL27", L"NOT-THERE", ways), eNotApplicable);

    HvCoordinateReferenceSystemDefinitionPtr lower;
    ASSERT_EQ(HvCoordinateReferenceSystemDefinition::load(L"LLED50", lower), eOk);
    // The datum name is matched without regard to case: ed50 finds the same two ways as ED50.
    lower->setDatum(L"ed50");
    HvCoordinateReferenceSystemDefinitionPtr ll84;
    HvCoordinateReferenceSystemDefinition::load(L"LL84", ll84);
    ASSERT_EQ(HvTransformationInfo::loadAll(lower, ll84, ways), eOk);
    EXPECT_EQ(ways.size(), 2u);
}

}  // namespace
