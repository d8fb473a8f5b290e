#include <lustrine/asset/HvAProperty.h>

#include <vector>

namespace {

// Releasing an asset destroys its properties, which release more assets. The outermost call takes them all, one after
// another, so that a chain of any length needs no stack.
void releaseInALoop(HvArray<HvRxObjectPtr> assets) {
    using Waiting = std::vector<HvArray<HvRxObjectPtr>>;
    thread_local Waiting* outermost = nullptr;
    if (outermost) return outermost->push_back(std::move(assets));

    Waiting waiting;
    outermost = &waiting;
    for (assets = {}; !waiting.empty(); assets = {}) {
        assets = std::move(waiting.back());
        waiting.pop_back();
    }
    outermost = nullptr;
}

}  // namespace

HVRX_DEFINE_MEMBERS(HvAProperty, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvAPropertyImpl, HvAProperty, HvAPropertyImpl);

HvAPropertyImpl::~HvAPropertyImpl() {
    if (!m_connected.empty()) releaseInALoop(std::move(m_connected));
}

void HvAPropertyImpl::copyFrom(const HvRxObject* source) {
    const auto* other = dynamic_cast<const HvAPropertyImpl*>(source);
    if (!other) return HvAProperty::copyFrom(source);
    m_values = other->m_values;
    m_connectedNames = other->m_connectedNames;
    m_unit = other->m_unit;
    m_name = other->m_name;
    m_connected = other->m_connected;
}

const HvVariant& HvAPropertyImpl::getValue() const {
    static const HvVariant kNoValue;
    return m_values.empty() ? kNoValue : m_values.front();
}

void HvAPropertyImpl::clear() {
    m_values = {};
    m_connectedNames = {};
    m_unit = UnitEnum::eNone;
}
