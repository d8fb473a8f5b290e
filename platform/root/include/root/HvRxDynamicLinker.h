#pragma once

#include <root/HvRxModule.h>

// Loads modules by name. Any thread may call it, and so may a module's initApp.
class HV_EXPORT HvRxDynamicLinker {
public:
    // The module of that name ("Facetry" or "Facetry.qx"), loaded and initialised unless it already is. Its library is
    // the one that the program links to, else it is sought in the host's folder, in ../lib beside that, and in the
    // platform's own folder. A failure leaves nothing loaded. It throws an HvError that says why, with the error of
    // initApp as its previous one; or, when `silent`, gives an empty pointer.
    HvRxModulePtr loadModule(const HvString& name, bool silent = false);

    // Empty unless the module is loaded.
    HvRxModulePtr getModule(const HvString& name) const;

    // Stops the module and unloads its library. False, leaving it loaded and started, when it is not loaded, a smart
    // pointer still holds it, an object that it made is still alive, other than a service that its start published
    // and that only the service dictionary holds, or another thread is making one. Once it is stopped, making an
    // object of it throws eNotInitialized.
    bool unloadModule(const HvString& name);

    // Makes loadModule take that name's object from `create`, for a program that has the module's code linked in.
    void addLinkedModule(const HvString& name, decltype(&hvrxCreateModuleObject) create);
};

HV_EXPORT HvRxDynamicLinker* hvrxDynamicLinker();
