#include <root/HvAssert.h>
#include <root/HvError.h>
#include <root/HvRxObject.h>

#include <condition_variable>
#include <mutex>

#include "object/RegistrationScope.h"

HvRxObject::~HvRxObject() = default;

void HvRxObject::release() const {
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

bool HvRxObject::tryAddRef() const {
    int count = m_references.load(std::memory_order_relaxed);
    while (count > 0 && !m_references.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) {
    }
    return count > 0;
}

HvRxClass* HvRxObject::desc() {
    static HvRxClass* const type = newHvRxClass(L"HvRxObject", nullptr, nullptr);
    return type;
}

HvRxClass* HvRxObject::isA() const { return desc(); }

HvRxObject* HvRxObject::queryX(const HvRxClass* type) const { return queryAs(desc(), type); }

HvRxObject* HvRxObject::queryAs(const HvRxClass* own, const HvRxClass* type) const {
    if (!own || !type) return nullptr;
    HvRxObject* answer = type == own ? const_cast<HvRxObject*>(this) : own->getX(type);
    if (answer) answer->addRef();
    return answer;
}

HvRxObjectPtr HvRxObject::clone() const {
    HvRxObjectPtr copy = hvrx::create(isA());
    if (!copy) throw HvError(eNotApplicable);
    copy->copyFrom(this);
    return copy;
}

void HvRxObject::copyFrom(const HvRxObject*) { throw HvError(eNotApplicable); }

namespace hvrx {

namespace {

constexpr long kShut = ModuleGate::kDeciding | ModuleGate::kStopped;

// Shared by the gates of all modules: decisions are rare and short.
struct GateWaits {
    std::mutex mutex;
    std::condition_variable settled;
};

GateWaits& gateWaits() {
    static GateWaits* const instance = new GateWaits;
    return *instance;
}

}  // namespace

void enterShutGate(std::atomic<long>& state) {
    for (;;) {
        const long seen = state.fetch_sub(1, std::memory_order_relaxed) - 1;
        if (seen & ModuleGate::kStopped) throw HvError(eNotInitialized);
        if (seen & ModuleGate::kDeciding) {
            std::unique_lock lock(gateWaits().mutex);
            gateWaits().settled.wait(lock,
                                     [&] { return !(state.load(std::memory_order_relaxed) & ModuleGate::kDeciding); });
        }
        if (!(state.fetch_add(1, std::memory_order_acquire) & kShut)) return;
    }
}

void settleGate(std::atomic<long>& state, long flag) {
    long seen = state.load(std::memory_order_relaxed);
    while (!state.compare_exchange_weak(seen, (seen & ~kShut) | flag, std::memory_order_acq_rel)) {
    }
    // Taken once the state is set, so that a call which has just found the gate deciding is asleep before the wake.
    { const std::scoped_lock lock(gateWaits().mutex); }
    gateWaits().settled.notify_all();
}

void registerClass(std::atomic<HvRxClass*>& slot, const ClassSite& site, HvRxClassGetter parent,
                   HvRxConstructor constructor, HvRxAppNameCallback callback) {
    if (slot.load(std::memory_order_relaxed)) {
        HvAssert(HvAnsiString::format("Class [%s] is already initialized.", site.name).c_str(), site.file, site.line);
        throw HvError(eGeneralFailure);
    }
    slot.store(newHvRxClass(HvString::fromUtf8(site.name), parent, constructor, callback), std::memory_order_release);
    RegistrationScope::note(slot);
}

void unregisterClass(std::atomic<HvRxClass*>& slot, const ClassSite& site) {
    if (!slot.load(std::memory_order_relaxed)) {
        HvAssert(HvAnsiString::format("Class [%s] is not initialized yet.", site.name).c_str(), site.file, site.line);
        throw HvError(eNotInitialized);
    }
    deleteHvRxClass(slot.exchange(nullptr, std::memory_order_acq_rel));
}

HvRxObjectPtr create(const HvRxClass* type) {
    if (!type) throw HvError(eNotInitialized);
    return type->create();
}

}  // namespace hvrx
