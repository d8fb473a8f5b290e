// The behaviour that every class over a dictionary record shares, tested once over all of them.
#include "definition/DefinitionCases.h"
#include "definition/TransformationDefinitionCases.h"

using namespace Geodexa;

namespace {

// Each test body below runs once for every case in the Cases list, with TypeParam as that case.
// The case supplies the class under test, the result codes it is expected to give, and the steps
// that make or store a valid record. The base class depends on the type parameter, so the bodies
// reach its members through this-> or TestFixture.
template <class Case>
class EveryDefinition : public GeodexaTest {
protected:
    using Definition = typename Case::Definition;
    using Pointer = HvSmartPtr<Definition>;

    // createObject alone gives an object without a record, on which even setCode answers
    // eNotInitialized. initialize adds an empty record, so every helper that sets values starts
    // here.
    static Pointer fresh() {
        Pointer definition = Definition::createObject();
        definition->initialize();
        return definition;
    }

    // A complete definition of that code.
    static Pointer complete(const HvString& code) {
        Pointer definition = fresh();
        Case::complete(*definition);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_EQ(definition->setCode(code), eOk);
        return definition;
    }
};

using Cases = testing::Types<EllipsoidCase, DatumCase, CoordinateSystemCase, VerticalDatumCase, VerticalSystemCase,
                             GeodeticTransformationCase, GeodeticPathCase>;
TYPED_TEST_SUITE(EveryDefinition, Cases);

// Without a call of initialize there is no record to read, change, store or remove. The text
// starts as "kept" to show that a failing getter leaves its output as it was. The definition type
// still answers, as it belongs to the class and not to a record.
TYPED_TEST(EveryDefinition, GivesNotInitializedWithoutARecord) {
    const auto definition = TypeParam::Definition::createObject();
    HvString text = L"kept";
    bool flag = true;
    EXPECT_EQ(definition->getCode(text), eNotInitialized);
    EXPECT_EQ(definition->setCode(L"A"), eNotInitialized);
    EXPECT_EQ(definition->getDescription(text), eNotInitialized);
    EXPECT_EQ(definition->setSource(L"A"), eNotInitialized);
    EXPECT_EQ(definition->isProtected(flag), eNotInitialized);
    EXPECT_EQ(definition->setProtected(true), eNotInitialized);
    EXPECT_EQ(definition->update(), eNotInitialized);
    EXPECT_EQ(definition->remove(), eNotInitialized);
    EXPECT_EQ(text, L"kept");
    EXPECT_EQ(definition->getDefinitionType(), TypeParam::kType);
}

// An unset code is reported as eNotApplicable, but an unset description is a normal empty text
// with eOk. The outputs start with the opposite of what is expected, so a getter that wrote
// nothing would fail here.
TYPED_TEST(EveryDefinition, StartsEmpty) {
    const auto definition = this->fresh();
    HvString text = L"kept";
    bool isProtected = true;
    EXPECT_EQ(definition->getCode(text), eNotApplicable);
    EXPECT_EQ(definition->getDescription(text), eOk);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(definition->isProtected(isProtected), eOk);
    EXPECT_FALSE(isProtected);
}

// The longest code, description and source of a class: 23, 63 and 63 characters unless its case says otherwise.
template <class Case>
constexpr std::size_t kCodeLength = [] {
    // The requires expression turns an absent member into false, so a case may leave it out. When
    // it is present, the return below this line is still compiled, so the member must be a
    // std::size_t too, or the lambda has two return types.
    if constexpr (requires { Case::kCodeLength; }) return Case::kCodeLength;
    return std::size_t{23};
}();
template <class Case>
constexpr std::size_t kDescriptionLength = [] {
    // The same rule holds here: a case that sets its own length must give it as std::size_t.
    if constexpr (requires { Case::kDescriptionLength; }) return Case::kDescriptionLength;
    return std::size_t{63};
}();

// Texts are stored as UTF-8: a character beyond ASCII takes two or more bytes of the field.
TYPED_TEST(EveryDefinition, TakesOnlyTextsThatFitTheirFields) {
    constexpr std::size_t code = kCodeLength<TypeParam>, description = kDescriptionLength<TypeParam>;
    const auto definition = this->fresh();
    const HvString longest(std::wstring(code, L'K'));
    EXPECT_EQ(definition->setCode(longest), eOk);
    using namespace std::string_literals;
    // With a limit of 23, the third text has 22 letters and one that takes two bytes: 23
    // characters but 24 bytes, so it is refused. The s suffix keeps the characters after an
    // embedded null, which would otherwise end the literal's text.
    for (const HvString& illegal :
         {HvString(), HvString(std::wstring(code + 1, L'K')), HvString(std::wstring(code - 1, L'K') + L"\u00c4"),
          HvString(L" "), HvString(L" \t "), HvString(L"AB\0CD"s), HvString(L"\0"s)}) {
        // The static check and the setter have to agree on each text.
        EXPECT_FALSE(TypeParam::Definition::isLegalCode(illegal)) << illegal;
        EXPECT_EQ(definition->setCode(illegal), eInvalidInput) << illegal;
    }
    EXPECT_EQ(definition->setDescription(HvString(L"kept\0cut"s)), eInvalidInput);
    HvString text;
    // The code set before the loop is still there, so no refused text has replaced or shortened
    // it.
    definition->getCode(text);
    EXPECT_EQ(text, longest);

    EXPECT_EQ(definition->setDescription(HvString(std::wstring(description, L'd'))), eOk);
    EXPECT_EQ(definition->setDescription(HvString(std::wstring(description + 1, L'd'))), eInvalidInput);
    // This letter takes two bytes: 31 of them make 62 and fit into 63, while 32 make 64 and do
    // not.
    EXPECT_EQ(definition->setSource(HvString(std::wstring(31, L'\u00e9'))), eOk);
    EXPECT_EQ(definition->setSource(HvString(std::wstring(32, L'\u00e9'))), eInvalidInput);
    definition->getSource(text);
    EXPECT_EQ(text, HvString(std::wstring(31, L'\u00e9')));
}

// With false, a record that is already held stays as it is. With true it gives way to an empty
// one, so the code is gone and getCode answers as for a fresh definition.
TYPED_TEST(EveryDefinition, InitializeClearsOnlyWhenAskedTo) {
    const auto definition = this->complete(L"KEEP");
    HvString code;
    definition->initialize(false);
    EXPECT_EQ(definition->getCode(code), eOk);
    EXPECT_EQ(code, L"KEEP");
    definition->initialize(true);
    EXPECT_EQ(definition->getCode(code), eNotApplicable);
}

TYPED_TEST(EveryDefinition, StoresLoadsAndRemoves) {
    const auto definition = this->complete(L"MINE");
    definition->setDescription(L"Stored by a test");
    ASSERT_EQ(definition->update(), eOk);

    typename TestFixture::Pointer loaded;
    ASSERT_EQ(TypeParam::Definition::load(L"MINE", loaded), eOk);
    HvString text;
    loaded->getDescription(text);
    EXPECT_EQ(text, L"Stored by a test");

    HvArray<typename TestFixture::Pointer> all;
    ASSERT_EQ(TypeParam::Definition::loadAll(all), eOk);
    // The entry is looked up by its code and not by a count, so other entries in the dictionary do
    // not matter.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto& one) {
        HvString code;
        one->getCode(code);
        return code == L"MINE";
    }));

    EXPECT_EQ(loaded->remove(), eOk);
    EXPECT_EQ(TypeParam::Definition::load(L"MINE", loaded), TypeParam::kMissing);
    // This works for two reasons: remove deletes the stored entry but leaves the object its
    // record, and the failed load before it leaves the pointer on the old object.
    EXPECT_EQ(loaded->getCode(text), eOk);
    EXPECT_EQ(text, L"MINE");
}

TYPED_TEST(EveryDefinition, LoadsNothingForAnEmptyMissingOrOverlongCode) {
    const HvString longest(std::wstring(23, L'L'));
    // The full-length entry has to be stored first, as the overlong code below would match it if
    // it were cut to 23 characters.
    ASSERT_EQ(this->complete(longest)->update(), eOk);
    typename TestFixture::Pointer loaded;
    EXPECT_EQ(TypeParam::Definition::load(L"", loaded), eNotApplicable);
    EXPECT_EQ(TypeParam::Definition::load(L"NOT-THERE", loaded), TypeParam::kMissing);
    // The engine would cut it to the stored one's code.
    EXPECT_EQ(TypeParam::Definition::load(longest + L"X", loaded), TypeParam::kMissing);
    // No failed load has set the pointer, which started as null.
    EXPECT_EQ(loaded, nullptr);
    // Blanks around a code are dropped before its length counts: 23 letters and three blanks still
    // find the entry.
    EXPECT_EQ(TypeParam::Definition::load(L"  " + longest + L" ", loaded), eOk);
}

TYPED_TEST(EveryDefinition, ProtectsDistributionEntries) {
    this->stop();
    // The entry is put between stop and start, so it is already in place when start runs.
    TypeParam::storeDistribution("FIXED");
    this->start();
    typename TestFixture::Pointer fixed;
    ASSERT_EQ(TypeParam::Definition::load(L"FIXED", fixed), eOk);
    bool isProtected = false;
    fixed->isProtected(isProtected);
    EXPECT_TRUE(isProtected);
    // Setters work on the object even when its entry is protected. The refusal comes from update
    // and remove.
    fixed->setDescription(L"Changed");
    EXPECT_EQ(fixed->update(), TypeParam::kProtected);
    EXPECT_EQ(fixed->remove(), TypeParam::kProtected);
    // This clears the flag in the object alone. No update follows, so the stored entry is not
    // touched.
    fixed->setProtected(false);
    fixed->isProtected(isProtected);
    EXPECT_FALSE(isProtected);
}

// A copy stored under a code of the user's own is the user's, however it was made.
TYPED_TEST(EveryDefinition, MakesACopyOfADistributionEntryTheUsers) {
    this->stop();
    TypeParam::storeDistribution("FIXED");
    this->start();
    // The first pass leaves the protection flag in the loaded object and the second clears it.
    // Both must end with an unprotected entry.
    for (const bool clearedFirst : {false, true}) {
        const HvString code = clearedFirst ? L"CLEARED" : L"COPIED";
        typename TestFixture::Pointer copy;
        ASSERT_EQ(TypeParam::Definition::load(L"FIXED", copy), eOk);
        if (clearedFirst) copy->setProtected(false);
        // The new code is what lets update pass: under FIXED it would be refused.
        ASSERT_EQ(copy->setCode(code), eOk);
        ASSERT_EQ(copy->update(), eOk) << code;
        typename TestFixture::Pointer stored;
        ASSERT_EQ(TypeParam::Definition::load(code, stored), eOk);
        bool isProtected = true;
        stored->isProtected(isProtected);
        EXPECT_FALSE(isProtected) << code;
        stored->setDescription(L"Changed");
        EXPECT_EQ(stored->update(), eOk) << code;
        EXPECT_EQ(stored->remove(), eOk) << code;
    }
    typename TestFixture::Pointer fixed;
    ASSERT_EQ(TypeParam::Definition::load(L"FIXED", fixed), eOk);
    // The object was not changed after loading, so update refuses a protected entry even when
    // there is nothing new to store.
    EXPECT_EQ(fixed->update(), TypeParam::kProtected) << "the original stays protected";
}

TYPED_TEST(EveryDefinition, CopiesOnlyItsOwnClass) {
    const auto source = this->complete(L"ORIGINAL");
    // The clone has a record of its own: changing its description leaves the source's empty, as
    // complete sets none.
    const auto copy = typename TestFixture::Pointer(source->clone());
    copy->setDescription(L"Changed");
    HvString text;
    source->getDescription(text);
    EXPECT_EQ(text, L"");
    copy->getCode(text);
    EXPECT_EQ(text, L"ORIGINAL");

    // Copying an object onto itself must not lose the record, as would happen if the old one were
    // released before it was read.
    source->copyFrom(source.get());
    source->getCode(text);
    EXPECT_EQ(text, L"ORIGINAL");

    // Into an object that holds a record already, and from one that holds none.
    const auto other = this->complete(L"OTHER");
    other->copyFrom(source.get());
    other->getCode(text);
    EXPECT_EQ(text, L"ORIGINAL");
    // Copying from an object without a record takes the record away from the target, so getCode
    // then answers eNotInitialized.
    other->copyFrom(TestFixture::Definition::createObject().get());
    EXPECT_EQ(other->getCode(text), eNotInitialized);

    const HvRxObjectPtr stranger = HvRxObjectImpl<HvRxObject>::createObject();
    // An object of another class makes copyFrom throw, and the target keeps what it held.
    EXPECT_EQ(thrownBy([&] { copy->copyFrom(stranger.get()); }), eNotApplicable);
    copy->getDescription(text);
    EXPECT_EQ(text, L"Changed");
}

}  // namespace
