#include <terravex/dictionary/Dictionary.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/dictionary/EpsgNumbers.h>
#include <terravex/support/Text.h>

#include "dictionary/DictionaryIndex.h"

namespace {

using Systems = Dictionary<cs_Csdef_>;

// The numbered systems of each dictionary file, the system directory's first.
struct NumberedFile {
    std::string path;
    SystemNumbers numbers;
};
using ByNumber = std::vector<NumberedFile>;

}  // namespace

std::optional<std::string> CS_csKeyOfEpsg(std::uint32_t epsg) {
    static BuiltFrom<cs_Csdef_, ByNumber> byNumber;
    if (epsg == 0) return std::nullopt;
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
        if (!file.numbers.isCurrent()) {
            std::optional<SystemNumbers> numbers = systemNumbers(file.path);
            if (!numbers) return std::nullopt;
            file.numbers = std::move(*numbers);
        }
        NumberLookUp lookUp = file.numbers.find(epsg);
        // An index that cannot be read as it was written, or that the file's record does not bear out, is passed over
        // for the records themselves.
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
}
