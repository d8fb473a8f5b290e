#include "material/HvMtlDbImpl.h"

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvMtlDb, HvRxObject, HvMtlDbImpl);
HVRX_DEFINE_MEMBERS(HvMtlDbImpl, HvMtlDb, HvMtlDbImpl);

HvMtlPtr HvMtlDbImpl::findMaterial(const HvString& name, bool createWhenMissing) {
    const HvMtlImplPtr found = material(name);
    return !found && createWhenMissing ? addMaterial(name) : found;
}

HvMtlIteratorPtr HvMtlDbImpl::newIterator() const {
    const HvSmartPtr<HvMtlIteratorImpl> iterator = HvMtlIteratorImpl::createObject();
    for (const auto& [name, entry] : m_materials) iterator->append(name, entry);
    return iterator;
}

HvMtlImplPtr HvMtlDbImpl::material(const HvString& name) const {
    const auto found = m_materials.find(name);
    return found == m_materials.end() ? HvMtlImplPtr() : found->second;
}

HvMtlImplPtr HvMtlDbImpl::createMaterial(const HvString& name, const HvString& folder) {
    if (folder.empty()) {
        m_folder.reset();
    } else if (!m_folder || *m_folder != folder) {
        m_folder = std::make_shared<const HvString>(folder);
    }
    m_current = addMaterial(name);
    m_current->setFolderAndName(name, m_folder);
    return m_current;
}

HvMtlImplPtr HvMtlDbImpl::addMaterial(const HvString& name) {
    HvMtlImplPtr added = HvMtlImpl::createObject();
    added->setFolderAndName(name, {});
    m_materials[name] = added;
    return added;
}

void HvMtlDbImpl::moveMaterialsFrom(HvMtlDbImpl& other) {
    // Nodes move whole, so no name is copied.
    Materials taken = std::exchange(other.m_materials, {});
    while (!taken.empty()) {
        auto node = taken.extract(taken.begin());
        const auto [at, inserted, refused] = m_materials.insert(std::move(node));
        if (!inserted) at->second = std::move(refused.mapped());
    }
}

HvMtlImplPtr HvMtlDbImpl::cachedMaterial(HvDbStub* id) const {
    const auto found = m_cache.find(id);
    return found == m_cache.end() ? HvMtlImplPtr() : found->second;
}

}  // namespace Facetry
