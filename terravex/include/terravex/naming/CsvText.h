// The text of CSV records and fields. Carriage returns are dropped wherever they stand.
#pragma once

#include <terravex/naming/CsvStatus.h>

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

struct CsvDelimiters {
    // Takes the four in the order below from a text; those that it lacks keep their defaults.
    CsvDelimiters(const wchar_t* delimiters = nullptr);

    wchar_t separator = L',';
    wchar_t quote = L'"';
    wchar_t escape = L'"';  // stands before a quote inside quotes
    wchar_t comment = 0;    // begins a comment line; 0 for none
};

// The limits that stop a runaway record, such as one with an unbalanced quote.
constexpr std::size_t kCsvMaxRecordLength = 100000;
constexpr std::size_t kCsvMaxFieldLength = 10000;
constexpr int kCsvMaxFields = 300;

constexpr std::wstring_view kCsvEndOfLine = L"\r\n";

// Cuts one record, with its quotes and escapes, out of the stream. A last line without a new line is incomplete, and so
// is one that could not be read.
CsvStatusCode csvReadRecordText(std::wstring& text, std::wistream& stream, const CsvDelimiters& delimiters = {});

// Splits a record into unquoted values. White space before a field is dropped; that at the end of an unquoted one
// stays. After a failure `fields` holds those before it.
CsvStatusCode csvParseRecordText(std::vector<std::wstring>& fields, std::wstring_view text,
                                 const CsvDelimiters& delimiters = {});

// Puts a value in quotes when it needs them or with `force`, and returns whether it did. New lines become blanks. A
// value of white space only, or one that is in quotes already, is never changed.
bool csvQuoteField(std::wstring& text, bool force, const CsvDelimiters& delimiters = {});
std::wstring csvQuotedField(std::wstring text, bool force, const CsvDelimiters& delimiters = {});

// Puts the value in a buffer of `size` bytes in quotes, when it needs them and the result fits.
bool csvQuoteNarrow(char* buffer, std::size_t size, const CsvDelimiters& delimiters = {});

// That many blanks, at most 255.
std::string csvBlankString(int count);
std::wstring csvBlankStringWide(int count);

// The number at the start of a field, else 0. It saturates at 32 bits, and a negative one wraps around.
std::uint32_t csvUnsigned(std::wstring_view field);
std::uint32_t csvUnsigned(std::string_view field);

// -1, 0 or 1. Numbers, of which the empty text is 0, come first and by value; then other texts, ignoring case.
int csvCompareValues(std::wstring_view a, std::wstring_view b);
