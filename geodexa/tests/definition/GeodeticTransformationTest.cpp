/*
 * Checks geodetic transformation definitions and the parameter objects they exchange: analytical,
 * interpolation, multiple regression and standalone. The method code decides which family a
 * definition belongs to, and the family decides how the bytes of the record's method block are
 * read and written. The fixture stores PATTERNED and GRID, tests load them, swap parameters
 * through setParameters, store the result under a new code with update, and compare the raw record
 * read back by stored(). Further tests cover refused arguments, uninitialized objects and header
 * fields.
 */
#include <geodexa/HvGeodeticTransformationAnalytical.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>
#include <geodexa/HvGeodeticTransformationInterpolation.h>
#include <geodexa/HvGeodeticTransformationMultipleRegression.h>
#include <geodexa/HvGeodeticTransformationStandalone.h>

#include <cmath>
#include <cstring>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

// A stored seven-parameter transformation whose method block is filled with a pattern, and a grid one whose second
// file runs in the direction 'i'.
class GeodeticTransformationTest : public GeodexaTest {
protected:
    // Both records are stored before start(), so tests can load them by code.
    void SetUp() override {
        cs_GeodeticTransform_ patterned = record("PATTERNED", GxMethod::BursaWolf);
        // The period 251 is prime and so shares no factor with field sizes such as 8; bytes moved
        // by a few places would not match the pattern again.
        for (std::size_t i = 0; i < sizeof patterned.block; ++i) patterned.block.bytes[i] = static_cast<char>(i % 251);
        // Set after the pattern, which would otherwise overwrite it. The values are the three
        // translations, the three rotations and the scale: getDeltaZ gives 3, getRotateY 0.2 and
        // getScale 4.5.
        patterned.block.analytical.shift = {{1, 2, 3}, {0.1, 0.2, 0.3}, 4.5};
        fixture::put(patterned);

        cs_GeodeticTransform_ grid = record("GRID", GxMethod::GridInterpolation);
        grid.block.grid.fileCount = 2;
        grid.block.grid.files[0] = {GridFormat::Ntv2, 'F', "./first.gsb"};
        // The small letter is deliberate input: isInverseDirection must recognise it as well.
        grid.block.grid.files[1] = {GridFormat::Nadcon, 'i', "./second"};
        setText(grid.block.grid.fallback, "PATTERNED");
        fixture::put(grid);
        start();
    }

    // Gives a record with a zeroed method block and a filled header; callers add the block
    // contents that their method needs.
    static cs_GeodeticTransform_ record(std::string_view key, GxMethod method) {
        cs_GeodeticTransform_ transformation{};
        setText(transformation.key, key);
        setText(transformation.sourceDatum, "WGS84");
        setText(transformation.targetDatum, "WGS84");
        transformation.method = method;
        transformation.maxIterations = 10;
        transformation.convergence = 1e-9;
        transformation.errorValue = 1e-6;
        return transformation;
    }

    // A failed load is recorded without ending the test, because a fatal assertion cannot be used
    // in a function that returns a value.
    static HvGeodeticTransformationDefinitionPtr loaded(const HvString& code) {
        HvGeodeticTransformationDefinitionPtr definition;
        EXPECT_EQ(HvGeodeticTransformationDefinition::load(code, definition), eOk);
        return definition;
    }

    // What the dictionary holds after the module's update, read with this program's engine.
    Owned<cs_GeodeticTransform_> stored(std::string_view code) const {
        dictionaries.useUserDirectory();
        return CS_gxDictGet(code);
    }

    // Hands out the parameters as their base type; callers cast them to the family they expect and
    // check the result for null.
    static HvGeodeticTransformationParametersPtr parametersOf(const HvGeodeticTransformationDefinition& definition) {
        HvGeodeticTransformationParametersPtr parameters;
        EXPECT_EQ(definition.getParameters(parameters), eOk);
        return parameters;
    }

    // Changes the method through a standalone object, which carries nothing but the code.
    // ASSERT_EQ leaves only this helper on failure, not the test that called it.
    static void setMethod(HvGeodeticTransformationDefinition& definition, int code) {
        const auto standalone = HvGeodeticTransformationStandalone::createObject();
        standalone->setMethodCode(static_cast<short>(code));
        ASSERT_EQ(definition.setParameters(standalone.get()), eOk);
    }
};

// The table probes the edges of the families: 0x2001 and 0x200A are accepted while their
// neighbours 0x2000 and 0x200B are not, and 0x3003 is refused between the accepted 0x3000 and
// 0x3005. Setting a code succeeds in each case; only asking for its type or parameters reports
// that it has no family.
TEST_F(GeodeticTransformationTest, ClassifiesMethodCodesIntoFamilies) {
    const struct {
        int code;
        TransformationDefType type;
        HvResult result;
    } cases[] = {
        {0x1001, kStandaloneTransformation, eOk},           {0x1002, kStandaloneTransformation, eOk},
        {0x2000, kNoTransformationDefType, eNotApplicable}, {0x2001, kAnalyticalTransformation, eOk},
        {0x2003, kAnalyticalTransformation, eOk},           {0x200A, kAnalyticalTransformation, eOk},
        {0x200B, kNoTransformationDefType, eNotApplicable}, {0x3000, kInterpolationTransformation, eOk},
        {0x3003, kNoTransformationDefType, eNotApplicable}, {0x3005, kInterpolationTransformation, eOk},
        {0x5002, kMultipleRegressionTransformation, eOk},   {0x5003, kNoTransformationDefType, eNotApplicable},
        {0, kNoTransformationDefType, eNotApplicable},
    };
    // Static, so that the lambda can count without a capture; a lambda with captures would not
    // convert to a plain function pointer.
    static int asserts = 0;
    const HvAssertHandler previous = hvSetAssertHandler([](const char*, const char*, int) { ++asserts; });
    const HvGeodeticTransformationDefinitionPtr definition = HvGeodeticTransformationDefinition::createObject();
    definition->initialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        setMethod(*definition, c.code);
        // Starts with a real family to show that the getter writes kNoTransformationDefType when
        // it fails.
        TransformationDefType type = kAnalyticalTransformation;
        EXPECT_EQ(definition->getTransformationDefType(type), c.result);
        EXPECT_EQ(type, c.type);
        // A fresh pointer for each case, since a failing getParameters leaves its output as it was
        // and would otherwise show the previous case's object.
        HvGeodeticTransformationParametersPtr parameters;
        EXPECT_EQ(definition->getParameters(parameters), c.result);
        EXPECT_EQ(parameters != nullptr, c.result == eOk);
    }
    // The previous handler returns before the counts are checked, so later tests do not report to
    // this lambda.
    hvSetAssertHandler(previous);
#ifdef GEODEXA_DEBUG_ASSERTIONS
    // 0x3003 is the only refused code in the 0x3000 range, and the loop asks two getters about it,
    // which makes two.
    EXPECT_EQ(asserts, 2) << "the engine's own grid methods are a programmer's mistake";
#else
    EXPECT_EQ(asserts, 0) << "a release build tells nothing of the engine's own grid methods";
#endif
}

TEST_F(GeodeticTransformationTest, HandsOutTheParametersOfItsFamily) {
    const HvGeodeticTransformationDefinitionPtr patterned = loaded(L"PATTERNED");
    const auto analytical = HvGeodeticTransformationAnalytical::cast(parametersOf(*patterned));
    ASSERT_NE(analytical, nullptr);
    // The record was stored with GxMethod::BursaWolf, whose public code is 0x2007.
    EXPECT_EQ(analytical->getMethodCode(), 0x2007);
    EXPECT_EQ(analytical->getDeltaZ(), 3.0);
    EXPECT_EQ(analytical->getRotateY(), 0.2);
    EXPECT_EQ(analytical->getScale(), 4.5);

    // The definition is a temporary that is released at the end of this statement, so the
    // parameters must live on without it.
    const auto grid = HvGeodeticTransformationInterpolation::cast(parametersOf(*loaded(L"GRID")));
    ASSERT_NE(grid, nullptr);
    HvArray<HvGridFilePtr> files;
    grid->getGridFiles(files);
    ASSERT_EQ(files.size(), 2u);
    HvString text;
    files[1]->getFileName(text);
    EXPECT_EQ(text, L"./second");
    EXPECT_EQ(files[1]->getFileFormat(), 3);
    EXPECT_TRUE(files[1]->isInverseDirection());
    EXPECT_FALSE(files[0]->isInverseDirection());
    grid->getFallback(text);
    EXPECT_EQ(text, L"PATTERNED");

    // A copy: changing the definition afterwards leaves it as it was.
    setMethod(*patterned, 0x1001);
    EXPECT_EQ(analytical->getMethodCode(), 0x2007);
}

// Each family owns the start of the method block; the bytes behind it travel with the record.
TEST_F(GeodeticTransformationTest, StoresEachFamilyOverItsOwnBytesOnly) {
    const Owned<cs_GeodeticTransform_> original = stored("PATTERNED");
    ASSERT_NE(original, nullptr);
    // Each call loads PATTERNED anew, replaces its parameters and stores it under another code.
    // PATTERNED itself is never overwritten, so every family starts from the same patterned block.
    const auto storedAs = [&](const HvGeodeticTransformationParameters& parameters, const char* code) {
        const HvGeodeticTransformationDefinitionPtr definition = loaded(L"PATTERNED");
        EXPECT_EQ(definition->setParameters(&parameters), eOk);
        definition->setCode(HvString::fromUtf8(code));
        EXPECT_EQ(definition->update(), eOk);
        return stored(code);
    };
    // Points into the record held by original, which therefore has to stay alive until the last
    // comparison.
    const char* const block = original->block.bytes;

    const auto analytical = HvGeodeticTransformationAnalytical::createObject();
    analytical->setMethodCode(0x2009);
    analytical->setTranslateZ(7.0);
    const Owned<cs_GeodeticTransform_> asAnalytical = storedAs(*analytical, "ANALYTICAL");
    ASSERT_NE(asAnalytical, nullptr);
    EXPECT_EQ(asAnalytical->method, GxMethod::SevenParameter);
    EXPECT_EQ(asAnalytical->block.analytical.rotationPoint[2], 7.0);
    // The pattern record had 1 here. The new object's 0 replaces it, so parameters are written
    // whole and not merged with the old ones.
    EXPECT_EQ(asAnalytical->block.analytical.shift.delta[0], 0.0);
    // The analytical family takes the first 11928 bytes; the remaining 360 must still carry the
    // pattern.
    EXPECT_EQ(std::memcmp(asAnalytical->block.bytes + 11928, block + 11928, 12288 - 11928), 0);

    const auto regression = HvGeodeticTransformationMultipleRegression::createObject();
    regression->setMethodCode(0x5001);
    regression->setCoefficientHeight(23, 0.5);
    const Owned<cs_GeodeticTransform_> asRegression = storedAs(*regression, "REGRESSION");
    ASSERT_NE(asRegression, nullptr);
    double height;
    // The last term is the place of coefficient 23 in an array of doubles, 23 * 8 = 184. Reading
    // by offset checks the layout itself, and memcpy does so without treating the bytes as a
    // double in place.
    std::memcpy(&height, reinterpret_cast<const char*>(asRegression.get()) + 432 + 1752 + 184, sizeof height);
    EXPECT_EQ(height, 0.5);
    // The regression data ends 48 bytes earlier than the analytical one, so 408 bytes keep the
    // pattern.
    EXPECT_EQ(std::memcmp(asRegression->block.bytes + 11880, block + 11880, 12288 - 11880), 0);

    const auto interpolation = HvGeodeticTransformationInterpolation::createObject();
    // No method code is set: a new interpolation object already stands for GridInterpolation.
    const Owned<cs_GeodeticTransform_> asGrid = storedAs(*interpolation, "INTERPOLATION");
    ASSERT_NE(asGrid, nullptr);
    EXPECT_EQ(asGrid->method, GxMethod::GridInterpolation);
    // The grid family owns the entire block, so nothing of the pattern remains and an object
    // without files stores only zeros.
    EXPECT_TRUE(std::all_of(asGrid->block.bytes, asGrid->block.bytes + 12288, [](char c) { return c == 0; }));

    // A standalone object carries only its code: an analytical code leaves the block as it was.
    const auto standalone = HvGeodeticTransformationStandalone::createObject();
    standalone->setMethodCode(0x2007);
    const Owned<cs_GeodeticTransform_> asStandalone = storedAs(*standalone, "STANDALONE");
    ASSERT_NE(asStandalone, nullptr);
    EXPECT_EQ(asStandalone->method, GxMethod::BursaWolf);
    // The whole block is compared, including the shift values that the analytical object above had
    // replaced.
    EXPECT_EQ(std::memcmp(asStandalone->block.bytes, block, 12288), 0);
}

// Without a direction the engine would refuse the stored transformation when a client loads it.
TEST_F(GeodeticTransformationTest, ANewGridFileReachesTheEngineAsForward) {
    // Only the file name is set; the direction is left as createObject made it.
    const HvGridFilePtr file = HvGridFile::createObject();
    ASSERT_EQ(file->setFileName(L"./first.gsb"), eOk);
    HvArray<HvGridFilePtr> files;
    files.append(file);
    const auto interpolation = HvGeodeticTransformationInterpolation::createObject();
    ASSERT_EQ(interpolation->setGridFiles(files), eOk);
    // GRID brings a complete header and two files of its own, which the single new file replaces.
    const HvGeodeticTransformationDefinitionPtr definition = loaded(L"GRID");
    ASSERT_EQ(definition->setParameters(interpolation.get()), eOk);
    definition->setCode(L"FRESHGRID");
    ASSERT_EQ(definition->update(), eOk);

    const Owned<cs_GeodeticTransform_> record = stored("FRESHGRID");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(file->isInverseDirection());
    // A direction left as a zero byte would fail here, although isInverseDirection would still
    // answer false.
    EXPECT_EQ(record->block.grid.files[0].direction, 'F');
}

TEST_F(GeodeticTransformationTest, RefusesWhatIsNoParameterObject) {
    const HvGeodeticTransformationDefinitionPtr definition = loaded(L"PATTERNED");
    EXPECT_EQ(definition->setParameters(nullptr), eInvalidInput);
    const auto empty = HvGeodeticTransformationDefinition::createObject();
    // The argument is valid; the call fails because the definition was created without
    // initialize().
    EXPECT_EQ(empty->setParameters(HvGeodeticTransformationStandalone::createObject().get()), eNotInitialized);
    // Filled beforehand to show that a failing getParameters keeps the caller's pointer instead of
    // clearing it.
    HvGeodeticTransformationParametersPtr kept = HvGeodeticTransformationStandalone::createObject();
    empty->initialize();
    EXPECT_EQ(empty->getParameters(kept), eNotApplicable);
    EXPECT_NE(kept, nullptr);
}

TEST_F(GeodeticTransformationTest, StoresHeaderFieldsAsGiven) {
    const HvGeodeticTransformationDefinitionPtr definition = HvGeodeticTransformationDefinition::createObject();
    definition->initialize();
    // In contrast to getParameters, a failing text getter clears its output.
    HvString text = L"kept";
    EXPECT_EQ(definition->getSourceDatum(text), eNotApplicable);
    EXPECT_EQ(text, L"");
    // A missing group is an ordinary state and succeeds, while a missing source datum does not.
    EXPECT_EQ(definition->getGroup(text), eOk);

    // The refused length comes first and the longest accepted one after it, so the value read back
    // below can only be the one of 23 characters.
    EXPECT_EQ(definition->setSourceDatum(HvString(std::wstring(24, L'D'))), eInvalidInput);
    EXPECT_EQ(definition->setSourceDatum(HvString(std::wstring(23, L'D'))), eOk);
    EXPECT_EQ(definition->setCode(HvString(std::wstring(64, L'C'))), eInvalidInput);
    EXPECT_EQ(definition->setCode(HvString(std::wstring(63, L'C'))), eOk);
    definition->getSourceDatum(text);
    EXPECT_EQ(text, HvString(std::wstring(23, L'D')));
    EXPECT_EQ(definition->setGroup(HvString(std::wstring(24, L'G'))), eInvalidInput);

    // The numeric setters take a negative count, NaN and a negative code without judging them, and
    // the getters return them unchanged.
    EXPECT_EQ(definition->setMaxIterations(-1), eOk);
    EXPECT_EQ(definition->setConvergenceValue(std::nan("")), eOk);
    EXPECT_EQ(definition->setEpsgCode(-2), eOk);
    EXPECT_EQ(definition->setInverseSupported(true), eOk);
    short count = 0, epsg = 0;
    double convergence = 0;
    bool inverse = false;
    definition->getMaxIterations(count);
    definition->getConvergenceValue(convergence);
    definition->getEpsgCode(epsg);
    definition->getInverseSupported(inverse);
    EXPECT_EQ(count, -1);
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(convergence));
    EXPECT_EQ(epsg, -2);
    EXPECT_TRUE(inverse);

    const auto copy = HvGeodeticTransformationDefinition::createObject();
    // The source was never initialized, and copying carries that state over: getGroup succeeded on
    // this definition before and now reports eNotInitialized.
    definition->copyFrom(copy.get());
    EXPECT_EQ(definition->getGroup(text), eNotInitialized);
}

}  // namespace
