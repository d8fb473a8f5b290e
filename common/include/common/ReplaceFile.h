#pragma once

#include <string>
#include <string_view>

namespace common {

enum class WriteResult { kDone, kCannotCreate, kWriteFailed, kDiskFull, kRenameFailed };

// Writes `bytes` to the new file `temporary`, syncs it and renames it to `target`, whose permissions it keeps. The
// target therefore holds its old or its new content at every moment. No failure leaves the temporary file behind.
WriteResult replaceFile(const std::string& target, const std::string& temporary, std::string_view bytes);

// Overwrites a part of an existing file in place.
WriteResult patchFile(const std::string& path, std::size_t offset, std::string_view bytes);

}  // namespace common
