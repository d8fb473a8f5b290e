#pragma once

#include <root/HvArray.h>

#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

// Text whose copies share their characters until one of them is changed. It is always terminated, an empty one
// allocates nothing, and a null pointer reads as empty. A position past the end is taken as the end, except by
// operator[], which throws HvError_InvalidIndex.
template <class Char>
class HV_EXPORT HvBasicString {
public:
    using View = std::basic_string_view<Char>;
    static constexpr std::size_t npos = View::npos;

    HvBasicString() = default;
    HvBasicString(const Char* text) : HvBasicString(text ? View(text) : View()) {}
    HvBasicString(View text) { *this += text; }
    HvBasicString(const std::basic_string<Char>& text) : HvBasicString(View(text)) {}

    // As printf, whatever the locale. "%s" takes 8-bit text and "%ls" wide text, in either kind of string.
    static HvBasicString format(const Char* pattern, ...);

    // Text crosses between 8 bits and wide as UTF-8; bytes that are not valid UTF-8 read as Latin-1. An HvAnsiString
    // takes and gives the bytes as they are.
    static HvBasicString fromUtf8(std::string_view bytes);
    std::string utf8() const;

    std::size_t length() const { return empty() ? 0 : m_units.size() - 1; }
    bool empty() const { return m_units.empty(); }
    const Char* c_str() const { return empty() ? &kTerminator : m_units.data(); }
    View view() const { return {c_str(), length()}; }
    operator View() const { return view(); }
    const Char* begin() const { return c_str(); }
    const Char* end() const { return c_str() + length(); }
    Char operator[](std::size_t index) const {
        if (index >= length()) hvThrowInvalidIndex();
        return c_str()[index];
    }

    // Negative, zero or positive. Without case, punctuation sorts before digits and digits before letters; stored
    // material packages depend on that order.
    int compare(View other) const { return view().compare(other); }
    int compareNoCase(View other) const;
    bool equalsNoCase(View other) const { return length() == other.size() && compareNoCase(other) == 0; }

    struct lesscase {
        bool operator()(const HvBasicString& a, const HvBasicString& b) const { return a.compareNoCase(b) < 0; }
    };

    // Each gives npos when there is no match.
    std::size_t find(View part, std::size_t from = 0) const { return view().find(part, from); }
    std::size_t find(Char c, std::size_t from = 0) const { return view().find(c, from); }
    std::size_t findLast(Char c) const { return view().rfind(c); }

    HvBasicString mid(std::size_t from, std::size_t count = npos) const {
        return view().substr(std::min(from, length()), count);
    }
    HvBasicString left(std::size_t count) const { return mid(0, count); }
    HvBasicString upper() const;
    HvBasicString lower() const;
    HvBasicString trimmed() const;
    HvBasicString trimmedLeft(View characters) const { return mid(view().find_first_not_of(characters)); }

    // Replaces every occurrence, and returns their count.
    std::size_t replace(View from, View to);
    void clear() { m_units = {}; }

    HvBasicString& operator+=(View more);
    HvBasicString& operator+=(Char c) { return *this += View(&c, 1); }

    friend HvBasicString operator+(HvBasicString a, View b) { return std::move(a += b); }
    friend HvBasicString operator+(HvBasicString a, Char b) { return std::move(a += b); }
    bool operator==(const HvBasicString& other) const { return view() == other.view(); }
    bool operator==(const Char* other) const { return other ? view() == other : empty(); }
    std::strong_ordering operator<=>(const HvBasicString& other) const { return view() <=> other.view(); }

private:
    static constexpr Char kTerminator = 0;

    HvArray<Char> m_units;  // none, or the characters and a terminator
};

using HvString = HvBasicString<wchar_t>;
using HvAnsiString = HvBasicString<char>;

extern template class HvBasicString<wchar_t>;
extern template class HvBasicString<char>;

// Both write UTF-8.
HV_EXPORT std::ostream& operator<<(std::ostream& stream, const HvString& text);
HV_EXPORT std::ostream& operator<<(std::ostream& stream, const HvAnsiString& text);

template <class Char>
struct std::hash<HvBasicString<Char>> {
    std::size_t operator()(const HvBasicString<Char>& text) const { return hash<basic_string_view<Char>>()(text); }
};
