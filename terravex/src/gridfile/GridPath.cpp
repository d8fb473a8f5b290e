#include "gridfile/GridPath.h"

#include <common/Ascii.h>
#include <terravex/support/Files.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool isPresent(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// Of several matches the first in byte order is taken, so that the choice does not depend on the file system.
std::string matchingName(const fs::path& folder, const std::string& name) {
    if (isPresent(folder / name)) return name;
    std::string match;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string candidate = entry->path().filename();
        if (common::equalsNoCase(candidate, name) && (match.empty() || candidate < match)) match = candidate;
    }
    return match.empty() ? name : match;
}

}  // namespace

std::string resolveGridPath(std::string_view entryPath, std::string_view dictionaryDirectory) {
    std::string path(entryPath);
    if (path.starts_with("./") || path.starts_with(".\\")) path.replace(0, 2, dictionaryDirectory);
    CS_pathSeparatorsFix(path.data());
    return path;
}

std::string spelledAsOnDisk(const std::string& path) {
    if (isPresent(path)) return path;
    fs::path spelled;
    for (const fs::path& name : fs::path(path)) spelled /= matchingName(spelled, name);
    return spelled;
}

std::string_view fileNameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string_view extensionOf(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == name.npos ? std::string_view() : name.substr(dot + 1);
}

std::string withExtension(std::string_view path, std::string_view extension) {
    std::string result(path.substr(0, path.size() - extensionOf(path).size()));
    if (!result.ends_with('.')) result += '.';
    return result.append(extension);
}
