/*
 * Expands a printf pattern by walking over it with a view that shrinks from the front. Plain text
 * is copied up to the next '%'; then the conversion is read, its argument fetched and turned into
 * text, and sign and fill are added last. The argument list is shared state that moves on with
 * each va_arg, so a '*' for width or precision has to be read before the value it belongs to.
 * Digits come from std::to_chars and appendDouble, which is why no locale plays a part.
 */
#include <common/Ascii.h>
#include <common/Format.h>
#include <common/NumberText.h>
#include <common/Utf8.h>

#include <charconv>
#include <cstring>
#include <cwchar>

namespace common {
namespace {

// What stands between a '%' and the end of its conversion.
struct Conversion {
    std::string_view flags;
    // A '*' may deliver a negative width, which pads on the right as the flag '-' does.
    int width = 0;
    // Negative means that none was given, and a negative one from a '*' counts the same.
    int precision = -1;
    // Set for l, ll and z alike, which relies on long, long long and size_t having the same width.
    bool isLong = false;
    char letter = 0;

    bool has(char flag) const { return flags.find(flag) != std::string_view::npos; }
    // strchr also finds the terminating zero, so a letter of 0, from a pattern that ended too
    // early, must be ruled out first.
    bool isSigned() const { return letter && std::strchr("difeEgG", letter); }
};

class Formatter {
public:
    // Works on its own copy of the list, so the caller's is not advanced and the caller still has
    // to end it.
    Formatter(std::string_view pattern, std::va_list arguments) : m_rest(pattern) { va_copy(m_arguments, arguments); }
    ~Formatter() { va_end(m_arguments); }

    std::string run() {
        std::string out;
        while (true) {
            // Without a further '%' the count is npos, and take then hands out the whole rest.
            out += take(m_rest.find('%'));
            if (m_rest.empty()) return out;
            const char* start = take(1).data();
            const Conversion conversion = readConversion();
            const std::optional<std::string> text = convert(conversion);
            // Both pointers lie in the pattern, so an unknown conversion is copied from its '%' to
            // where reading stopped.
            out += text ? padded(*text, conversion) : std::string(start, m_rest.data());
        }
    }

private:
    std::string_view take(std::size_t count) {
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    std::string_view takeAll(const char* characters) { return take(m_rest.find_first_not_of(characters)); }
    bool skip(char c) { return !take(m_rest.starts_with(c)).empty(); }
    // Without digits the count is 0, so "%.f" has precision 0 and not the default.
    int readCount() { return skip('*') ? va_arg(m_arguments, int) : int32Prefix(takeAll("0123456789")).value; }

    Conversion readConversion() {
        Conversion conversion;
        // Flags come before the width, so a leading zero is a flag: "%08X" gives the flag '0' and
        // width 8.
        conversion.flags = takeAll("-+ 0");
        conversion.width = readCount();
        if (skip('.')) conversion.precision = readCount();
        conversion.isLong = takeAll("hlz").find_first_of("lz") != std::string_view::npos;
        if (!m_rest.empty()) conversion.letter = take(1).front();
        return conversion;
    }

    // An unknown letter fetches no argument of its own, so the next conversion finds the list
    // where it was.
    std::optional<std::string> convert(const Conversion& c) {
        switch (c.letter) {
            case 'd':
            case 'i': return c.isLong ? integer<long>(c) : integer<int>(c);
            case 'u':
            case 'x':
            case 'X': return c.isLong ? integer<unsigned long>(c) : integer<unsigned>(c);
            case 'f':
            case 'e':
            case 'E':
            case 'g':
            case 'G': return real(c);
            case 'c': return character(c);
            case 's': return c.isLong ? wideText(c) : narrowText(c);
            case 'S': return wideText(c);
            case '%': return "%";
            default: return std::nullopt;
        }
    }

    template <class Integer>
    std::string integer(const Conversion& c) {
        // The longest 64-bit number in base 10 takes 20 characters, sign included.
        char digits[24];
        const int base = toLower(c.letter) == 'x' ? 16 : 10;
        std::string text(digits, std::to_chars(digits, std::end(digits), va_arg(m_arguments, Integer), base).ptr);
        if (c.letter == 'X') std::ranges::transform(text, text.begin(), toUpper<char>);
        // The zeros that the precision asks for go behind the minus: -6 with "%.3d" has one digit,
        // lacks two and becomes "-006".
        const int sign = text.starts_with('-');
        return text.insert(sign, std::max(0, c.precision - (static_cast<int>(text.size()) - sign)), '0');
    }

    std::string real(const Conversion& c) {
        std::string text;
        appendDouble(text, va_arg(m_arguments, double), c.letter, c.precision < 0 ? 6 : c.precision);
        return text;
    }

    std::string character(const Conversion& c) {
        const auto code = static_cast<wchar_t>(va_arg(m_arguments, int));
        return c.isLong ? narrow({&code, 1}) : std::string(1, static_cast<char>(code));
    }

    std::string narrowText(const Conversion& c) {
        const char* text = va_arg(m_arguments, const char*);
        // With a precision the text need not end in a zero within that many characters.
        return text ? std::string(text, c.precision < 0 ? std::strlen(text) : strnlen(text, c.precision)) : "";
    }

    std::string wideText(const Conversion& c) {
        const wchar_t* text = va_arg(m_arguments, const wchar_t*);
        // Here the precision counts wide characters, not the bytes written: "%.1ls" of a euro sign
        // gives three bytes.
        return text ? narrow({text, c.precision < 0 ? std::wcslen(text) : wcsnlen(text, c.precision)}) : "";
    }

    static std::string padded(std::string text, const Conversion& c) {
        if (c.isSigned() && !text.starts_with('-') && (c.has('+') || c.has(' '))) {
            text.insert(0, 1, c.has('+') ? '+' : ' ');
        }
        // The width counts bytes, so a UTF-8 letter of two bytes uses up two places.
        const int fill = std::max(0, std::abs(c.width) - static_cast<int>(text.size()));
        if (c.has('-') || c.width < 0) return text.append(fill, ' ');
        if (!c.has('0')) return text.insert(0, fill, ' ');
        // Zeros go between sign and digits: 3.0 with "%+08.2f" is "+3.00" by now, lacks three and
        // becomes "+0003.00".
        return text.insert(c.isSigned() ? text.find_first_not_of("+- ") : 0, fill, '0');
    }

    std::string_view m_rest;
    std::va_list m_arguments;
};

}  // namespace

std::string formatList(std::string_view pattern, std::va_list arguments) { return Formatter(pattern, arguments).run(); }

std::string format(const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    std::string text = formatList(pattern, arguments);
    va_end(arguments);
    return text;
}

}  // namespace common
