// The module protocol: what a loadable module exports, and the object through which the platform starts and stops it.
#pragma once

#include <root/HvRxObject.h>

using HvModuleHandle = void*;

class HV_EXPORT HvRxModule : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvRxModule);

    // Called once after loading and once before unloading. When initApp throws, the module is not loaded.
    virtual void initApp() = 0;
    virtual void uninitApp() = 0;

    virtual HvModuleHandle moduleHandle() const = 0;

    // The file name of the module's library.
    virtual HvString moduleName() const;

    // Destroys the object of a loadable module; the next hvrxCreateModuleObject makes a new one.
    virtual void deleteModule() = 0;

    // How many objects that the module made are still alive. It may not be stopped or unloaded before they are gone.
    virtual long liveObjects() const { return 0; }

    // The gate through which its code makes objects (see hvrx::ModuleGate), or null for a module that has none.
    virtual hvrx::ModuleGate* entryGate() { return nullptr; }
};

using HvRxModulePtr = HvSmartPtr<HvRxModule>;

// The one object of a loadable module.
template <class Module>
class HvRxWin32Module final : public Module {
public:
    // Only the call that makes the object takes the handle, and clears it.
    static HvRxModule* instance(HvModuleHandle* handle) {
        if (!s_instance) {
            s_instance = new HvRxWin32Module(*handle);
            *handle = nullptr;
        }
        return s_instance;
    }

    HvModuleHandle moduleHandle() const override { return m_handle; }
    void deleteModule() override { std::exchange(s_instance, nullptr)->release(); }
    long liveObjects() const override { return hvrx::liveObjects.load(std::memory_order_acquire); }
    hvrx::ModuleGate* entryGate() override { return &hvrx::moduleGate; }

private:
    explicit HvRxWin32Module(HvModuleHandle handle) : m_handle(handle) {}

    [[gnu::visibility("hidden")]] static inline HvRxWin32Module* s_instance = nullptr;
    HvModuleHandle m_handle;
};

// A module that is no library of its own. It lives as long as smart pointers hold it, and the linker does not know it.
template <class Module>
class HvRxPseudoStaticModule : public Module {
public:
    static HvSmartPtr<Module> createModule(const HvString& name) {
        return HvRxObjectImpl<HvRxPseudoStaticModule>::createObject(name);
    }

    HvModuleHandle moduleHandle() const override { return nullptr; }
    HvString moduleName() const override { return m_name; }
    void deleteModule() override {}

protected:
    explicit HvRxPseudoStaticModule(HvString name) : m_name(std::move(name)) {}

private:
    HvString m_name;
};

// A module is loaded when its major and minor versions are the platform's.
constexpr int kHvMajorVersion = 26;
constexpr int kHvMinorVersion = 11;

extern "C" {
HV_EXPORT void hvrxGetAPIVersion(int& major, int& minor, int& build, int& revision);
HV_EXPORT HvRxModule* hvrxCreateModuleObject(HvModuleHandle* handle);
}

// Defines those two exports. Goes into one source file of the module, outside any namespace.
#define HVRX_DEFINE_MODULE(Module)                                              \
    void hvrxGetAPIVersion(int& major, int& minor, int& build, int& revision) { \
        major = kHvMajorVersion;                                                \
        minor = kHvMinorVersion;                                                \
        build = revision = 0;                                                   \
    }                                                                           \
    HvRxModule* hvrxCreateModuleObject(HvModuleHandle* handle) { return HvRxWin32Module<Module>::instance(handle); }
