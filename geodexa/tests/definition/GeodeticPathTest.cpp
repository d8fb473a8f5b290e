/*
 * Checks how geodetic path definitions travel between the interface and the stored
 * cs_GeodeticPath_ record. The fixture stores the path FIVE, tests load or create a definition,
 * change it and call update, and stored() then reads the raw record so that single fields and
 * bytes can be compared. The remaining tests cover refusals: too many elements, null elements and
 * texts too long for their fields, each of which must leave the definition as it was.
 */
#include <geodexa/HvGeodeticPathDefinition.h>

#include <cstring>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

// A stored path of five elements, each with an accuracy and reserved shorts that the API never looks at.
class GeodeticPathTest : public GeodexaTest {
protected:
    // The entry is written before start(), so it is already in the dictionary when a test loads
    // FIVE.
    void SetUp() override {
        cs_GeodeticPath_ path{};
        setText(path.key, "FIVE");
        setText(path.sourceDatum, "A");
        setText(path.targetDatum, "B");
        // A value other than 1 shows that a nonzero field reads as reversible; the setter itself
        // writes 1.
        path.reversible = 2;
        path.elementCount = 5;
        for (int i = 0; i < 5; ++i) {
            cs_GeodeticPathElement_& element = path.elements[i];
            setText(element.transformation, "STEP" + std::to_string(i));
            element.accuracy = 0.5 + i;
            // Steps 1 and 3 run inversely, steps 0, 2 and 4 forward.
            element.direction = i % 2 ? Direction::Inverse : Direction::Forward;
            // The reserved values have no getter, so only a comparison of the raw bytes can tell
            // whether they survived.
            element.reserved[0] = static_cast<std::int16_t>(10 + i);
            element.reserved[2] = -7;
        }
        ASSERT_GE(CS_gpDictPut(path), 0);
        start();
    }

    // EXPECT_EQ is used because a fatal ASSERT returns without a value, which compiles only in
    // functions returning void.
    static HvGeodeticPathDefinitionPtr loaded(const HvString& code) {
        HvGeodeticPathDefinitionPtr path;
        EXPECT_EQ(HvGeodeticPathDefinition::load(code, path), eOk);
        return path;
    }

    // Reads the record with the engine's own call, past the definition classes, so a mistake in
    // their getters cannot hide one in their setters.
    Owned<cs_GeodeticPath_> stored(std::string_view code) const {
        dictionaries.useUserDirectory();
        return CS_gpDictGet(code);
    }

    // Makes elements NEW0, NEW1 and so on, of which only the first is inversed; the names differ
    // from STEP0 to STEP4, so replaced entries can be told from kept ones.
    static HvArray<HvGeodeticPathElementPtr> elements(std::size_t count) {
        HvArray<HvGeodeticPathElementPtr> list;
        for (std::size_t i = 0; i < count; ++i) {
            HvGeodeticPathElementPtr element = HvGeodeticPathElement::createObject();
            element->setTransformName(HvString(L"NEW" + std::to_wstring(i)));
            element->setInversed(i == 0);
            list.append(element);
        }
        return list;
    }
};

// Elements read and stored back unchanged reproduce every byte of their entries.
TEST_F(GeodeticPathTest, CarriesItsElementsWhole) {
    const HvGeodeticPathDefinitionPtr path = loaded(L"FIVE");
    HvArray<HvGeodeticPathElementPtr> list;
    ASSERT_EQ(path->getPathElements(list), eOk);
    ASSERT_EQ(list.size(), 5u);
    HvString name;
    list[3]->getTransformName(name);
    EXPECT_EQ(name, L"STEP3");
    EXPECT_TRUE(list[3]->isInversed());
    EXPECT_FALSE(list[2]->isInversed());
    bool reversible = false;
    path->getIsReversible(reversible);
    EXPECT_TRUE(reversible);

    // A new code makes update write a second entry and leaves FIVE as the original to compare
    // with.
    path->setCode(L"COPY");
    ASSERT_EQ(path->setPathElements(list), eOk);
    ASSERT_EQ(path->update(), eOk);
    const Owned<cs_GeodeticPath_> original = stored("FIVE"), copy = stored("COPY");
    ASSERT_NE(copy, nullptr);
    // The size is that of the whole array, so the unused entries behind the fifth element are
    // compared too.
    EXPECT_EQ(std::memcmp(original->elements, copy->elements, sizeof original->elements), 0);
}

// Each value set through the interface lands in its own field of the stored entry.
TEST_F(GeodeticPathTest, StoresWhatItsSettersSay) {
    const HvGeodeticPathDefinitionPtr path = HvGeodeticPathDefinition::createObject();
    path->initialize();
    path->setCode(L"MADE");
    path->setSourceDatum(L"A");
    path->setTargetDatum(L"B");
    path->setGroup(L"GROUP");
    path->setAccuracy(2.5);
    // 40000 exceeds the largest short and becomes -25536; the record holds the same 16 bits as
    // 40000, and the cast to uint16_t below recovers it.
    path->setEpsgCode(static_cast<short>(40000));
    path->setEpsgVariant(3);
    path->setIsReversible(true);
    path->setPathElements(elements(2));
    ASSERT_EQ(path->update(), eOk);
    const Owned<cs_GeodeticPath_> made = stored("MADE");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(textOf(made->group), "GROUP");
    EXPECT_EQ(made->accuracy, 2.5);
    EXPECT_EQ(made->epsgCode, 40000);
    EXPECT_EQ(made->epsgVariant, 3);
    EXPECT_EQ(made->reversible, 1);
    EXPECT_EQ(made->elementCount, 2);

    // The second update finds MADE already stored and must replace it.
    path->setIsReversible(false);
    ASSERT_EQ(path->update(), eOk);
    EXPECT_EQ(stored("MADE")->reversible, 0);
    const HvGeodeticPathDefinitionPtr again = loaded(L"MADE");
    HvString group;
    double accuracy = 0;
    short code = 0;
    // Starts as true so that the expected false has to come from the getter.
    bool reversible = true;
    again->getGroup(group);
    again->getAccuracy(accuracy);
    again->getEpsgCode(code);
    again->getIsReversible(reversible);
    EXPECT_EQ(group, L"GROUP");
    EXPECT_EQ(accuracy, 2.5);
    EXPECT_EQ(static_cast<std::uint16_t>(code), 40000);
    EXPECT_FALSE(reversible);
}

TEST_F(GeodeticPathTest, TakesAtMostEightElements) {
    const HvGeodeticPathDefinitionPtr path = loaded(L"FIVE");
    EXPECT_EQ(path->setPathElements(elements(9)), eInvalidInput);
    // One null element refuses the whole list; the two good ones before it are not taken over
    // either.
    HvArray<HvGeodeticPathElementPtr> holed = elements(2);
    holed.append(nullptr);
    EXPECT_EQ(path->setPathElements(holed), eInvalidInput);
    HvArray<HvGeodeticPathElementPtr> list;
    path->getPathElements(list);
    EXPECT_EQ(list.size(), 5u);

    ASSERT_EQ(path->setPathElements(elements(8)), eOk);
    // The getter replaces what the list held: five elements become eight, not thirteen.
    path->getPathElements(list);
    ASSERT_EQ(list.size(), 8u);
    HvString name;
    list[7]->getTransformName(name);
    EXPECT_EQ(name, L"NEW7");
    EXPECT_TRUE(list[0]->isInversed());
}

// Entries behind a shorter list keep their bytes, and an empty list is a path of no element that is still stored.
TEST_F(GeodeticPathTest, ShortensItsListByTheCountAlone) {
    const HvGeodeticPathDefinitionPtr path = loaded(L"FIVE");
    ASSERT_EQ(path->setPathElements(elements(3)), eOk);
    HvArray<HvGeodeticPathElementPtr> list;
    path->getPathElements(list);
    EXPECT_EQ(list.size(), 3u);
    ASSERT_EQ(path->update(), eOk);
    const Owned<cs_GeodeticPath_> shortened = stored("FIVE");
    ASSERT_NE(shortened, nullptr);
    EXPECT_EQ(shortened->elementCount, 3);
    EXPECT_EQ(textOf(shortened->elements[4].transformation), "STEP4");

    ASSERT_EQ(path->setPathElements({}), eOk);
    path->getPathElements(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(path->update(), eOk);
    EXPECT_EQ(stored("FIVE")->elementCount, 0);
}

TEST_F(GeodeticPathTest, TakesOnlyTextsThatFitTheirFields) {
    const HvGeodeticPathDefinitionPtr path = HvGeodeticPathDefinition::createObject();
    path->initialize();
    // The list starts with one element to show that the getter empties it for a path that has
    // none.
    HvArray<HvGeodeticPathElementPtr> list = elements(1);
    EXPECT_EQ(path->getPathElements(list), eOk);
    EXPECT_TRUE(list.empty());
    HvString text;
    // An unset datum is reported as not applicable, whereas an empty element list above counts as
    // success.
    EXPECT_EQ(path->getTargetDatum(text), eNotApplicable);

    EXPECT_EQ(path->setSourceDatum(L"ED50"), eOk);
    // The limit counts characters without the terminator: 63 fit a code, 23 a datum or group, 127
    // a description, and one more is refused rather than cut off.
    EXPECT_EQ(path->setCode(HvString(std::wstring(64, L'C'))), eInvalidInput);
    EXPECT_EQ(path->setCode(HvString(std::wstring(63, L'C'))), eOk);
    EXPECT_EQ(path->setSourceDatum(HvString(std::wstring(24, L'D'))), eInvalidInput);
    // The refused text of 24 characters has not touched the datum set before it.
    EXPECT_EQ(path->getSourceDatum(text), eOk);
    EXPECT_EQ(text, L"ED50");
    EXPECT_EQ(path->setDescription(HvString(std::wstring(128, L'd'))), eInvalidInput);
    EXPECT_EQ(path->setDescription(HvString(std::wstring(127, L'd'))), eOk);
    EXPECT_EQ(path->setGroup(HvString(std::wstring(24, L'g'))), eInvalidInput);
}

}  // namespace
