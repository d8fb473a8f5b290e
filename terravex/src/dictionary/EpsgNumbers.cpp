#include <terravex/dictionary/Dictionary.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/dictionary/EpsgNumbers.h>

#include <algorithm>
#include <unordered_map>

std::optional<std::string> CS_csKeyOfEpsg(std::uint32_t epsg) {
    using Systems = Dictionary<cs_Csdef_>;
    using ByNumber = std::unordered_map<std::uint32_t, std::string>;
    static BuiltFrom<cs_Csdef_, ByNumber> byNumber;
    if (epsg == 0) return std::nullopt;
    const ByNumber* numbers = byNumber.get([](ByNumber& keys) {
        const auto add = [&](const cs_Csdef_& system) {
            if (system.epsgCode != 0) keys.emplace(system.epsgCode, system.key);
            return true;
        };
        // The system directory comes last in the list; the first to carry a number keeps it.
        const std::vector<std::string> directories = dictionaryDirectories();
        return std::all_of(directories.rbegin(), directories.rend(), [&](const std::string& directory) {
            return Systems::scan(Systems::path(directory), add) != Systems::Scan::Damaged;
        });
    });
    if (!numbers) return std::nullopt;
    const auto found = numbers->find(epsg);
    return found == numbers->end() ? std::nullopt : std::optional(found->second);
}
