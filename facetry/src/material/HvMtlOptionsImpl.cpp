/*
 * Gives access to the options of one map, in a store of the object's own until bind replaces it
 * with a shared one.
 */
#include "material/HvMtlOptionsImpl.h"

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvMtlOptions, HvRxObject, HvMtlOptionsImpl);
HVRX_DEFINE_MEMBERS(HvMtlOptionsImpl, HvMtlOptions, HvMtlOptionsImpl);

bool isSwitchedOn(const HvString& word) { return word.left(2).equalsNoCase(L"on"); }

HvMtlOptionsImpl::~HvMtlOptionsImpl() {
    // An object with its own store was not entered among the live maps, so it has nothing to take
    // back.
    if (m_store && !m_isOwnStore) m_store->forgetMap(m_map);
}

MaterialStore& HvMtlOptionsImpl::store() const {
    if (!m_store) {
        auto own = std::make_shared<MaterialStore>();
        m_map = own->addMap();
        m_store = std::move(own);
        m_isOwnStore = true;
    }
    return *m_store;
}

void HvMtlOptionsImpl::bind(std::shared_ptr<MaterialStore> store, MapId map) {
    m_store = std::move(store);
    m_map = map;
    m_isOwnStore = false;
}

}  // namespace Facetry
