#include <terravex/dictionary/Dictionary.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/dictionary/EpsgNumbers.h>
#include <terravex/support/Text.h>

#include <algorithm>

#include "dictionary/DictionaryIndex.h"

namespace {

using Systems = Dictionary<cs_Csdef_>;

// The numbered systems of each dictionary file, the system directory's first.
struct NumberedFile {
    std::string path;
    std::vector<SystemNumber> numbers;
    bool isFromRecords;
};
using ByNumber = std::vector<NumberedFile>;

const SystemNumber* firstCarrying(const NumberedFile& file, std::uint32_t epsg) {
    const auto found = std::ranges::lower_bound(file.numbers, epsg, {}, &SystemNumber::epsg);
    return found != file.numbers.end() && found->epsg == epsg ? &*found : nullptr;
}

}  // namespace

std::optional<std::string> CS_csKeyOfEpsg(std::uint32_t epsg) {
    static BuiltFrom<cs_Csdef_, ByNumber> byNumber;
    if (epsg == 0) return std::nullopt;
    ByNumber* files = byNumber.get([](ByNumber& built) {
        const std::vector<std::string> directories = dictionaryDirectories();
        for (auto directory = directories.rbegin(); directory != directories.rend(); ++directory) {
            const std::string path = Systems::path(*directory);
            std::optional<std::vector<SystemNumber>> numbers = systemNumbers(path);
            if (!numbers) return false;
            built.push_back({path, std::move(*numbers), false});
        }
        return true;
    });
    if (!files) return std::nullopt;
    for (NumberedFile& file : *files) {
        const SystemNumber* number = firstCarrying(file, epsg);
        // An index that the file's record does not bear out is passed over for the records themselves.
        if (number && !file.isFromRecords && !systemCarries(file.path, textOf(number->key), epsg)) {
            std::optional<std::vector<SystemNumber>> numbers = systemNumbers(file.path, false);
            if (!numbers) return std::nullopt;
            file = {file.path, std::move(*numbers), true};
            number = firstCarrying(file, epsg);
        }
        if (number) return std::string(textOf(number->key));
    }
    return std::nullopt;
}
