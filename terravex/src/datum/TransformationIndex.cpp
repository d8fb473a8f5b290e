#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/Directories.h>

#include <map>

namespace {

using Entries = std::span<const cs_GxIndexEntry_>;

template <class Record>
BuiltFrom<Record, std::vector<cs_GxIndexEntry_>>& heldIndex() {
    static BuiltFrom<Record, std::vector<cs_GxIndexEntry_>> index;
    return index;
}

cs_GxIndexEntry_ entryOf(const TransformationSummary& summary) {
    return {std::string(textOf(summary.key)),
            std::string(textOf(summary.sourceDatum)),
            std::string(textOf(summary.targetDatum)),
            summary.accuracy,
            summary.inverseSupported != 0,
            summary.method,
            summary.west,
            summary.east,
            summary.south,
            summary.north};
}

template <class Record>
bool usesGrids(const TransformationSummary& summary) {
    return summary.method == static_cast<std::uint16_t>(decltype(Record::method)::GridInterpolation);
}

// The entries of Dictionary::getAll, in its order, from the summaries that the dictionaries' indexes keep rather than
// from the definitions, which are large: of each name's copies the second, the system's behind the user's, stands in
// the first's place when both use grids (the user's then only points to other files) and else follows at the end in
// the order of the names; further ones are dropped.
template <class Record>
int buildIndex(std::vector<cs_GxIndexEntry_>& entries) {
    CS_lastErrorCode = Error::None;
    const std::vector<std::string> directories = dictionaryDirectories();
    if (directories.empty()) return -1;
    std::map<std::string, std::size_t, LessNoCase> firsts;
    std::vector<bool> firstUsesGrids;
    std::map<std::string, std::pair<cs_GxIndexEntry_, bool>, LessNoCase> seconds;
    const auto add = [&](const TransformationSummary& summary) {
        const auto [first, isNew] = firsts.emplace(textOf(summary.key), entries.size());
        if (isNew) {
            entries.push_back(entryOf(summary));
            firstUsesGrids.push_back(usesGrids<Record>(summary));
        } else {
            seconds.emplace(textOf(summary.key), std::pair(entryOf(summary), usesGrids<Record>(summary)));
        }
        return true;
    };
    for (const std::string& directory : directories) {
        if (scanSummaries<Record>(Dictionary<Record>::path(directory), add) == Dictionary<Record>::Scan::Damaged)
            return -1;
    }
    for (const auto& [name, second] : seconds) {
        const std::size_t first = firsts[name];
        if (firstUsesGrids[first] && second.second) {
            entries[first] = second.first;
        } else {
            entries.push_back(second.first);
        }
    }
    return 0;
}

template <class Predicate>
int findFirst(Entries entries, int start, Predicate matches) {
    if (entries.empty()) return kNoIndex;
    for (int i = std::max(start, 0); i < std::ssize(entries); ++i) {
        if (matches(entries[i])) return i;
    }
    return kNotIndexed;
}

bool leads(const cs_GxIndexEntry_& entry, Direction way, std::string_view source, std::string_view target) {
    return (way == Direction::Forward || entry.inverseAllowed) && equalsNoCase(entry.from(way), source) &&
           equalsNoCase(entry.to(way), target);
}

// The only way of running an entry whose given end is the datum.
int findOnly(Entries entries, Direction& direction, std::string_view datum, decltype(&cs_GxIndexEntry_::from) end) {
    direction = Direction::None;
    int found = entries.empty() ? kNoIndex : kNotIndexed;
    for (int i = 0; i < std::ssize(entries); ++i) {
        for (const Direction way : {Direction::Forward, Direction::Inverse}) {
            if (way == Direction::Inverse && !entries[i].inverseAllowed) continue;
            if (!equalsNoCase((entries[i].*end)(way), datum)) continue;
            if (found >= 0) return kAmbiguous;
            found = i;
            direction = way;
        }
    }
    return found;
}

}  // namespace

template <class Record>
Entries TransformationIndex<Record>::table() {
    const auto* entries = heldIndex<Record>().get(
        [](auto& built) { return guardMemory([&] { return buildIndex<Record>(built); }) == 0; });
    return entries ? Entries(*entries) : Entries();
}

template <class Record>
const cs_GxIndexEntry_* TransformationIndex<Record>::entry(int position) {
    return position >= 0 && position < length() ? &table()[position] : nullptr;
}

template <class Record>
int TransformationIndex<Record>::findName(std::string_view name) {
    return findFirst(table(), 0, [&](const auto& entry) { return equalsNoCase(entry.name, name); });
}

template <class Record>
int TransformationIndex<Record>::findPair(int start, std::string_view source, std::string_view target) {
    return findFirst(table(), start,
                     [&](const auto& entry) { return leads(entry, Direction::Forward, source, target); });
}

template <class Record>
int TransformationIndex<Record>::findUnique(Direction& direction, std::string_view source, std::string_view target) {
    direction = Direction::Forward;
    int found = findPair(0, source, target);
    if (found == kNotIndexed) {
        direction = Direction::Inverse;
        found = findFirst(table(), 0, [&](const auto& entry) { return leads(entry, direction, source, target); });
    }
    if (found < 0) direction = Direction::None;
    return found;
}

template <class Record>
int TransformationIndex<Record>::findSource(Direction& direction, std::string_view datum) {
    return findOnly(table(), direction, datum, &cs_GxIndexEntry_::from);
}

template <class Record>
int TransformationIndex<Record>::findTarget(Direction& direction, std::string_view datum) {
    return findOnly(table(), direction, datum, &cs_GxIndexEntry_::to);
}

template <class Record>
void TransformationIndex<Record>::release() {
    heldIndex<Record>().release();
}

template class TransformationIndex<cs_GeodeticTransform_>;
template class TransformationIndex<cs_VerticalTransform_>;
