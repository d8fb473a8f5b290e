#include <terravex/datum/TransformationIndex.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/support/FileSeal.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <map>
#include <memory>
#include <mutex>

#include "dictionary/DictionaryIndex.h"
#include "dictionary/FileCache.h"

namespace {

using Entries = std::span<const cs_GxIndexEntry_>;

static_assert(std::is_same_v<std::int32_t, int>, "the positions of an index file are read as ints");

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
        for (std::size_t i = CS_foldedHash(name) & mask;; i = (i + 1) & mask) {
            const int at = m_slots[i];
            if (at < 0 || equalsNoCase(entries[at].name, name)) return at;
        }
    }

private:
    int& find(std::string_view name, Entries entries) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = CS_foldedHash(name) & mask;; i = (i + 1) & mask) {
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
    std::size_t bucketOf(std::string_view datum) const { return CS_foldedHash(datum) & m_mask; }

    std::size_t m_mask = 0;
    std::vector<int> m_starts, m_positions;
};

// The whole table in memory: its entries, the texts they view, and the tables that find them. The texts are the
// dictionaries' indexes, as they were read, or copies of the texts of records. Its answers are never nothing.
struct WholeIndex {
    std::vector<std::shared_ptr<const void>> indexes;
    TextStore texts;
    std::vector<cs_GxIndexEntry_> entries;
    FirstsByName firsts;
    ByDatum byDatum;

    std::optional<int> length() const { return static_cast<int>(entries.size()); }
    std::optional<Entries> table() const { return Entries(entries); }
    std::optional<const cs_GxIndexEntry_*> entry(int position) const {
        return position >= 0 && position < std::ssize(entries) ? &entries[static_cast<std::size_t>(position)] : nullptr;
    }
    std::optional<int> findName(std::string_view name) const { return firsts.position(name, entries); }
    std::optional<std::span<const int>> touching(std::string_view datum) const { return byDatum.touching(datum); }
    std::optional<std::size_t> touchingCount(std::string_view datum) const { return byDatum.touching(datum).size(); }
};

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
int buildWhole(WholeIndex& index, const std::vector<std::string>& directories) {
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

// Room for the entries of an index read in place, in the order of their positions, each block's made when one of
// them is first asked for: the pages of the others are never touched.
class EntryRoom {
public:
    explicit EntryRoom(std::size_t count)
        : m_count(count), m_entries(std::allocator<cs_GxIndexEntry_>().allocate(count)) {}
    EntryRoom(const EntryRoom&) = delete;
    EntryRoom& operator=(const EntryRoom&) = delete;
    ~EntryRoom() { std::allocator<cs_GxIndexEntry_>().deallocate(m_entries, m_count); }

    cs_GxIndexEntry_* data() const { return m_entries; }

private:
    std::size_t m_count;
    cs_GxIndexEntry_* m_entries;
};
static_assert(std::is_trivially_destructible_v<cs_GxIndexEntry_>);

// The index of the one dictionary file there is, read where it stands: a question reads the blocks that it needs, and
// the entries view their texts in them. Its answers are nothing from the moment a block cannot be read as it was
// written; the whole index is then built from the records, once, and answers in its place. The entries made before
// stay, so that what a caller holds holds until the index is released.
class LazyIndex {
public:
    LazyIndex(std::string dictionaryPath, TransformationTables tables)
        : m_path(std::move(dictionaryPath)),
          m_tables(std::move(tables)),
          m_count(m_tables.count()),
          m_room(m_count),
          m_isMade(std::make_unique<std::atomic<bool>[]>(blockOf(m_count) + 1)) {}

    std::optional<int> length() const { return static_cast<int>(m_count); }

    std::optional<const cs_GxIndexEntry_*> entry(int position) {
        if (position < 0 || static_cast<std::size_t>(position) >= m_count) return nullptr;
        const std::size_t block = blockOf(static_cast<std::size_t>(position));
        if (!m_isMade[block].load(std::memory_order_acquire)) {
            const std::scoped_lock lock(m_mutex);
            if (!make(block)) return std::nullopt;
        }
        return m_room.data() + position;
    }

    std::optional<Entries> table() {
        const std::scoped_lock lock(m_mutex);
        for (std::size_t block = 0; block * TransformationTables::kSummariesPerBlock < m_count; ++block) {
            if (!make(block)) return std::nullopt;
        }
        return Entries(m_room.data(), m_count);
    }

    std::optional<int> findName(std::string_view name) {
        const std::scoped_lock lock(m_mutex);
        return m_tables.findName(name);
    }

    // The rows stand in memory that the index's file keeps as long as it lives.
    std::optional<std::span<const int>> touching(std::string_view datum) {
        const std::scoped_lock lock(m_mutex);
        return m_tables.touching(datum);
    }

    std::optional<std::size_t> touchingCount(std::string_view datum) {
        const std::scoped_lock lock(m_mutex);
        return m_tables.touchingCount(datum);
    }

    // A position is that of the record in the one file.
    void notePlaceOf(std::string_view name) {
        const std::scoped_lock lock(m_mutex);
        const std::optional<int> found = m_tables.findName(name);
        if (found && *found >= 0) {
            if (const std::shared_ptr<const StoredFile> file = cachedFile(m_path))
                file->notePlace(name, static_cast<std::size_t>(*found));
        }
    }

    // An entry of this index stands at the place of its record, which a search by its name would find.
    void notePlaceOf(const cs_GxIndexEntry_& entry) {
        const std::less<const cs_GxIndexEntry_*> before;
        if (before(&entry, m_room.data()) || !before(&entry, m_room.data() + m_count)) return;
        const auto position = static_cast<std::size_t>(&entry - m_room.data());
        if (!m_isMade[blockOf(position)].load(std::memory_order_acquire)) return;
        const std::scoped_lock lock(m_mutex);
        if (const std::shared_ptr<const StoredFile> file = cachedFile(m_path)) file->notePlace(entry.name, position);
    }

    bool hasFailed() const { return m_hasFailed.load(std::memory_order_acquire); }

    // What answers once the index has failed: the whole index of the records; null when they cannot be read either.
    const WholeIndex* whole() const { return m_whole ? &*m_whole : nullptr; }

    template <class Record>
    void fallBack(const std::vector<std::string>& directories) {
        const std::scoped_lock lock(m_mutex);
        if (hasFailed()) return;
        WholeIndex whole;
        if (guardMemory([&] { return buildWhole<Record>(whole, directories); }) == 0) m_whole = std::move(whole);
        m_hasFailed.store(true, std::memory_order_release);
    }

private:
    static std::size_t blockOf(std::size_t position) { return position / TransformationTables::kSummariesPerBlock; }

    // With the lock held.
    bool make(std::size_t block) {
        if (m_isMade[block].load(std::memory_order_relaxed)) return true;
        const std::optional<std::span<const TransformationSummary>> summaries = m_tables.block(block);
        if (!summaries) return false;
        cs_GxIndexEntry_* at = m_room.data() + block * TransformationTables::kSummariesPerBlock;
        for (const TransformationSummary& summary : *summaries) std::construct_at(at++, entryOf(summary, nullptr));
        m_isMade[block].store(true, std::memory_order_release);
        return true;
    }

    std::mutex m_mutex;
    std::string m_path;
    TransformationTables m_tables;
    std::size_t m_count;
    EntryRoom m_room;
    std::unique_ptr<std::atomic<bool>[]> m_isMade;
    std::optional<WholeIndex> m_whole;
    std::atomic<bool> m_hasFailed = false;
};

// What the process holds: the index read in place where the dictionaries have one file of the kind and its index
// fits it, else the whole index. It keeps what each dictionary file was when it was built, and is built again once a
// reading finds one of them otherwise, as when another program has put a new file in the place of the old.
struct HeldIndex {
    std::vector<std::string> directories;
    std::vector<std::pair<std::string, std::optional<FileIdentity>>> files;  // of each directory, in their order
    std::uint64_t checkedReading = 0;  // the reading that last found the files as they were
    std::unique_ptr<LazyIndex> lazy;
    WholeIndex whole;

    bool standsAsBuilt() const {
        return std::ranges::all_of(files, [](const auto& file) {
            const std::optional<FileIdentity> now = lookedAtFile(file.first);
            return now.has_value() == file.second.has_value() && (!now || now->hasSameBytes(*file.second));
        });
    }
};

template <class Record>
BuiltFrom<Record, HeldIndex>& heldIndex() {
    static BuiltFrom<Record, HeldIndex> index;
    return index;
}

// The index that a rebuild has replaced. Its entries, which a caller may still hold, stay valid until the one after;
// a move keeps them where they are, since they and their texts stand in memory that the index owns from afar.
template <class Record>
std::optional<HeldIndex>& retiredIndex() {
    static std::optional<HeldIndex> index;
    return index;
}

template <class Record>
int buildIndex(HeldIndex& index) {
    CS_lastErrorCode = Error::None;
    index.directories = dictionaryDirectories();
    if (index.directories.empty()) return -1;
    index.checkedReading = currentDictionaryReading();
    // A user's file merges with the system's, which the whole index does.
    std::vector<std::string> present;
    for (const std::string& directory : index.directories) {
        std::string path = Dictionary<Record>::path(directory);
        const std::optional<FileIdentity> identity = lookedAtFile(path);
        if (identity) present.push_back(path);
        index.files.emplace_back(std::move(path), identity);
    }
    if (present.size() == 1) {
        if (std::optional<TransformationTables> tables = transformationTables<Record>(present.front())) {
            index.lazy = std::make_unique<LazyIndex>(present.front(), std::move(*tables));
            return 0;
        }
    }
    return buildWhole<Record>(index.whole, index.directories);
}

// The index as held, looked at against its files once a reading, and built again when they have changed.
template <class Record>
HeldIndex* built() {
    BuiltFrom<Record, HeldIndex>& held = heldIndex<Record>();
    const auto build = [](HeldIndex& index) { return guardMemory([&] { return buildIndex<Record>(index); }) == 0; };
    HeldIndex* index = held.get(build);
    const std::uint64_t reading = currentDictionaryReading();
    if (!index || reading == 0 || index->checkedReading == reading) return index;
    if (index->standsAsBuilt()) {
        index->checkedReading = reading;
        return index;
    }
    retiredIndex<Record>() = std::move(*index);
    held.release();
    return held.get(build);
}

// The answer of the question, asked of the index as it is held; `none` when there is none. The question answers
// nothing when the index read in place fails, and is then asked again of the whole index.
template <class Record, class Answer, class Question>
Answer ask(Answer none, Question question) {
    HeldIndex* index = built<Record>();
    if (!index) return none;
    const WholeIndex* whole = &index->whole;
    if (LazyIndex* const lazy = index->lazy.get()) {
        if (!lazy->hasFailed()) {
            if (std::optional<Answer> answer = question(*lazy)) return *answer;
            lazy->fallBack<Record>(index->directories);
        }
        whole = lazy->whole();
        if (!whole) return none;
    }
    return *question(*whole);
}

bool leads(const cs_GxIndexEntry_& entry, Direction way, std::string_view source, std::string_view target) {
    return (way == Direction::Forward || entry.inverseAllowed) && equalsNoCase(entry.from(way), source) &&
           equalsNoCase(entry.to(way), target);
}

// The first entry from start on that has the datum at one end and matches.
template <class Index, class Predicate>
std::optional<int> findFirst(Index& index, std::string_view datum, int start, Predicate matches) {
    if (index.length() == 0) return kNoIndex;
    const std::optional<std::span<const int>> positions = index.touching(datum);
    if (!positions) return std::nullopt;
    for (const int i : *positions) {
        if (i < start) continue;
        const std::optional<const cs_GxIndexEntry_*> entry = index.entry(i);
        if (!entry) return std::nullopt;
        if (*entry && matches(**entry)) return i;
    }
    return kNotIndexed;
}

// A position, and the way of running its entry.
using Found = std::pair<int, Direction>;

// The only way of running an entry whose given end is the datum.
template <class Index>
std::optional<Found> findOnly(Index& index, std::string_view datum, decltype(&cs_GxIndexEntry_::from) end) {
    if (index.length() == 0) return Found{kNoIndex, Direction::None};
    const std::optional<std::span<const int>> positions = index.touching(datum);
    if (!positions) return std::nullopt;
    Found found{kNotIndexed, Direction::None};
    for (const int i : *positions) {
        const std::optional<const cs_GxIndexEntry_*> entry = index.entry(i);
        if (!entry) return std::nullopt;
        if (!*entry) continue;
        for (const Direction way : {Direction::Forward, Direction::Inverse}) {
            if (way == Direction::Inverse && !(*entry)->inverseAllowed) continue;
            if (!equalsNoCase(((*entry)->*end)(way), datum)) continue;
            if (found.first >= 0) return Found{kAmbiguous, Direction::None};
            found = {i, way};
        }
    }
    return found;
}

template <class Record>
int findSide(Direction& direction, std::string_view datum, decltype(&cs_GxIndexEntry_::from) end) {
    const Found found =
        ask<Record>(Found{kNoIndex, Direction::None}, [&](auto& index) { return findOnly(index, datum, end); });
    direction = found.second;
    return found.first;
}

}  // namespace

template <class Record>
Entries TransformationIndex<Record>::table() {
    return ask<Record>(Entries(), [](auto& index) { return index.table(); });
}

template <class Record>
int TransformationIndex<Record>::length() {
    return ask<Record>(0, [](auto& index) { return index.length(); });
}

template <class Record>
std::span<const int> TransformationIndex<Record>::touching(std::string_view datum) {
    return ask<Record>(std::span<const int>(), [&](auto& index) { return index.touching(datum); });
}

template <class Record>
std::size_t TransformationIndex<Record>::touchingCount(std::string_view datum) {
    return ask<Record>(std::size_t{0}, [&](auto& index) { return index.touchingCount(datum); });
}

template <class Record>
const cs_GxIndexEntry_* TransformationIndex<Record>::entry(int position) {
    return ask<Record>(static_cast<const cs_GxIndexEntry_*>(nullptr),
                       [&](auto& index) { return index.entry(position); });
}

template <class Record>
int TransformationIndex<Record>::findName(std::string_view name) {
    return ask<Record>(kNoIndex, [&](auto& index) -> std::optional<int> {
        if (index.length() == 0) return kNoIndex;
        const std::optional<int> found = index.findName(name);
        if (!found) return std::nullopt;
        return *found >= 0 ? *found : kNotIndexed;
    });
}

template <class Record>
int TransformationIndex<Record>::findPair(int start, std::string_view source, std::string_view target) {
    return ask<Record>(kNoIndex, [&](auto& index) {
        return findFirst(index, source, start,
                         [&](const auto& entry) { return leads(entry, Direction::Forward, source, target); });
    });
}

template <class Record>
int TransformationIndex<Record>::findUnique(Direction& direction, std::string_view source, std::string_view target) {
    const Found found = ask<Record>(Found{kNoIndex, Direction::None}, [&](auto& index) -> std::optional<Found> {
        for (const Direction way : {Direction::Forward, Direction::Inverse}) {
            const std::optional<int> at =
                findFirst(index, source, 0, [&](const auto& entry) { return leads(entry, way, source, target); });
            if (!at) return std::nullopt;
            if (*at != kNotIndexed) return Found{*at, *at >= 0 ? way : Direction::None};
        }
        return Found{kNotIndexed, Direction::None};
    });
    direction = found.second;
    return found.first;
}

template <class Record>
int TransformationIndex<Record>::findSource(Direction& direction, std::string_view datum) {
    return findSide<Record>(direction, datum, &cs_GxIndexEntry_::from);
}

template <class Record>
int TransformationIndex<Record>::findTarget(Direction& direction, std::string_view datum) {
    return findSide<Record>(direction, datum, &cs_GxIndexEntry_::to);
}

template <class Record>
void TransformationIndex<Record>::notePlaceOf(std::string_view name) {
    // Only an index that is held already: none is built or released for a note.
    const HeldIndex* index = heldIndex<Record>().built();
    if (!index || !index->lazy || index->lazy->hasFailed()) return;
    try {
        index->lazy->notePlaceOf(name);
    } catch (const std::bad_alloc&) {
        // A note saves a search; the get searches without it.
    }
}

template <class Record>
void TransformationIndex<Record>::notePlaceOf(const cs_GxIndexEntry_& entry) {
    const HeldIndex* index = heldIndex<Record>().built();
    if (!index || !index->lazy || index->lazy->hasFailed()) return;
    try {
        index->lazy->notePlaceOf(entry);
    } catch (const std::bad_alloc&) {
        // As for a note by name.
    }
}

template <class Record>
void TransformationIndex<Record>::release() {
    heldIndex<Record>().release();
    retiredIndex<Record>().reset();
}

template class TransformationIndex<cs_GeodeticTransform_>;
template class TransformationIndex<cs_VerticalTransform_>;
