// The engine's 8-bit text. A `size` is a buffer's whole size, terminator included. Nothing here asks the locale.
#pragma once

#include <common/Ascii.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Each copies what fits, terminates, and returns the address of the terminator; null when there is no room for one.
char* CS_strCopyBounded(char* target, std::string_view source, std::size_t size);
char* CS_strAppendBounded(char* buffer, std::string_view source, std::size_t size);

// The text of a record's field, which ends with the field even when it has no terminator.
template <std::size_t N>
std::string_view textOf(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// Cuts the text to fit. The bytes behind the terminator stay as they are.
template <std::size_t N>
void setText(char (&field)[N], std::string_view text) {
    CS_strCopyBounded(field, text, N);
}

// Between text and a field of fixed width that is filled up with `pad`.
std::string_view CS_strCopyUnpadded(std::string_view field, char pad);
std::string CS_strCopyPadded(std::string_view text, std::size_t width, char pad);

// The pattern, with the argument in the place of its first "%s".
void CS_strSubstitute(char* buffer, std::size_t size, std::string_view pattern, std::string_view argument);
void CS_intToText(char* buffer, std::size_t size, std::int32_t value);

std::string CS_xmlEscape(std::string_view text);

// The text without the given characters at its ends.
template <class Char>
std::basic_string_view<Char> withoutOuter(std::basic_string_view<Char> text, const Char* characters) {
    text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

inline std::string_view CS_strTrim(std::string_view text) { return withoutOuter(text, " \t\n\r"); }
inline std::wstring_view CS_wcsTrim(std::wstring_view text) { return withoutOuter(text, L" \t\n\r"); }

// What a name stands for: its first `most` characters after leading blanks, less trailing blanks and one pair of
// brackets or parentheses.
std::string_view bareName(std::string_view name, std::size_t most);

// Trims white space, and reduces each inner run of it to its first character.
std::string CS_trimSpaces(std::string_view text);

// The first `most` words of CS_trimSpaces(text); only a blank separates them.
std::vector<std::string> CS_splitWords(std::string_view text, std::size_t most);

// The sort order of every dictionary file: lower case, signed bytes, so '_' comes before letters.
int CS_strCmpNoCase(std::string_view a, std::string_view b);
inline int CS_strCmpNoCaseN(std::string_view a, std::string_view b, std::size_t count) {
    return CS_strCmpNoCase(a.substr(0, count), b.substr(0, count));
}
int CS_wcsCmpNoCase(std::wstring_view a, std::wstring_view b);

using common::equalsNoCase;

struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CS_strCmpNoCase(a, b) < 0; }
};

// Null when the pattern is empty or absent.
const char* CS_strFindNoCase(std::string_view text, std::string_view pattern);

inline constexpr auto CS_isAlpha = common::isAlpha<int>;
inline constexpr auto CS_isUpper = common::isUpper<int>;
inline constexpr auto CS_isLower = common::isLower<int>;
inline constexpr auto CS_isDigit = common::isDigit<int>;
inline constexpr auto CS_toLower = common::toLower<int>;
inline constexpr auto CS_toUpper = common::toUpper<int>;
constexpr bool CS_isAlnum(int c) { return CS_isAlpha(c) || CS_isDigit(c); }
constexpr bool CS_isHexDigit(int c) { return CS_isDigit(c) || (CS_toLower(c) >= 'a' && CS_toLower(c) <= 'f'); }
constexpr bool CS_isBlank(int c) { return c == ' '; }

// |value| is 0.digits times 10 to the exponent. What is not finite has the digits "NaN" and the exponent -99.
struct DecimalDigits {
    std::string digits;
    int exponent;
    bool negative;
};
DecimalDigits CS_digitsAndExponent(double value, int count);
