#include "gridfile/BinaryCache.h"

#include <common/Ascii.h>
#include <common/ReplaceFile.h>
#include <terravex/support/Files.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>

#include "gridfile/GridPath.h"
#include "gridfile/InputFile.h"

namespace {

// Earlier writers named their temporary after the cache and sixteen random hexadecimal digits, which tell no writer:
// one that has not changed for an hour was left by a writer that was killed.
void removeOldTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    constexpr std::size_t kRandomDigits = 16;
    constexpr auto kOldAge = std::chrono::hours(1);
    const fs::path cache(path);
    const std::string prefix = cache.filename().string() + '.';
    const auto now = fs::file_time_type::clock::now();
    std::error_code error;
    const fs::path directory = cache.has_parent_path() ? cache.parent_path() : fs::path(".");
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string_view tail = std::string_view(name).substr(std::min(name.size(), prefix.size()));
        if (!name.starts_with(prefix) || tail.size() != kRandomDigits ||
            !std::ranges::all_of(tail, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
            continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && now - entry->last_write_time(ignored) > kOldAge)
            fs::remove(entry->path(), ignored);
    }
}

// Other processes may be making the same cache at this moment: they take turns at the writers' lock of its folder,
// and the next writer removes what writers that were killed left.
void writeCache(const std::string& path, std::string_view bytes) {
    const WriterLock lock(path);
    if (!lock) throw GridFailure{Error::FileOpen, path};
    removeOldTemporaries(path);
    switch (replaceBesideItself(path, bytes).value_or(common::WriteResult::kCannotCreate)) {
        case common::WriteResult::kDone: return;
        case common::WriteResult::kCannotCreate:
        case common::WriteResult::kRenameFailed: throw GridFailure{Error::FileOpen, path};
        default: throw GridFailure{Error::InputOutput};
    }
}

}  // namespace

void makeCacheCurrent(const std::string& sourcePath, const std::string& cachePath,
                      const std::function<std::string(TextLines)>& convert) {
    if (common::equalsNoCase(sourcePath, cachePath) || std::max(sourcePath.size(), cachePath.size()) >= kMaxPath) {
        throw GridFailure{Error::GridFileOpen, sourcePath};
    }
    const std::string cache = spelledAsOnDisk(cachePath);
    const std::int64_t cacheTime = CS_fileModTime(cache);
    if (cacheTime != 0 && CS_fileModTime(spelledAsOnDisk(sourcePath)) < cacheTime) return;

    const std::string text = InputFile(sourcePath).readAll();
    try {
        writeCache(cache, convert(TextLines(text)));
    } catch (const GridFailure&) {
        // The stale cache goes, so that it is not used alone later; whatever else bears its name stays.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(cache, ignored)) std::filesystem::remove(cache, ignored);
        throw;
    }
}
