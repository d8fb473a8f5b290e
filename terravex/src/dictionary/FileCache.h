#pragma once

#include <memory>
#include <string>
#include <string_view>

// The bytes of a file, mapped once and then only checked against its identity, size and times, so that a look-up
// touches only the pages that it reads. Null when it is no regular file or cannot be read.
//
// The files are replaced by a rename, never cut in place, so a mapping stays whole while it is held; the identity is
// checked again before every use, and a file changed since is mapped afresh.
std::shared_ptr<const std::string_view> cachedFile(const std::string& path);

// For after this process has written one: the file system's clock is too coarse to tell.
void forgetCachedFiles();
