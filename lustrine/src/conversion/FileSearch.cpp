/*
 * Looks for files that a material names, trying the host's own search with paths built from
 * folders in environment variables. The variables are read again at each call, so a change to them
 * takes effect at the next search.
 */
#include "conversion/FileSearch.h"

#include <root/HvRxSystemServices.h>

namespace lustrine {
namespace {

constexpr wchar_t kFbmFolder[] = L"HV_FBM_FOLDER_PATH";
constexpr wchar_t kTextureFolder[] = L"HV_TEXTURE_FOLDER_PATH";

HvString folderFrom(const wchar_t* variable) {
    const HvString folder = hvrxSystemServices()->getEnvVar(variable);
    // Makes "textures" into "textures/" so that a name can be appended directly. An unset variable
    // stays empty, which leaves the bare name rather than a path from the root.
    return folder.empty() || folder.view().ends_with(L'/') || folder.view().ends_with(L'\\') ? folder : folder + L'/';
}

}  // namespace

HvString findTexture(const HvString& name, const HvDbBaseHostAppServices& host, HvRxObject* database) {
    for (const HvString& folder : {HvString(), folderFrom(kFbmFolder), folderFrom(kTextureFolder)}) {
        if (HvString path = host.findFile(folder + name, database); !path.empty()) return path;
    }
    return {};
}

HvString findImplementationFile(const HvString& name, const HvDbBaseHostAppServices& host, HvRxObject* database) {
    const HvString path = folderFrom(kFbmFolder) + name;
    if (HvString found = host.findFile(path, database); !found.empty()) return found;
    const HvRxSystemServices& system = *hvrxSystemServices();
    // The test for a regular file rejects a folder, such as the path that an empty name yields.
    return system.isRegularFile(path) && system.accessFile(path, HvRxSystemServices::Access::kRead) ? path : HvString();
}

}  // namespace lustrine
