#pragma once

#include <terravex/naming/CsvText.h>

// The unquoted fields of one CSV record, numbered from 0. An operation that fails says why in `status`.
class TcsCsvRecord {
public:
    TcsCsvRecord() = default;

    // Starts with `maxCount` empty fields.
    TcsCsvRecord(int minCount, int maxCount);

    // Both give Ok also for a record with too few or too many fields, which only `status` reports. Reading counts the
    // lines in it.
    CsvStatusCode readFromStream(std::wistream& stream, CsvStatus& status, const CsvDelimiters& delimiters = {});
    CsvStatusCode parseText(std::wstring_view text, CsvStatus& status, const CsvDelimiters& delimiters = {});

    std::wstring toText(const CsvDelimiters& delimiters = {}) const;
    bool writeToStream(std::wostream& stream, CsvStatus& status, const CsvDelimiters& delimiters = {}) const;

    bool getField(std::wstring& text, int field, CsvStatus& status) const;
    bool replaceField(std::wstring_view text, int field, CsvStatus& status);
    bool appendField(std::wstring_view text, CsvStatus& status) { return insertField(text, fieldCount(), status); }
    bool insertField(std::wstring_view text, int field, CsvStatus& status);
    bool removeField(int field, CsvStatus& status);

    // The first field that is exactly that text, else kNoField.
    int findField(std::wstring_view text, CsvStatus& status) const;

    // Null when there is no such field.
    const std::wstring* fieldAt(int field) const {
        return field >= 0 && field < fieldCount() ? &m_fields[field] : nullptr;
    }

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    bool isEmpty() const { return m_fields.empty(); }
    void clear() { m_fields.clear(); }
    void reserve(std::size_t count) { m_fields.reserve(count); }

    // Each returns the previous limit, and sets a new one unless that is negative.
    int minFieldCount(int count = -1);
    int maxFieldCount(int count = -1);

private:
    int m_minFieldCount = 0;
    int m_maxFieldCount = kCsvMaxFields;
    std::vector<std::wstring> m_fields;
};
