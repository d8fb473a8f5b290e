// The paths of grid files. Definitions and catalogs are often written on systems where '\' separates and case is
// ignored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The path that a transformation's file entry stands for: one that begins with "./" or ".\" lies below the dictionary
// directory, which ends in a separator. The result has the platform's separators.
std::string resolveGridPath(std::string_view entryPath, std::string_view dictionaryDirectory);

// The path as the disk spells it: each name that does not exist is replaced by one that differs only in case, if any.
// A path that exists as it is spelled costs one look at the disk; one that does not, a look at its folder's listing.
std::string spelledAsOnDisk(const std::string& path);

// What spelledAsOnDisk answers when something on the disk bears that name in some case; nothing otherwise.
std::optional<std::string> foundOnDisk(const std::string& path);

// While one lives on a thread, each folder that a search without case looks into is listed once, and the listing is
// kept until the outermost one ends: the files that one set-up looks for are looked for in the same listing. Whether a
// path exists as it is spelled is still asked of the disk each time, so a file written meanwhile is found. The next
// set-up lists afresh, and sees the grids that a user has copied into a folder since.
class GridFolderListings {
public:
    using Listing = std::optional<std::vector<std::string>>;  // in byte order; nothing for a folder that cannot be read

    GridFolderListings();
    ~GridFolderListings();
    GridFolderListings(const GridFolderListings&) = delete;
    GridFolderListings& operator=(const GridFolderListings&) = delete;

    // The outermost on this thread, if any.
    static GridFolderListings* current();

    const Listing& listing(const std::string& folder);

private:
    std::map<std::string, Listing, std::less<>> m_folders;
    bool m_isOutermost;
};

// What follows the last separator.
std::string_view fileNameOf(std::string_view path);

// What follows the last '.' of the file name; empty without one.
std::string_view extensionOf(std::string_view path);

// The path with another extension, which is appended when the file name has none.
std::string withExtension(std::string_view path, std::string_view extension);
