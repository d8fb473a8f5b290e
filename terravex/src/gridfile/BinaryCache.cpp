#include "gridfile/BinaryCache.h"

#include <common/Ascii.h>
#include <common/Format.h>
#include <common/ReplaceFile.h>

#include <filesystem>
#include <random>

#include "gridfile/GridPath.h"
#include "gridfile/InputFile.h"

namespace {

// Other processes may be making the same cache at this moment.
std::string temporaryBeside(const std::string& path) {
    std::random_device random;
    return path + common::format(".%08x%08x", random(), random());
}

void writeCache(const std::string& path, std::string_view bytes) {
    switch (common::replaceFile(path, temporaryBeside(path), bytes)) {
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
