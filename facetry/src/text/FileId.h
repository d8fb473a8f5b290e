// What tells one file under several paths from several files: its device and node.
#pragma once

#include <root/HvString.h>
#include <sys/stat.h>

#include <optional>
#include <utility>

namespace Facetry {

using FileId = std::pair<dev_t, ino_t>;

inline FileId fileIdOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }

// Empty when there is no such file.
inline std::optional<FileId> fileIdOf(const HvString& path) {
    struct stat status {};
    if (stat(path.utf8().c_str(), &status) != 0) return std::nullopt;
    return fileIdOf(status);
}

}  // namespace Facetry
