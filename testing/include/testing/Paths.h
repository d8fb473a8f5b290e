#pragma once

#include <filesystem>

namespace test {

// A file of the repository, such as sourcePath("facetry/tests/data/patch.obj").
std::filesystem::path sourcePath(const std::filesystem::path& relative);

// A file of the build that this program belongs to, such as buildPath("lib/CSDicts").
std::filesystem::path buildPath(const std::filesystem::path& relative);

// A file of independent reference numbers: from REFERENCE_DATA_DIR when that is set, else from testing/reference.
std::filesystem::path referencePath(const std::filesystem::path& name);

}  // namespace test
