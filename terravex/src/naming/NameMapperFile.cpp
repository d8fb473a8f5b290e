// The text form of a name mapper.
#include <common/Ascii.h>
#include <common/Utf8.h>
#include <terravex/naming/CsvText.h>
#include <terravex/naming/NameMapper.h>
#include <terravex/support/Error.h>

#include <algorithm>
#include <sstream>
#include <tuple>

namespace {

using enum CsvStatusCode;

// Takes a line, and the run of line breaks behind it, from the front of the text.
std::string_view takeLine(std::string_view& text) {
    std::size_t end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line = text.substr(0, end);
    while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) ++end;
    text.remove_prefix(end);
    return line;
}

CsvStatusCode loadLines(TcsNameMapper& mapper, std::string_view text, CsvStatus& status) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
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
    std::ranges::stable_sort(sorted, [](const TcsNameMap* a, const TcsNameMap* b) {
        const auto order = std::tie(a->type, a->genericId) <=> std::tie(b->type, b->genericId);
        return order != 0 ? order < 0 : *a < *b;
    });
    TcsNameMapper::writeLabelLine(stream);
    for (const TcsNameMap* entry : sorted) entry->writeCsvRecord(stream, flavourAsName);
}

}  // namespace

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

void TcsNameMapper::writeLabelLine(std::wostream& stream) {
    stream << L"GenericId,NameType,Flavor,NumericId,NameId,DupSort,AliasFlag,Flags,Deprecation,Remarks,Comment"
           << kCsvEndOfLine;
}

void TcsNameMapper::storeCsvText(std::wostream& stream, bool flavourAsName) const {
    storeByObject(stream, m_entries, flavourAsName);
}

void TcsNameMapper::storeDuplicates(std::wostream& stream) const { storeByObject(stream, m_duplicates, true); }
