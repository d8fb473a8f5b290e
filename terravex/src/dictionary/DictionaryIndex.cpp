#include "dictionary/DictionaryIndex.h"

#include <terravex/dictionary/Dictionary.h>
#include <terravex/support/FileSeal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <span>
#include <unordered_map>

#include "dictionary/DictionaryFile.h"
#include "dictionary/FileCache.h"
#include "dictionary/StoredRecord.h"

namespace {

// An index: this header, a table with a row for each block, and the blocks: those of the entries, then those of the
// tables that find them, if any. Each block is as long as the blocks that files are read by and holds as many whole
// entries as fit, the rest zero, so that a look-up reads and checks the blocks that it needs and no others.
struct IndexHeader {
    std::uint32_t magic;
    std::uint32_t dictionaryMagic;
    std::uint32_t entrySize;
    std::uint32_t count;
    FileStamp dictionary;  // as it was when the index was made of it
    std::uint32_t blockCount;
    std::uint32_t tableBlocks;  // of the blocks, those behind the entries'; none in a systems' index
    std::uint64_t checksum;     // of the header before it and of the table
};
static_assert(sizeof(IndexHeader) == 56 && offsetof(IndexHeader, checksum) == 48);

// A block's checksum and, for systems, the number of its first entry, by which a look-up finds the block.
struct BlockRow {
    std::uint64_t checksum;
    std::uint32_t first;
    std::uint32_t reserved;
};
static_assert(sizeof(BlockRow) == 16);

constexpr std::uint32_t kIndexMagic = 0x32584449;  // "IDX2" in a little-endian file
constexpr std::size_t kIndexBlock = kFileBlockSize;

// A slot of the table that finds a record by its key: the high half of the key's folded hash, which passes over most
// records of other keys unread, and the record's place in the dictionary.
struct KeySlot {
    std::uint32_t tag;
    std::uint32_t position;
};
static_assert(sizeof(KeySlot) == 8);

template <class Record>
constexpr bool kIndexed = Transformation<Record> || Keyed<Record>;

// The index of datums or of vertical systems has no entries, only its table of keys.
template <class Record>
using EntryOf = std::conditional_t<Transformation<Record>, TransformationSummary,
                                   std::conditional_t<std::is_same_v<Record, cs_Csdef_>, SystemNumber, KeySlot>>;

// What a transformations' index with tables begins with, in the first block behind the entries: how many slots the
// names have, then how many buckets and rows the datums, and the checksum of the named keys of the records that it was
// made of. The slots follow it, then where each bucket's rows begin and where the last one's end, then the rows. A
// name's slot holds the position of its entry, or is empty; a datum's bucket has a row for each entry with the datum
// at an end, its position, in order.
struct TableDirectory {
    std::uint32_t nameSlots;     // a power of two, more than the entries
    std::uint32_t datumBuckets;  // a power of two
    std::uint32_t datumRows;
    std::uint32_t reserved;
    std::uint64_t namedKeys;
};
static_assert(sizeof(TableDirectory) == 24);

constexpr std::uint32_t kEmptySlot = 0xffffffff;

// What the table of keys of an index of systems or datums begins with, in the first block behind the entries: how many
// slots follow it, and the count and the checksum of the named keys of the records that it was made of.
struct KeyDirectory {
    std::uint32_t slots;  // a power of two, more than the records
    std::uint32_t records;
    std::uint64_t namedKeys;
};
static_assert(sizeof(KeyDirectory) == 16);

std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

// The slots that find `count` names by their folded hashes, as the tables of transformations and of keys lay them out:
// more than twice as many as the names, each the position of a name or empty, a name in the first empty slot from its
// hash on. Nothing when two names are equal without case.
template <class NameAt>
std::optional<std::vector<std::uint32_t>> nameSlotsOf(std::size_t count, NameAt nameAt) {
    const std::size_t mask = std::bit_ceil(2 * count + 1) - 1;
    std::vector<std::uint32_t> slots(mask + 1, kEmptySlot);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view name = nameAt(i);
        for (std::size_t slot = CS_foldedHash(name) & mask;; slot = (slot + 1) & mask) {
            if (slots[slot] == kEmptySlot) {
                slots[slot] = static_cast<std::uint32_t>(i);
                break;
            }
            if (equalsNoCase(nameAt(slots[slot]), name)) return std::nullopt;
        }
    }
    return slots;
}

// The position that slots laid out as above, of `names` names, give a name: `positionAt(slot)` reads a slot,
// `isNameAt(position)` tells whether the position holds the name. -1 for none; nothing when a slot or a position
// could not be read, or when more slots are taken in a row than there are names, which no table laid out as above has.
template <class PositionAt, class IsNameAt>
std::optional<int> probeNameSlots(std::string_view name, std::size_t slots, std::size_t names, PositionAt positionAt,
                                  IsNameAt isNameAt) {
    const std::size_t mask = slots - 1, longest = std::min(slots, names + 1);
    std::size_t slot = CS_foldedHash(name) & mask;
    for (std::size_t probe = 0; probe < longest; ++probe, slot = (slot + 1) & mask) {
        const std::optional<std::uint32_t> position = positionAt(slot);
        if (!position) return std::nullopt;
        if (*position == kEmptySlot) return -1;
        const std::optional<bool> isName = isNameAt(*position);
        if (!isName) return std::nullopt;
        if (*isName) return static_cast<int>(*position);
    }
    if (longest < slots) return std::nullopt;
    return -1;
}

// The largest index that is read where it stands: every block of it stays in the memory of its file.
constexpr std::size_t kLargestReadInPlace = std::size_t{8} << 20;

// Whether the field holds a 0 byte, so that it ends as text within its size. Read a word at a time, as a block of the
// systems' numbers checks every key it holds on each look-up.
bool isText(const char* field, std::size_t size) {
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, field + at, sizeof word);
        if (((word - kOnes) & ~word & kHighs) != 0) return true;
    }
    for (; at < size; ++at) {
        if (field[at] == '\0') return true;
    }
    return false;
}

bool hasSoundTexts(const TransformationSummary& summary) {
    return isText(summary.key, sizeof summary.key) && isText(summary.sourceDatum, sizeof summary.sourceDatum) &&
           isText(summary.targetDatum, sizeof summary.targetDatum);
}

template <class Record>
TransformationSummary summaryOf(const Record& record) {
    TransformationSummary summary{};
    setText(summary.key, textOf(record.key));
    setText(summary.sourceDatum, textOf(record.sourceDatum));
    setText(summary.targetDatum, textOf(record.targetDatum));
    summary.accuracy = record.accuracy;
    if constexpr (requires { record.west; }) {
        summary.west = record.west;
        summary.east = record.east;
        summary.south = record.south;
        summary.north = record.north;
    }
    summary.method = static_cast<std::uint16_t>(record.method);
    summary.inverseSupported = record.inverseSupported != 0 ? 1 : 0;
    return summary;
}

// The records whose keys an index is checked by: the first, the middle and the last.
std::array<std::size_t, 3> namedPositions(std::size_t count) { return {0, count / 2, count - 1}; }

// The checksum of the named keys of `count` records, the key at each position given by `keyAt`; nothing when one
// cannot be read.
template <class KeyAt>
std::optional<std::uint64_t> namedKeysChecksum(std::size_t count, KeyAt keyAt) {
    if (count == 0) return 0;
    std::string keys;
    for (const std::size_t position : namedPositions(count)) {
        const auto key = keyAt(position);
        if (!key) return std::nullopt;
        (keys += *key) += '\0';
    }
    return CS_checksum(keys);
}

// The tables that find the summaries by name and by datum, in whole blocks; nothing when two of them share a name
// without case: of such names, the entries of a transformations' index are not in the order of the records.
std::optional<std::string> tablesOf(std::span<const TransformationSummary> summaries) {
    const std::size_t count = summaries.size();
    std::optional<std::vector<std::uint32_t>> nameSlots =
        nameSlotsOf(count, [&](std::size_t i) { return std::string_view(summaries[i].key); });
    if (!nameSlots) return std::nullopt;
    std::vector<std::uint32_t>& slots = *nameSlots;
    const std::size_t datumBuckets = std::bit_ceil(count + 1);
    std::vector<std::uint32_t> starts(datumBuckets + 1, 0), rows;
    // The buckets of each summary's two ends, once.
    std::vector<std::pair<std::size_t, std::size_t>> ends;
    ends.reserve(count);
    for (const TransformationSummary& summary : summaries) {
        const auto [source, target] = ends.emplace_back(CS_foldedHash(summary.sourceDatum) & (datumBuckets - 1),
                                                        CS_foldedHash(summary.targetDatum) & (datumBuckets - 1));
        ++starts[source + 1];
        if (target != source) ++starts[target + 1];
    }
    for (std::size_t b = 0; b < datumBuckets; ++b) starts[b + 1] += starts[b];
    rows.resize(starts[datumBuckets]);
    std::vector<std::uint32_t> filled(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const auto [source, target] = ends[i];
        rows[filled[source]++] = static_cast<std::uint32_t>(i);
        if (target != source) rows[filled[target]++] = static_cast<std::uint32_t>(i);
    }
    const std::uint64_t namedKeys = namedKeysChecksum(count, [&](std::size_t position) {
                                        return std::optional<std::string_view>(summaries[position].key);
                                    }).value_or(0);
    const TableDirectory directory{static_cast<std::uint32_t>(slots.size()), static_cast<std::uint32_t>(datumBuckets),
                                   static_cast<std::uint32_t>(rows.size()), 0, namedKeys};
    std::string bytes(reinterpret_cast<const char*>(&directory), sizeof directory);
    for (const std::vector<std::uint32_t>* words : {&slots, &starts, &rows})
        bytes.append(reinterpret_cast<const char*>(words->data()), words->size() * sizeof(std::uint32_t));
    bytes.resize((bytes.size() + kIndexBlock - 1) / kIndexBlock * kIndexBlock, '\0');
    return bytes;
}

// The table that finds the records by their keys, in whole blocks; nothing when two of them share a key without case,
// for the first of such records is the one that a get finds.
template <class Record>
std::optional<std::string> keyTableOf(std::string_view records) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at + sizeof(Record) <= records.size(); at += sizeof(Record))
        keys.emplace_back(StoredKey<Record>(records.data() + at));
    const auto keyAt = [&](std::size_t i) { return std::string_view(keys[i]); };
    const std::optional<std::vector<std::uint32_t>> positions = nameSlotsOf(keys.size(), keyAt);
    if (!positions) return std::nullopt;
    const KeyDirectory directory{static_cast<std::uint32_t>(positions->size()), static_cast<std::uint32_t>(keys.size()),
                                 namedKeysChecksum(keys.size(), [&](std::size_t i) {
                                     return std::optional<std::string_view>(keys[i]);
                                 }).value_or(0)};
    std::string bytes(reinterpret_cast<const char*>(&directory), sizeof directory);
    for (const std::uint32_t position : *positions) {
        const KeySlot slot{position == kEmptySlot ? 0 : tagOf(CS_foldedHash(keys[position])), position};
        bytes.append(reinterpret_cast<const char*>(&slot), sizeof slot);
    }
    bytes.resize((bytes.size() + kIndexBlock - 1) / kIndexBlock * kIndexBlock, '\0');
    return bytes;
}

void sortByNumber(std::vector<SystemNumber>& numbers) { std::ranges::stable_sort(numbers, {}, &SystemNumber::epsg); }

// The entries of the index of these records; nothing when one of them cannot be read.
template <class Record>
std::optional<std::vector<EntryOf<Record>>> entriesOf(std::string_view records) {
    std::vector<EntryOf<Record>> entries;
    if constexpr (!std::is_same_v<EntryOf<Record>, KeySlot>) {
        Record record;
        for (std::size_t at = 0; at + sizeof(Record) <= records.size(); at += sizeof(Record)) {
            if (!DictionaryReadRecord(records.data() + at, record)) return std::nullopt;
            if constexpr (Transformation<Record>) {
                entries.push_back(summaryOf(record));
            } else if (record.epsgCode != 0) {
                SystemNumber& number = entries.emplace_back();
                number.epsg = static_cast<std::uint32_t>(record.epsgCode);
                setText(number.key, textOf(record.key));
                number.position = static_cast<std::uint32_t>(at / sizeof(Record));
            }
        }
        if constexpr (!Transformation<Record>) sortByNumber(entries);
    }
    return entries;
}

// Where the parts of an index stand, as its header gives them; nothing when they do not fit the file's length.
struct IndexLayout {
    std::size_t perBlock, entryBlocks, tableEnd, blocksStart;

    static std::optional<IndexLayout> of(const IndexHeader& header, std::size_t fileSize) {
        if (header.entrySize == 0 || header.entrySize > kIndexBlock) return std::nullopt;
        const std::size_t perBlock = kIndexBlock / header.entrySize;
        const std::size_t entryBlocks = (std::size_t{header.count} + perBlock - 1) / perBlock;
        const std::size_t blocks = entryBlocks + header.tableBlocks;
        if (header.blockCount != blocks || fileSize / kIndexBlock < blocks) return std::nullopt;
        const std::size_t tableEnd = sizeof(IndexHeader) + blocks * sizeof(BlockRow);
        const std::size_t blocksStart = (tableEnd + kIndexBlock - 1) / kIndexBlock * kIndexBlock;
        if (fileSize != blocksStart + blocks * kIndexBlock) return std::nullopt;
        return IndexLayout{perBlock, entryBlocks, tableEnd, blocksStart};
    }
};

// The first entry of a block of systems' numbers, which its row of the table gives.
std::uint32_t firstNumberOf(std::string_view block) {
    std::uint32_t epsg = 0;
    std::memcpy(&epsg, block.data() + offsetof(SystemNumber, epsg), sizeof epsg);
    return epsg;
}

// The checksum that the header keeps: of the header before it and of the table.
std::uint64_t headerChecksum(std::string_view header, std::string_view table) {
    return CS_checksum(header.substr(0, offsetof(IndexHeader, checksum))) ^ CS_checksum(table);
}

// Gives the table of an index whose blocks are laid out the checksums of the blocks, then the header the checksum of
// itself and the table.
void seal(std::string& index, const IndexLayout& layout, std::uint32_t blockCount, bool isOfSystems) {
    const std::string_view bytes(index);
    for (std::size_t block = 0; block < blockCount; ++block) {
        const std::string_view entries = bytes.substr(layout.blocksStart + block * kIndexBlock, kIndexBlock);
        const BlockRow row{CS_checksum(entries), isOfSystems && block < layout.entryBlocks ? firstNumberOf(entries) : 0,
                           0};
        std::memcpy(index.data() + sizeof(IndexHeader) + block * sizeof row, &row, sizeof row);
    }
    const std::uint64_t sum =
        headerChecksum(bytes, bytes.substr(sizeof(IndexHeader), layout.tableEnd - sizeof(IndexHeader)));
    std::memcpy(index.data() + offsetof(IndexHeader, checksum), &sum, sizeof sum);
}

}  // namespace

// A dictionary's index as it stands: the header and the table, checked when it was opened, and the blocks, each
// checked against its row when it is first read.
class IndexFile {
public:
    // Read whole, or block by block as the look-ups need them; made of the dictionary file given, else of the one that
    // stands at the path.
    template <class Record>
    static std::shared_ptr<const IndexFile> open(const std::string& dictionaryPath, FileReading reading,
                                                 std::shared_ptr<const StoredFile> dictionary = nullptr);

    const std::string& path() const { return m_path; }
    const std::shared_ptr<const StoredFile>& file() const { return m_file; }

    // Whether the dictionary file that stands at the path is the one that the index was found to be made of: an index
    // that was replaced beside it since gives the same answers.
    bool isOfDictionary(const std::string& dictionaryPath) const {
        const std::shared_ptr<const StoredFile> dictionary = m_dictionary.lock();
        return dictionary && cachedFile(dictionaryPath) == dictionary;
    }
    std::size_t count() const { return m_header.count; }
    std::size_t blockCount() const { return m_layout.entryBlocks; }  // of the entries
    std::size_t tableBlocks() const { return m_header.tableBlocks; }
    std::size_t entrySize() const { return m_header.entrySize; }
    const BlockRow& row(std::size_t block) const { return m_rows[block]; }

    // The entries of the block as they stand in the file, once its checksum is found right; nothing when it cannot be
    // read as it was written.
    std::optional<std::string_view> entries(std::size_t block) const {
        const std::optional<std::string_view> bytes = blockBytes(block * kIndexBlock, kIndexBlock);
        if (!bytes) return std::nullopt;
        const std::size_t inBlock = std::min(m_layout.perBlock, count() - block * m_layout.perBlock);
        return bytes->substr(0, inBlock * entrySize());
    }

    // The bytes at the offset from the start of the first block, as they stand in the file, once the checksum of every
    // block that they touch is found right; nothing when they lie beyond the blocks or cannot be read as written.
    std::optional<std::string_view> blockBytes(std::size_t offset, std::size_t length) const {
        const std::size_t blocks = m_rows.size();
        if (length == 0 || offset >= blocks * kIndexBlock || length > blocks * kIndexBlock - offset)
            return std::nullopt;
        const std::size_t first = offset / kIndexBlock, last = (offset + length - 1) / kIndexBlock;
        // Each block is checked against its checksum, which the header read at the start guards: a block changed
        // since is refused as such, with no status of the file taken after each read.
        const std::optional<std::string_view> bytes = m_file->bytesAt(
            m_layout.blocksStart + first * kIndexBlock, (last - first + 1) * kIndexBlock, StoredFile::Check::Later);
        if (!bytes) return std::nullopt;
        for (std::size_t block = first; block <= last; ++block) {
            if (m_isChecked[block]) continue;
            if (CS_checksum(bytes->substr((block - first) * kIndexBlock, kIndexBlock)) != m_rows[block].checksum)
                return std::nullopt;
            m_isChecked[block] = true;
        }
        return bytes->substr(offset - first * kIndexBlock, length);
    }

private:
    std::string m_path;
    std::shared_ptr<const StoredFile> m_file;
    std::weak_ptr<const StoredFile> m_dictionary;
    IndexHeader m_header;
    IndexLayout m_layout;
    std::vector<BlockRow> m_rows;
    mutable std::vector<bool> m_isChecked;
};

template <class Record>
std::shared_ptr<const IndexFile> IndexFile::open(const std::string& dictionaryPath, FileReading reading,
                                                 std::shared_ptr<const StoredFile> dictionaryFile) {
    using Entry = EntryOf<Record>;
    if (!dictionaryFile) dictionaryFile = cachedFile(dictionaryPath);
    if (!dictionaryFile) return nullptr;
    const FileIdentity& identity = dictionaryFile->identity();
    const FileStamp dictionary{identity.size, identity.modifiedSeconds, identity.modifiedNanoseconds};
    auto index = std::make_shared<IndexFile>();
    index->m_path = indexPath(dictionaryPath);
    index->m_file = cachedFile(index->m_path, reading);
    index->m_dictionary = dictionaryFile;
    const std::shared_ptr<const StoredFile>& file = index->m_file;
    // The header and the table are checked by the header's checksum.
    constexpr StoredFile::Check kLater = StoredFile::Check::Later;
    const std::optional<std::string_view> head = file ? file->bytesAt(0, sizeof(IndexHeader), kLater) : std::nullopt;
    if (!head) return nullptr;
    IndexHeader& header = index->m_header;
    std::memcpy(&header, head->data(), sizeof header);
    if (header.magic != kIndexMagic || header.dictionaryMagic != kindOf<Record>().magic ||
        header.entrySize != sizeof(Entry) || (!Keyed<Record> && !Transformation<Record> && header.tableBlocks != 0) ||
        !CS_isStampOf(header.dictionary, dictionary))
        return nullptr;
    const std::optional<IndexLayout> layout = IndexLayout::of(header, file->size());
    const std::optional<std::string_view> table =
        layout ? file->bytesAt(sizeof header, layout->tableEnd - sizeof header, kLater) : std::nullopt;
    if (!table) return nullptr;
    if (headerChecksum(*head, *table) != header.checksum) return nullptr;
    index->m_layout = *layout;
    index->m_rows.resize(header.blockCount);
    if (!table->empty()) std::memcpy(index->m_rows.data(), table->data(), table->size());
    index->m_isChecked.assign(header.blockCount, false);
    return index;
}

namespace {

// The entry at a place of the index, as it stands in its block.
std::optional<std::string_view> entryAt(const IndexFile& index, std::size_t position) {
    const std::size_t perBlock = kIndexBlock / index.entrySize();
    const std::optional<std::string_view> entries = index.entries(position / perBlock);
    if (!entries) return std::nullopt;
    return entries->substr(position % perBlock * index.entrySize(), index.entrySize());
}

// The summaries of a block of a transformations' index as they stand, aligned to a page in the memory of the index's
// file; nothing when a text of one does not end within its field.
std::optional<std::span<const TransformationSummary>> summariesOf(std::string_view block) {
    const std::span summaries(reinterpret_cast<const TransformationSummary*>(block.data()),
                              block.size() / sizeof(TransformationSummary));
    if (!std::ranges::all_of(summaries, hasSoundTexts)) return std::nullopt;
    return summaries;
}

// The dictionary file of `count` records of the kind; null when it is not one.
template <class Record>
std::shared_ptr<const StoredFile> dictionaryOf(const std::string& dictionaryPath, std::size_t count,
                                               StoredFile::Check check = StoredFile::Check::Now) {
    std::shared_ptr<const StoredFile> file = cachedFile(dictionaryPath);
    if (!file || file->size() < kMagicSize || file->size() - kMagicSize != count * sizeof(Record) ||
        file->rangeAt(0, kMagicSize, check) != magicBytes(kindOf<Record>()))
        return nullptr;
    return file;
}

// The key of a record as it stands in the dictionary file.
template <class Record>
std::optional<std::string> storedKeyAt(const StoredFile& file, std::size_t position,
                                       StoredFile::Check check = StoredFile::Check::Now) {
    const std::optional<std::string_view> stored =
        file.rangeAt(kMagicSize + position * sizeof(Record), kStoredKeyBytes<Record>, check);
    if (!stored) return std::nullopt;
    return std::string(StoredKey<Record>(stored->data()));
}

// Whether the summaries of the index are those of the file's records, as far as can be told without reading them all:
// as many, and with the named keys.
template <class Record>
bool fitsRecords(const std::string& dictionaryPath, const IndexFile& index) {
    const std::size_t count = index.count();
    const std::shared_ptr<const StoredFile> file = dictionaryOf<Record>(dictionaryPath, count);
    if (!file) return false;
    if (count == 0) return true;
    for (const std::size_t position : namedPositions(count)) {
        const std::optional<std::string> key = storedKeyAt<Record>(*file, position);
        const std::optional<std::string_view> summary = entryAt(index, position);
        if (!key || !summary) return false;
        const char* const indexed = summary->data() + offsetof(TransformationSummary, key);
        if (!isText(indexed, kLongKeySize) || *key != indexed) return false;
    }
    return true;
}

// Whether a block of systems' numbers is ordered, begins with the number of its row and ends before the next block's,
// and names no system by an empty or unterminated key: what a search of it relies on.
bool isSound(const IndexFile& index, std::size_t block, std::string_view entries) {
    std::uint32_t previous = index.row(block).first;
    if (previous == 0 || entries.empty() || firstNumberOf(entries) != previous) return false;
    for (std::size_t at = 0; at < entries.size(); at += sizeof(SystemNumber)) {
        SystemNumber number;
        std::memcpy(&number, entries.data() + at, sizeof number);
        if (number.epsg < previous || number.key[0] == '\0' || !isText(number.key, sizeof number.key)) return false;
        previous = number.epsg;
    }
    return block + 1 == index.blockCount() || previous <= index.row(block + 1).first;
}

// A table of keys found to fit a dictionary file as it was opened, or none where it has none that fits.
struct KeyTable {
    std::weak_ptr<const StoredFile> dictionary;
    std::shared_ptr<const IndexFile> index;
    std::size_t slots = 0, records = 0;
};

constexpr std::size_t kMostKeyTables = 16;
std::unordered_map<std::string, KeyTable> g_keyTables;

// The table of keys of the dictionary file, when its index has one that was made of the file as it stands: of as many
// records, and with their named keys.
template <class Record>
KeyTable keyTableOf(const std::string& dictionaryPath, const std::shared_ptr<const StoredFile>& dictionary) {
    KeyTable table{dictionary, IndexFile::open<Record>(dictionaryPath, FileReading::Blocks, dictionary)};
    const IndexFile* index = table.index.get();
    std::optional<std::string_view> head;
    if (index && index->tableBlocks() != 0 && index->file()->size() <= kLargestReadInPlace)
        head = index->blockBytes(index->blockCount() * kIndexBlock, sizeof(KeyDirectory));
    KeyDirectory directory{};
    if (head) std::memcpy(&directory, head->data(), sizeof directory);
    const std::size_t records = (dictionary->size() - kMagicSize) / sizeof(Record);
    const bool isSound =
        head && std::has_single_bit(directory.slots) && directory.slots > directory.records &&
        directory.records == records &&
        sizeof directory + std::size_t{directory.slots} * sizeof(KeySlot) <= index->tableBlocks() * kIndexBlock &&
        namedKeysChecksum(records, [&](std::size_t position) {
            return storedKeyAt<Record>(*dictionary, position, StoredFile::Check::Later);
        }) == directory.namedKeys;
    if (!isSound) return KeyTable{dictionary, nullptr};
    table.slots = directory.slots;
    table.records = records;
    return table;
}

}  // namespace

template <class Record>
std::optional<RecordPosition> keyedPosition(const std::string& dictionaryPath,
                                            const std::shared_ptr<const StoredFile>& dictionary, std::string_view key,
                                            const std::function<std::optional<bool>(std::size_t)>& isKeyAt) {
    auto known = g_keyTables.find(dictionaryPath);
    if (known == g_keyTables.end() || known->second.dictionary.lock() != dictionary) {
        if (g_keyTables.size() >= kMostKeyTables) g_keyTables.clear();
        known = g_keyTables.insert_or_assign(dictionaryPath, keyTableOf<Record>(dictionaryPath, dictionary)).first;
    }
    KeyTable& table = known->second;
    if (!table.index) return std::nullopt;
    const std::size_t slotsStart = table.index->blockCount() * kIndexBlock + sizeof(KeyDirectory);
    const std::uint32_t tag = tagOf(CS_foldedHash(key));
    KeySlot slot{};
    const auto positionAt = [&](std::size_t at) -> std::optional<std::uint32_t> {
        const std::optional<std::string_view> bytes =
            table.index->blockBytes(slotsStart + at * sizeof slot, sizeof slot);
        if (!bytes) return std::nullopt;
        std::memcpy(&slot, bytes->data(), sizeof slot);
        return slot.position;
    };
    const auto isNameAt = [&](std::uint32_t position) -> std::optional<bool> {
        if (slot.tag != tag) return false;
        if (position >= table.records) return std::nullopt;
        return isKeyAt(position);
    };
    const std::optional<int> found = probeNameSlots(key, table.slots, table.records, positionAt, isNameAt);
    // A table that cannot be read as it was written is passed over from then on.
    if (!found) table.index.reset();
    if (!found) return std::nullopt;
    return *found < 0 ? RecordPosition{table.records, false} : RecordPosition{static_cast<std::size_t>(*found), true};
}

template std::optional<RecordPosition> keyedPosition<cs_Csdef_>(const std::string&,
                                                                const std::shared_ptr<const StoredFile>&,
                                                                std::string_view,
                                                                const std::function<std::optional<bool>(std::size_t)>&);
template std::optional<RecordPosition> keyedPosition<cs_Dtdef_>(const std::string&,
                                                                const std::shared_ptr<const StoredFile>&,
                                                                std::string_view,
                                                                const std::function<std::optional<bool>(std::size_t)>&);
template std::optional<RecordPosition> keyedPosition<cs_Vcsdef_>(
    const std::string&, const std::shared_ptr<const StoredFile>&, std::string_view,
    const std::function<std::optional<bool>(std::size_t)>&);

// Eight bytes at a time; setting bit 5 of each byte folds the letters, and the few other pairs that it joins only
// share a hash.
std::uint64_t CS_foldedHash(std::string_view text) {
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

bool sealIndex(const std::string& dictionaryPath, std::string& index) {
    const std::optional<FileStamp> dictionary = CS_fileStamp(dictionaryPath);
    if (index.size() < sizeof(IndexHeader) || !dictionary) return false;
    IndexHeader header;
    std::memcpy(&header, index.data(), sizeof header);
    header.dictionary = *dictionary;
    std::memcpy(index.data(), &header, sizeof header);
    if (const std::optional<IndexLayout> layout = IndexLayout::of(header, index.size()))
        seal(index, *layout, header.blockCount, header.dictionaryMagic == kindOf<cs_Csdef_>().magic);
    return true;
}

std::string indexPath(const std::string& dictionaryPath) { return dictionaryPath + ".index"; }

template <class Record>
void removeIndex(const std::string& dictionaryPath) {
    if constexpr (kIndexed<Record>) unlink(indexPath(dictionaryPath).c_str());
}

template <class Record>
void writeIndex(const std::string& dictionaryPath, std::string_view records) {
    if constexpr (kIndexed<Record>) {
        using Entry = EntryOf<Record>;
        const ErrorKept kept;
        const bool isDone = guardMemory([&] {
            const std::optional<std::vector<Entry>> entries = entriesOf<Record>(records);
            if (!entries) return false;
            std::string tables;
            if constexpr (Transformation<Record>) {
                tables = tablesOf(*entries).value_or("");
            } else {
                tables = keyTableOf<Record>(records).value_or("");
            }
            IndexHeader header{};
            header.magic = kIndexMagic;
            header.dictionaryMagic = kindOf<Record>().magic;
            header.entrySize = sizeof(Entry);
            header.count = static_cast<std::uint32_t>(entries->size());
            constexpr std::size_t kPerBlock = kIndexBlock / sizeof(Entry);
            header.tableBlocks = static_cast<std::uint32_t>(tables.size() / kIndexBlock);
            header.blockCount =
                static_cast<std::uint32_t>((entries->size() + kPerBlock - 1) / kPerBlock + header.tableBlocks);
            std::string bytes(sizeof header + header.blockCount * sizeof(BlockRow), '\0');
            bytes.resize((bytes.size() + kIndexBlock - 1) / kIndexBlock * kIndexBlock, '\0');
            for (std::size_t first = 0; first < entries->size(); first += kPerBlock) {
                const std::size_t inBlock = std::min(kPerBlock, entries->size() - first);
                bytes.append(reinterpret_cast<const char*>(entries->data() + first), inBlock * sizeof(Entry));
                bytes.append(kIndexBlock - inBlock * sizeof(Entry), '\0');
            }
            bytes += tables;
            std::memcpy(bytes.data(), &header, sizeof header);
            return sealIndex(dictionaryPath, bytes) && rewriteFile(indexPath(dictionaryPath), bytes) == 0;
        });
        if (!isDone) removeIndex<Record>(dictionaryPath);
    }
}

template <class Record>
typename Dictionary<Record>::Scan scanSummaries(const std::string& path,
                                                const std::function<bool(const TransformationSummary&)>& visit,
                                                std::shared_ptr<const void>* keeper) {
    if (const std::shared_ptr<const IndexFile> index = IndexFile::open<Record>(path, FileReading::Whole)) {
        std::vector<std::span<const TransformationSummary>> blocks;
        for (std::size_t block = 0; block < index->blockCount(); ++block) {
            const std::optional<std::string_view> entries = index->entries(block);
            const auto summaries = entries ? summariesOf(*entries) : std::nullopt;
            if (!summaries) break;
            blocks.push_back(*summaries);
        }
        if (blocks.size() == index->blockCount() && fitsRecords<Record>(path, *index)) {
            if (keeper) *keeper = index;
            for (const std::span<const TransformationSummary> summaries : blocks) {
                for (const TransformationSummary& summary : summaries) {
                    if (!visit(summary)) return Dictionary<Record>::Scan::Done;
                }
            }
            return Dictionary<Record>::Scan::Done;
        }
    }
    if (keeper) keeper->reset();
    return Dictionary<Record>::scan(path, [&](const Record& record) { return visit(summaryOf(record)); });
}

std::size_t TransformationTables::count() const { return m_index->count(); }

std::optional<std::span<const TransformationSummary>> TransformationTables::block(std::size_t block) const {
    if (block >= m_index->blockCount()) return std::nullopt;
    const std::optional<std::string_view> entries = m_index->entries(block);
    if (!entries) return std::nullopt;
    const std::span summaries(reinterpret_cast<const TransformationSummary*>(entries->data()),
                              entries->size() / sizeof(TransformationSummary));
    if (!m_isSound[block]) {
        if (!summariesOf(*entries)) return std::nullopt;
        m_isSound[block] = true;
    }
    return summaries;
}

std::optional<std::span<const std::uint32_t>> TransformationTables::words(std::size_t at, std::size_t count) const {
    if (count == 0) return std::span<const std::uint32_t>();
    const std::optional<std::string_view> bytes =
        m_index->blockBytes(m_index->blockCount() * kIndexBlock + sizeof(TableDirectory) + at * sizeof(std::uint32_t),
                            count * sizeof(std::uint32_t));
    if (!bytes) return std::nullopt;
    return std::span(reinterpret_cast<const std::uint32_t*>(bytes->data()), count);
}

std::optional<int> TransformationTables::findName(std::string_view name) const {
    const auto positionAt = [&](std::size_t slot) -> std::optional<std::uint32_t> {
        const auto word = words(slot, 1);
        return word ? std::optional((*word)[0]) : std::nullopt;
    };
    const auto isNameAt = [&](std::uint32_t position) -> std::optional<bool> {
        if (position >= count()) return std::nullopt;
        const auto summaries = block(position / kSummariesPerBlock);
        if (!summaries) return std::nullopt;
        return equalsNoCase((*summaries)[position % kSummariesPerBlock].key, name);
    };
    return probeNameSlots(name, m_nameSlots, count(), positionAt, isNameAt);
}

std::optional<std::pair<std::size_t, std::size_t>> TransformationTables::rowsOf(std::string_view datum) const {
    const std::size_t bucket = CS_foldedHash(datum) & (m_datumBuckets - 1);
    const auto ends = words(m_nameSlots + bucket, 2);
    if (!ends || (*ends)[0] > (*ends)[1] || (*ends)[1] > m_datumRows) return std::nullopt;
    return std::pair<std::size_t, std::size_t>{(*ends)[0], (*ends)[1]};
}

std::optional<std::size_t> TransformationTables::touchingCount(std::string_view datum) const {
    const auto ends = rowsOf(datum);
    if (!ends) return std::nullopt;
    return ends->second - ends->first;
}

std::optional<std::span<const std::int32_t>> TransformationTables::touching(std::string_view datum) const {
    const auto ends = rowsOf(datum);
    if (!ends) return std::nullopt;
    const auto rows = words(m_nameSlots + m_datumBuckets + 1 + ends->first, ends->second - ends->first);
    if (!rows) return std::nullopt;
    // What a search of the rows relies on: each is an entry's position, in order.
    for (std::size_t i = 0; i < rows->size(); ++i) {
        if ((*rows)[i] >= count() || (i > 0 && (*rows)[i] <= (*rows)[i - 1])) return std::nullopt;
    }
    return std::span(reinterpret_cast<const std::int32_t*>(rows->data()), rows->size());
}

template <class Record>
std::optional<TransformationTables> transformationTables(const std::string& dictionaryPath) {
    TransformationTables tables;
    tables.m_index = IndexFile::open<Record>(dictionaryPath, FileReading::Blocks);
    const IndexFile* index = tables.m_index.get();
    if (!index || index->tableBlocks() == 0 || index->file()->size() > kLargestReadInPlace ||
        index->count() > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    const std::optional<std::string_view> head =
        index->blockBytes(index->blockCount() * kIndexBlock, sizeof(TableDirectory));
    if (!head) return std::nullopt;
    TableDirectory directory;
    std::memcpy(&directory, head->data(), sizeof directory);
    const std::size_t words = std::size_t{directory.nameSlots} + directory.datumBuckets + 1 + directory.datumRows;
    if (!std::has_single_bit(directory.nameSlots) || directory.nameSlots <= index->count() ||
        !std::has_single_bit(directory.datumBuckets) || directory.datumRows > 2 * index->count() ||
        sizeof directory + words * sizeof(std::uint32_t) > index->tableBlocks() * kIndexBlock)
        return std::nullopt;
    // The records are checked by their named keys, which the directory keeps a checksum of: the entries that hold them
    // need not be read. The dictionary's status is asked once, after the blocks that hold them are read.
    constexpr StoredFile::Check kLater = StoredFile::Check::Later;
    const std::shared_ptr<const StoredFile> dictionary = dictionaryOf<Record>(dictionaryPath, index->count(), kLater);
    if (!dictionary) return std::nullopt;
    if (namedKeysChecksum(index->count(),
                          [&](std::size_t position) { return storedKeyAt<Record>(*dictionary, position, kLater); }) !=
            directory.namedKeys ||
        !dictionary->confirm())
        return std::nullopt;
    tables.m_nameSlots = directory.nameSlots;
    tables.m_datumBuckets = directory.datumBuckets;
    tables.m_datumRows = directory.datumRows;
    tables.m_isSound.assign(index->blockCount(), false);
    return tables;
}

template std::optional<TransformationTables> transformationTables<cs_GeodeticTransform_>(const std::string&);
template std::optional<TransformationTables> transformationTables<cs_VerticalTransform_>(const std::string&);

NumberLookUp SystemNumbers::find(std::uint32_t epsg) const {
    const auto lowerBound = [epsg](std::string_view entries) {
        std::size_t low = 0, high = entries.size() / sizeof(SystemNumber);
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            std::uint32_t number;
            std::memcpy(&number, entries.data() + middle * sizeof(SystemNumber), sizeof number);
            if (number < epsg) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    };
    if (!m_index) {
        const auto found = std::ranges::lower_bound(m_owned, epsg, {}, &SystemNumber::epsg);
        return {true, found != m_owned.end() && found->epsg == epsg ? std::optional(*found) : std::nullopt};
    }
    const IndexFile& index = *m_index;
    // The first block that begins at the number or beyond it; the number's first entry ends the block before or
    // begins this one.
    std::size_t low = 0, high = index.blockCount();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (index.row(middle).first < epsg) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // A block found sound stays so: its bytes are those that its checksum was found right for.
    if (m_isSound.size() != index.blockCount()) m_isSound.assign(index.blockCount(), false);
    for (std::size_t block = low == 0 ? 0 : low - 1; block < index.blockCount() && block <= low; ++block) {
        const std::optional<std::string_view> entries = index.entries(block);
        if (!entries || (!m_isSound[block] && !isSound(index, block, *entries))) return {false, std::nullopt};
        m_isSound[block] = true;
        const std::size_t at = lowerBound(*entries);
        if (at * sizeof(SystemNumber) < entries->size()) {
            SystemNumber number;
            std::memcpy(&number, entries->data() + at * sizeof number, sizeof number);
            return {true, number.epsg == epsg ? std::optional(number) : std::nullopt};
        }
    }
    return {true, std::nullopt};
}

std::optional<std::vector<SystemNumber>> SystemNumbers::all() const {
    if (!m_index) return m_owned;
    std::vector<SystemNumber> numbers(m_index->count());
    std::size_t filled = 0;
    for (std::size_t block = 0; block < m_index->blockCount(); ++block) {
        const std::optional<std::string_view> entries = m_index->entries(block);
        if (!entries || !isSound(*m_index, block, *entries)) return std::nullopt;
        std::memcpy(static_cast<void*>(numbers.data() + filled), entries->data(), entries->size());
        filled += entries->size() / sizeof(SystemNumber);
    }
    return numbers;
}

bool SystemNumbers::isCurrent(const std::string& dictionaryPath) const {
    return !m_index || m_index->isOfDictionary(dictionaryPath);
}

std::optional<SystemNumbers> systemNumbers(const std::string& dictionaryPath, bool useIndex) {
    using Systems = Dictionary<cs_Csdef_>;
    SystemNumbers numbers;
    if (useIndex && (numbers.m_index = IndexFile::open<cs_Csdef_>(dictionaryPath, FileReading::Blocks))) return numbers;
    std::uint32_t position = 0;
    const auto add = [&](const cs_Csdef_& system) {
        if (system.epsgCode != 0) {
            SystemNumber& number = numbers.m_owned.emplace_back();
            number.epsg = static_cast<std::uint32_t>(system.epsgCode);
            setText(number.key, textOf(system.key));
            number.position = position;
        }
        ++position;
        return true;
    };
    if (Systems::scan(dictionaryPath, add) == Systems::Scan::Damaged) return std::nullopt;
    sortByNumber(numbers.m_owned);
    return numbers;
}

bool systemCarries(const std::string& dictionaryPath, const SystemNumber& number) {
    const ErrorKept kept;
    const DictionaryFile<cs_Csdef_> file(dictionaryPath);
    if (!file || number.position >= file.count()) return false;
    const std::string_view key = textOf(number.key);
    // A get takes the first of the records of a key.
    if (file.isFirstOf(number.position, key) != true) return false;
    cs_Csdef_ system;
    if (!file.read(number.position, system) || static_cast<std::uint32_t>(system.epsgCode) != number.epsg ||
        textOf(system.key) != key)
        return false;
    // The system is about to be read by its key.
    file.notePlace(key, number.position);
    return true;
}

template <class Record>
bool isIndexCurrent(const std::string& dictionaryPath) {
    return IndexFile::open<Record>(dictionaryPath, Transformation<Record> ? FileReading::Whole : FileReading::Blocks) !=
           nullptr;
}

template bool isIndexCurrent<cs_Csdef_>(const std::string&);
template bool isIndexCurrent<cs_GeodeticTransform_>(const std::string&);

#define INDEXED(Record)                                    \
    template void removeIndex<Record>(const std::string&); \
    template void writeIndex<Record>(const std::string&, std::string_view);
INDEXED(cs_Csdef_)
INDEXED(cs_Dtdef_)
INDEXED(cs_Eldef_)
INDEXED(cs_GeodeticPath_)
INDEXED(cs_GeodeticTransform_)
INDEXED(cs_Vcsdef_)
INDEXED(cs_Vdtdef_)
INDEXED(cs_VerticalTransform_)
#undef INDEXED

template Dictionary<cs_GeodeticTransform_>::Scan scanSummaries<cs_GeodeticTransform_>(
    const std::string&, const std::function<bool(const TransformationSummary&)>&, std::shared_ptr<const void>*);
template Dictionary<cs_VerticalTransform_>::Scan scanSummaries<cs_VerticalTransform_>(
    const std::string&, const std::function<bool(const TransformationSummary&)>&, std::shared_ptr<const void>*);
