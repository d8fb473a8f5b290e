/*
 * Moves whole files between disk and memory in binary mode and manages scratch folders; the table
 * parser works on the text that readFile returns, so an unreadable table throws there.
 */
#include <testing/Files.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

std::vector<std::vector<std::string>> readTable(const std::filesystem::path& path, std::size_t columns) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream file(readFile(path));
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::vector<std::string>& row = rows.emplace_back();
        // With <= a tab at the end still yields a last, empty column: "a\t" has size 2, so at = 0
        // gives "a" and at = 2 gives "".
        for (std::size_t at = 0; at <= line.size();) {
            const std::size_t tab = std::min(line.find('\t', at), line.size());
            row.push_back(line.substr(at, tab - at));
            at = tab + 1;
        }
        if (row.size() != columns) throw std::runtime_error(path.string() + ": " + line);
    }
    return rows;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // Flushing here brings a late write error into the check; the destructor of the stream would
    // drop it.
    if (!(file << bytes).flush()) throw std::runtime_error("cannot write " + path.string());
}

TempDir::TempDir() {
    std::string name = std::filesystem::temp_directory_path() / "test-XXXXXX";
    // mkdtemp overwrites the six X in place, so name then holds the real folder.
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
    m_path = name;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace test
