#pragma once

#include <memory>
#include <string>

// The bytes of a file, read once and then only checked against its identity, size and times. Null when it is no regular
// file or cannot be read.
std::shared_ptr<const std::string> cachedFile(const std::string& path);

// For after this process has written one: the file system's clock is too coarse to tell.
void forgetCachedFiles();
