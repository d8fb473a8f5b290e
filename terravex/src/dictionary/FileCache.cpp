#include "dictionary/FileCache.h"

#include <sys/stat.h>
#include <terravex/support/Files.h>

#include <array>
#include <unordered_map>

namespace {

struct Entry {
    std::array<std::int64_t, 6> identity;
    std::shared_ptr<const std::string> bytes;
};

constexpr std::size_t kMostFiles = 64;
std::unordered_map<std::string, Entry> g_files;

}  // namespace

std::shared_ptr<const std::string> cachedFile(const std::string& path) {
    struct stat now;
    if (stat(path.c_str(), &now) != 0) return nullptr;
    const std::array<std::int64_t, 6> identity{static_cast<std::int64_t>(now.st_ino),
                                               now.st_size,
                                               now.st_mtim.tv_sec,
                                               now.st_mtim.tv_nsec,
                                               now.st_ctim.tv_sec,
                                               now.st_ctim.tv_nsec};
    if (const auto known = g_files.find(path); known != g_files.end() && known->second.identity == identity)
        return known->second.bytes;
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) return nullptr;
    if (g_files.size() >= kMostFiles) forgetCachedFiles();
    return (g_files[path] = {identity, std::make_shared<const std::string>(std::move(*bytes))}).bytes;
}

void forgetCachedFiles() { g_files.clear(); }
