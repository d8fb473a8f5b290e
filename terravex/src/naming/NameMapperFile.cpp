// The text form of a name mapper.
#include <common/Ascii.h>
#include <common/Utf8.h>
#include <terravex/naming/CsvText.h>
#include <terravex/naming/NameMapper.h>
#include <terravex/support/Error.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <tuple>

namespace {

using enum CsvStatusCode;

// Takes a line, and the run of line breaks behind it, from the front of the text.
std::string_view takeLine(std::string_view& text) {
    // A run of breaks goes as one, so "a\r\n\r\nb" gives "a" and then "b", and the caller counts
    // two lines. An empty line can come back only when the text itself begins with a break.
    std::size_t end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line = text.substr(0, end);
    while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) ++end;
    text.remove_prefix(end);
    return line;
}

// Gathers the records first and hands them to the mapper in one go. A bad record ends the reading
// and its code is returned, but the records before it still go in, so a caller that wants all or
// nothing must drop the mapper.
CsvStatusCode loadLines(TcsNameMapper& mapper, std::string_view text, CsvStatus& status) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // With the mark left on, a first line that is a record would not begin with a digit and would
    // be passed over as labels.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::wstring> fields;
    std::vector<std::string_view> plainFields;
    std::vector<TcsNameMap> entries;
    entries.reserve(static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1);
    CsvStatusCode code = Ok;
    while (!text.empty() && code == Ok) {
        const std::string_view line = takeLine(text);
        status.nextLine();
        if (line.empty() || !common::isDigit(line.front())) continue;
        TcsNameMap& entry = entries.emplace_back();
        // The reader of plain lines gets the first try, which spares the widening; only a line
        // that it turns down goes to the wide reader, whose code then decides.
        if (!entry.readPlainCsvText(line, plainFields)) code = entry.readCsvText(common::widen(line), fields);
        if (code != Ok) entries.pop_back();
    }
    mapper.insertEntries(entries);
    return code;
}

template <class Entries>
void storeByObject(std::wostream& stream, const Entries& entries, bool flavourAsName) {
    std::vector<const TcsNameMap*> sorted;
    for (const TcsNameMap& entry : entries) sorted.push_back(&entry);
    // Pointers are sorted, so the entries stay where they are. Type comes before generic id: type
    // 1 with id 9 goes ahead of type 2 with id 3. Equal pairs fall back on the entries' own order.
    std::ranges::stable_sort(sorted, [](const TcsNameMap* a, const TcsNameMap* b) {
        const auto order = std::tie(a->type, a->genericId) <=> std::tie(b->type, b->genericId);
        return order != 0 ? order < 0 : *a < *b;
    });
    TcsNameMapper::writeLabelLine(stream);
    for (const TcsNameMap* entry : sorted) entry->writeCsvRecord(stream, flavourAsName);
}

// An image: the counters, their number first, then the number of entries and the entries in the set's order, each its
// numbers and then its three texts in UTF-8.
struct ImageEntry {
    std::uint32_t genericId;
    std::uint32_t type;
    std::uint32_t flavour;
    std::uint32_t numericId;
    std::int16_t dupSort;
    std::int16_t aliasFlag;
    std::uint32_t flags;
    std::uint32_t deprecation;
    std::uint32_t textSizes[3];  // of the name, the remarks and the comment
};
// Four 32-bit numbers take 16 bytes, the two 16-bit ones 4, flags and deprecation 8 and the sizes
// 12, which makes 40 and leaves no padding, whose stray bytes would otherwise get into the image.
static_assert(sizeof(ImageEntry) == 40);

template <class Value>
void append(std::string& bytes, const Value& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads what the front of the bytes holds and takes it off them; false when they are too short.
template <class Value>
bool take(std::string_view& bytes, Value& value) {
    if (bytes.size() < sizeof value) return false;
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes.remove_prefix(sizeof value);
    return true;
}

}  // namespace

std::optional<std::string> TcsNameMapper::image() const {
    std::string bytes;
    append(bytes, static_cast<std::uint32_t>(m_lastNumbers.size()));
    for (const std::uint32_t last : m_lastNumbers) append(bytes, last);
    append(bytes, static_cast<std::uint32_t>(m_entries.size()));
    for (const TcsNameMap& entry : m_entries) {
        const std::wstring_view texts[3] = {entry.name, entry.remarks, entry.comment};
        std::string narrowed[3];
        ImageEntry stored{entry.genericId.value(),
                          static_cast<std::uint32_t>(entry.type),
                          static_cast<std::uint32_t>(entry.flavour),
                          entry.numericId,
                          entry.dupSort,
                          entry.aliasFlag,
                          entry.flags,
                          entry.deprecation.value(),
                          {}};
        for (int i = 0; i < 3; ++i) {
            narrowed[i] = common::narrow(texts[i]);
            // A text that does not come back the same from UTF-8 would make the image differ from
            // the mapper it was made of, so there is then no image at all.
            if (common::widen(narrowed[i]) != texts[i]) return std::nullopt;
            stored.textSizes[i] = static_cast<std::uint32_t>(narrowed[i].size());
        }
        append(bytes, stored);
        for (const std::string& text : narrowed) bytes += text;
    }
    return bytes;
}

// Goes over the entries twice: the first pass only measures, so a false return leaves the mapper
// as it was; the second builds the entries and merges them with those already held.
bool TcsNameMapper::loadImage(std::string_view bytes) {
    std::uint32_t counters = 0, count = 0;
    decltype(m_lastNumbers) lastNumbers{};
    if (!take(bytes, counters) || counters != lastNumbers.size()) return false;
    for (std::uint32_t& last : lastNumbers) {
        if (!take(bytes, last)) return false;
    }
    if (!take(bytes, count)) return false;
    // Whether the entries fill the rest, before any is made.
    std::string_view rest = bytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        ImageEntry stored;
        if (!take(rest, stored)) return false;
        // Summed as std::size_t, because a 32-bit sum can wrap: 0xFFFFFFFF + 1 would give 0 and
        // pass the check below.
        const std::size_t texts = std::size_t{stored.textSizes[0]} + stored.textSizes[1] + stored.textSizes[2];
        if (texts > rest.size()) return false;
        rest.remove_prefix(texts);
    }
    if (!rest.empty()) return false;
    // Eats the text from the front of bytes, so the calls must follow the stored order: name,
    // remarks, comment. Characters below 0x80 mean the same in UTF-8 and in wide text and are
    // copied without decoding.
    const auto textOf = [&bytes](std::uint32_t size) {
        const std::string_view text = bytes.substr(0, size);
        bytes.remove_prefix(size);
        return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })
                   ? std::wstring(text.begin(), text.end())
                   : common::widen(text);
    };
    // In the set's order, each goes behind the last; in any other, where it belongs.
    for (std::uint32_t i = 0; i < count; ++i) {
        ImageEntry stored;
        take(bytes, stored);
        TcsNameMap entry;
        entry.genericId = GenericIdValue(stored.genericId);
        entry.type = NameType{stored.type};
        entry.flavour = NameFlavour{stored.flavour};
        entry.numericId = stored.numericId;
        entry.dupSort = stored.dupSort;
        entry.aliasFlag = stored.aliasFlag;
        entry.flags = stored.flags;
        entry.deprecation = GenericIdValue(stored.deprecation);
        entry.name = textOf(stored.textSizes[0]);
        entry.remarks = textOf(stored.textSizes[1]);
        entry.comment = textOf(stored.textSizes[2]);
        // emplace_hint does not tell whether it inserted, so the size does: an entry equal to one
        // already held leaves it unchanged, and took is not called.
        const std::size_t before = m_entries.size();
        const auto placed = m_entries.emplace_hint(m_entries.end(), std::move(entry));
        if (m_entries.size() != before) took(*placed);
    }
    // A counter never goes down here: with 120 held and 90 in the image, 120 stays.
    for (std::size_t flavour = 0; flavour < lastNumbers.size(); ++flavour)
        m_lastNumbers[flavour] = std::max(m_lastNumbers[flavour], lastNumbers[flavour]);
    return true;
}

CsvStatusCode TcsNameMapper::loadCsvText(const char* buffer, std::size_t size, CsvStatus& status) {
    if (!buffer) return status.setCode(OpenFailed);
    try {
        return status.setCode(loadLines(*this, {buffer, size}, status));
    } catch (const std::bad_alloc&) {
        CS_postError(Error::NoMemory);
        return status.setCode(Internal);
    }
}

CsvStatusCode TcsNameMapper::loadCsvStream(std::wistream& stream, CsvStatus& status) {
    // Only a peek, so a first record stays whole in the stream; anything else is taken for one
    // record of labels.
    if (!common::isDigit(stream.peek())) {
        std::wstring labels;
        csvReadRecordText(labels, stream);
        status.nextLine();
    }
    for (TcsNameMap entry; entry.readCsvRecord(stream, status) == Ok; entry = {}) insertEntry(entry);
    return status.code() == EndOfFile ? status.setCode(Ok) : status.code();
}

CsvStatusCode TcsNameMapper::loadCsvStream(std::wistream& stream) {
    CsvStatus status;
    return loadCsvStream(stream, status);
}

// The line begins with a letter, by which both loaders tell it from a record.
void TcsNameMapper::writeLabelLine(std::wostream& stream) {
    stream << L"GenericId,NameType,Flavor,NumericId,NameId,DupSort,AliasFlag,Flags,Deprecation,Remarks,Comment"
           << kCsvEndOfLine;
}

void TcsNameMapper::storeCsvText(std::wostream& stream, bool flavourAsName) const {
    storeByObject(stream, m_entries, flavourAsName);
}

void TcsNameMapper::storeDuplicates(std::wostream& stream) const { storeByObject(stream, m_duplicates, true); }
