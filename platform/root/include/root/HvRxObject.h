// The object model: reference counts, run-time classes, and the members that every registered class carries.
#pragma once

#include <root/HvRxClass.h>
#include <root/HvSmartPtr.h>

#include <atomic>

// The base of everything that the platform or a client holds through an HvSmartPtr.
//
// An object starts with one reference, its maker's, so one on the stack can be lent to smart pointers too. The count
// is atomic. An interface that is combined with others in one object derives from HvRxObject virtually: the object then
// has one count, and cast finds each face.
class HV_EXPORT HvRxObject {
public:
    virtual ~HvRxObject();

    static void* operator new(std::size_t size) { return hvrxAlloc(size); }
    static void operator delete(void* block) { hvrxFree(block); }

    void addRef() const { m_references.fetch_add(1, std::memory_order_relaxed); }
    void release() const;
    // Adds a reference unless the last one is gone and the object is on its way out, as a weak link must.
    bool tryAddRef() const;
    int numRefs() const { return m_references.load(std::memory_order_acquire); }

    static HvRxClass* desc();
    virtual HvRxClass* isA() const;
    bool isKindOf(const HvRxClass* type) const { return isA() && isA()->isDerivedFrom(type); }

    // This object when it is of that class, else its protocol extension of that class, with a reference added; or null.
    virtual HvRxObject* queryX(const HvRxClass* type) const;

    // A new object of this one's class, filled by copyFrom, which throws eNotApplicable unless the class overrides it.
    virtual HvRxObjectPtr clone() const;
    virtual void copyFrom(const HvRxObject* source);

protected:
    HvRxObject() = default;

    // The count belongs to the object, not to its value.
    HvRxObject(const HvRxObject&) {}
    HvRxObject& operator=(const HvRxObject&) { return *this; }

    // What queryX answers on behalf of the one class `own`.
    HvRxObject* queryAs(const HvRxClass* own, const HvRxClass* type) const;

private:
    mutable std::atomic<int> m_references = 1;
};

namespace hvrx {

// How many objects that the code of this library (or program) made through HvRxObjectImpl are alive. Hidden, so each
// module has a count of its own: while it is not zero, some object may still call into the module's code.
[[gnu::visibility("hidden")]] inline std::atomic<long> liveObjects = 0;

// Waits for an unload to decide, then enters the gate or throws eNotInitialized.
HV_EXPORT void enterShutGate(std::atomic<long>& state);
// Sets the gate's flags to `flag` and wakes the calls that wait.
HV_EXPORT void settleGate(std::atomic<long>& state, long flag);

// The making of an object of this library, which is what its code may do with none of its objects alive, passes the
// library's gate. The linker stops a module only when no such call is under way, and none starts once it is stopped,
// so no object of it comes to life after the check that none is alive.
class ModuleGate {
public:
    static constexpr long kDeciding = 1L << 60;  // an unload is deciding: calls wait
    static constexpr long kStopped = 1L << 61;   // the module is stopped: calls throw eNotInitialized

    void enter() {
        if (m_state.fetch_add(1, std::memory_order_acquire) & (kDeciding | kStopped)) [[unlikely]]
            enterShutGate(m_state);
    }
    void leave() { m_state.fetch_sub(1, std::memory_order_release); }

    // Shuts it when no call is under way, for an unload to decide; false when one is.
    bool shut() {
        long idle = 0;
        return m_state.compare_exchange_strong(idle, kDeciding, std::memory_order_acq_rel);
    }
    // Ends the decision: calls go on, or from now on fail.
    void reopen() { settleGate(m_state, 0); }
    void stop() { settleGate(m_state, kStopped); }

private:
    std::atomic<long> m_state = 0;  // the calls under way, and the two flags
};

[[gnu::visibility("hidden")]] inline ModuleGate moduleGate;

// A call through this library's gate, for as long as it is in scope.
class ModuleCall {
public:
    ModuleCall() { moduleGate.enter(); }
    ~ModuleCall() { moduleGate.leave(); }
    ModuleCall(const ModuleCall&) = delete;
    ModuleCall& operator=(const ModuleCall&) = delete;
};

}  // namespace hvrx

// Makes objects of T on the heap, counted in the count of the library whose code makes them. A class may also derive
// from it.
template <class T>
class HvRxObjectImpl : public T {
public:
    template <class... Arguments>
    static HvSmartPtr<T> createObject(Arguments&&... arguments) {
        return HvSmartPtr<T>::adopt(new HvRxObjectImpl(std::forward<Arguments>(arguments)...));
    }

    // Counted in the allocation rather than the constructor, so that an object whose constructor throws is never
    // counted, and the count drops only when nothing of the object is left to run.
    static void* operator new(std::size_t size) {
        const hvrx::ModuleCall call;
        void* block = HvRxObject::operator new(size);
        hvrx::liveObjects.fetch_add(1, std::memory_order_relaxed);
        return block;
    }
    static void operator delete(void* block) {
        HvRxObject::operator delete(block);
        hvrx::liveObjects.fetch_sub(1, std::memory_order_release);
    }

protected:
    template <class... Arguments>
    explicit HvRxObjectImpl(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...) {}
};

// Goes into the public part of a registered class. createObject and rxUninit throw eNotInitialized while the class is
// not registered, and rxInit throws eGeneralFailure while it is.
#define HVRX_DECLARE_MEMBERS(Class)                                                                      \
    static HvRxClass* desc();                                                                            \
    HvRxClass* isA() const override;                                                                     \
    HvRxObject* queryX(const HvRxClass* type) const override;                                            \
    static HvSmartPtr<Class> cast(const HvRxObject* object) { return HvSmartPtr<Class>::query(object); } \
    static HvSmartPtr<Class> createObject();                                                             \
    static HvRxObjectPtr pseudoConstructor();                                                            \
    static void rxInit(HvRxAppNameCallback callback = nullptr);                                          \
    static void rxUninit();                                                                              \
    static HvRxClass* g_pDesc

// Goes into the class's source file, inside its namespace. createObject makes a `Concrete`: the class itself, its
// implementation, or with `void` nothing.
#define HVRX_DEFINE_MEMBERS(Class, Parent, Concrete)                                                                  \
    HvRxClass* Class::desc() { return g_pDesc; }                                                                      \
    HvRxClass* Class::isA() const { return g_pDesc; }                                                                 \
    HvRxObject* Class::queryX(const HvRxClass* type) const {                                                          \
        HvRxObject* answer = queryAs(g_pDesc, type);                                                                  \
        return answer ? answer : Parent::queryX(type);                                                                \
    }                                                                                                                 \
    HvSmartPtr<Class> Class::createObject() {                                                                         \
        const hvrx::ModuleCall call;                                                                                  \
        return hvrx::createOf<Class>(g_pDesc);                                                                        \
    }                                                                                                                 \
    HvRxObjectPtr Class::pseudoConstructor() { return hvrx::construct<Concrete>(); }                                  \
    void Class::rxInit(HvRxAppNameCallback callback) {                                                                \
        hvrx::registerClass(g_pDesc, {#Class, __FILE_NAME__, __LINE__}, &Parent::desc, &pseudoConstructor, callback); \
    }                                                                                                                 \
    void Class::rxUninit() { hvrx::unregisterClass(g_pDesc, {#Class, __FILE_NAME__, __LINE__}); }                     \
    HvRxClass* Class::g_pDesc = nullptr

// The classes of a module, in the order of their registration.
template <class... Classes>
struct HvRxClassList {
    static void rxInit() { (Classes::rxInit(), ...); }
    static void rxUninit() { (Classes::rxUninit(), ...); }
    static void rxUninitInReverse() {
        void (*const steps[])() = {&Classes::rxUninit...};
        for (std::size_t i = sizeof...(Classes); i-- > 0;) steps[i]();
    }
};

// A static one registers classes of a platform library for the life of the process.
template <class... Classes>
struct HvRxPermanentClasses {
    HvRxPermanentClasses() { HvRxClassList<Classes...>::rxInit(); }
};

// What the two macros are made of.
namespace hvrx {

struct ClassSite {
    const char* name;
    const char* file;
    int line;
};

HV_EXPORT void registerClass(HvRxClass*& slot, const ClassSite& site, HvRxClassGetter parent,
                             HvRxConstructor constructor, HvRxAppNameCallback callback);
HV_EXPORT void unregisterClass(HvRxClass*& slot, const ClassSite& site);
HV_EXPORT HvRxObjectPtr create(const HvRxClass* type);
// Reads the slot under the lock that registering and unregistering take, so that a class that stops on another thread
// is never used after it is deleted.
HV_EXPORT HvRxObjectPtr createFromSlot(HvRxClass* const& slot);

// The constructor of a class makes an object of that class, which is taken as such without asking the class, which
// may be unregistered by then.
template <class Class>
HvSmartPtr<Class> createOf(HvRxClass* const& slot) {
    const HvRxObjectPtr object = createFromSlot(slot);
    auto* made = dynamic_cast<Class*>(object.get());
    if (object && !made) hvThrowNotThatKindOfClass();
    return HvSmartPtr<Class>(made);
}

template <class Concrete>
HvRxObjectPtr construct() {
    if constexpr (std::is_void_v<Concrete>) {
        return {};
    } else {
        return HvRxObjectImpl<Concrete>::createObject();
    }
}

}  // namespace hvrx
