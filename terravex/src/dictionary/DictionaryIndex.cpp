#include "dictionary/DictionaryIndex.h"

#include <sys/stat.h>
#include <terravex/dictionary/Dictionary.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <span>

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
// the checks against the records are for.
std::uint64_t checksum(std::string_view bytes) {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15;
    std::uint64_t sum = 0x243f6a8885a308d3 ^ bytes.size();
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        sum = std::rotl((sum ^ word) * kMultiplier, 29);
    }
    for (; i < bytes.size(); ++i) sum = std::rotl((sum ^ static_cast<unsigned char>(bytes[i])) * kMultiplier, 29);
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

bool sameChange(const IndexHeader& header, const struct stat& dictionary) {
    return header.dictionarySize == static_cast<std::uint64_t>(dictionary.st_size) &&
           header.dictionaryChangeSeconds == dictionary.st_mtim.tv_sec &&
           header.dictionaryChangeNanoseconds == dictionary.st_mtim.tv_nsec;
}

// The entries of a dictionary's index when it is whole, of the kind, and made of the dictionary as it now stands.
template <class Record>
std::optional<std::vector<EntryOf<Record>>> readIndex(const std::string& dictionaryPath) {
    using Entry = EntryOf<Record>;
    struct stat dictionary;
    if (stat(dictionaryPath.c_str(), &dictionary) != 0) return std::nullopt;
    const std::shared_ptr<const std::string_view> bytes = cachedFile(indexPath(dictionaryPath));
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
    std::vector<Entry> entries(header.count);
    std::memcpy(static_cast<void*>(entries.data()), bytes->data() + sizeof header, entries.size() * sizeof(Entry));
    return entries;
}

// Whether the summaries are those of the file's records: as many, with sound texts, and with the keys of the first,
// the middle and the last record.
template <class Record>
bool agrees(const std::string& dictionaryPath, std::span<const TransformationSummary> summaries) {
    const std::shared_ptr<const std::string_view> bytes = cachedFile(dictionaryPath);
    if (!bytes || bytes->size() < kMagicSize || bytes->size() - kMagicSize != summaries.size() * sizeof(Record) ||
        bytes->substr(0, kMagicSize) != magicBytes(kindOf<Record>()))
        return false;
    const bool soundTexts = std::ranges::all_of(summaries, [](const TransformationSummary& summary) {
        return isText(summary.key, sizeof summary.key) && isText(summary.sourceDatum, sizeof summary.sourceDatum) &&
               isText(summary.targetDatum, sizeof summary.targetDatum);
    });
    if (!soundTexts) return false;
    if (summaries.empty()) return true;
    for (const std::size_t position : {std::size_t{0}, summaries.size() / 2, summaries.size() - 1}) {
        const StoredKey<Record> key(bytes->data() + kMagicSize + position * sizeof(Record));
        if (std::string_view(key) != textOf(summaries[position].key)) return false;
    }
    return true;
}

bool soundNumbers(std::span<const SystemNumber> numbers) {
    const bool soundEach = std::ranges::all_of(numbers, [](const SystemNumber& number) {
        return number.epsg != 0 && isText(number.key, sizeof number.key) && number.key[0] != '\0';
    });
    return soundEach && std::ranges::is_sorted(numbers, {}, &SystemNumber::epsg);
}

// Leaves the error that the caller reported as it was.
class ErrorKept {
public:
    ErrorKept() : m_code(CS_lastErrorCode) {
        std::memcpy(m_message, CS_lastErrorMessage, sizeof m_message);
        std::memcpy(m_name, CS_errorName, sizeof m_name);
    }
    ErrorKept(const ErrorKept&) = delete;
    ErrorKept& operator=(const ErrorKept&) = delete;
    ~ErrorKept() {
        CS_lastErrorCode = m_code;
        std::memcpy(CS_lastErrorMessage, m_message, sizeof m_message);
        std::memcpy(CS_errorName, m_name, sizeof m_name);
    }

private:
    Error m_code;
    char m_message[sizeof CS_lastErrorMessage];
    char m_name[sizeof CS_errorName];
};

}  // namespace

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
        struct stat dictionary;
        if (!entries || stat(dictionaryPath.c_str(), &dictionary) != 0) return;
        const IndexHeader header{kIndexMagic,
                                 kindOf<Record>().magic,
                                 sizeof(EntryOf<Record>),
                                 static_cast<std::uint32_t>(entries->size()),
                                 static_cast<std::uint64_t>(dictionary.st_size),
                                 dictionary.st_mtim.tv_sec,
                                 dictionary.st_mtim.tv_nsec};
        std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
        bytes.append(reinterpret_cast<const char*>(entries->data()), entries->size() * sizeof(EntryOf<Record>));
        const std::uint64_t sum = checksum(bytes);
        bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
        if (rewriteFile(indexPath(dictionaryPath), bytes) != 0) removeIndex<Record>(dictionaryPath);
    }
}

template <class Record>
typename Dictionary<Record>::Scan scanSummaries(const std::string& path,
                                                const std::function<bool(const TransformationSummary&)>& visit) {
    if (const auto summaries = readIndex<Record>(path); summaries && agrees<Record>(path, *summaries)) {
        for (const TransformationSummary& summary : *summaries) {
            if (!visit(summary)) break;
        }
        return Dictionary<Record>::Scan::Done;
    }
    return Dictionary<Record>::scan(path, [&](const Record& record) { return visit(summaryOf(record)); });
}

std::optional<std::vector<SystemNumber>> systemNumbers(const std::string& dictionaryPath, bool useIndex) {
    using Systems = Dictionary<cs_Csdef_>;
    if (useIndex) {
        if (auto numbers = readIndex<cs_Csdef_>(dictionaryPath); numbers && soundNumbers(*numbers)) return numbers;
    }
    std::vector<SystemNumber> numbers;
    const auto add = [&](const cs_Csdef_& system) {
        if (system.epsgCode != 0) {
            SystemNumber& number = numbers.emplace_back();
            number.epsg = static_cast<std::uint32_t>(system.epsgCode);
            setText(number.key, textOf(system.key));
        }
        return true;
    };
    if (Systems::scan(dictionaryPath, add) == Systems::Scan::Damaged) return std::nullopt;
    sortByNumber(numbers);
    return numbers;
}

bool systemCarries(const std::string& dictionaryPath, std::string_view key, std::uint32_t epsg) {
    const std::shared_ptr<const std::string_view> bytes = cachedFile(dictionaryPath);
    if (!bytes || bytes->size() < kMagicSize) return false;
    const std::string_view records = bytes->substr(kMagicSize);
    const std::string_view whole = records.substr(0, records.size() - records.size() % sizeof(cs_Csdef_));
    const RecordPosition position = CS_fileBinSearch(whole, sizeof(cs_Csdef_), [key](const char* record) {
        return CS_strCmpNoCase(StoredKey<cs_Csdef_>(record), key);
    });
    cs_Csdef_ system;
    const ErrorKept kept;
    return position.found && DictionaryReadRecord(whole.data() + position.index * sizeof(cs_Csdef_), system) &&
           static_cast<std::uint32_t>(system.epsgCode) == epsg && textOf(system.key) == key;
}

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
