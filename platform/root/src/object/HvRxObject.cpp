#include <root/HvAssert.h>
#include <root/HvError.h>
#include <root/HvRxObject.h>

#include <condition_variable>
#include <mutex>
#include <shared_mutex>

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
    static auto* const instance = new GateWaits;
    return *instance;
}

// Over every class slot: its filling, its emptying, and its reading by those that make objects.
std::shared_mutex& slotsLock() {
    static auto* const lock = new std::shared_mutex;
    return *lock;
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

void registerClass(HvRxClass*& slot, const ClassSite& site, HvRxClassGetter parent, HvRxConstructor constructor,
                   HvRxAppNameCallback callback) {
    const std::unique_lock lock(slotsLock());
    if (slot) {
        HvAssert(HvAnsiString::format("Class [%s] is already initialized.", site.name).c_str(), site.file, site.line);
        throw HvError(eGeneralFailure);
    }
    slot = newHvRxClass(HvString::fromUtf8(site.name), parent, constructor, callback);
    RegistrationScope::note(slot);
}

void unregisterClass(HvRxClass*& slot, const ClassSite& site) {
    const std::unique_lock lock(slotsLock());
    if (!slot) {
        HvAssert(HvAnsiString::format("Class [%s] is not initialized yet.", site.name).c_str(), site.file, site.line);
        throw HvError(eNotInitialized);
    }
    deleteHvRxClass(std::exchange(slot, nullptr));
}

void emptySlot(HvRxClass*& slot) {
    const std::unique_lock lock(slotsLock());
    if (slot) deleteHvRxClass(std::exchange(slot, nullptr));
}

HvRxObjectPtr create(const HvRxClass* type) {
    if (!type) throw HvError(eNotInitialized);
    return type->create();
}

// The constructor runs outside the lock: it may make objects of other classes, or wait for locks of its module.
HvRxObjectPtr createFromSlot(HvRxClass* const& slot) {
    HvRxConstructor constructor = nullptr;
    {
        const std::shared_lock lock(slotsLock());
        if (!slot) throw HvError(eNotInitialized);
        constructor = slot->constructorFunction();
    }
    return constructor ? constructor() : HvRxObjectPtr();
}

}  // namespace hvrx
