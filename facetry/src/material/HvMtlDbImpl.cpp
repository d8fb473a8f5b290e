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
    m_current = addMaterial(name);
    m_current->setFolderAndName(name, folder);
    return m_current;
}

HvMtlImplPtr HvMtlDbImpl::addMaterial(const HvString& name) {
    HvMtlImplPtr added = HvMtlImpl::createObject();
    added->setFolderAndName(name, {});
    m_materials[name] = added;
    return added;
}

void HvMtlDbImpl::moveMaterialsFrom(HvMtlDbImpl& other) {
    for (const auto& [name, entry] : std::exchange(other.m_materials, {})) m_materials[name] = entry;
}

HvMtlImplPtr HvMtlDbImpl::cachedMaterial(HvDbStub* id) const {
    const auto found = m_cache.find(id);
    return found == m_cache.end() ? HvMtlImplPtr() : found->second;
}

}  // namespace Facetry
