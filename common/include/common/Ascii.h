// Character classes and case for narrow and wide text, as in the "C" locale whatever the host's is.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace common {

template <class Char>
constexpr bool isSpace(Char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Char>
constexpr bool isDigit(Char c) {
    return c >= '0' && c <= '9';
}

template <class Char>
constexpr bool isUpper(Char c) {
    return c >= 'A' && c <= 'Z';
}

template <class Char>
constexpr bool isLower(Char c) {
    return c >= 'a' && c <= 'z';
}

template <class Char>
constexpr bool isAlpha(Char c) {
    return isUpper(c) || isLower(c);
}

template <class Char>
constexpr Char toLower(Char c) {
    return isUpper(c) ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class Char>
constexpr Char toUpper(Char c) {
    return isLower(c) ? static_cast<Char>(c - 'a' + 'A') : c;
}

constexpr bool equalsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, toLower<char>, toLower<char>);
}

constexpr bool equalsNoCase(std::wstring_view a, std::wstring_view b) {
    return std::ranges::equal(a, b, {}, toLower<wchar_t>, toLower<wchar_t>);
}

// The text with its letters in lower case, as the compares without case see it.
inline std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = toLower(c);
    return lower;
}

// The text without the white space at its ends.
template <class Char>
constexpr std::basic_string_view<Char> trimmed(std::basic_string_view<Char> text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

constexpr std::string_view trimmed(std::string_view text) { return trimmed<char>(text); }
constexpr std::wstring_view trimmed(std::wstring_view text) { return trimmed<wchar_t>(text); }

}  // namespace common
