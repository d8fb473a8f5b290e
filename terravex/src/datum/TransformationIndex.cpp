#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/Directories.h>

#include <algorithm>
#include <bit>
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
bool usesGrids(std::uint16_t method) {
    return method == static_cast<std::uint16_t>(decltype(Record::method)::GridInterpolation);
}

// The position of the first entry of each name, without case: open addressing over at least twice as many slots as
// names, so that no name allocates.
class FirstsByName {
public:
    // The slot of the name: the position of its first entry, or -1 for the caller to fill.
    std::ptrdiff_t& slot(std::string_view name, const std::vector<cs_GxIndexEntry_>& entries) {
        if (2 * (entries.size() + 1) > m_slots.size()) grow(entries);
        return find(name, entries);
    }

private:
    // FNV-1a of the name as the compare folds it.
    static std::size_t hashOf(std::string_view name) {
        std::uint64_t hash = 0xcbf29ce484222325;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(CS_toLower(c))) * 0x100000001b3;
        return static_cast<std::size_t>(hash);
    }

    std::ptrdiff_t& find(std::string_view name, const std::vector<cs_GxIndexEntry_>& entries) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
            std::ptrdiff_t& slot = m_slots[i];
            if (slot < 0 || equalsNoCase(entries[slot].name, name)) return slot;
        }
    }

    void grow(const std::vector<cs_GxIndexEntry_>& entries) {
        m_slots.assign(std::max<std::size_t>(2 * m_slots.size(), 4096), -1);
        for (std::size_t i = 0; i < entries.size(); ++i)
            find(entries[i].name, entries) = static_cast<std::ptrdiff_t>(i);
    }

    std::vector<std::ptrdiff_t> m_slots;
};

// A later copy of a name, beside the position of the first.
struct Second {
    std::ptrdiff_t first;
    TransformationSummary summary;
};

// The entries of Dictionary::getAll, in its order, from the summaries that the dictionaries' indexes keep rather than
// from the definitions, which are large: of each name's copies the second, the system's behind the user's, stands in
// the first's place when both use grids (the user's then only points to other files) and else follows at the end in
// the order of the names; further ones are dropped.
template <class Record>
int buildIndex(std::vector<cs_GxIndexEntry_>& entries) {
    CS_lastErrorCode = Error::None;
    const std::vector<std::string> directories = dictionaryDirectories();
    if (directories.empty()) return -1;
    FirstsByName firsts;
    std::map<std::string, Second, LessNoCase> seconds;
    const auto add = [&](const TransformationSummary& summary) {
        const std::string_view name = textOf(summary.key);
        std::ptrdiff_t& first = firsts.slot(name, entries);
        if (first < 0) {
            first = std::ssize(entries);
            entries.push_back(entryOf(summary));
        } else if (!seconds.contains(name)) {
            seconds.emplace(name, Second{first, summary});
        }
        return true;
    };
    for (const std::string& directory : directories) {
        if (scanSummaries<Record>(Dictionary<Record>::path(directory), add) == Dictionary<Record>::Scan::Damaged)
            return -1;
    }
    for (const auto& [name, second] : seconds) {
        const auto first = static_cast<std::size_t>(second.first);
        if (usesGrids<Record>(entries[first].method) && usesGrids<Record>(second.summary.method)) {
            entries[first] = entryOf(second.summary);
        } else {
            entries.push_back(entryOf(second.summary));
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
