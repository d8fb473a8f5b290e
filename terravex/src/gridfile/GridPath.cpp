/*
 * Finds files whose paths may be written in another case than the disk uses, and takes paths apart
 * as text. The search asks for the exact path first, then compares the name with its folder's
 * listing, and climbs towards the root only when that folder cannot be listed. While a
 * GridFolderListings lives on the thread, listings come from the outermost one; otherwise each
 * look reads the folder again.
 */
#include "gridfile/GridPath.h"

#include <common/Ascii.h>
#include <terravex/support/Files.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

thread_local GridFolderListings* t_listings = nullptr;

bool isPresent(const fs::path& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// The names that a folder holds, in byte order.
GridFolderListings::Listing readListing(const std::string& folder) {
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!directory) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    std::ranges::sort(names);
    return names;
}

struct Spelling {
    fs::path path;
    bool isFound;
};

// Of several matches the first in byte order is taken, so that the choice does not depend on the file system. The
// folder is looked into as it is spelled, and only where that fails is it spelled in turn.
Spelling spelled(const fs::path& path) {
    if (isPresent(path)) return {path, true};
    const std::string name = path.filename();
    if (name.empty() || !path.has_relative_path()) return {path, false};
    fs::path folder = path.parent_path();
    // Holds a listing that no keeper keeps, so that the reference which the lambda returns
    // outlives the call. A second call overwrites it, hence names is assigned again below.
    GridFolderListings::Listing unkept;
    const auto listed = [&](const fs::path& at) -> const GridFolderListings::Listing& {
        if (GridFolderListings* kept = GridFolderListings::current()) return kept->listing(at);
        return unkept = readListing(at);
    };
    const GridFolderListings::Listing* names = &listed(folder);
    // For /data/Grids/a.gsb stored as /data/grids/A.GSB, the folder as written has no listing, so
    // the call for /data/Grids yields /data/grids, whose listing then yields A.GSB. The recursion
    // ends at a root or an empty folder, which have no relative part.
    if (!*names && folder.has_relative_path()) {
        const Spelling outer = spelled(folder);
        if (!outer.isFound) return {outer.path / name, false};
        folder = outer.path;
        names = &listed(folder);
    }
    if (*names) {
        const auto match = std::ranges::find_if(
            **names, [&](const std::string& candidate) { return common::equalsNoCase(candidate, name); });
        if (match != (*names)->end()) return {folder / *match, true};
    }
    return {folder / name, false};
}

}  // namespace

// Only the first keeper on a thread registers itself; nested ones leave the pointer alone, and so
// must end before it does.
GridFolderListings::GridFolderListings() : m_isOutermost(t_listings == nullptr) {
    if (m_isOutermost) t_listings = this;
}

GridFolderListings::~GridFolderListings() {
    if (m_isOutermost) t_listings = nullptr;
}

GridFolderListings* GridFolderListings::current() { return t_listings; }

const GridFolderListings::Listing& GridFolderListings::listing(const std::string& folder) {
    const auto kept = m_folders.find(folder);
    if (kept != m_folders.end()) return kept->second;
    // A map does not move its elements, so references handed out earlier stay valid as folders are
    // added. A folder that could not be read is kept as well, and is not tried again.
    return m_folders.emplace(folder, readListing(folder)).first->second;
}

std::string resolveGridPath(std::string_view entryPath, std::string_view dictionaryDirectory) {
    std::string path(entryPath);
    if (path.starts_with("./") || path.starts_with(".\\")) path.replace(0, 2, dictionaryDirectory);
    CS_pathSeparatorsFix(path.data());
    return path;
}

std::string spelledAsOnDisk(const std::string& path) { return spelled(path).path; }

std::optional<std::string> foundOnDisk(const std::string& path) {
    Spelling spelling = spelled(path);
    if (!spelling.isFound) return std::nullopt;
    return std::move(spelling.path);
}

// Without a separator rfind gives npos, and adding 1 wraps it to 0: the whole path is the name.
std::string_view fileNameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string_view extensionOf(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == name.npos ? std::string_view() : name.substr(dot + 1);
}

std::string withExtension(std::string_view path, std::string_view extension) {
    // The dot stays when an extension is cut: "a/b.las" becomes "a/b." and then takes the new one,
    // while "a/b" first gains a dot.
    std::string result(path.substr(0, path.size() - extensionOf(path).size()));
    if (!result.ends_with('.')) result += '.';
    return result.append(extension);
}
