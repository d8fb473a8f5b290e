/*
 * Implements the CSV syntax: finding where a record ends, splitting it into fields, quoting fields
 * for output and comparing their values. Reading takes two passes. csvReadRecordText() follows the
 * quoting with placeAfter() to find the new line that ends the record, and csvParseRecordText()
 * then has a FieldReader undo quotes and escapes. Both passes and the quoting functions work from
 * the same CsvDelimiters, and an escape equal to the quote means that quotes are doubled.
 */
#include <common/NumberText.h>
#include <common/Utf8.h>
#include <terravex/naming/CsvText.h>
#include <terravex/support/Text.h>

#include <cmath>
#include <istream>
#include <optional>

namespace {

using enum CsvStatusCode;

// Follows a record's quoting just far enough to tell which new line ends it.
enum class Place { FieldStart, Unquoted, Quoted, AfterEscape, AfterQuote, Comment };

// Gives the state after one character. Where quotes are doubled, a quote inside a quoted field
// leads to AfterQuote: a second one returns to Quoted, anything else shows that the field had
// closed. A comment can start only at the record's first character, and a comment delimiter of 0
// matches nothing.
Place placeAfter(Place place, wchar_t c, bool isFirst, const CsvDelimiters& delimiters) {
    switch (place) {
        case Place::Comment: return Place::Comment;
        case Place::AfterEscape: return Place::Quoted;
        case Place::Quoted:
            if (c == delimiters.escape) return c == delimiters.quote ? Place::AfterQuote : Place::AfterEscape;
            return c == delimiters.quote ? Place::Unquoted : Place::Quoted;
        default: break;
    }
    if (c == delimiters.quote && place != Place::Unquoted) return Place::Quoted;
    if (c == delimiters.separator) return Place::FieldStart;
    return isFirst && c != 0 && c == delimiters.comment ? Place::Comment : Place::Unquoted;
}

// Takes the fields of a record from the front of its text.
class FieldReader {
public:
    FieldReader(std::wstring_view text, const CsvDelimiters& delimiters) : m_rest(text), m_delimiters(delimiters) {}

    CsvStatusCode readAll(std::vector<std::wstring>& fields) {
        // The body runs before the test, so an empty text gives one empty field, and "a," gives
        // "a" and an empty second field.
        do {
            std::wstring field;
            while (!m_rest.empty() && m_rest.front() != m_delimiters.quote && common::isSpace(m_rest.front())) take();
            const CsvStatusCode code = skip(m_delimiters.quote) ? readQuoted(field) : readUnquoted(field);
            if (code != Ok) return code;
            fields.push_back(std::move(field));
            if (std::ssize(fields) > kCsvMaxFields) return TooManyFields;
            // Matters after a quoted field, where only white space may precede the separator. An
            // unquoted field has already been read up to its end, trailing blanks included.
            while (!atFieldEnd()) {
                if (!common::isSpace(take())) return TextAfterQuotes;
            }
        } while (skip(m_delimiters.separator));
        return Ok;
    }

private:
    CsvStatusCode readUnquoted(std::wstring& field) {
        while (!atFieldEnd()) {
            if (skip(L'\n')) return UnquotedNewLine;
            field += take();
            if (field.size() > kCsvMaxFieldLength) return FieldTooLong;
        }
        return Ok;
    }

    // Starts after the opening quote. The quote is tested before the escape because the two may be
    // the same character; then a quote followed by another yields one quote, and a single one ends
    // the field. With a separate escape, the character after it is taken literally.
    CsvStatusCode readQuoted(std::wstring& field) {
        const bool doublesQuotes = m_delimiters.escape == m_delimiters.quote;
        while (!m_rest.empty()) {
            wchar_t c = take();
            if (c == m_delimiters.quote) {
                if (!doublesQuotes || !skip(c)) return Ok;
            } else if (c == m_delimiters.escape) {
                if (m_rest.empty()) return EndInEscape;
                c = take();
            }
            field += c;
            if (field.size() > kCsvMaxFieldLength) return FieldTooLong;
        }
        return EndInQuotes;
    }

    bool atFieldEnd() const { return m_rest.empty() || m_rest.front() == m_delimiters.separator; }

    // The rest must not be empty; callers check that first.
    wchar_t take() {
        const wchar_t c = m_rest.front();
        m_rest.remove_prefix(1);
        return c;
    }

    bool skip(wchar_t c) {
        if (!m_rest.starts_with(c)) return false;
        m_rest.remove_prefix(1);
        return true;
    }

    std::wstring_view m_rest;
    const CsvDelimiters& m_delimiters;
};

// An escape character alone does not call for quotes.
template <class Char>
bool needsQuotes(std::basic_string_view<Char> text, const CsvDelimiters& delimiters) {
    return std::ranges::any_of(text, [&](Char c) {
        return c == static_cast<Char>(delimiters.separator) || c == static_cast<Char>(delimiters.quote) || c == '\n';
    });
}

// Quotes and escapes inside are preceded by the escape, and new lines become blanks, so the result
// stays on one line. With doubled quotes, say "hi" becomes "say ""hi""".
template <class Char>
std::basic_string<Char> inQuotes(std::basic_string_view<Char> text, const CsvDelimiters& delimiters) {
    const auto quote = static_cast<Char>(delimiters.quote), escape = static_cast<Char>(delimiters.escape);
    std::basic_string<Char> quoted(1, quote);
    for (const Char c : text) {
        if (c == quote || c == escape) quoted += escape;
        quoted += c == '\n' ? Char{' '} : c;
    }
    return quoted + quote;
}

std::optional<double> numberIn(std::wstring_view field) {
    const std::string text = common::narrow(field);
    const auto [value, length] = common::doublePrefix(text);
    // The number has to fill the whole field, so "12a" is text. Infinities and NaN are text as
    // well, since a NaN would make the ordering inconsistent.
    return length == text.size() && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

template <class Number>
int compare(Number a, Number b) {
    return (a > b) - (a < b);
}

}  // namespace

// Delimiters are given in the order separator, quote, escape, comment. A text of two characters
// sets the first two and leaves the others at their defaults, as a null pointer does for all four.
CsvDelimiters::CsvDelimiters(const wchar_t* delimiters) {
    for (wchar_t* delimiter : {&separator, &quote, &escape, &comment}) {
        if (!delimiters || *delimiters == 0) break;
        *delimiter = *delimiters++;
    }
}

CsvStatusCode csvReadRecordText(std::wstring& text, std::wistream& stream, const CsvDelimiters& delimiters) {
    text.clear();
    Place place = Place::FieldStart;
    for (wchar_t c; stream.get(c);) {
        // Carriage returns are dropped wherever they occur, so both styles of line end read alike
        // and a line holding just one counts as empty.
        if (c == L'\r') continue;
        if (c == L'\n' && place != Place::Quoted && place != Place::AfterEscape) {
            return text.empty() ? EmptyLine : place == Place::Comment ? CommentLine : Ok;
        }
        place = placeAfter(place, c, text.empty(), delimiters);
        text += c;
        if (text.size() >= kCsvMaxRecordLength) return RecordTooLong;
    }
    // Characters left without a closing new line make the record incomplete, even at the end of
    // the stream.
    return text.empty() && stream.eof() && !stream.bad() ? EndOfFile : IncompleteRecord;
}

CsvStatusCode csvParseRecordText(std::vector<std::wstring>& fields, std::wstring_view text,
                                 const CsvDelimiters& delimiters) {
    // The reader keeps a view, so this copy has to live until readAll() returns.
    std::wstring record(text);
    std::erase(record, L'\r');
    fields.clear();
    return FieldReader(record, delimiters).readAll(fields);
}

// Returns true only if the text was changed. Blank text and text already in quotes are left alone,
// even with `force`. The trimmed core serves for these checks alone; outer blanks are kept inside
// the quotes.
bool csvQuoteField(std::wstring& text, bool force, const CsvDelimiters& delimiters) {
    const std::wstring_view core = withoutOuter<wchar_t>(text, L" \t\n\f");
    if (core.empty()) return false;
    // The size test keeps a lone quote from passing as both the opening and the closing one.
    if (core.size() > 1 && core.front() == delimiters.quote && core.back() == delimiters.quote) return false;
    if (!force && !needsQuotes<wchar_t>(text, delimiters)) return false;
    text = inQuotes<wchar_t>(text, delimiters);
    return true;
}

std::wstring csvQuotedField(std::wstring text, bool force, const CsvDelimiters& delimiters) {
    csvQuoteField(text, force, delimiters);
    return text;
}

bool csvQuoteNarrow(char* buffer, std::size_t size, const CsvDelimiters& delimiters) {
    constexpr std::size_t kMaxLength = 4093;
    if (!buffer) return false;
    // strnlen keeps the read inside the buffer when no terminator is found.
    std::string text(buffer, strnlen(buffer, size));
    if (!needsQuotes<char>(text, delimiters)) return false;
    std::erase(text, '\r');
    const std::string quoted = inQuotes<char>(text, delimiters);
    // There must be room for the terminator too: a,b grows to 5 characters and needs a size of 6.
    // If it does not fit, the buffer stays unchanged.
    if (quoted.size() > kMaxLength || quoted.size() >= size) return false;
    CS_strCopyBounded(buffer, quoted, size);
    return true;
}

std::string csvBlankString(int count) { return std::string(std::clamp(count, 0, 255), ' '); }

std::wstring csvBlankStringWide(int count) { return common::widen(csvBlankString(count)); }

// Magnitudes beyond 32 bits give the largest value, whatever their sign. Smaller negative numbers
// wrap round, so "-5" gives 4294967291.
std::uint32_t csvUnsigned(std::string_view field) {
    constexpr std::int64_t kMost = UINT32_MAX;
    const std::int64_t value = common::integerPrefix(field).value;
    return static_cast<std::uint32_t>(value > kMost || value < -kMost ? kMost : value);
}

std::uint32_t csvUnsigned(std::wstring_view field) { return csvUnsigned(common::narrow(field)); }

// Numbers sort by value and before all text, so 9 comes before 10 and 10 before "abc", while "1"
// and "1.0" are equal. Two texts compare without regard to case, reduced to -1, 0 or 1.
int csvCompareValues(std::wstring_view a, std::wstring_view b) {
    const std::optional<double> first = numberIn(a), second = numberIn(b);
    if (first && second) return compare(*first, *second);
    if (first || second) return first ? -1 : 1;
    return compare(CS_wcsCmpNoCase(a, b), 0);
}
