// How CSV operations report: in a status that the caller owns, never through the engine's error report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class CsvStatusCode : std::uint32_t {
    Ok = 0,
    EndOfFile = 1,  // the normal end of a file, whatever its message says
    EmptyField = 2,
    EmptyLine = 3,
    CommentLine = 4,
    OpenFailed = 5,
    EndInQuotes = 6,
    IncompleteRecord = 7,
    UnquotedNewLine = 8,
    EndInEscape = 9,
    TextAfterQuotes = 10,
    Internal = 11,
    InvalidKey = 12,
    NoRecords = 13,
    NoFields = 14,
    InvalidRecordNumber = 15,
    InvalidFieldName = 16,
    InvalidFieldNumber = 17,
    Malformed = 18,
    RecordTooLong = 19,
    FieldTooLong = 20,
    TooManyFields = 21,
    TooFewFields = 22,
    NoLabels = 23,
    LabelsAfterRecords = 24,
    InvalidValue = 25,
    DuplicateKey = 26,
};

constexpr int kNoField = -1;

class CsvStatus {
public:
    explicit CsvStatus(CsvStatusCode code = CsvStatusCode::Ok, std::uint32_t line = 0, int field = 0,
                       std::wstring_view fieldName = {})
        : m_code(code), m_lineNumber(line), m_fieldNumber(field), m_fieldName(fieldName) {}

    CsvStatusCode code() const { return m_code; }
    std::uint32_t lineNumber() const { return m_lineNumber; }
    int fieldNumber() const { return m_fieldNumber; }
    const std::wstring& fieldName() const { return m_fieldName; }
    const std::wstring& objectName() const { return m_objectName; }

    // Returns its argument.
    CsvStatusCode setCode(CsvStatusCode code) { return m_code = code; }
    void nextLine() { ++m_lineNumber; }
    void setLine(std::uint32_t line) { m_lineNumber = line; }
    void setFieldNumber(int field) { m_fieldNumber = field; }
    void setFieldName(std::wstring_view name) { m_fieldName = name; }
    void setObjectName(std::wstring_view name) { m_objectName = name; }

    // The object, the line, the field by name or else by number, and the code's message; at most 255 characters.
    std::wstring reportText() const;

private:
    CsvStatusCode m_code;
    std::uint32_t m_lineNumber;
    int m_fieldNumber;
    std::wstring m_fieldName;
    std::wstring m_objectName;
};
