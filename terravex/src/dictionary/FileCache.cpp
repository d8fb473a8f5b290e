#include "dictionary/FileCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <unordered_map>

namespace {

using Identity = std::array<std::int64_t, 6>;

Identity identityOf(const struct stat& status) {
    return {static_cast<std::int64_t>(status.st_ino),
            status.st_size,
            status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec,
            status.st_ctim.tv_sec,
            status.st_ctim.tv_nsec};
}

// A read-only mapping of a whole file; an empty file maps nothing.
struct Mapping {
    Mapping(void* start, std::size_t length) : address(start), bytes(static_cast<const char*>(start), length) {}
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() {
        if (address) munmap(address, bytes.size());
    }

    void* const address;
    const std::string_view bytes;
};

struct Entry {
    Identity identity;
    std::shared_ptr<const std::string_view> bytes;
};

constexpr std::size_t kMostFiles = 64;
std::unordered_map<std::string, Entry> g_files;

// The file as it stands, with the identity of what was mapped rather than of what the path named a moment before.
std::optional<Entry> mapped(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat status;
    void* address = nullptr;
    const bool isFile = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0;
    if (isFile && status.st_size > 0)
        address = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_SHARED, descriptor, 0);
    close(descriptor);
    if (!isFile || address == MAP_FAILED) return std::nullopt;
    const auto mapping =
        std::make_shared<const Mapping>(address, address ? static_cast<std::size_t>(status.st_size) : 0);
    return Entry{identityOf(status), std::shared_ptr<const std::string_view>(mapping, &mapping->bytes)};
}

}  // namespace

std::shared_ptr<const std::string_view> cachedFile(const std::string& path) {
    struct stat now;
    if (stat(path.c_str(), &now) != 0) return nullptr;
    if (const auto known = g_files.find(path); known != g_files.end() && known->second.identity == identityOf(now))
        return known->second.bytes;
    std::optional<Entry> entry = mapped(path);
    if (!entry) return nullptr;
    if (g_files.size() >= kMostFiles) forgetCachedFiles();
    return (g_files[path] = std::move(*entry)).bytes;
}

void forgetCachedFiles() { g_files.clear(); }
