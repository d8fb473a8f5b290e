/*
 * Checks the parameter objects of geodetic transformations: their starting values, the limits of
 * what they accept, and whether values survive being stored in a transformation definition and
 * read back. Most tests work on one object directly, setting a value and reading it again. The
 * round trip goes through throughTheRecord, which is driven by tables of setter and getter pairs.
 * Refused input is followed by a read in several places, to show that the object kept its earlier
 * state.
 */
#include <geodexa/HvGeodeticPathElement.h>
#include <geodexa/HvGeodeticTransformationAnalytical.h>
#include <geodexa/HvGeodeticTransformationDefinition.h>
#include <geodexa/HvGeodeticTransformationInterpolation.h>
#include <geodexa/HvGeodeticTransformationMultipleRegression.h>
#include <geodexa/HvGeodeticTransformationStandalone.h>

#include <cstdint>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

using ParametersTest = GeodexaTest;

// Builds a list whose entries can be told apart by position: entry i is named "./grid<i>.gsb" and
// is inverse when i is odd. So entry 48 of a long list is forward and entry 49 is inverse, which
// the order test relies on.
HvArray<HvGridFilePtr> gridFiles(std::size_t count) {
    HvArray<HvGridFilePtr> files;
    for (std::size_t i = 0; i < count; ++i) {
        HvGridFilePtr file = HvGridFile::createObject();
        file->setFileName(HvString(L"./grid" + std::to_wstring(i) + L".gsb"));
        file->setFileFormat(2);
        file->setInverseDirection(i % 2 == 1);
        files.append(file);
    }
    return files;
}

TEST_F(ParametersTest, StartAsZerosAndTheBaseHasNoObjects) {
    EXPECT_EQ(HvGeodeticTransformationParameters::createObject(), nullptr);
    EXPECT_EQ(HvGeodeticTransformationStandalone::createObject()->getMethodCode(), 0);

    const auto analytical = HvGeodeticTransformationAnalytical::createObject();
    for (double value :
         {analytical->getDeltaX(), analytical->getRotateZ(), analytical->getScale(), analytical->getTranslateZ()})
        EXPECT_EQ(value, 0.0);

    const auto interpolation = HvGeodeticTransformationInterpolation::createObject();
    // The list goes in with two entries, so finding it empty afterwards proves that the getter
    // replaces the contents instead of appending or leaving them.
    HvArray<HvGridFilePtr> files = gridFiles(2);
    interpolation->getGridFiles(files);
    EXPECT_TRUE(files.empty());
    // The text is filled beforehand for the same reason: an empty result must come from the
    // getter, not from a fresh string.
    HvString text = L"kept";
    interpolation->getFallback(text);
    EXPECT_EQ(text, L"");

    const HvGridFilePtr file = HvGridFile::createObject();
    // The assignment runs first and yields text itself, so the getter receives the refilled string
    // by reference.
    file->getFileName(text = L"kept");
    EXPECT_EQ(text, L"");
    EXPECT_EQ(file->getFileFormat(), 0);
    EXPECT_FALSE(file->isInverseDirection());

    const auto element = HvGeodeticPathElement::createObject();
    // An element without a name reports eNotApplicable and still clears the text, unlike a grid
    // file, whose getter is checked only for the empty string.
    EXPECT_EQ(element->getTransformName(text = L"kept"), eNotApplicable);
    EXPECT_EQ(text, L"");
    EXPECT_FALSE(element->isInversed());
}

// Indexes 0 to 104 are valid, which makes 105 places for each of the three sets of coefficients.
TEST_F(ParametersTest, RegressionCoefficientsEndAtIndex104) {
    const auto regression = HvGeodeticTransformationMultipleRegression::createObject();
    double value = -1;
    EXPECT_EQ(regression->getCoefficientLambda(104, value), eOk);
    EXPECT_EQ(value, 0.0);
    // Reset to a value that no coefficient has here, so the check after the refused index shows
    // that the output was left untouched.
    value = -1;
    EXPECT_EQ(regression->getCoefficientLambda(105, value), eInvalidIndex);
    EXPECT_EQ(value, -1.0);
    // The largest index catches a bounds check that adds to the index and wraps around to a small
    // number.
    EXPECT_EQ(regression->setCoefficientPhi(UINT32_MAX, 1.0), eInvalidIndex);
    EXPECT_EQ(regression->setCoefficientHeight(104, 2.5), eOk);
    EXPECT_EQ(regression->getCoefficientHeight(104, value), eOk);
    EXPECT_EQ(value, 2.5);
    // Index 104 was just set for the height, so a zero here shows that the sets do not share
    // storage.
    EXPECT_EQ(regression->getCoefficientPhi(104, value), eOk);
    EXPECT_EQ(value, 0.0);
}

// Pairs a setter with its getter through member pointers, so one loop can serve any parameter
// class. The name appears only in the failure message.
template <class Parameters>
struct Field {
    const char* name;
    void (Parameters::*set)(double);
    double (Parameters::*get)() const;
};

// The parameters as a transformation's record gives them back, each field set to its own value first.
template <class Parameters, std::size_t N>
HvSmartPtr<Parameters> throughTheRecord(const HvSmartPtr<Parameters>& parameters,
                                        const Field<Parameters> (&fields)[N]) {
    // Field i gets 1.5 + i, so ten fields hold 1.5 to 10.5. With all values different, two fields
    // that share or swap a place in the record show up as a mismatch.
    for (std::size_t i = 0; i < N; ++i) ((*parameters).*fields[i].set)(1.5 + static_cast<double>(i));
    const auto transformation = HvGeodeticTransformationDefinition::createObject();
    transformation->initialize();
    // Checked with EXPECT because the fatal ASSERT macros can be used only in functions that
    // return void.
    EXPECT_EQ(transformation->setParameters(parameters.get()), eOk);
    HvGeodeticTransformationParametersPtr read;
    EXPECT_EQ(transformation->getParameters(read), eOk);
    // The record gives back the base type. The cast yields null if the object is of another kind,
    // and that null is handed to the caller, which must check it.
    HvSmartPtr<Parameters> same = Parameters::cast(read.get());
    if (!same) return nullptr;
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_EQ(((*same).*fields[i].get)(), 1.5 + static_cast<double>(i)) << fields[i].name;
    // Returned so that a caller can check what the table of fields does not cover, such as
    // coefficients and the method code.
    return same;
}

using Analytical = HvGeodeticTransformationAnalytical;
using Regression = HvGeodeticTransformationMultipleRegression;

// Each value goes into its own place of the transformation's record and comes out of it again.
TEST_F(ParametersTest, KeepTheirPlacesInTheRecord) {
    const Field<Analytical> analyticalFields[] = {
        {"DeltaX", &Analytical::setDeltaX, &Analytical::getDeltaX},
        {"DeltaY", &Analytical::setDeltaY, &Analytical::getDeltaY},
        {"DeltaZ", &Analytical::setDeltaZ, &Analytical::getDeltaZ},
        {"RotateX", &Analytical::setRotateX, &Analytical::getRotateX},
        {"RotateY", &Analytical::setRotateY, &Analytical::getRotateY},
        {"RotateZ", &Analytical::setRotateZ, &Analytical::getRotateZ},
        {"Scale", &Analytical::setScale, &Analytical::getScale},
        {"TranslateX", &Analytical::setTranslateX, &Analytical::getTranslateX},
        {"TranslateY", &Analytical::setTranslateY, &Analytical::getTranslateY},
        {"TranslateZ", &Analytical::setTranslateZ, &Analytical::getTranslateZ},
    };
    const auto analytical = Analytical::createObject();
    // The method code is set before the object goes into the transformation, since
    // throughTheRecord stores it at once.
    analytical->setMethodCode(0x200A);
    EXPECT_NE(throughTheRecord(analytical, analyticalFields), nullptr);

    const Field<Regression> regressionFields[] = {
        {"DeltaPhi", &Regression::setDeltaPhi, &Regression::getDeltaPhi},
        {"DeltaLambda", &Regression::setDeltaLambda, &Regression::getDeltaLambda},
        {"DeltaHeight", &Regression::setDeltaHeight, &Regression::getDeltaHeight},
        {"PhiOffset", &Regression::setPhiOffset, &Regression::getPhiOffset},
        {"LambdaOffset", &Regression::setLambdaOffset, &Regression::getLambdaOffset},
        {"NormalizationScale", &Regression::setNormalizationScale, &Regression::getNormalizationScale},
        {"Validation", &Regression::setValidation, &Regression::getValidation},
        {"TestPhi", &Regression::setTestPhi, &Regression::getTestPhi},
        {"TestLambda", &Regression::setTestLambda, &Regression::getTestLambda},
    };
    const auto regression = Regression::createObject();
    regression->setMethodCode(0x5001);
    // Each set gets its own index and its own value, so a coefficient that lands in a neighbouring
    // set or at a shifted index reads back wrong.
    regression->setCoefficientPhi(3, 10);
    regression->setCoefficientLambda(7, 20);
    regression->setCoefficientHeight(11, 30);
    const auto read = throughTheRecord(regression, regressionFields);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getMethodCode(), 0x5001);
    // The starting zeros differ from the expected 10, 20 and 30, so a getter that fails without
    // writing is noticed too.
    double phi = 0, lambda = 0, height = 0;
    read->getCoefficientPhi(3, phi);
    read->getCoefficientLambda(7, lambda);
    read->getCoefficientHeight(11, height);
    EXPECT_EQ(std::tie(phi, lambda, height), std::make_tuple(10.0, 20.0, 30.0));
}

TEST_F(ParametersTest, KeepsAtMostFiftyGridFilesInOrder) {
    const auto interpolation = HvGeodeticTransformationInterpolation::createObject();
    // One more than the limit is refused as a whole rather than cut down to fifty.
    EXPECT_EQ(interpolation->setGridFiles(gridFiles(51)), eInvalidInput);
    ASSERT_EQ(interpolation->setGridFiles(gridFiles(50)), eOk);
    HvArray<HvGridFilePtr> files;
    interpolation->getGridFiles(files);
    // Ends the test on a short list, because entries 48 and 49 are read below.
    ASSERT_EQ(files.size(), 50u);
    HvString name;
    files[49]->getFileName(name);
    EXPECT_EQ(name, L"./grid49.gsb");
    EXPECT_TRUE(files[49]->isInverseDirection());
    EXPECT_FALSE(files[48]->isInverseDirection());

    // A shorter list replaces the longer one completely; none of the other 47 entries stays
    // behind.
    EXPECT_EQ(interpolation->setGridFiles(gridFiles(3)), eOk);
    interpolation->getGridFiles(files);
    EXPECT_EQ(files.size(), 3u);

    // A list with an empty place changes nothing.
    HvArray<HvGridFilePtr> holed = gridFiles(2);
    holed.append(nullptr);
    EXPECT_EQ(interpolation->setGridFiles(holed), eInvalidInput);
    interpolation->getGridFiles(files);
    EXPECT_EQ(files.size(), 3u);
}

// The limits count the bytes of the UTF-8 text: "é" takes two.
TEST_F(ParametersTest, TakesOnlyNamesThatFitTheirFields) {
    // One text with the verdict expected from each kind of field: fitsPath for the file name of a
    // grid, fitsName for a fallback and for the name of a transformation.
    struct Case {
        std::wstring text;
        bool fitsPath, fitsName;
    };
    // A path may take 1 to 237 bytes and a name 1 to 63. The cases sit on both sides of each
    // limit: 31 "é" and one "n" make 31 * 2 + 1 = 63 bytes and fit a name, 32 "é" make 64 and do
    // not, and 119 "é" make 238, one too many for a path although they are only 119 characters.
    const Case cases[] = {
        {L"", false, false},
        {std::wstring(63, L'n'), true, true},
        {std::wstring(64, L'n'), true, false},
        {std::wstring(31, L'\u00e9') + L"n", true, true},
        {std::wstring(32, L'\u00e9'), true, false},
        {std::wstring(237, L'p'), true, false},
        {std::wstring(238, L'p'), false, false},
        {std::wstring(119, L'\u00e9'), false, false},
    };
    for (const Case& c : cases) {
        const HvString text(c.text);
        // Traces the length in characters, not in bytes, so the last case shows up as 119.
        SCOPED_TRACE(c.text.size());
        const HvGridFilePtr file = HvGridFile::createObject();
        EXPECT_EQ(file->setFileName(text), c.fitsPath ? eOk : eInvalidInput);
        HvString stored;
        file->getFileName(stored);
        // A refused path leaves the new file's name empty; nothing is stored in shortened form.
        EXPECT_EQ(stored, c.fitsPath ? text : HvString());

        // The static check and the setter must agree, so that a caller can ask beforehand.
        EXPECT_EQ(HvGeodeticTransformationInterpolation::isLegalFallback(text), c.fitsName);
        const auto interpolation = HvGeodeticTransformationInterpolation::createObject();
        EXPECT_EQ(interpolation->setFallback(text), c.fitsName ? eOk : eInvalidInput);

        const auto element = HvGeodeticPathElement::createObject();
        EXPECT_EQ(element->setTransformName(text), c.fitsName ? eOk : eInvalidInput);
        // For 64 letters "n", stored still holds the accepted path at this point, so the empty
        // text expected next shows that the getter clears it even when it reports eNotApplicable.
        EXPECT_EQ(element->getTransformName(stored), c.fitsName ? eOk : eNotApplicable);
        EXPECT_EQ(stored, c.fitsName ? text : HvString());
    }
}

// Each flag is switched on and then off, as a setter that ignored its argument would pass with one
// direction alone.
TEST_F(ParametersTest, DirectionsReadAsInverseOnlyWhenSaid) {
    const auto element = HvGeodeticPathElement::createObject();
    element->setInversed(true);
    EXPECT_TRUE(element->isInversed());
    element->setInversed(false);
    EXPECT_FALSE(element->isInversed());
    const HvGridFilePtr file = HvGridFile::createObject();
    file->setInverseDirection(true);
    EXPECT_TRUE(file->isInverseDirection());
    file->setInverseDirection(false);
    EXPECT_FALSE(file->isInverseDirection());
}

}  // namespace
