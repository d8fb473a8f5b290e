#include <facetry/HvMtlIterator.h>

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvMtlIterator, HvRxObject, HvMtlIteratorImpl);
HVRX_DEFINE_MEMBERS(HvMtlIteratorImpl, HvMtlIterator, HvMtlIteratorImpl);

void HvMtlIteratorImpl::start() { m_position = 0; }

bool HvMtlIteratorImpl::done() const { return m_position == m_snapshot.size(); }

const HvString& HvMtlIteratorImpl::item() const { return m_snapshot[m_position].first; }

HvMtlPtr HvMtlIteratorImpl::element() const { return m_snapshot[m_position].second; }

void HvMtlIteratorImpl::step() {
    if (!done()) ++m_position;
}

}  // namespace Facetry
