#include <dlfcn.h>
#include <link.h>
#include <root/HvRxModule.h>

#include <filesystem>

namespace {

const HvRxPermanentClasses<HvRxModule> kClasses;

}  // namespace

HVRX_DEFINE_MEMBERS(HvRxModule, HvRxObject, void);

HvString HvRxModule::moduleName() const {
    const link_map* library = nullptr;
    if (!moduleHandle() || dlinfo(moduleHandle(), RTLD_DI_LINKMAP, &library) != 0) return {};
    return HvString::fromUtf8(std::filesystem::path(library->l_name).filename().native());
}
