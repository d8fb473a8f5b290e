#include <terravex/dictionary/Dictionary.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/dictionary/EpsgNumbers.h>
#include <terravex/support/Error.h>
#include <terravex/support/Text.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <new>

#include "dictionary/DictionaryIndex.h"

namespace {

using Systems = Dictionary<cs_Csdef_>;

// The numbered systems of each dictionary file, the system directory's first.
struct NumberedFile {
    std::string path;
    SystemNumbers numbers;
};
using ByNumber = std::vector<NumberedFile>;

constexpr const char* kLeftOutFile = "left-out.tsv";

// The four cells of a row of the list of what is left out, or nothing for a row of another shape.
std::optional<std::array<std::string_view, 4>> leftOutCells(std::string_view line) {
    std::array<std::string_view, 4> cells;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        const std::size_t tab = line.find('\t');
        if ((tab == std::string_view::npos) != (cell == cells.size() - 1)) return std::nullopt;
        cells[cell] = line.substr(0, tab);
        line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    }
    return cells;
}

}  // namespace

std::optional<std::string> CS_csKeyOfEpsg(std::uint32_t epsg) {
    static BuiltFrom<cs_Csdef_, ByNumber> byNumber;
    if (epsg == 0) return std::nullopt;
    // The first read of a file that is read in blocks takes the memory of its copy. Not by guardMemory, whose failure
    // would make an empty key.
    const auto find = [&]() -> std::optional<std::string> {
        ByNumber* files = byNumber.get([](ByNumber& built) {
            const std::vector<std::string> directories = dictionaryDirectories();
            for (auto directory = directories.rbegin(); directory != directories.rend(); ++directory) {
                const std::string path = Systems::path(*directory);
                std::optional<SystemNumbers> numbers = systemNumbers(path);
                if (!numbers) return false;
                built.push_back({path, std::move(*numbers)});
            }
            return true;
        });
        if (!files) return std::nullopt;
        for (NumberedFile& file : *files) {
            if (!file.numbers.isCurrent(file.path)) {
                std::optional<SystemNumbers> numbers = systemNumbers(file.path);
                if (!numbers) return std::nullopt;
                file.numbers = std::move(*numbers);
            }
            NumberLookUp lookUp = file.numbers.find(epsg);
            // An index that cannot be read as it was written, or that the file's record does not bear out, is passed
            // over for the records themselves.
            if (!lookUp.isKnown ||
                (lookUp.found && !file.numbers.isFromRecords() && !systemCarries(file.path, *lookUp.found))) {
                std::optional<SystemNumbers> numbers = systemNumbers(file.path, false);
                if (!numbers) return std::nullopt;
                file.numbers = std::move(*numbers);
                lookUp = file.numbers.find(epsg);
            }
            if (lookUp.found) return std::string(textOf(lookUp.found->key));
        }
        return std::nullopt;
    };
    try {
        return find();
    } catch (const std::bad_alloc&) {
        fail(Error::NoMemory);
        return std::nullopt;
    }
}

std::optional<std::string> CS_leftOutOfDictionaries(std::uint32_t epsg, std::initializer_list<std::string_view> kinds) {
    if (epsg == 0) return std::nullopt;
    const ErrorKept kept;
    const std::string directory = CS_dictionaryDirGet();
    if (directory.empty()) return std::nullopt;
    const std::string number = std::to_string(epsg);
    std::ifstream file(directory + kLeftOutFile, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::optional<std::array<std::string_view, 4>> cells = leftOutCells(line);
        if (!cells || std::ranges::find(kinds, (*cells)[0]) == kinds.end()) continue;
        if ((*cells)[1] != number || (*cells)[2].empty() || (*cells)[3].empty()) continue;
        return "EPSG:" + number + " (" + std::string((*cells)[2]) +
               ") is left out of the dictionaries: " + std::string((*cells)[3]);
    }
    return std::nullopt;
}
