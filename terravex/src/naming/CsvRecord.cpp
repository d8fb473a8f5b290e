/*
 * Holds the fields of one CSV record and converts them from and to text, using the functions of
 * CsvText for the syntax. Reading goes from the stream to a record's text and on to its fields.
 * The editing methods refuse any step that would take the field count past its limits, and report
 * through a status.
 */
#include <terravex/naming/CsvRecord.h>

#include <algorithm>
#include <ostream>
#include <utility>

namespace {

using enum CsvStatusCode;

// Touches only the code and field number, so a line number or object name already in the status
// survives.
bool refuse(CsvStatus& status, CsvStatusCode code, int field) {
    status.setCode(code);
    status.setFieldNumber(field);
    return false;
}

}  // namespace

TcsCsvRecord::TcsCsvRecord(int minCount, int maxCount)
    : m_minFieldCount(minCount), m_maxFieldCount(maxCount), m_fields(std::max(maxCount, 0)) {}

CsvStatusCode TcsCsvRecord::readFromStream(std::wistream& stream, CsvStatus& status, const CsvDelimiters& delimiters) {
    std::wstring text;
    CsvStatusCode code = csvReadRecordText(text, stream, delimiters);
    // Only outcomes that consumed a complete line advance the count. A record with new lines
    // inside quotes still counts once.
    if (code == Ok || code == EmptyLine || code == CommentLine) status.nextLine();
    if (code == Ok) code = parseText(text, status, delimiters);
    // On Ok the status is left alone, because parseText() may have noted a wrong field count
    // there.
    return code == Ok ? Ok : status.setCode(code);
}

// The returned code speaks of the syntax alone. A field count outside the limits goes into the
// status, while the parsed fields stay in the record.
CsvStatusCode TcsCsvRecord::parseText(std::wstring_view text, CsvStatus& status, const CsvDelimiters& delimiters) {
    const CsvStatusCode code = csvParseRecordText(m_fields, text, delimiters);
    if (code != Ok) {
        status.setCode(EndInQuotes);
    } else if (fieldCount() < m_minFieldCount) {
        status.setCode(TooFewFields);
    } else if (fieldCount() > m_maxFieldCount) {
        status.setCode(TooManyFields);
    }
    return code;
}

std::wstring TcsCsvRecord::toText(const CsvDelimiters& delimiters) const {
    std::wstring text;
    for (const std::wstring& field : m_fields) {
        // Addresses are compared, not texts, so a later field with the same text as the first
        // still gets its separator.
        if (&field != &m_fields.front()) text += delimiters.separator;
        text += csvQuotedField(field, false, delimiters);
    }
    return text;
}

bool TcsCsvRecord::writeToStream(std::wostream& stream, CsvStatus& status, const CsvDelimiters& delimiters) const {
    return (stream << toText(delimiters) << kCsvEndOfLine) || refuse(status, IncompleteRecord, kNoField);
}

bool TcsCsvRecord::getField(std::wstring& text, int field, CsvStatus& status) const {
    if (!fieldAt(field)) return refuse(status, InvalidFieldNumber, field);
    text = m_fields[field];
    return true;
}

bool TcsCsvRecord::replaceField(std::wstring_view text, int field, CsvStatus& status) {
    if (!fieldAt(field)) return refuse(status, InvalidFieldNumber, field);
    m_fields[field] = text;
    return true;
}

bool TcsCsvRecord::insertField(std::wstring_view text, int field, CsvStatus& status) {
    // A position equal to the field count is allowed and appends.
    if (field < 0 || field > fieldCount()) return refuse(status, InvalidFieldNumber, field);
    if (fieldCount() >= m_maxFieldCount) return refuse(status, TooManyFields, field);
    m_fields.emplace(m_fields.begin() + field, text);
    return true;
}

bool TcsCsvRecord::removeField(int field, CsvStatus& status) {
    if (!fieldAt(field)) return refuse(status, InvalidFieldNumber, field);
    if (fieldCount() <= m_minFieldCount) return refuse(status, TooFewFields, field);
    m_fields.erase(m_fields.begin() + field);
    return true;
}

// Compares exactly, including case, and gives the first match among duplicates.
int TcsCsvRecord::findField(std::wstring_view text, CsvStatus& status) const {
    const auto found = std::ranges::find(m_fields, text);
    if (found != m_fields.end()) return static_cast<int>(found - m_fields.begin());
    refuse(status, isEmpty() ? NoFields : InvalidFieldName, kNoField);
    return kNoField;
}

// A negative count only queries. Any other count is stored and the former one returned; fields
// already present are not checked against it.
int TcsCsvRecord::minFieldCount(int count) {
    return count < 0 ? m_minFieldCount : std::exchange(m_minFieldCount, count);
}

int TcsCsvRecord::maxFieldCount(int count) {
    return count < 0 ? m_maxFieldCount : std::exchange(m_maxFieldCount, count);
}
