#include <common/Ascii.h>
#include <common/Format.h>
#include <common/Utf8.h>
#include <locale.h>
#include <root/HvString.h>
#include <wctype.h>

#include <algorithm>
#include <ostream>

namespace {

constexpr wchar_t kLastAscii = 0x7F;

// Letters beyond ASCII have their Unicode case, which no host locale changes.
wchar_t changeCase(wchar_t c, wint_t (*change)(wint_t, locale_t)) {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return unicode ? static_cast<wchar_t>(change(static_cast<wint_t>(c), unicode)) : c;
}

char toLower(char c) { return common::toLower(c); }
char toUpper(char c) { return common::toUpper(c); }
wchar_t toLower(wchar_t c) { return c <= kLastAscii ? common::toLower(c) : changeCase(c, towlower_l); }
wchar_t toUpper(wchar_t c) { return c <= kLastAscii ? common::toUpper(c) : changeCase(c, towupper_l); }

template <class Char>
std::pair<int, std::uint32_t> rankWithoutCase(Char c) {
    enum { kPunctuation, kDigit, kLetter };
    const std::uint32_t code = static_cast<std::make_unsigned_t<Char>>(toLower(c));
    if (common::isDigit(code)) return {kDigit, code};
    return {common::isLower(code) || code > kLastAscii ? kLetter : kPunctuation, code};
}

std::string toBytes(std::string_view text) { return std::string(text); }
std::string toBytes(std::wstring_view text) { return common::narrow(text); }

}  // namespace

template <class Char>
HvBasicString<Char> HvBasicString<Char>::format(const Char* pattern, ...) {
    const std::string bytePattern = toBytes(pattern);
    std::va_list arguments;
    va_start(arguments, pattern);
    const std::string bytes = common::formatList(bytePattern, arguments);
    va_end(arguments);
    return fromUtf8(bytes);
}

template <class Char>
HvBasicString<Char> HvBasicString<Char>::fromUtf8(std::string_view bytes) {
    if constexpr (std::is_same_v<Char, char>) {
        return bytes;
    } else {
        // Most stored text is ASCII, which is its own UTF-8: it needs no decoding, nor a string between.
        if (bytes.empty()) return {};
        if (std::ranges::all_of(bytes, [](char byte) { return static_cast<unsigned char>(byte) <= kLastAscii; })) {
            HvBasicString text;
            text.m_units.reserve(bytes.size() + 1);
            for (const char byte : bytes) text.m_units.append(static_cast<Char>(byte));
            text.m_units.append(kTerminator);
            return text;
        }
        return common::widen(bytes);
    }
}

template <class Char>
std::string HvBasicString<Char>::utf8() const {
    return toBytes(view());
}

template <class Char>
int HvBasicString<Char>::compareNoCase(View other) const {
    const auto [mine, theirs] =
        std::ranges::mismatch(view(), other, [](Char a, Char b) { return a == b || toLower(a) == toLower(b); });
    if (mine == end() || theirs == other.end()) return (mine != end()) - (theirs != other.end());
    return rankWithoutCase(*mine) < rankWithoutCase(*theirs) ? -1 : 1;
}

template <class Char>
HvBasicString<Char> HvBasicString<Char>::upper() const {
    HvBasicString result = *this;
    for (Char& c : result.m_units.edit()) c = toUpper(c);
    return result;
}

template <class Char>
HvBasicString<Char> HvBasicString<Char>::lower() const {
    HvBasicString result = *this;
    for (Char& c : result.m_units.edit()) c = toLower(c);
    return result;
}

template <class Char>
HvBasicString<Char> HvBasicString<Char>::trimmed() const {
    return common::trimmed(view());
}

template <class Char>
std::size_t HvBasicString<Char>::replace(View from, View to) {
    if (from.empty()) return 0;
    HvBasicString result;
    std::size_t count = 0, done = 0;
    for (std::size_t at; (at = find(from, done)) != npos; done = at + from.size(), ++count) {
        (result += view().substr(done, at - done)) += to;
    }
    if (count) *this = result += view().substr(done);
    return count;
}

template <class Char>
HvBasicString<Char>& HvBasicString<Char>::operator+=(View more) {
    if (more.empty()) return *this;
    // `more` may be a part of this text, which growing moves: it is found again at its offset.
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(more.data()) - reinterpret_cast<std::uintptr_t>(c_str());
    const bool isOwn = offset < length() * sizeof(Char);
    m_units.reserve(length() + more.size() + 1);
    if (isOwn) more = View(c_str() + offset / sizeof(Char), more.size());
    if (empty()) {
        m_units.appendAll(more);
    } else {
        // The terminator stays until `more`, which may be a part of this text, has been copied.
        const Char first = more.front();
        const std::size_t terminator = length();
        m_units.appendAll(more.substr(1));
        m_units.edit(terminator) = first;
    }
    m_units.append(kTerminator);
    return *this;
}

template class HvBasicString<wchar_t>;
template class HvBasicString<char>;

std::ostream& operator<<(std::ostream& stream, const HvString& text) { return stream << text.utf8(); }
std::ostream& operator<<(std::ostream& stream, const HvAnsiString& text) { return stream << text.view(); }
