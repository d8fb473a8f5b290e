// The paths of grid files. Definitions and catalogs are often written on systems where '\' separates and case is
// ignored.
#pragma once

#include <string>
#include <string_view>

// The path that a transformation's file entry stands for: one that begins with "./" or ".\" lies below the dictionary
// directory, which ends in a separator. The result has the platform's separators.
std::string resolveGridPath(std::string_view entryPath, std::string_view dictionaryDirectory);

// The path as the disk spells it: each name that does not exist is replaced by one that differs only in case, if any.
std::string spelledAsOnDisk(const std::string& path);

// What follows the last separator.
std::string_view fileNameOf(std::string_view path);

// What follows the last '.' of the file name; empty without one.
std::string_view extensionOf(std::string_view path);

// The path with another extension, which is appended when the file name has none.
std::string withExtension(std::string_view path, std::string_view extension);
