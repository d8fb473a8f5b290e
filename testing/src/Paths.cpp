/*
 * Builds paths by joining a name to a root, without checking that the result exists.
 */
#include <testing/Paths.h>

#include <cstdlib>

namespace test {

std::filesystem::path sourcePath(const std::filesystem::path& relative) { return SOURCE_ROOT / relative; }

std::filesystem::path buildPath(const std::filesystem::path& relative) {
    // Drops the program's name and its folder: /b/bin/t gives /b.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / relative;
}

std::filesystem::path referencePath(const std::filesystem::path& name) {
    const char* folder = std::getenv("REFERENCE_DATA_DIR");
    // An empty variable counts as unset.
    return (folder && *folder ? folder : sourcePath("testing/reference")) / name;
}

}  // namespace test
