/*
 * Exercises HvCategoryDefinition, which keeps two separate lists of names, one for systems and one
 * for vertical systems. An object has to be created and initialized before its lists can be used,
 * and its changes stay in memory until update() writes them to the dictionary. The static load
 * functions read categories back, by their own name or by a system they list. The fixture stores
 * one category, "Listed", for these look-ups.
 */
#include <geodexa/HvCategoryDefinition.h>

#include "GeodexaTest.h"

using namespace Geodexa;

namespace {

class CategoryTest : public GeodexaTest {
protected:
    // "GHOST" is listed on purpose without being stored anywhere. The category is written before
    // its vertical system "HEIGHTS", so storing one does not ask for the systems it names.
    CategoryTest() {
        cs_Category_ listed;
        listed.name = "Listed";
        listed.systems.add("LL84");
        listed.systems.add("GHOST");
        listed.verticalSystems.add("HEIGHTS");
        fixture::check(CS_ctDictPut(listed), "Listed");
        fixture::put(fixture::verticalSystem("HEIGHTS"));
    }

    // createObject alone gives an object that answers eNotInitialized; initialize gives it two
    // empty lists to add to.
    static HvCategoryDefinitionPtr fresh() {
        HvCategoryDefinitionPtr category = HvCategoryDefinition::createObject();
        category->initialize();
        return category;
    }

    // Reads a list by count and index, in the list's own order. The result codes are not looked
    // at: if the count fails it stays 0 and the list comes out empty, so tests that care about
    // eNotInitialized ask getCount themselves.
    static std::vector<HvString> namesOf(const HvCategoryDefinition& category, bool vertical = false) {
        std::vector<HvString> names;
        std::uint32_t count = 0;
        vertical ? category.getVerticalCount(count) : category.getCount(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            HvString name;
            vertical ? category.getVerticalAt(i, name) : category.getAt(i, name);
            names.push_back(name);
        }
        return names;
    }

    static std::vector<HvString> codesOf(const HvArray<HvCategoryDefinitionPtr>& categories) {
        std::vector<HvString> codes;
        for (const HvCategoryDefinitionPtr& category : categories) {
            HvString code;
            category->getCode(code);
            codes.push_back(code);
        }
        return codes;
    }
};

TEST_F(CategoryTest, HasNoDescriptionOrSource) {
    // Left without initialize on purpose: the refusals and the type do not depend on it, while the
    // count at the end does.
    const HvCategoryDefinitionPtr category = HvCategoryDefinition::createObject();
    HvString text = L"kept";
    EXPECT_EQ(category->getDescription(text), eNotApplicable);
    EXPECT_EQ(category->getSource(text), eNotApplicable);
    EXPECT_EQ(category->setDescription(L"x"), eNotApplicable);
    EXPECT_EQ(text, L"kept");
    EXPECT_EQ(category->getDefinitionType(), kCategoryDefinition);
    std::uint32_t count = 0;
    EXPECT_EQ(category->getCount(count), eNotInitialized);
}

TEST_F(CategoryTest, KeepsEachNameOnce) {
    const HvCategoryDefinitionPtr category = fresh();
    EXPECT_EQ(category->add(L"LL84"), eOk);
    EXPECT_EQ(category->add(L"UTM84-32N"), eOk);
    EXPECT_EQ(category->add(L"LL84"), eDuplicateName);
    // Adding ignores case when it looks for duplicates, but contains, below, does not: "ll84" is
    // refused as a duplicate and still counts as not contained.
    EXPECT_EQ(category->add(L"ll84"), eDuplicateName);
    EXPECT_EQ(category->remove(L"NOT-THERE"), eInvalidInput);
    EXPECT_EQ(namesOf(*category), (std::vector<HvString>{L"LL84", L"UTM84-32N"}));
    HvString name = L"kept";
    // Two names are listed, so 0 and 1 are the valid indexes and 2 is the first one past the end.
    EXPECT_EQ(category->getAt(2, name), eInvalidIndex);
    EXPECT_EQ(name, L"kept");
    // The flag starts as the opposite of what is expected, here and before the next call, so an
    // answer that was never written would show.
    bool isContained = true;
    category->contains(L"ll84", isContained);
    EXPECT_FALSE(isContained);
    category->contains(L"LL84", isContained);
    EXPECT_TRUE(isContained);

    EXPECT_EQ(category->remove(L"LL84"), eOk);
    EXPECT_EQ(namesOf(*category), std::vector<HvString>{L"UTM84-32N"});
    category->addVertical(L"HEIGHTS");
    // clear empties the list of systems only; the vertical list has clearVertical of its own.
    category->clear();
    EXPECT_TRUE(namesOf(*category).empty());
    EXPECT_EQ(namesOf(*category, true), std::vector<HvString>{L"HEIGHTS"});
}

TEST_F(CategoryTest, KeepsItsVerticalListApart) {
    const HvCategoryDefinitionPtr category = fresh();
    category->add(L"LL84");
    category->addVertical(L"HEIGHTS");
    category->addVertical(L"DEPTHS");
    bool isContained = true;
    category->containsVertical(L"LL84", isContained);
    EXPECT_FALSE(isContained);
    category->containsVertical(L"DEPTHS", isContained);
    EXPECT_TRUE(isContained);
    // The name is in the other list. Removing it here fails and must leave it there, which the
    // last line checks.
    EXPECT_EQ(category->removeVertical(L"LL84"), eInvalidInput);
    EXPECT_EQ(category->removeVertical(L"DEPTHS"), eOk);
    EXPECT_EQ(namesOf(*category, true), std::vector<HvString>{L"HEIGHTS"});
    EXPECT_EQ(category->clearVertical(), eOk);
    EXPECT_TRUE(namesOf(*category, true).empty());
    EXPECT_EQ(namesOf(*category), std::vector<HvString>{L"LL84"});
}

TEST_F(CategoryTest, StoresAndRemovesCategories) {
    const HvCategoryDefinitionPtr category = fresh();
    EXPECT_EQ(category->setCode(L""), eInvalidInput);
    // A code may have at most 127 characters: 128 are refused and 127 accepted. An empty one is
    // refused as well.
    EXPECT_EQ(category->setCode(HvString(std::wstring(128, L'c'))), eInvalidInput);
    EXPECT_EQ(category->setCode(HvString(std::wstring(127, L'c'))), eOk);
    category->setCode(L"Mine");
    category->add(L"UTM84-32N");
    category->addVertical(L"HEIGHTS");
    // Until this call the category exists only in memory; the load that follows reads what was
    // written.
    ASSERT_EQ(category->update(), eOk);

    HvCategoryDefinitionPtr loaded;
    ASSERT_EQ(HvCategoryDefinition::load(L"Mine", loaded), eOk);
    EXPECT_EQ(namesOf(*loaded), std::vector<HvString>{L"UTM84-32N"});
    EXPECT_EQ(namesOf(*loaded, true), std::vector<HvString>{L"HEIGHTS"});
    HvArray<HvCategoryDefinitionPtr> all;
    ASSERT_EQ(HvCategoryDefinition::loadAll(all), eOk);
    EXPECT_EQ(codesOf(all), (std::vector<HvString>{L"Listed", L"Mine"}));

    // Without an argument, remove deletes the category itself from the dictionary; with a name it
    // takes that name off the list.
    ASSERT_EQ(loaded->remove(), eOk);
    EXPECT_EQ(HvCategoryDefinition::load(L"Mine", loaded), eKeyNotFound);
    // The failed load has left the pointer on the object loaded earlier, so this asks it to delete
    // a record that is already gone.
    EXPECT_EQ(loaded->remove(), eKeyNotFound);
    EXPECT_EQ(HvCategoryDefinition::load(L"", loaded), eNotApplicable);
}

TEST_F(CategoryTest, FindsTheCategoriesOfAStoredSystem) {
    HvArray<HvCategoryDefinitionPtr> found;
    ASSERT_EQ(HvCategoryDefinition::loadAll(L"LL84", found), eOk);
    EXPECT_EQ(codesOf(found), std::vector<HvString>{L"Listed"});
    ASSERT_EQ(HvCategoryDefinition::loadAll(L"UTM84-32N", found), eOk);
    // A stored system that no category lists is a success with an empty result, which also shows
    // that the array is emptied of the category found before.
    EXPECT_TRUE(found.empty());
    ASSERT_EQ(HvCategoryDefinition::loadAllVertical(L"HEIGHTS", found), eOk);
    EXPECT_EQ(codesOf(found), std::vector<HvString>{L"Listed"});

    // Listed, but in no dictionary.
    EXPECT_EQ(HvCategoryDefinition::loadAll(L"GHOST", found), eKeyNotFound);
    EXPECT_TRUE(found.empty());
}

TEST_F(CategoryTest, CopiesListsButNotProtection) {
    const HvCategoryDefinitionPtr unnamed = fresh();
    unnamed->add(L"LL84");
    unnamed->addVertical(L"HEIGHTS");
    unnamed->setProtected(true);
    // The pointer takes over the object that clone returns. The source never got a code, and
    // copying does not ask for one.
    const HvCategoryDefinitionPtr copy = HvCategoryDefinitionPtr(unnamed->clone());
    EXPECT_EQ(namesOf(*copy), std::vector<HvString>{L"LL84"});
    EXPECT_EQ(namesOf(*copy, true), std::vector<HvString>{L"HEIGHTS"});
    bool isProtected = true;
    copy->isProtected(isProtected);
    EXPECT_FALSE(isProtected);

    // Copying an object onto itself must change nothing. Clearing the target first would empty the
    // source too, and dropping the protection, as a copy does, would lose it here.
    unnamed->copyFrom(unnamed.get());
    EXPECT_EQ(namesOf(*unnamed), std::vector<HvString>{L"LL84"});
    unnamed->isProtected(isProtected);
    EXPECT_TRUE(isProtected);

    // A category that holds nothing leaves nothing behind.
    copy->copyFrom(HvCategoryDefinition::createObject().get());
    std::uint32_t count = 0;
    EXPECT_EQ(copy->getCount(count), eNotInitialized);
}

}  // namespace
