/*
 * Holds a table of CSV records in memory, with optional column labels, and reads, writes,
 * searches, sorts and indexes it. Text handling is left to TcsCsvRecord; the methods here choose
 * the record, translate labels to field numbers and complete the status with object name and
 * record. Most failures pass through refuse(), which fills the caller's status and returns false.
 * Records are addressed by position, so sorting or removing changes what a record number means.
 * The key index stores such positions, and setKeyField() has to be called before lookupKey() can
 * find anything.
 */
#include <terravex/naming/CsvFile.h>
#include <terravex/support/Text.h>

#include <algorithm>
#include <utility>

using enum CsvStatusCode;

// The first negative column ends the list: (2, 0, -1, 5) sorts by columns 2 and 0 and ignores the
// 5.
CsvRecordLess::CsvRecordLess(int first, int second, int third, int fourth) : m_columns{first} {
    for (const int column : {second, third, fourth}) {
        if (column < 0) break;
        m_columns.push_back(column);
    }
}

// The first column that differs decides. A record lacking the column sorts after one that has it,
// and two that both lack it count as equal. Equal records have to give false, or the sort's
// ordering requirement would be broken.
bool CsvRecordLess::operator()(const TcsCsvRecord& a, const TcsCsvRecord& b) const {
    for (const int column : m_columns) {
        const std::wstring *first = a.fieldAt(column), *second = b.fieldAt(column);
        if (!first || !second) return first != nullptr;
        if (const int order = csvCompareValues(*first, *second)) return order < 0;
    }
    return false;
}

TcsCsvFileBase::TcsCsvFileBase(bool hasLabels, int minCount, int maxCount, const CsvDelimiters& delimiters)
    : m_hasLabels(hasLabels), m_delimiters(delimiters) {
    // A minimum above the maximum, or a maximum of 0, leaves the default counts in place.
    if (minCount > maxCount || maxCount == 0) return;
    minFieldCount(minCount);
    maxFieldCount(maxCount);
}

// Appends records until the stream ends, and only a clean end of file gives true. On any other
// stop the records read so far stay in the table. Comment lines are skipped, empty lines only if
// the setting allows it; otherwise an empty line ends the reading with false.
bool TcsCsvFileBase::readFromStream(std::wistream& stream, bool readLabels, CsvStatus& status) {
    status.setObjectName(m_objectName);
    if (readLabels) {
        // Labels are accepted only while the table is empty, since a label line read later would
        // come from the middle of the data.
        if (!m_records.empty()) return refuse(status, CsvStatus(LabelsAfterRecords, 0, kNoField));
        m_labels.readFromStream(stream, status, m_delimiters);
        m_hasLabels = true;
    }
    while (true) {
        // Starting from a copy of m_blank gives the new record that record's field limits, which
        // are applied when the text is parsed.
        TcsCsvRecord record = m_blank;
        const CsvStatusCode code = record.readFromStream(stream, status, m_delimiters);
        if (code == Ok) {
            m_records.push_back(std::move(record));
        } else if (code != CommentLine && !(code == EmptyLine && m_skipEmptyLines)) {
            return code == EndOfFile;
        }
    }
}

bool TcsCsvFileBase::writeToStream(std::wostream& stream, bool writeLabels, CsvStatus& status) const {
    status.setObjectName(m_objectName);
    // requireLabels() goes first, so missing labels are reported before anything is written to the
    // stream.
    if (writeLabels && !(requireLabels(status) && m_labels.writeToStream(stream, status, m_delimiters))) return false;
    for (std::uint32_t record = 0; record < recordCount(); ++record) {
        if (m_records[record].writeToStream(stream, status, m_delimiters)) continue;
        status.setLine(record);
        return false;
    }
    return true;
}

// Drops the contents but keeps the settings: field counts, delimiters, object name and the
// handling of empty lines.
void TcsCsvFileBase::reset() {
    clearLabels();
    m_records.clear();
    m_keyIndex.clear();
}

// Gives back the former setting, so a caller can restore it afterwards.
bool TcsCsvFileBase::setSkipEmptyLines(bool skip) { return std::exchange(m_skipEmptyLines, skip); }

void TcsCsvFileBase::setLabels(const TcsCsvRecord& labels) {
    m_labels = labels;
    m_hasLabels = true;
}

void TcsCsvFileBase::clearLabels() {
    m_labels.clear();
    m_hasLabels = false;
}

bool TcsCsvFileBase::getLabel(std::wstring& text, int field, CsvStatus& status) const {
    status.setObjectName(m_objectName);
    return requireLabels(status) && m_labels.getField(text, field, status);
}

bool TcsCsvFileBase::setLabel(std::wstring_view text, int field, CsvStatus& status) {
    status.setObjectName(m_objectName);
    return requireLabels(status) && m_labels.replaceField(text, field, status);
}

// Needs labels and at least one record, even though the records themselves are not searched. An
// empty label gives kNoField without touching the status; fieldOfLabel() fills that gap.
int TcsCsvFileBase::labelIndex(std::wstring_view label, CsvStatus& status) const {
    if (!requireLabels(status)) return kNoField;
    if (m_records.empty()) {
        refuse(status, CsvStatus(NoRecords, 0, kNoField));
        return kNoField;
    }
    if (label.empty()) return kNoField;
    const int field = m_labels.findField(label, status);
    // findField() has already put its code in the status; it is kept while the label's text is
    // added.
    if (field == kNoField) refuse(status, CsvStatus(status.code(), 0, kNoField, label));
    return field;
}

bool TcsCsvFileBase::getRecord(TcsCsvRecord& copy, std::uint32_t record, CsvStatus& status) const {
    if (record >= recordCount()) return refuse(status, CsvStatus(InvalidRecordNumber, record, kNoField));
    copy = m_records[record];
    return true;
}

// The limits that count are those of the table, both inclusive, not the ones the record itself
// carries.
bool TcsCsvFileBase::appendRecord(const TcsCsvRecord& record, CsvStatus& status) {
    const bool tooFew = record.fieldCount() < minFieldCount();
    if (tooFew || record.fieldCount() > maxFieldCount()) {
        return refuse(status, CsvStatus(tooFew ? TooFewFields : TooManyFields, 0, kNoField, L"Record Append"));
    }
    m_records.push_back(record);
    return true;
}

bool TcsCsvFileBase::removeRecord(std::uint32_t record, CsvStatus& status) {
    if (record >= recordCount()) return refuse(status, CsvStatus(InvalidRecordNumber, 0, kNoField, L"Record Remove"));
    // Later records move down by one, so record numbers held by callers beyond this point go
    // stale.
    m_records.erase(m_records.begin() + record);
    return true;
}

bool TcsCsvFileBase::getField(std::wstring& text, std::uint32_t record, int field, CsvStatus& status) const {
    if (record >= recordCount()) return refuse(status, CsvStatus(InvalidRecordNumber, record, field));
    // The record reports only the code and field number, so refuseField() adds which record it
    // was.
    return m_records[record].getField(text, field, status) || refuseField(status, record);
}

bool TcsCsvFileBase::getField(std::wstring& text, std::uint32_t record, std::wstring_view label,
                              CsvStatus& status) const {
    const int field = fieldOfLabel(label, status);
    return field != kNoField && getField(text, record, field, status);
}

bool TcsCsvFileBase::replaceField(std::wstring_view text, std::uint32_t record, int field, CsvStatus& status) {
    if (record >= recordCount()) return refuse(status, CsvStatus(InvalidRecordNumber, lineOf(record), field));
    return m_records[record].replaceField(text, field, status) || refuseField(status, record);
}

bool TcsCsvFileBase::replaceField(std::wstring_view text, std::uint32_t record, std::wstring_view label,
                                  CsvStatus& status) {
    const int field = fieldOfLabel(label, status);
    return field != kNoField && replaceField(text, record, field, status);
}

bool TcsCsvFileBase::findRecord(std::uint32_t& record, int field, std::wstring_view value, bool exact) const {
    record = findFrom(0, field, value, exact);
    return record != kNoRecord;
}

bool TcsCsvFileBase::findRecord(std::uint32_t& record, std::wstring_view label, std::wstring_view value,
                                bool exact) const {
    // The caller gets no reason for a failure. An unknown label turns into kNoField, which no
    // record has, and the search finds nothing.
    CsvStatus ignored;
    return findRecord(record, labelIndex(label, ignored), value, exact);
}

// `record` is both the last match and the result: after a match at 3 the search resumes at 4.
// kNoRecord is left as it is, so calling again after the last match is harmless.
bool TcsCsvFileBase::findNextRecord(std::uint32_t& record, int field, std::wstring_view value, bool exact) const {
    if (record != kNoRecord) record = findFrom(record + 1, field, value, exact);
    return record != kNoRecord;
}

bool TcsCsvFileBase::findNextRecord(std::uint32_t& record, std::wstring_view label, std::wstring_view value,
                                    bool exact) const {
    CsvStatus ignored;
    return findNextRecord(record, labelIndex(label, ignored), value, exact);
}

bool TcsCsvFileBase::sortRecords(const CsvRecordLess& order) {
    // Columns below the minimum field count are the ones that can be relied on in every record
    // that meets it, so sorting by others is refused.
    if (std::ranges::max(order.columns()) >= minFieldCount()) return false;
    // Records with equal keys keep their order. std::cref spares the algorithm copies of the
    // comparator and its vector of columns.
    std::ranges::stable_sort(m_records, std::cref(order));
    return true;
}

// The records must already be sorted by the same order. The result is the first record not less
// than the key, which need not match it: among 10, 20, 20, 30 the key 20 gives record 1 and 25
// gives record 3, while 40 gives kNoRecord.
std::uint32_t TcsCsvFileBase::lowerBoundRecord(const TcsCsvRecord& key, const CsvRecordLess& order) const {
    const auto found = std::ranges::lower_bound(m_records, key, std::cref(order));
    return found == m_records.end() ? kNoRecord : static_cast<std::uint32_t>(found - m_records.begin());
}

bool TcsCsvFileBase::setKeyField(int field, CsvStatus& status) {
    // Cleared before the checks, so a refused call does not leave the index of the previous field
    // in use.
    m_keyIndex.clear();
    if (field < 0 || field >= minFieldCount()) return refuse(status, CsvStatus(InvalidFieldNumber, 0, field));
    return buildKeyIndex(field, status);
}

bool TcsCsvFileBase::setKeyField(std::wstring_view label, CsvStatus& status) {
    m_keyIndex.clear();
    const int field = labelIndex(label, status);
    if (field == kNoField) return refuse(status, CsvStatus(InvalidFieldName, 0, kNoField, label));
    return buildKeyIndex(field, status);
}

// The positions are those at the time of setKeyField(); the index has to be built again once
// records have been added, removed or sorted.
bool TcsCsvFileBase::lookupKey(std::uint32_t& record, std::wstring_view key) const {
    const auto found = m_keyIndex.find(key);
    record = found == m_keyIndex.end() ? kNoRecord : found->second;
    return record != kNoRecord;
}

bool TcsCsvFileBase::refuse(CsvStatus& status, const CsvStatus& why) const {
    // Assigning replaces the whole status, object name included, so the name has to be set
    // afterwards.
    status = why;
    status.setObjectName(m_objectName);
    return false;
}

// Says which record it was that has refused a field.
bool TcsCsvFileBase::refuseField(CsvStatus& status, std::uint32_t record) const {
    return refuse(status, CsvStatus(status.code(), lineOf(record), status.fieldNumber()));
}

bool TcsCsvFileBase::requireLabels(CsvStatus& status) const {
    return (m_hasLabels && !m_labels.isEmpty()) || refuse(status, CsvStatus(NoLabels, 0, kNoField));
}

// As labelIndex, but an empty label is reported too.
int TcsCsvFileBase::fieldOfLabel(std::wstring_view label, CsvStatus& status) const {
    if (label.empty()) refuse(status, CsvStatus(InvalidFieldName, 0, kNoField));
    return labelIndex(label, status);
}

std::uint32_t TcsCsvFileBase::findFrom(std::uint32_t first, int field, std::wstring_view value, bool exact) const {
    for (std::uint32_t record = first; record < recordCount(); ++record) {
        const std::wstring* text = m_records[record].fieldAt(field);
        if (text && (exact ? *text == value : equalsNoCase(*text, value))) return record;
    }
    return kNoRecord;
}

bool TcsCsvFileBase::buildKeyIndex(int field, CsvStatus& status) {
    std::wstring key;
    for (std::uint32_t record = 0; record < recordCount(); ++record) {
        if (!getField(key, record, field, status)) return false;
        // emplace() does not overwrite, so the first record with a key keeps it and a second one
        // is reported as the duplicate.
        if (!m_keyIndex.emplace(key, record).second)
            return refuse(status, CsvStatus(DuplicateKey, lineOf(record), field, key));
    }
    return true;
}
