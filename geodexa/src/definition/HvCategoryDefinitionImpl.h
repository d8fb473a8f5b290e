// The category behind HvCategoryDefinition: one owned category with its two lists of system names. It shares only
// the loading of the record classes; its name and lists are edited through the engine's category items.
#pragma once

#include <geodexa/HvCategoryDefinition.h>
#include <terravex/dictionary/Categories.h>

#include <memory>

#include "definition/RecordDefinitionImpl.h"

namespace Geodexa {

// Declared ahead because CategoryTraits names the class before its definition.
class HvCategoryDefinitionImpl;

// Tells the shared loading templates which classes belong together and how to fetch one category
// or all of them from the engine.
struct CategoryTraits {
    using Public = HvCategoryDefinition;
    using Impl = HvCategoryDefinitionImpl;
    static constexpr HvResult kUnknownCode = eKeyNotFound;

    // The caller owns the category that comes back.
    static std::unique_ptr<cs_Category_> get(std::string_view name) { return CS_ctDictGet(name); }
    static int getAll(std::vector<cs_Category_>& all) { return CS_ctDictGetAll(all); }
};

// Holds the category by unique_ptr and answers eNotInitialized wherever it is needed but absent.
// The list methods take a CategoryList, a pointer to one of the category's two list members.
class HvCategoryDefinitionImpl : public HvDefinitionBaseImpl {
public:
    using HvDefinitionBaseImpl::HvDefinitionBaseImpl;
    using HvDefinitionBaseImpl::remove;

    void initialize(bool reset) override;
    HvResult update() override;
    HvResult remove() override;
    DefinitionType getDefinitionType() const override { return kCategoryDefinition; }
    HvResult getCode(HvString& code) const override;
    HvResult setCode(const HvString& code) override;
    // A category has neither description nor source, so these four refuse in every state and leave
    // the argument untouched.
    HvResult getDescription(HvString&) const override { return eNotApplicable; }
    HvResult setDescription(const HvString&) override { return eNotApplicable; }
    HvResult getSource(HvString&) const override { return eNotApplicable; }
    HvResult setSource(const HvString&) override { return eNotApplicable; }
    HvResult isProtected(bool& isProtected) const override;
    HvResult setProtected(bool isProtected) override;
    void copyFrom(const HvRxObject* other) override;

    HvResult add(CategoryList list, const HvString& name);
    HvResult remove(CategoryList list, const HvString& name);
    HvResult clear(CategoryList list);
    HvResult getCount(CategoryList list, std::uint32_t& count) const;
    HvResult getAt(CategoryList list, std::uint32_t index, HvString& name) const;
    HvResult contains(CategoryList list, const HvString& name, bool& isContained) const;

    // The downcast is not checked. It holds because the constructor of HvCategoryDefinition
    // creates this very class as its Impl.
    static HvCategoryDefinitionImpl* getImpl(const HvCategoryDefinition* definition) {
        return static_cast<HvCategoryDefinitionImpl*>(HvDefinitionBaseImpl::getImpl(definition));
    }

    // For loadDefinition and loadAllDefinitions.
    using Holder = std::unique_ptr<cs_Category_>;
    using Entry = cs_Category_;
    static constexpr std::size_t kKeySize = cs_Category_::kNameSize;
    // Moves an entry of the array that getAll fills into a holder of its own, without copying its
    // lists.
    static Holder holderOf(cs_Category_&& category) { return std::make_unique<cs_Category_>(std::move(category)); }
    // Hands the ownership to `impl` and frees the category that it held before.
    static void adopt(HvCategoryDefinitionImpl& impl, Holder category) { impl.m_category = std::move(category); }

private:
    // Null until initialize() or adopt() provides one, and again after copying from an object that
    // has none.
    std::unique_ptr<cs_Category_> m_category;
};

}  // namespace Geodexa
