#include "dictionary/DictionaryIndex.h"

#include <sys/stat.h>
#include <terravex/dictionary/Dictionary.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <span>

#include "dictionary/DictionaryFile.h"
#include "dictionary/FileCache.h"
#include "dictionary/StoredRecord.h"

namespace {

// An index: this header, the entries, and a checksum of all that goes before it.
struct IndexHeader {
    std::uint32_t magic;
    std::uint32_t dictionaryMagic;
    std::uint32_t entrySize;
    std::uint32_t count;
    std::uint64_t dictionarySize;
    std::int64_t dictionaryChangeSeconds;
    std::int64_t dictionaryChangeNanoseconds;
};
static_assert(sizeof(IndexHeader) == 40);

constexpr std::uint32_t kIndexMagic = 0x58444e49;  // "INDX" in a little-endian file
constexpr std::size_t kChecksumSize = sizeof(std::uint64_t);

template <class Record>
constexpr bool kIndexed = Transformation<Record> || std::is_same_v<Record, cs_Csdef_>;

template <class Record>
using EntryOf = std::conditional_t<Transformation<Record>, TransformationSummary, SystemNumber>;

// Not a hash of any standard: it need only tell a damaged index, not withstand a crafted one, which the stamp and
// the checks against the records are for. Four lanes, so that the words do not wait for each other.
std::uint64_t checksum(std::string_view bytes) {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15;
    const auto mix = [](std::uint64_t sum, std::uint64_t word) { return std::rotl((sum ^ word) * kMultiplier, 29); };
    std::uint64_t lanes[4] = {0x243f6a8885a308d3 ^ bytes.size(), 0x13198a2e03707344, 0xa4093822299f31d0,
                              0x082efa98ec4e6c89};
    std::size_t i = 0;
    for (; i + sizeof lanes <= bytes.size(); i += sizeof lanes) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + i, sizeof words);
        for (int lane = 0; lane < 4; ++lane) lanes[lane] = mix(lanes[lane], words[lane]);
    }
    std::uint64_t sum = mix(mix(mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
    for (; i < bytes.size(); ++i) sum = mix(sum, static_cast<unsigned char>(bytes[i]));
    return sum;
}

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
        }
    }
    if constexpr (!Transformation<Record>) sortByNumber(entries);
    return entries;
}

// A copy that keeps the times of its files, as an installation does, may keep them to the second only.
bool sameChange(const IndexHeader& header, const struct stat& dictionary) {
    return header.dictionarySize == static_cast<std::uint64_t>(dictionary.st_size) &&
           header.dictionaryChangeSeconds == dictionary.st_mtim.tv_sec &&
           (header.dictionaryChangeNanoseconds == dictionary.st_mtim.tv_nsec || dictionary.st_mtim.tv_nsec == 0);
}

// The entries of a dictionary's index as they stand in the file read whole, when it is whole, of the kind, and made of
// the dictionary as it now stands.
struct IndexEntries {
    std::shared_ptr<const StoredFile> file;
    std::string_view bytes;
};

template <class Record>
std::optional<IndexEntries> readIndex(const std::string& dictionaryPath) {
    using Entry = EntryOf<Record>;
    struct stat dictionary;
    if (stat(dictionaryPath.c_str(), &dictionary) != 0) return std::nullopt;
    std::shared_ptr<const StoredFile> file = cachedFile(indexPath(dictionaryPath), FileReading::Whole);
    const std::optional<std::string_view> bytes = file ? file->held() : std::nullopt;
    if (!bytes || bytes->size() < sizeof(IndexHeader) + kChecksumSize) return std::nullopt;
    IndexHeader header;
    std::memcpy(&header, bytes->data(), sizeof header);
    if (header.magic != kIndexMagic || header.dictionaryMagic != kindOf<Record>().magic ||
        header.entrySize != sizeof(Entry) || !sameChange(header, dictionary) ||
        bytes->size() != sizeof header + std::size_t{header.count} * sizeof(Entry) + kChecksumSize)
        return std::nullopt;
    const std::string_view covered = bytes->substr(0, bytes->size() - kChecksumSize);
    std::uint64_t stored;
    std::memcpy(&stored, bytes->data() + covered.size(), sizeof stored);
    if (stored != checksum(covered)) return std::nullopt;
    const std::string_view entries = covered.substr(sizeof header);
    return IndexEntries{std::move(file), entries};
}

// Whether the summaries, as they stand in the index, are those of the file's records: as many, with sound texts, and
// with the keys of the first, the middle and the last record.
template <class Record>
bool agrees(const std::string& dictionaryPath, std::string_view summaries) {
    const std::size_t count = summaries.size() / sizeof(TransformationSummary);
    const std::shared_ptr<const StoredFile> file = cachedFile(dictionaryPath);
    if (!file || file->size() < kMagicSize || file->size() - kMagicSize != count * sizeof(Record) ||
        file->bytesAt(0, kMagicSize) != magicBytes(kindOf<Record>()))
        return false;
    for (std::size_t at = 0; at < summaries.size(); at += sizeof(TransformationSummary)) {
        const char* summary = summaries.data() + at;
        if (!isText(summary + offsetof(TransformationSummary, key), kLongKeySize) ||
            !isText(summary + offsetof(TransformationSummary, sourceDatum), kKeySize) ||
            !isText(summary + offsetof(TransformationSummary, targetDatum), kKeySize))
            return false;
    }
    if (count == 0) return true;
    for (const std::size_t position : {std::size_t{0}, count / 2, count - 1}) {
        const std::optional<std::string_view> stored =
            file->bytesAt(kMagicSize + position * sizeof(Record), sizeof(Record::key));
        if (!stored) return false;
        const StoredKey<Record> key(stored->data());
        if (std::string_view(key) != summaries.data() + position * sizeof(TransformationSummary)) return false;
    }
    return true;
}

// Whether the numbers of an index's entries, as they stand in the file, are ordered and none is 0, which the search
// needs; a key is checked where it is found.
bool areOrdered(std::string_view entries) {
    std::uint32_t previous = 1;
    for (std::size_t at = offsetof(SystemNumber, epsg); at < entries.size(); at += sizeof(SystemNumber)) {
        std::uint32_t epsg;
        std::memcpy(&epsg, entries.data() + at, sizeof epsg);
        if (epsg < previous) return false;
        previous = epsg;
    }
    return true;
}

}  // namespace

bool sealIndex(const std::string& dictionaryPath, std::string& index) {
    struct stat dictionary;
    if (index.size() < sizeof(IndexHeader) + kChecksumSize || stat(dictionaryPath.c_str(), &dictionary) != 0)
        return false;
    IndexHeader header;
    std::memcpy(&header, index.data(), sizeof header);
    header.dictionarySize = static_cast<std::uint64_t>(dictionary.st_size);
    header.dictionaryChangeSeconds = dictionary.st_mtim.tv_sec;
    header.dictionaryChangeNanoseconds = dictionary.st_mtim.tv_nsec;
    std::memcpy(index.data(), &header, sizeof header);
    const std::uint64_t sum = checksum(std::string_view(index).substr(0, index.size() - kChecksumSize));
    std::memcpy(index.data() + index.size() - kChecksumSize, &sum, sizeof sum);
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
        const ErrorKept kept;
        const std::optional<std::vector<EntryOf<Record>>> entries =
            guardMemory([&] { return entriesOf<Record>(records); });
        if (!entries) return;
        IndexHeader header{};
        header.magic = kIndexMagic;
        header.dictionaryMagic = kindOf<Record>().magic;
        header.entrySize = sizeof(EntryOf<Record>);
        header.count = static_cast<std::uint32_t>(entries->size());
        std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
        if (!entries->empty())
            bytes.append(reinterpret_cast<const char*>(entries->data()), entries->size() * sizeof(EntryOf<Record>));
        bytes.append(kChecksumSize, '\0');
        if (!sealIndex(dictionaryPath, bytes) || rewriteFile(indexPath(dictionaryPath), bytes) != 0)
            removeIndex<Record>(dictionaryPath);
    }
}

template <class Record>
typename Dictionary<Record>::Scan scanSummaries(const std::string& path,
                                                const std::function<bool(const TransformationSummary&)>& visit) {
    if (const std::optional<IndexEntries> index = readIndex<Record>(path);
        index && agrees<Record>(path, index->bytes)) {
        TransformationSummary summary;
        for (std::size_t at = 0; at < index->bytes.size(); at += sizeof summary) {
            std::memcpy(static_cast<void*>(&summary), index->bytes.data() + at, sizeof summary);
            if (!visit(summary)) break;
        }
        return Dictionary<Record>::Scan::Done;
    }
    return Dictionary<Record>::scan(path, [&](const Record& record) { return visit(summaryOf(record)); });
}

SystemNumbers::SystemNumbers(std::string indexPath, std::shared_ptr<const StoredFile> file, std::string_view entries)
    : m_indexPath(std::move(indexPath)), m_file(std::move(file)), m_entries(entries) {}

bool SystemNumbers::isCurrent() const { return !m_file || cachedFile(m_indexPath, FileReading::Whole) == m_file; }

std::size_t SystemNumbers::size() const { return m_file ? m_entries.size() / sizeof(SystemNumber) : m_owned.size(); }

SystemNumber SystemNumbers::operator[](std::size_t position) const {
    if (!m_file) return m_owned[position];
    SystemNumber number;
    std::memcpy(&number, m_entries.data() + position * sizeof number, sizeof number);
    return number;
}

std::optional<std::string> SystemNumbers::keyOf(std::uint32_t epsg) const {
    std::size_t low = 0, high = size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if ((*this)[middle].epsg < epsg) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == size()) return std::nullopt;
    const SystemNumber found = (*this)[low];
    const bool isKey = isText(found.key, sizeof found.key) && found.key[0] != '\0';
    return found.epsg == epsg && isKey ? std::optional<std::string>(textOf(found.key)) : std::nullopt;
}

std::optional<SystemNumbers> systemNumbers(const std::string& dictionaryPath, bool useIndex) {
    using Systems = Dictionary<cs_Csdef_>;
    if (useIndex) {
        if (std::optional<IndexEntries> index = readIndex<cs_Csdef_>(dictionaryPath)) {
            if (areOrdered(index->bytes))
                return SystemNumbers(indexPath(dictionaryPath), std::move(index->file), index->bytes);
        }
    }
    SystemNumbers numbers;
    const auto add = [&](const cs_Csdef_& system) {
        if (system.epsgCode != 0) {
            SystemNumber& number = numbers.m_owned.emplace_back();
            number.epsg = static_cast<std::uint32_t>(system.epsgCode);
            setText(number.key, textOf(system.key));
        }
        return true;
    };
    if (Systems::scan(dictionaryPath, add) == Systems::Scan::Damaged) return std::nullopt;
    sortByNumber(numbers.m_owned);
    return numbers;
}

bool systemCarries(const std::string& dictionaryPath, std::string_view key, std::uint32_t epsg) {
    const ErrorKept kept;
    const DictionaryFile<cs_Csdef_> file(dictionaryPath);
    const std::optional<RecordPosition> position = file ? file.find(key) : std::nullopt;
    cs_Csdef_ system;
    return position && position->found && file.read(position->index, system) &&
           static_cast<std::uint32_t>(system.epsgCode) == epsg && textOf(system.key) == key;
}

template <class Record>
bool isIndexCurrent(const std::string& dictionaryPath) {
    return readIndex<Record>(dictionaryPath).has_value();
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
    const std::string&, const std::function<bool(const TransformationSummary&)>&);
template Dictionary<cs_VerticalTransform_>::Scan scanSummaries<cs_VerticalTransform_>(
    const std::string&, const std::function<bool(const TransformationSummary&)>&);
