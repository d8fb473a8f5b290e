/*
 * Edits a category in memory and moves it to and from the engine's dictionary. A category has a
 * name, a protection flag and two lists of system names, one for horizontal and one for vertical
 * systems. The public methods pick a list through a pointer to member and forward to one shared
 * set of Impl methods, so both lists follow the same rules. Edits reach the dictionary only
 * through update(). The searches by system code first load the system, then go through the loaded
 * categories and keep those that list it.
 */
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvVerticalCoordinateReferenceSystemDefinition.h>

#include "definition/HvCategoryDefinitionImpl.h"

namespace Geodexa {

using Impl = HvCategoryDefinitionImpl;
using Definition = HvCategoryDefinition;

// Without `reset` an existing category is kept as it is. With it the name, both lists and the
// protection start afresh.
void Impl::initialize(bool reset) {
    if (!m_category || reset) m_category = std::make_unique<cs_Category_>();
}

// Only a negative return counts as a failure here, unlike the other engine calls in this class,
// where anything but zero does.
HvResult Impl::update() {
    if (!m_category) return eNotInitialized;
    const EngineGuard guard;
    // The engine's error is turned into a result before the guard goes out of scope, so no other
    // guarded call can come between the failure and its reading.
    return CS_ctDictPut(*m_category) < 0 ? engineErrorToResult() : eOk;
}

// Deletes the dictionary's entry only. The category held here stays, so the object can still be
// read or written back with update().
HvResult Impl::remove() {
    if (!m_category) return eNotInitialized;
    const EngineGuard guard;
    return CS_ctDictDelete(*m_category) != 0 ? engineErrorToResult() : eOk;
}

// `code` is overwritten even when the name is empty and the result is eNotApplicable.
HvResult Impl::getCode(HvString& code) const {
    if (!m_category) return eNotInitialized;
    code = widened(m_category->name);
    return code.empty() ? eNotApplicable : eOk;
}

// Renames the category in memory. The check comes before the assignment, so a refused name leaves
// the old one in place.
HvResult Impl::setCode(const HvString& code) {
    if (!m_category) return eNotInitialized;
    if (!Definition::isLegalCode(code)) return refuse(eInvalidInput, kIllegalText);
    m_category->name = narrowed(code);
    return eOk;
}

HvResult Impl::isProtected(bool& isProtected) const {
    if (!m_category) return eNotInitialized;
    isProtected = m_category->isProtected;
    return eOk;
}

// Sets the flag on the category in memory; like the name, it reaches the dictionary with the next
// update().
HvResult Impl::setProtected(bool isProtected) {
    if (!m_category) return eNotInitialized;
    m_category->isProtected = isProtected;
    return eOk;
}

// The name, both lists and what of them came from the distribution are copied, also when the other has no name yet;
// the protection stays this object's own.
void Impl::copyFrom(const HvRxObject* other) {
    // The method has no result to return, so an object of another class is reported by throwing.
    const auto source = Definition::cast(other);
    if (!source) throw HvError(eNotApplicable);
    const Impl* from = getImpl(source.get());
    if (from == this) return;
    // A source without a category leaves this object without one as well, so that its protection
    // is lost too and later calls give eNotInitialized.
    if (!from->m_category) {
        m_category.reset();
        return;
    }
    // Read before the next line replaces the category that holds it. An object that had no
    // category counts as unprotected.
    const bool wasProtected = m_category && m_category->isProtected;
    m_category = std::make_unique<cs_Category_>(*from->m_category);
    m_category->isProtected = wasProtected;
}

// `list` is a pointer to member that selects the list, so one body serves both. The engine's item
// does the adding and decides what is refused.
HvResult Impl::add(CategoryList list, const HvString& name) {
    if (!m_category) return eNotInitialized;
    const EngineGuard guard;
    return (m_category.get()->*list).add(narrowed(name)) != 0 ? engineErrorToResult() : eOk;
}

HvResult Impl::remove(CategoryList list, const HvString& name) {
    if (!m_category) return eNotInitialized;
    const EngineGuard guard;
    return (m_category.get()->*list).remove(narrowed(name)) != 0 ? engineErrorToResult() : eOk;
}

// Assigning an empty list also drops whatever the engine's item keeps beside the names. No engine
// function is called, so no guard is taken.
HvResult Impl::clear(CategoryList list) {
    if (!m_category) return eNotInitialized;
    m_category.get()->*list = {};
    return eOk;
}

HvResult Impl::getCount(CategoryList list, std::uint32_t& count) const {
    if (!m_category) return eNotInitialized;
    count = static_cast<std::uint32_t>((m_category.get()->*list).names.size());
    return eOk;
}

// The index counts from 0: with three names, 2 gives the last one and 3 gives eInvalidIndex with
// `name` untouched.
HvResult Impl::getAt(CategoryList list, std::uint32_t index, HvString& name) const {
    if (!m_category) return eNotInitialized;
    const std::vector<std::string>& names = (m_category.get()->*list).names;
    if (index >= names.size()) return eInvalidIndex;
    name = widened(names[index]);
    return eOk;
}

// Compares the narrowed text exactly, so a name that differs only in case is not found. Absence is
// no failure: the result is eOk with `isContained` false.
HvResult Impl::contains(CategoryList list, const HvString& name, bool& isContained) const {
    if (!m_category) return eNotInitialized;
    const std::string text = narrowed(name);
    const std::vector<std::string>& names = (m_category.get()->*list).names;
    isContained = std::find(names.begin(), names.end(), text) != names.end();
    return eOk;
}

HVRX_DEFINE_MEMBERS(HvCategoryDefinition, HvDefinitionBase, HvCategoryDefinition);

Definition::HvCategoryDefinition() : HvDefinitionBase(new Impl(this)) {}

namespace {

// The public methods reach their Impl through here, so startCall comes before the work of each
// such call.
Impl& impl(const Definition* definition) { return startCall(Impl::getImpl(definition)); }

constexpr CategoryList kSystems = &cs_Category_::systems;
constexpr CategoryList kVerticalSystems = &cs_Category_::verticalSystems;

// The categories whose list holds the code of a system that `load` finds.
template <class System>
HvResult categoriesListing(const HvString& code, CategoryList list, HvArray<HvSmartPtr<Definition>>& out) {
    // Emptied first, so that a caller never finds an earlier result in `out` after a failure.
    out = HvArray<HvSmartPtr<Definition>>();
    HvSmartPtr<System> system;
    // Loading the system makes an unknown code a failure; without it the caller would get eOk and
    // an empty array.
    if (const HvResult result = System::load(code, system); result != eOk) return result;
    HvArray<HvSmartPtr<Definition>> all;
    if (const HvResult result = Definition::loadAll(all); result != eOk) return result;
    HvArray<HvSmartPtr<Definition>> listing;
    for (const HvSmartPtr<Definition>& category : all) {
        bool isContained = false;
        // A category that cannot be asked is passed over and does not end the search.
        if (impl(category.get()).contains(list, code, isContained) == eOk && isContained) listing.append(category);
    }
    out = std::move(listing);
    return eOk;
}

}  // namespace

HvResult Definition::remove(const HvString& name) { return impl(this).remove(kSystems, name); }
HvResult Definition::getCount(std::uint32_t& count) const { return impl(this).getCount(kSystems, count); }
HvResult Definition::getAt(std::uint32_t index, HvString& name) const {
    return impl(this).getAt(kSystems, index, name);
}
HvResult Definition::add(const HvString& name) { return impl(this).add(kSystems, name); }
HvResult Definition::clear() { return impl(this).clear(kSystems); }
HvResult Definition::contains(const HvString& name, bool& isContained) const {
    return impl(this).contains(kSystems, name, isContained);
}
HvResult Definition::getVerticalCount(std::uint32_t& count) const {
    return impl(this).getCount(kVerticalSystems, count);
}
HvResult Definition::getVerticalAt(std::uint32_t index, HvString& name) const {
    return impl(this).getAt(kVerticalSystems, index, name);
}
HvResult Definition::addVertical(const HvString& name) { return impl(this).add(kVerticalSystems, name); }
HvResult Definition::removeVertical(const HvString& name) { return impl(this).remove(kVerticalSystems, name); }
HvResult Definition::clearVertical() { return impl(this).clear(kVerticalSystems); }
HvResult Definition::containsVertical(const HvString& name, bool& isContained) const {
    return impl(this).contains(kVerticalSystems, name, isContained);
}

HvResult Definition::load(const HvString& name, HvSmartPtr<Definition>& definition) {
    return loadDefinition<CategoryTraits, Impl>(name, definition);
}
HvResult Definition::loadAll(HvArray<HvSmartPtr<Definition>>& definitions) {
    return loadAllDefinitions<CategoryTraits, Impl>(definitions);
}
// The `code` is that of a system, not of a category, and only the horizontal lists are searched.
HvResult Definition::loadAll(const HvString& code, HvArray<HvSmartPtr<Definition>>& definitions) {
    return categoriesListing<HvCoordinateReferenceSystemDefinition>(code, kSystems, definitions);
}
HvResult Definition::loadAllVertical(const HvString& code, HvArray<HvSmartPtr<Definition>>& definitions) {
    return categoriesListing<HvVerticalCoordinateReferenceSystemDefinition>(code, kVerticalSystems, definitions);
}

// The limit comes from the engine's own constant, so it follows the engine when that changes.
bool Definition::isLegalCode(const HvString& name) { return fitsNonEmpty<cs_Category_::kNameSize>(name); }

}  // namespace Geodexa
