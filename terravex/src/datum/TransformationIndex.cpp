#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/Directories.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <memory>

namespace {

using Entries = std::span<const cs_GxIndexEntry_>;

// A hash of a text that is the same for two texts that are equal without case: setting bit 5 of each byte folds the
// letters, and the few other pairs that it joins only share a hash. Eight bytes at a time.
std::uint64_t foldedHash(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15, kFold = 0x2020202020202020;
    const auto mix = [](std::uint64_t hash, std::uint64_t word) {
        return std::rotl((hash ^ (word | kFold)) * kMultiplier, 29);
    };
    std::uint64_t hash = 0x243f6a8885a308d3 ^ text.size();
    std::size_t at = 0;
    for (; at + sizeof hash <= text.size(); at += sizeof hash) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        hash = mix(hash, word);
    }
    if (at < text.size()) {
        std::uint64_t word = 0;
        for (std::size_t i = at; i < text.size(); ++i)
            word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * (i - at));
        hash = mix(hash, word);
    }
    hash ^= hash >> 32;
    return hash * kMultiplier;
}

// Keeps copies of the texts that the entries view, in blocks that never move.
class TextStore {
public:
    std::string_view keep(std::string_view text) {
        if (m_blocks.empty() || m_left < text.size()) {
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
            m_left = kBlockSize;
        }
        char* const at = m_blocks.back().get() + (kBlockSize - m_left);
        std::copy(text.begin(), text.end(), at);
        m_left -= text.size();
        return {at, text.size()};
    }

private:
    static constexpr std::size_t kBlockSize = 16384;  // far more than the longest key
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_left = 0;
};

// The position of the first entry of each name, without case: open addressing over at least twice as many slots as
// names.
class FirstsByName {
public:
    // The slot of the name: the position of its first entry, or -1 for the caller to fill.
    int& slot(std::string_view name, Entries entries) {
        if (2 * (entries.size() + 1) > m_slots.size()) grow(entries);
        return find(name, entries);
    }

    int position(std::string_view name, Entries entries) const {
        if (m_slots.empty()) return -1;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = foldedHash(name) & mask;; i = (i + 1) & mask) {
            const int at = m_slots[i];
            if (at < 0 || equalsNoCase(entries[at].name, name)) return at;
        }
    }

private:
    int& find(std::string_view name, Entries entries) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = foldedHash(name) & mask;; i = (i + 1) & mask) {
            int& at = m_slots[i];
            if (at < 0 || equalsNoCase(entries[at].name, name)) return at;
        }
    }

    void grow(Entries entries) {
        m_slots.assign(std::max<std::size_t>(2 * m_slots.size(), 4096), -1);
        for (std::size_t i = 0; i < entries.size(); ++i) find(entries[i].name, entries) = static_cast<int>(i);
    }

    std::vector<int> m_slots;
};

// The positions of the entries by the datums at their ends: bucket b holds, in order, those of
// positions[starts[b]] up to positions[starts[b + 1]], an entry standing once in each bucket of its two ends.
class ByDatum {
public:
    void build(Entries entries) {
        const std::size_t count = std::bit_ceil(2 * entries.size() + 1);
        m_mask = count - 1;
        m_starts.assign(count + 1, 0);
        // The buckets of each entry's two ends, hashed once for both passes.
        std::vector<std::pair<std::size_t, std::size_t>> ends;
        ends.reserve(entries.size());
        for (const cs_GxIndexEntry_& entry : entries) {
            const auto [source, target] = ends.emplace_back(bucketOf(entry.sourceDatum), bucketOf(entry.targetDatum));
            ++m_starts[source + 1];
            if (target != source) ++m_starts[target + 1];
        }
        for (std::size_t b = 0; b < count; ++b) m_starts[b + 1] += m_starts[b];
        m_positions.resize(m_starts[count]);
        std::vector<int> filled(m_starts.begin(), m_starts.end() - 1);
        for (int i = 0; i < std::ssize(entries); ++i) {
            const auto [source, target] = ends[static_cast<std::size_t>(i)];
            m_positions[filled[source]++] = i;
            if (target != source) m_positions[filled[target]++] = i;
        }
    }

    std::span<const int> touching(std::string_view datum) const {
        if (m_starts.empty()) return {};
        const std::size_t b = bucketOf(datum);
        return std::span(m_positions).subspan(m_starts[b], m_starts[b + 1] - m_starts[b]);
    }

private:
    std::size_t bucketOf(std::string_view datum) const { return foldedHash(datum) & m_mask; }

    std::size_t m_mask = 0;
    std::vector<int> m_starts, m_positions;
};

// What the index owns: its entries, the texts they view, and the tables that find them. The texts are the dictionaries'
// indexes, as they were read, or copies of the texts of records.
struct HeldIndex {
    std::vector<std::shared_ptr<const void>> indexes;
    TextStore texts;
    std::vector<cs_GxIndexEntry_> entries;
    FirstsByName firsts;
    ByDatum byDatum;
};

template <class Record>
BuiltFrom<Record, HeldIndex>& heldIndex() {
    static BuiltFrom<Record, HeldIndex> index;
    return index;
}

// An entry that views the summary's texts where they stand, or copies of them when they are kept in `texts`.
cs_GxIndexEntry_ entryOf(const TransformationSummary& summary, TextStore* texts) {
    const auto view = [texts](std::string_view text) { return texts ? texts->keep(text) : text; };
    return {view(textOf(summary.key)),
            view(textOf(summary.sourceDatum)),
            view(textOf(summary.targetDatum)),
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

// A later copy of a name, beside the position of the first.
struct Second {
    int first;
    cs_GxIndexEntry_ entry;
};

// The entries of Dictionary::getAll, in its order, from the summaries that the dictionaries' indexes keep rather than
// from the definitions, which are large: of each name's copies the second, the system's behind the user's, stands in
// the first's place when both use grids (the user's then only points to other files) and else follows at the end in
// the order of the names; further ones are dropped.
template <class Record>
int buildIndex(HeldIndex& index) {
    CS_lastErrorCode = Error::None;
    const std::vector<std::string> directories = dictionaryDirectories();
    if (directories.empty()) return -1;
    std::vector<cs_GxIndexEntry_>& entries = index.entries;
    entries.reserve(4096);  // the registry's, with room for a user's; only what is filled is touched
    std::map<std::string_view, Second, LessNoCase> seconds;
    std::shared_ptr<const void> read;  // the index that the summaries stand in, while one does
    const auto add = [&](const TransformationSummary& summary) {
        const std::string_view name = textOf(summary.key);
        TextStore* const copies = read ? nullptr : &index.texts;
        int& first = index.firsts.slot(name, entries);
        if (first < 0) {
            first = static_cast<int>(entries.size());
            entries.push_back(entryOf(summary, copies));
        } else if (!seconds.contains(name)) {
            const cs_GxIndexEntry_ second = entryOf(summary, copies);
            seconds.emplace(second.name, Second{first, second});
        }
        return true;
    };
    for (const std::string& directory : directories) {
        if (scanSummaries<Record>(Dictionary<Record>::path(directory), add, &read) == Dictionary<Record>::Scan::Damaged)
            return -1;
        if (read) index.indexes.push_back(std::move(read));
    }
    for (const auto& [name, second] : seconds) {
        const auto first = static_cast<std::size_t>(second.first);
        if (usesGrids<Record>(entries[first].method) && usesGrids<Record>(second.entry.method)) {
            entries[first] = second.entry;
        } else {
            entries.push_back(second.entry);
        }
    }
    index.byDatum.build(entries);
    return 0;
}

template <class Record>
const HeldIndex* built() {
    return heldIndex<Record>().get(
        [](HeldIndex& index) { return guardMemory([&] { return buildIndex<Record>(index); }) == 0; });
}

bool leads(const cs_GxIndexEntry_& entry, Direction way, std::string_view source, std::string_view target) {
    return (way == Direction::Forward || entry.inverseAllowed) && equalsNoCase(entry.from(way), source) &&
           equalsNoCase(entry.to(way), target);
}

// The first entry from start on that has the datum at one end and matches.
template <class Record, class Predicate>
int findFirst(std::string_view datum, int start, Predicate matches) {
    const HeldIndex* index = built<Record>();
    if (!index || index->entries.empty()) return kNoIndex;
    for (const int i : index->byDatum.touching(datum)) {
        if (i >= start && matches(index->entries[i])) return i;
    }
    return kNotIndexed;
}

// The only way of running an entry whose given end is the datum.
template <class Record>
int findOnly(Direction& direction, std::string_view datum, decltype(&cs_GxIndexEntry_::from) end) {
    direction = Direction::None;
    const HeldIndex* index = built<Record>();
    if (!index || index->entries.empty()) return kNoIndex;
    int found = kNotIndexed;
    for (const int i : index->byDatum.touching(datum)) {
        const cs_GxIndexEntry_& entry = index->entries[i];
        for (const Direction way : {Direction::Forward, Direction::Inverse}) {
            if (way == Direction::Inverse && !entry.inverseAllowed) continue;
            if (!equalsNoCase((entry.*end)(way), datum)) continue;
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
    const HeldIndex* index = built<Record>();
    return index ? Entries(index->entries) : Entries();
}

template <class Record>
std::span<const int> TransformationIndex<Record>::touching(std::string_view datum) {
    const HeldIndex* index = built<Record>();
    return index ? index->byDatum.touching(datum) : std::span<const int>();
}

template <class Record>
const cs_GxIndexEntry_* TransformationIndex<Record>::entry(int position) {
    return position >= 0 && position < length() ? &table()[position] : nullptr;
}

template <class Record>
int TransformationIndex<Record>::findName(std::string_view name) {
    const HeldIndex* index = built<Record>();
    if (!index || index->entries.empty()) return kNoIndex;
    const int found = index->firsts.position(name, index->entries);
    return found >= 0 ? found : kNotIndexed;
}

template <class Record>
int TransformationIndex<Record>::findPair(int start, std::string_view source, std::string_view target) {
    return findFirst<Record>(source, start,
                             [&](const auto& entry) { return leads(entry, Direction::Forward, source, target); });
}

template <class Record>
int TransformationIndex<Record>::findUnique(Direction& direction, std::string_view source, std::string_view target) {
    direction = Direction::Forward;
    int found = findPair(0, source, target);
    if (found == kNotIndexed) {
        direction = Direction::Inverse;
        found =
            findFirst<Record>(source, 0, [&](const auto& entry) { return leads(entry, direction, source, target); });
    }
    if (found < 0) direction = Direction::None;
    return found;
}

template <class Record>
int TransformationIndex<Record>::findSource(Direction& direction, std::string_view datum) {
    return findOnly<Record>(direction, datum, &cs_GxIndexEntry_::from);
}

template <class Record>
int TransformationIndex<Record>::findTarget(Direction& direction, std::string_view datum) {
    return findOnly<Record>(direction, datum, &cs_GxIndexEntry_::to);
}

template <class Record>
void TransformationIndex<Record>::release() {
    heldIndex<Record>().release();
}

template class TransformationIndex<cs_GeodeticTransform_>;
template class TransformationIndex<cs_VerticalTransform_>;
