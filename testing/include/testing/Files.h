#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The bytes of a file. Throws std::runtime_error when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The lines of a tab-separated file that are neither empty nor comments ('#' first), each cut at its tabs. Throws,
// naming the line, when one has not `columns` columns.
std::vector<std::vector<std::string>> readTable(const std::filesystem::path& path, std::size_t columns);

// Creates or replaces a file, and the folders above it. Throws when it cannot.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// A new, empty folder that is removed with all it holds at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

}  // namespace test
