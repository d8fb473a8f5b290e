/*
 * Keeps a property's values and the assets connected to it, with owned assets apart from weakly
 * held ones so that a weak link does not keep its asset alive. setConnectedAssets records the
 * place of each weak asset, and getAConnected uses those places to merge both lists back into the
 * given order. Destruction hands the owned assets to a releasing loop that is shared by the whole
 * thread.
 */
#include <lustrine/asset/HvAProperty.h>

#include <lustrine/asset/HvAssetImpl.h>

#include <vector>

namespace {

// Releasing an asset destroys its properties, which release more assets. The outermost call takes them all, one after
// another, so that a chain of any length needs no stack.
void releaseInALoop(HvArray<HvRxObjectPtr> assets) {
    using Waiting = std::vector<HvArray<HvRxObjectPtr>>;
    // Non-null while a call on this thread is releasing, so destructors that run meanwhile queue
    // their arrays and return.
    thread_local Waiting* outermost = nullptr;
    if (outermost) return outermost->push_back(std::move(assets));

    Waiting waiting;
    outermost = &waiting;
    // Clearing the array runs destructors that may refill the queue, so it happens before each
    // test for emptiness.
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
    m_weak = other->m_weak;
}

HvArray<HvRxObjectPtr> HvAPropertyImpl::getAConnected() const {
    if (m_weak.empty()) return m_connected;
    HvArray<HvRxObjectPtr> all;
    auto strong = m_connected.begin();
    auto weak = m_weak.begin();
    for (std::size_t place = 0; place < m_connected.size() + m_weak.size(); ++place) {
        // With A, B, C and B weak, the lists are [A, C] and [(1, B)]: place 1 takes B, or nothing
        // if B is gone.
        if (weak != m_weak.end() && weak->first == place) {
            if (HvRxObjectPtr asset = (weak++)->second.lock()) all.append(std::move(asset));
        } else {
            all.append(*strong++);
        }
    }
    return all;
}

void HvAPropertyImpl::setConnectedAssets(const HvArray<HvRxObjectPtr>& assets, const std::vector<bool>& weakly) {
    clearConnected();
    for (std::size_t place = 0; place < assets.size(); ++place) {
        const auto* asset = dynamic_cast<const HvAssetImpl*>(assets[place].get());
        // Assets past the end of the flags, or of another class than HvAssetImpl, are held
        // strongly.
        if (asset && place < weakly.size() && weakly[place]) {
            m_weak.emplace_back(place, asset->weakly());
        } else {
            m_connected.append(assets[place]);
        }
    }
}

// Gives the first value, or a shared static one when there is none, so the reference is valid
// either way.
const HvVariant& HvAPropertyImpl::getValue() const {
    static const HvVariant kNoValue;
    return m_values.empty() ? kNoValue : m_values.front();
}

void HvAPropertyImpl::clear() {
    m_values = {};
    m_connectedNames = {};
    m_unit = UnitEnum::eNone;
}
