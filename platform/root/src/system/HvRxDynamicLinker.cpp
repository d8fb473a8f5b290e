#include <dlfcn.h>
#include <root/HvError.h>
#include <root/HvRxDictionary.h>
#include <root/HvRxDynamicLinker.h>
#include <root/HvRxSystemServices.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "object/RegistrationScope.h"

namespace {

namespace fs = std::filesystem;

using CreateFunction = decltype(&hvrxCreateModuleObject);
using Library = std::unique_ptr<void, decltype([](void* handle) { dlclose(handle); })>;
using ModuleObject = std::unique_ptr<HvRxModule, decltype([](HvRxModule* module) { module->deleteModule(); })>;

constexpr std::string_view kExtensions[] = {".qx", ".qxv"};

// The services in the process's dictionary, as they are at one moment.
using Services = std::vector<std::pair<HvString, const HvRxObject*>>;

Services publishedServices() {
    const HvRxDictionary& services = *hvrxServiceDictionary();
    Services entries;
    for (std::uint32_t id = 0; id < services.numEntries(); ++id)
        entries.emplace_back(services.keyAt(id), services.getAt(id).get());
    return entries;
}

struct LoadedModule {
    Library library;  // before the object, whose code it holds
    ModuleObject object;
    Services services = {};  // that its start published

    // The objects of the module that others hold: all that are alive but the services that it published and that
    // nobody has taken from the dictionary, which its stop withdraws.
    long heldObjects() const {
        long held = object->liveObjects();
        for (const auto& [name, published] : services) {
            // Held by the dictionary and by `service` here, and by nobody else.
            constexpr int kHeldByNobody = 2;
            const HvRxObjectPtr service = hvrxServiceDictionary()->getAt(name);
            if (service.get() == published && service->numRefs() == kHeldByNobody) --held;
        }
        return held;
    }
};

struct Modules {
    std::recursive_mutex mutex;
    std::map<std::string, LoadedModule> loaded;
    std::map<std::string, CreateFunction> linked;
};

// Never destroyed: a module that is still loaded when the process exits stays as it is.
Modules& modules() {
    static Modules* const instance = new Modules;
    return *instance;
}

std::string keyOf(const HvString& name) {
    std::string key = name.utf8();
    for (const std::string_view extension : kExtensions) {
        if (key.ends_with(extension)) return key.substr(0, key.size() - extension.size());
    }
    return key;
}

HvString failure(const std::string& key, const char* reason) {
    return HvString::format(L"The module \"%s\" is not loaded: %s", key.c_str(), reason);
}

std::vector<fs::path> searchFolders() {
    const auto folderOf = [](const HvString& file) { return fs::path(file.utf8()).parent_path(); };
    const fs::path host = folderOf(hvrxSystemServices()->executableFileName());
    return {host, host.parent_path() / "lib", folderOf(hvrxSystemServices()->libraryFileName(kExtensions))};
}

Library openLibrary(const std::string& key) {
    for (const std::string_view extension : kExtensions) {
        Library linked(dlopen((key + std::string(extension)).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD));
        if (linked) return linked;
    }
    for (const fs::path& folder : searchFolders()) {
        for (const std::string_view extension : kExtensions) {
            const fs::path file = folder / (key + std::string(extension));
            if (std::error_code ignored; !folder.is_absolute() || !fs::is_regular_file(file, ignored)) continue;
            Library library(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
            if (!library) throw HvError(failure(key, dlerror()));
            return library;
        }
    }
    throw HvError(failure(key, "its file was not found."));
}

CreateFunction entryPoint(const Library& library, const std::string& key) {
    const auto getVersion = reinterpret_cast<decltype(&hvrxGetAPIVersion)>(dlsym(library.get(), "hvrxGetAPIVersion"));
    const auto create = reinterpret_cast<CreateFunction>(dlsym(library.get(), "hvrxCreateModuleObject"));
    if (!getVersion || !create) throw HvError(failure(key, "its file is no module."));
    int major = 0, minor = 0, build = 0, revision = 0;
    getVersion(major, minor, build, revision);
    if (major != kHvMajorVersion || minor != kHvMinorVersion) {
        throw HvError(failure(key, HvAnsiString::format("it was built for version %d.%d.", major, minor).c_str()));
    }
    return create;
}

// The exception's own type may live in the library, which is about to go.
HvError currentError() {
    try {
        throw;
    } catch (const HvError& error) {
        return error;
    } catch (const std::exception& error) {
        return HvError(HvString::fromUtf8(error.what()));
    } catch (...) {
        return HvError(eGeneralFailure);
    }
}

// Starts a module that is entered as loaded, and notes the services that its start published. A module that fails to
// start has its classes taken back.
void start(const std::string& key, HvRxModule& module) {
    RegistrationScope registrations;
    const Services before = publishedServices();
    hvrx::ModuleGate* const gate = module.entryGate();
    if (gate) gate->reopen();
    try {
        module.initApp();
        Services& services = modules().loaded[key].services;
        services.clear();
        for (auto& service : publishedServices()) {
            if (std::ranges::find(before, service) == before.end()) services.push_back(std::move(service));
        }
    } catch (...) {
        const HvError cause = currentError();
        if (gate) gate->stop();
        registrations.takeBack();
        throw HvError(failure(key, cause.what()), cause);
    }
}

HvRxModule* load(const std::string& key) {
    const auto linked = modules().linked.find(key);
    Library library = linked == modules().linked.end() ? openLibrary(key) : Library();
    const CreateFunction create = library ? entryPoint(library, key) : linked->second;
    HvModuleHandle handle = library.get();
    ModuleObject object(create(&handle));
    HvRxModule* module = object.get();

    // Entered before it starts, so that its initApp finds it by name.
    modules().loaded[key] = {std::move(library), std::move(object)};
    start(key, *module);
    return module;
}

}  // namespace

HvRxModulePtr HvRxDynamicLinker::loadModule(const HvString& name, bool silent) {
    const std::scoped_lock lock(modules().mutex);
    if (HvRxModulePtr module = getModule(name)) return module;
    try {
        return load(keyOf(name));
    } catch (const HvError&) {
        modules().loaded.erase(keyOf(name));
        if (silent) return {};
        throw;
    }
}

HvRxModulePtr HvRxDynamicLinker::getModule(const HvString& name) const {
    const std::scoped_lock lock(modules().mutex);
    const auto entry = modules().loaded.find(keyOf(name));
    return entry == modules().loaded.end() ? nullptr : entry->second.object.get();
}

bool HvRxDynamicLinker::unloadModule(const HvString& name) {
    const std::scoped_lock lock(modules().mutex);
    const auto entry = modules().loaded.find(keyOf(name));
    if (entry == modules().loaded.end() || entry->second.object->numRefs() > 1 || entry->second.heldObjects() > 0)
        return false;
    HvRxModule& module = *entry->second.object;
    // With the gate shut, no call that might make an object is under way or can start: what is alive now is all
    // there is.
    if (hvrx::ModuleGate* const gate = module.entryGate()) {
        if (!gate->shut()) return false;
        if (entry->second.heldObjects() > 0) {
            gate->reopen();
            return false;
        }
        gate->stop();
    }
    module.uninitApp();
    // A client took a service from the dictionary while the module stopped: the module starts again.
    if (module.liveObjects() > 0) {
        start(entry->first, module);
        return false;
    }
    modules().loaded.erase(entry);
    return true;
}

void HvRxDynamicLinker::addLinkedModule(const HvString& name, CreateFunction create) {
    const std::scoped_lock lock(modules().mutex);
    modules().linked[keyOf(name)] = create;
}

HvRxDynamicLinker* hvrxDynamicLinker() {
    static HvRxDynamicLinker linker;
    return &linker;
}
