// Between the interface's wide text and the engine's 8-bit fields, which hold UTF-8.
#pragma once

#include <common/Utf8.h>
#include <root/HvString.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Geodexa {

inline std::string narrowed(const HvString& text) { return common::narrow(text.view()); }
inline HvString widened(std::string_view text) { return HvString(common::widen(text)); }

// Whether the text fits a field of N bytes with its terminator. What counts is its length in the field, as UTF-8. A NUL
// would end the text early in the field, so a text that holds one fits nowhere.
template <std::size_t N>
bool fits(const HvString& text) {
    return narrowed(text).size() < N && text.view().find(L'\0') == std::wstring_view::npos;
}

// The same for a text that must name something, such as a code: blanks alone name nothing.
template <std::size_t N>
bool fitsNonEmpty(const HvString& text) {
    return text.view().find_first_not_of(L" \t\r\n") != std::wstring_view::npos && fits<N>(text);
}

// The text of a field, which may lack a terminator.
template <std::size_t N>
HvString fieldText(const char (&field)[N]) {
    return widened({field, strnlen(field, N)});
}

// Replaces the field's content, zeros behind it. The text must fit.
template <std::size_t N>
void setField(char (&field)[N], std::string_view text) {
    std::fill(std::begin(field), std::end(field), '\0');
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// A name in brackets or parentheses loses its first and its last character, whatever that is; one bracket alone leaves
// it empty.
template <std::size_t N>
void stripBrackets(char (&name)[N]) {
    const std::size_t length = strnlen(name, N);
    if (length == 0 || (name[0] != '[' && name[0] != '(')) return;
    const std::size_t kept = length < 2 ? 0 : length - 2;
    std::memmove(name, name + 1, kept);
    std::fill(name + kept, name + N, '\0');
}

}  // namespace Geodexa
