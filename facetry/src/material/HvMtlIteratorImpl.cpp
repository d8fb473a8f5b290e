/*
 * Walks first over entries of a store, given by setMaterials, and then over a snapshot of names
 * with their materials. Both item and element need a position that is not done.
 */
#include <facetry/HvMtlIterator.h>
#include <root/HvError.h>

#include "material/HvMtlDbImpl.h"

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvMtlIterator, HvRxObject, HvMtlIteratorImpl);
HVRX_DEFINE_MEMBERS(HvMtlIteratorImpl, HvMtlIterator, HvMtlIteratorImpl);

void HvMtlIteratorImpl::setMaterials(std::shared_ptr<MaterialStore> store, std::vector<std::uint32_t> materials) {
    m_store = std::move(store);
    m_materials = std::move(materials);
    start();
}

void HvMtlIteratorImpl::start() { m_position = 0; }

bool HvMtlIteratorImpl::done() const { return m_position >= size(); }

const HvString& HvMtlIteratorImpl::item() const {
    // Positions go on counting across both lists: after three entries, position 4 is snapshot
    // element 1.
    if (m_position >= m_materials.size()) return m_snapshot[m_position - m_materials.size()].first;
    // An empty entry still has its name. The returned reference is to m_name, which the next such
    // call overwrites.
    m_name = m_store->name(HvMtlDbImpl::materialOf(m_materials[m_position]));
    return m_name;
}

HvMtlPtr HvMtlIteratorImpl::element() const {
    if (m_position >= m_materials.size()) return m_snapshot[m_position - m_materials.size()].second;
    const HvMtlDbImpl::Entry entry = m_materials[m_position];
    return HvMtlDbImpl::isEmpty(entry) ? HvMtlPtr() : m_store->materialObject(entry);
}

void HvMtlIteratorImpl::step() {
    if (!done()) ++m_position;
}

}  // namespace Facetry
