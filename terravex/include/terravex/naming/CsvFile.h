#pragma once

#include <terravex/naming/CsvRecord.h>

#include <map>

constexpr std::uint32_t kNoRecord = 0xFFFFFFFF;

// Orders records by csvCompareValues of up to four fields. A record that lacks a field comes after one that has it.
class CsvRecordLess {
public:
    explicit CsvRecordLess(int first, int second = kNoField, int third = kNoField, int fourth = kNoField);

    bool operator()(const TcsCsvRecord& a, const TcsCsvRecord& b) const;
    const std::vector<int>& columns() const { return m_columns; }

private:
    std::vector<int> m_columns;
};

// A whole CSV file in memory: an optional record of labels, and data records numbered from 0. An operation that fails
// says why in `status`, under this object's name.
class TcsCsvFileBase {
public:
    // Limits that no record could meet become 0 and kCsvMaxFields.
    TcsCsvFileBase(bool hasLabels, int minCount, int maxCount, const CsvDelimiters& delimiters = {});

    // Appends the stream's records, and keeps those before a failure. True when it got to the end.
    bool readFromStream(std::wistream& stream, bool readLabels, CsvStatus& status);
    bool writeToStream(std::wostream& stream, bool writeLabels, CsvStatus& status) const;

    // Drops the labels, the records and the key index; the settings stay.
    void reset();

    // Each returns the previous setting. A negative count sets nothing.
    int minFieldCount(int count = -1) { return m_blank.minFieldCount(count); }
    int maxFieldCount(int count = -1) { return m_blank.maxFieldCount(count); }
    bool setSkipEmptyLines(bool skip);

    void setDelimiters(const CsvDelimiters& delimiters) { m_delimiters = delimiters; }
    void setObjectName(std::wstring_view name) { m_objectName = name; }
    const std::wstring& getObjectName() const { return m_objectName; }

    bool hasLabels() const { return m_hasLabels; }
    void setLabels(const TcsCsvRecord& labels);
    void clearLabels();
    bool getLabel(std::wstring& text, int field, CsvStatus& status) const;
    bool setLabel(std::wstring_view text, int field, CsvStatus& status);

    // The field of exactly that label, else kNoField; also while there are no records.
    int labelIndex(std::wstring_view label, CsvStatus& status) const;

    std::uint32_t recordCount() const { return static_cast<std::uint32_t>(m_records.size()); }
    int recordFieldCount(std::uint32_t record) const {
        return record < recordCount() ? m_records[record].fieldCount() : -1;
    }
    const TcsCsvRecord& recordAt(std::uint32_t record) const { return m_records.at(record); }
    bool getRecord(TcsCsvRecord& copy, std::uint32_t record, CsvStatus& status) const;
    bool appendRecord(const TcsCsvRecord& record, CsvStatus& status);
    bool removeRecord(std::uint32_t record, CsvStatus& status);

    bool getField(std::wstring& text, std::uint32_t record, int field, CsvStatus& status) const;
    bool getField(std::wstring& text, std::uint32_t record, std::wstring_view label, CsvStatus& status) const;
    bool replaceField(std::wstring_view text, std::uint32_t record, int field, CsvStatus& status);
    bool replaceField(std::wstring_view text, std::uint32_t record, std::wstring_view label, CsvStatus& status);

    // The first record, or the first after `record`, with that value in the field; else kNoRecord. Case counts only
    // when `exact`.
    bool findRecord(std::uint32_t& record, int field, std::wstring_view value, bool exact) const;
    bool findRecord(std::uint32_t& record, std::wstring_view label, std::wstring_view value, bool exact) const;
    bool findNextRecord(std::uint32_t& record, int field, std::wstring_view value, bool exact) const;
    bool findNextRecord(std::uint32_t& record, std::wstring_view label, std::wstring_view value, bool exact) const;

    // Refuses a column that not every valid record has.
    bool sortRecords(const CsvRecordLess& order);

    // Of records sorted in that order, the first that does not come before `key`; else kNoRecord.
    std::uint32_t lowerBoundRecord(const TcsCsvRecord& key, const CsvRecordLess& order) const;

    // Indexes the records by a field whose values are unique, as far as they are. Later changes leave the index as it
    // is.
    bool setKeyField(int field, CsvStatus& status);
    bool setKeyField(std::wstring_view label, CsvStatus& status);
    bool lookupKey(std::uint32_t& record, std::wstring_view key) const;

private:
    bool refuse(CsvStatus& status, const CsvStatus& why) const;
    bool refuseField(CsvStatus& status, std::uint32_t record) const;
    bool requireLabels(CsvStatus& status) const;
    int fieldOfLabel(std::wstring_view label, CsvStatus& status) const;
    std::uint32_t lineOf(std::uint32_t record) const { return record + (m_hasLabels ? 1 : 0); }
    std::uint32_t findFrom(std::uint32_t first, int field, std::wstring_view value, bool exact) const;
    bool buildKeyIndex(int field, CsvStatus& status);

    bool m_hasLabels;
    bool m_skipEmptyLines = false;
    CsvDelimiters m_delimiters;
    TcsCsvRecord m_blank;  // holds the limits that each record read starts with
    std::wstring m_objectName;
    TcsCsvRecord m_labels;
    std::vector<TcsCsvRecord> m_records;
    std::map<std::wstring, std::uint32_t, std::less<>> m_keyIndex;
};
