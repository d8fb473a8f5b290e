/*
 * Turns a CSV status into one line of text for a report, looking the message up by the numeric
 * value of its code.
 */
#include <common/Format.h>
#include <common/Utf8.h>
#include <terravex/naming/CsvStatus.h>

namespace {

// In the order of the codes.
constexpr const wchar_t* kMessages[] = {
    L"OK!",
    L"Eof encountered in a quoted field",
    L"Requested field is empty",
    L"Empty line encountered in source stream",
    L"Comment line encountered in source stream",
    L"CSV file open failed",
    L"Record ended within a quoted field",
    L"Record ended with EOF before new-line",
    L"Unquoted new line in what was presented as a parsed CSV record",
    L"Text form of CSV record ended with an escape character",
    L"Non-whitespace character(s) after end of quoted field",
    L"Internal software error, please report to developer",
    L"Invalid key presented for indexed fetch",
    L"The CSV file object is empty, no data records present",
    L"The indicated record does not have any data fields",
    L"Record number provided in request is invalid",
    L"Field name provided in request is invalid",
    L"Field number provided in request is invalid",
    L"What was presented as a CSV record is not properly formatted",
    L"Record is too long, suspect a CSV format error",
    L"Field is too long, suspect a CSV format error",
    L"Record has too many fields for a valid record, possible CSV format error",
    L"Record has less than the required number of fields for a valid record",
    L"Current file does not have field labels, request is invalid",
    L"Attempt to add a label record to a non-empty CSV file object",
    L"Value presented for field is invalid",
    L"Index creation/update encountered a duplicate key value",
};
// Compares the number of messages with the last code, not their order. A code inserted before
// DuplicateKey stops the build until its message is added; it must go in at the same position.
static_assert(std::size(kMessages) == static_cast<std::size_t>(CsvStatusCode::DuplicateKey) + 1);

const wchar_t* messageOf(CsvStatusCode code) {
    // The unsigned conversion makes a negative value huge, so a single comparison catches codes on
    // either side of the table.
    const auto index = static_cast<std::size_t>(code);
    return index < std::size(kMessages) ? kMessages[index]
                                        : L"Software error: no message coded for CSV file exceptional condition";
}

}  // namespace

std::wstring CsvStatus::reportText() const {
    constexpr std::size_t kMaxLength = 255;
    const std::wstring field = m_fieldName.empty() ? std::to_wstring(m_fieldNumber) : m_fieldName;
    const std::string text = common::format("Obj: %S; Line: %lu; Field: %S; Reason: %S.", m_objectName.c_str(),
                                            static_cast<unsigned long>(m_lineNumber), field.c_str(), messageOf(m_code));
    // The cut comes after widening, so it counts wide characters and cannot split a multi-byte
    // sequence.
    return common::widen(text).substr(0, kMaxLength);
}
