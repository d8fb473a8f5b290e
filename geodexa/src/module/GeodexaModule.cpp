// The module object: where the dictionaries are found, and the classes' registration.
#include <root/HvError.h>
#include <root/HvRxModule.h>
#include <root/HvRxSystemServices.h>
#include <terravex/conversion/Caches.h>
#include <terravex/dictionary/Directories.h>

#include "module/ClassTable.h"
#include "module/EngineLock.h"

namespace Geodexa {
namespace {

HvString folderOf(const HvString& file) {
    const std::size_t slash = file.findLast(L'/');
    return slash == HvString::npos ? HvString() : file.left(slash);
}

bool useDictionaryDirectory(const HvString& directory) {
    return !directory.empty() && CS_dictionaryDirSet(directory.utf8().c_str()) == 0;
}

// Tries, in turn, the variable KESTRAND_DICTIONARY_PATH, the engine's own default (TERRAVEX_DIR, else the current
// directory), "CSDicts" beside this module, and "CSDicts" beside the host program. A directory counts when it holds
// the coordinate-system dictionary.
bool findDictionaries() {
    const HvRxSystemServices& system = *hvrxSystemServices();
    if (useDictionaryDirectory(system.getEnvVar(L"KESTRAND_DICTIONARY_PATH"))) return true;
    if (CS_dictionaryDirSet(nullptr) == 0) return true;
    const HvString module = folderOf(system.libraryFileName(reinterpret_cast<const void*>(&findDictionaries)));
    if (!module.empty() && useDictionaryDirectory(module + L"/CSDicts")) return true;
    const HvString host = folderOf(system.executableFileName());
    return !host.empty() && useDictionaryDirectory(host + L"/CSDicts");
}

// KESTRAND_USER_DICTIONARY_PATH, else "CSUserDicts" beside the host program. The engine does not test it: without
// that directory, nothing can be stored.
void setUserDictionaries() {
    const HvRxSystemServices& system = *hvrxSystemServices();
    HvString directory = system.getEnvVar(L"KESTRAND_USER_DICTIONARY_PATH");
    if (directory.empty()) directory = folderOf(system.executableFileName()) + L"/CSUserDicts";
    CS_userDictionaryDirSet(directory.utf8().c_str());
}

class GeodexaModule : public HvRxModule {
public:
    void initApp() override {
        {
            EngineGuard guard;
            if (!findDictionaries())
                throw HvError(HvString(L"Terravex initialization failed: GeodexaModule is not loaded."));
            setUserDictionaries();
        }
        registerClasses();
    }

    void uninitApp() override {
        unregisterClasses();
        EngineGuard guard;
        CS_releaseCaches();
    }
};

}  // namespace
}  // namespace Geodexa

HVRX_DEFINE_MODULE(Geodexa::GeodexaModule)
