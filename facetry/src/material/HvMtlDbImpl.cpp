/*
 * Files the materials of a store under their names and finds them again through a hash index.
 * Filing marks the sorted list as stale, and sortedEntries rebuilds it when next asked, for
 * iterators and ordered visits. The current material is known by its number, its object or both,
 * and the object is made on demand. Material objects and iterators share the store, so they do not
 * depend on the library staying alive.
 */
#include "material/HvMtlDbImpl.h"

#include <algorithm>

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvMtlDb, HvRxObject, HvMtlDbImpl);
HVRX_DEFINE_MEMBERS(HvMtlDbImpl, HvMtlDb, HvMtlDbImpl);

HvMtlPtr HvMtlDbImpl::findMaterial(const HvString& name, bool createWhenMissing) {
    // An empty entry counts as missing here, so a new material can take the place of one that was
    // moved away.
    const HvMtlImplPtr found = material(name);
    return !found && createWhenMissing ? addMaterial(name) : found;
}

HvMtlIteratorPtr HvMtlDbImpl::newIterator() const {
    const HvSmartPtr<HvMtlIteratorImpl> iterator = HvMtlIteratorImpl::createObject();
    // The iterator receives its own copy of the entries, so filing or moving materials later does
    // not disturb it.
    iterator->setMaterials(m_store, sortedEntries());
    return iterator;
}

void HvMtlDbImpl::shareStore(const HvMtlDbImpl& other) {
    // Entries are numbers within the present store and would mean other materials in another one.
    if (materialCount() == 0) m_store = other.m_store;
}

const std::vector<HvMtlDbImpl::Entry>& HvMtlDbImpl::sortedEntries() const {
    if (m_isSorted) return m_sorted;
    // Keys in UTF-8 sort as their texts. Most differ in their first bytes, which are sorted with the entries, in the
    // high half of one word each.
    std::vector<std::uint64_t> keyed;
    keyed.reserve(m_names.size());
    bool areUtf8 = true;
    m_names.forEach([&](Entry entry) {
        const std::string_view key = keyOf(entry);
        std::uint64_t start = 0;
        // The first byte goes highest and a short key is filled up with zeros, so "ab" gives
        // 0x61620000.
        for (std::size_t k = 0; k < 4; ++k) {
            start = start << 8 | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
        }
        areUtf8 = areUtf8 && TextArena::isUtf8(key);
        keyed.push_back(start << 32 | entry);
    });
    std::ranges::sort(keyed, [&](std::uint64_t a, std::uint64_t b) {
        // Equal starts, as of "wood1" and "wood2", leave the decision to the whole keys. A single
        // key that is not UTF-8 turns the shortcut off for the entire sort, so that one order
        // holds throughout.
        if (areUtf8 && a >> 32 != b >> 32) return a < b;
        const std::string_view first = keyOf(static_cast<Entry>(a));
        const std::string_view second = keyOf(static_cast<Entry>(b));
        if (TextArena::isUtf8(first) && TextArena::isUtf8(second)) return first < second;
        return TextArena::textOf(first) < TextArena::textOf(second);
    });
    m_sorted.clear();
    m_sorted.reserve(keyed.size());
    for (const std::uint64_t entry : keyed) m_sorted.push_back(static_cast<Entry>(entry));
    m_isSorted = true;
    return m_sorted;
}

std::optional<MaterialId> HvMtlDbImpl::materialId(const HvString& name) const {
    const Entry found = m_names.find(TextArena::keyOf(name), [this](Entry entry) { return keyOf(entry); });
    return found == HashIndex::kNone || isEmpty(found) ? std::nullopt : std::optional(found);
}

HvMtlImplPtr HvMtlDbImpl::material(const HvString& name) const {
    const std::optional<MaterialId> found = materialId(name);
    return found ? m_store->materialObject(*found) : HvMtlImplPtr();
}

void HvMtlDbImpl::file(MaterialId material) {
    m_names.put(material, [this](Entry filed) { return keyOf(filed); });
    m_isSorted = false;
}

MaterialId HvMtlDbImpl::createMaterial(const HvString& name, const HvString& folder) {
    const MaterialId created = m_store->addMaterial(name, folder);
    file(created);
    m_current = created;
    // Otherwise currentMaterial would go on returning the object of the previous material.
    m_currentObject.reset();
    return created;
}

HvMtlImplPtr HvMtlDbImpl::addMaterial(const HvString& name) {
    const MaterialId added = m_store->addMaterial(name, {});
    file(added);
    return m_store->materialObject(added);
}

std::uint32_t HvMtlDbImpl::moveMaterialsFrom(HvMtlDbImpl* other) {
    if (other == nullptr || other == this) return 0;
    const bool isShared = other->m_store == m_store;
    std::uint32_t moved = 0;
    // Marked before the walk, so the old order is not trusted if a copy throws halfway.
    other->m_isSorted = false;
    other->m_names.changeEach([&](Entry entry) {
        if (isEmpty(entry)) return entry;
        file(isShared ? entry : m_store->copyMaterial(*other->m_store, entry));
        ++moved;
        // The number stays in the entry, so its name and its place in the index do not change: 5
        // becomes 0x80000005, and keyOf strips the bit again.
        return entry | kMovedOut;
    });
    return moved;
}

HvMtlImplPtr HvMtlDbImpl::currentMaterial() const {
    if (!m_currentObject && m_current) m_currentObject = m_store->materialObject(*m_current);
    return m_currentObject;
}

void HvMtlDbImpl::setCurrentMaterial(HvMtlImplPtr material) {
    const bool isOwn = material && &material->store() == m_store.get();
    // A material of another store has no number here, so it is current as an object while
    // currentId is empty.
    m_current = isOwn ? std::optional(material->id()) : std::nullopt;
    m_currentObject = std::move(material);
}

void HvMtlDbImpl::setCurrentMaterial(MaterialId material) {
    m_current = material;
    m_currentObject.reset();
}

HvMtlImplPtr HvMtlDbImpl::cachedMaterial(HvDbStub* id) const {
    const auto found = m_cache.find(id);
    return found == m_cache.end() ? HvMtlImplPtr() : found->second;
}

}  // namespace Facetry
