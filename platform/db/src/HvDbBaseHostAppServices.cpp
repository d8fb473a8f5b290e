/*
 * Finds files for the modules by trying candidate paths in turn, and names the temporary folder.
 * Only the search folders are state, and their order decides which of several files is found.
 */
#include <db/HvDbBaseHostAppServices.h>
#include <root/HvRxSystemServices.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

HvString fullPathIfReadable(const HvString& path) {
    const HvRxSystemServices& system = *hvrxSystemServices();
    if (!system.isRegularFile(path) || !system.accessFile(path, HvRxSystemServices::Access::kRead)) return {};
    std::error_code ignored;
    // When absolute fails it returns an empty path, which reads as not found.
    return HvString::fromUtf8(fs::absolute(path.utf8(), ignored).native());
}

// An empty folder stays empty: a '/' would turn it into the root.
HvString asFolder(const HvString& path) { return path.empty() || path.view().ends_with(L'/') ? path : path + L'/'; }

}  // namespace

HvString HvDbBaseHostAppServices::findFile(const HvString& name, HvRxObject*, FindFileHint) const {
    HvString path = name;
    path.replace(L"\\", L"/");
    HvString found = fullPathIfReadable(path);
    // An absolute name is final here, found or not.
    if (path.view().starts_with(L'/')) return found;
    for (const HvString& folder : m_searchFolders) {
        // The first hit wins; later folders are no longer tried.
        if (found.empty()) found = fullPathIfReadable(asFolder(folder) + path);
    }
    return found;
}

HvString HvDbBaseHostAppServices::getTemporaryPath() const {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    return error ? HvString(L"/tmp/") : asFolder(HvString::fromUtf8(folder.native()));
}
