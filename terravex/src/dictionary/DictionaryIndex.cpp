#include "dictionary/DictionaryIndex.h"

#include <terravex/dictionary/Dictionary.h>
#include <terravex/support/FileSeal.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <span>

#include "dictionary/DictionaryFile.h"
#include "dictionary/FileCache.h"
#include "dictionary/StoredRecord.h"

namespace {

// An index: this header, a table with a row for each block of entries, and the blocks. Each block is as long as the
// blocks that files are read by and holds as many whole entries as fit, the rest zero, so that a look-up reads and
// checks the blocks that it needs and no others.
struct IndexHeader {
    std::uint32_t magic;
    std::uint32_t dictionaryMagic;
    std::uint32_t entrySize;
    std::uint32_t count;
    FileStamp dictionary;  // as it was when the index was made of it
    std::uint32_t blockCount;
    std::uint32_t reserved;
    std::uint64_t checksum;  // of the header before it and of the table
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

template <class Record>
constexpr bool kIndexed = Transformation<Record> || std::is_same_v<Record, cs_Csdef_>;

template <class Record>
using EntryOf = std::conditional_t<Transformation<Record>, TransformationSummary, SystemNumber>;

// A transformations' index is read whole to be built from; a look-up by number reads a block of the systems' index.
template <class Record>
constexpr FileReading kIndexReading = Transformation<Record> ? FileReading::Whole : FileReading::Blocks;

bool isText(const char* field, std::size_t size) { return strnlen(field, size) < size; }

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

void sortByNumber(std::vector<SystemNumber>& numbers) { std::ranges::stable_sort(numbers, {}, &SystemNumber::epsg); }

// The entries of the index of these records; nothing when one of them cannot be read.
template <class Record>
std::optional<std::vector<EntryOf<Record>>> entriesOf(std::string_view records) {
    std::vector<EntryOf<Record>> entries;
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
    return entries;
}

// Where the parts of an index stand, as its header gives them; nothing when they do not fit the file's length.
struct IndexLayout {
    std::size_t perBlock, tableEnd, blocksStart;

    static std::optional<IndexLayout> of(const IndexHeader& header, std::size_t fileSize) {
        if (header.entrySize == 0 || header.entrySize > kIndexBlock) return std::nullopt;
        const std::size_t perBlock = kIndexBlock / header.entrySize;
        const std::size_t blocks = (std::size_t{header.count} + perBlock - 1) / perBlock;
        if (header.blockCount != blocks || fileSize / kIndexBlock < blocks) return std::nullopt;
        const std::size_t tableEnd = sizeof(IndexHeader) + blocks * sizeof(BlockRow);
        const std::size_t blocksStart = (tableEnd + kIndexBlock - 1) / kIndexBlock * kIndexBlock;
        if (fileSize != blocksStart + blocks * kIndexBlock) return std::nullopt;
        return IndexLayout{perBlock, tableEnd, blocksStart};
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
        const BlockRow row{CS_checksum(entries), isOfSystems ? firstNumberOf(entries) : 0, 0};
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
    template <class Record>
    static std::shared_ptr<const IndexFile> open(const std::string& dictionaryPath);

    const std::string& path() const { return m_path; }
    const std::shared_ptr<const StoredFile>& file() const { return m_file; }
    std::size_t count() const { return m_header.count; }
    std::size_t blockCount() const { return m_rows.size(); }
    std::size_t entrySize() const { return m_header.entrySize; }
    const BlockRow& row(std::size_t block) const { return m_rows[block]; }

    // The entries of the block as they stand in the file, once its checksum is found right; nothing when it cannot be
    // read as it was written.
    std::optional<std::string_view> entries(std::size_t block) const {
        const std::optional<std::string_view> bytes =
            m_file->bytesAt(m_layout.blocksStart + block * kIndexBlock, kIndexBlock);
        if (!bytes) return std::nullopt;
        if (!m_isChecked[block]) {
            if (CS_checksum(*bytes) != m_rows[block].checksum) return std::nullopt;
            m_isChecked[block] = true;
        }
        const std::size_t inBlock = std::min(m_layout.perBlock, count() - block * m_layout.perBlock);
        return bytes->substr(0, inBlock * entrySize());
    }

private:
    std::string m_path;
    std::shared_ptr<const StoredFile> m_file;
    IndexHeader m_header;
    IndexLayout m_layout;
    std::vector<BlockRow> m_rows;
    mutable std::vector<bool> m_isChecked;
};

template <class Record>
std::shared_ptr<const IndexFile> IndexFile::open(const std::string& dictionaryPath) {
    using Entry = EntryOf<Record>;
    const std::optional<FileStamp> dictionary = CS_fileStamp(dictionaryPath);
    if (!dictionary) return nullptr;
    auto index = std::make_shared<IndexFile>();
    index->m_path = indexPath(dictionaryPath);
    index->m_file = cachedFile(index->m_path, kIndexReading<Record>);
    const std::shared_ptr<const StoredFile>& file = index->m_file;
    const std::optional<std::string_view> head = file ? file->bytesAt(0, sizeof(IndexHeader)) : std::nullopt;
    if (!head) return nullptr;
    IndexHeader& header = index->m_header;
    std::memcpy(&header, head->data(), sizeof header);
    if (header.magic != kIndexMagic || header.dictionaryMagic != kindOf<Record>().magic ||
        header.entrySize != sizeof(Entry) || !CS_isStampOf(header.dictionary, *dictionary))
        return nullptr;
    const std::optional<IndexLayout> layout = IndexLayout::of(header, file->size());
    const std::optional<std::string_view> table =
        layout ? file->bytesAt(sizeof header, layout->tableEnd - sizeof header) : std::nullopt;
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

// Whether the summaries, as they stand in the blocks of the index, are those of the file's records: as many, with sound
// texts, and with the keys of the first, the middle and the last record.
template <class Record>
bool agrees(const std::string& dictionaryPath, const IndexFile& index, std::span<const std::string_view> blocks) {
    const std::size_t count = index.count();
    const std::shared_ptr<const StoredFile> file = cachedFile(dictionaryPath);
    if (!file || file->size() < kMagicSize || file->size() - kMagicSize != count * sizeof(Record) ||
        file->bytesAt(0, kMagicSize) != magicBytes(kindOf<Record>()))
        return false;
    for (const std::string_view summaries : blocks) {
        for (std::size_t at = 0; at < summaries.size(); at += sizeof(TransformationSummary)) {
            const char* summary = summaries.data() + at;
            if (!isText(summary + offsetof(TransformationSummary, key), kLongKeySize) ||
                !isText(summary + offsetof(TransformationSummary, sourceDatum), kKeySize) ||
                !isText(summary + offsetof(TransformationSummary, targetDatum), kKeySize))
                return false;
        }
    }
    if (count == 0) return true;
    for (const std::size_t position : {std::size_t{0}, count / 2, count - 1}) {
        const std::optional<std::string_view> stored =
            file->bytesAt(kMagicSize + position * sizeof(Record), sizeof(Record::key));
        const std::optional<std::string_view> summary = entryAt(index, position);
        if (!stored || !summary) return false;
        const StoredKey<Record> key(stored->data());
        if (std::string_view(key) != summary->data() + offsetof(TransformationSummary, key)) return false;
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

}  // namespace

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
            IndexHeader header{};
            header.magic = kIndexMagic;
            header.dictionaryMagic = kindOf<Record>().magic;
            header.entrySize = sizeof(Entry);
            header.count = static_cast<std::uint32_t>(entries->size());
            constexpr std::size_t kPerBlock = kIndexBlock / sizeof(Entry);
            header.blockCount = static_cast<std::uint32_t>((entries->size() + kPerBlock - 1) / kPerBlock);
            std::string bytes(sizeof header + header.blockCount * sizeof(BlockRow), '\0');
            bytes.resize((bytes.size() + kIndexBlock - 1) / kIndexBlock * kIndexBlock, '\0');
            for (std::size_t first = 0; first < entries->size(); first += kPerBlock) {
                const std::size_t inBlock = std::min(kPerBlock, entries->size() - first);
                bytes.append(reinterpret_cast<const char*>(entries->data() + first), inBlock * sizeof(Entry));
                bytes.append(kIndexBlock - inBlock * sizeof(Entry), '\0');
            }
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
    if (const std::shared_ptr<const IndexFile> index = IndexFile::open<Record>(path)) {
        std::vector<std::string_view> blocks;
        for (std::size_t block = 0; block < index->blockCount(); ++block) {
            const std::optional<std::string_view> entries = index->entries(block);
            if (!entries) break;
            blocks.push_back(*entries);
        }
        if (blocks.size() == index->blockCount() && agrees<Record>(path, *index, blocks)) {
            if (keeper) *keeper = index;
            // The blocks stand in memory of the index's own, aligned to a page, and the summaries are whole objects.
            for (const std::string_view summaries : blocks) {
                for (std::size_t at = 0; at < summaries.size(); at += sizeof(TransformationSummary)) {
                    if (!visit(*reinterpret_cast<const TransformationSummary*>(summaries.data() + at))) break;
                }
            }
            return Dictionary<Record>::Scan::Done;
        }
    }
    if (keeper) keeper->reset();
    return Dictionary<Record>::scan(path, [&](const Record& record) { return visit(summaryOf(record)); });
}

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
    for (std::size_t block = low == 0 ? 0 : low - 1; block < index.blockCount() && block <= low; ++block) {
        const std::optional<std::string_view> entries = index.entries(block);
        if (!entries || !isSound(index, block, *entries)) return {false, std::nullopt};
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

bool SystemNumbers::isCurrent() const {
    return !m_index || cachedFile(m_index->path(), kIndexReading<cs_Csdef_>) == m_index->file();
}

std::optional<SystemNumbers> systemNumbers(const std::string& dictionaryPath, bool useIndex) {
    using Systems = Dictionary<cs_Csdef_>;
    SystemNumbers numbers;
    if (useIndex && (numbers.m_index = IndexFile::open<cs_Csdef_>(dictionaryPath))) return numbers;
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
    if (number.position > 0) {
        const std::optional<int> order = file.compareAt(number.position - 1, key);
        if (!order || *order == 0) return false;
    }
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
    return IndexFile::open<Record>(dictionaryPath) != nullptr;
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
