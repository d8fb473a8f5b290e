/*
 * Reads and writes numbers with std::from_chars and std::to_chars, which know no locale, and adds
 * what the C functions do beyond them: leading white space, a plus sign and saturation. Both basic
 * readers skip space and sign first, parse the bare digits and then put the sign back. The 32-bit
 * reader clamps the 64-bit one, and the strict reader of doubles checks what the prefix reader
 * left over. The writers that take a string append to it and leave its earlier content alone.
 */
#include <common/Ascii.h>
#include <common/NumberText.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace common {
namespace {

// Where the digits of a number start, after white space and one sign.
struct Start {
    const char* digits;
    const char* end;
    bool negative;

    // from_chars accepts a minus itself, so a second sign, as in "+-1" or "--1", has to be refused
    // here.
    bool hasNoDigits() const { return digits == end || *digits == '-'; }
};

Start skipSign(std::string_view text) {
    const char* end = text.data() + text.size();
    const char* at = std::find_if_not(text.data(), end, isSpace<char>);
    const bool negative = at != end && *at == '-';
    if (negative || (at != end && *at == '+')) ++at;
    return {at, end, negative};
}

// Tells overflow from underflow, which from_chars reports alike.
bool isAtLeastOne(std::string_view number) {
    const std::size_t mark = std::min(number.find_first_of("eE"), number.size());
    const auto point = static_cast<std::int64_t>(std::min(number.find('.'), mark));
    // The distance from the first digit that is not zero to the point, plus the exponent, tells
    // the size. "0.001e312" gives 1 - 4 + 312 = 309, an overflow; "1000e-330" gives 4 - 0 - 330 =
    // -326, an underflow.
    const auto firstDigit = static_cast<std::int64_t>(number.find_first_not_of("0."));
    // An exponent too long for 32 bits saturates, and the sum in 64 bits cannot overflow from it.
    const std::int64_t exponent = mark < number.size() ? int32Prefix(number.substr(mark + 1)).value : 0;
    return point - firstDigit + exponent > 0;
}

std::chars_format formatOf(char notation) {
    switch (toLower(notation)) {
        case 'f': return std::chars_format::fixed;
        case 'e': return std::chars_format::scientific;
        default: return std::chars_format::general;
    }
}

}  // namespace

Prefix<double> doublePrefix(std::string_view text) {
    const Start start = skipSign(text);
    if (start.hasNoDigits()) return {};
    double value = 0;
    const auto [end, error] = std::from_chars(start.digits, start.end, value);
    // A length of 0 tells the caller that there was no number, even when white space or a sign was
    // passed over.
    if (error == std::errc::invalid_argument) return {};
    if (error == std::errc::result_out_of_range) value = isAtLeastOne({start.digits, end}) ? HUGE_VAL : 0.0;
    // Negating after the parse keeps the sign of "-0". The length counts from the start of the
    // text, space and sign included.
    return {start.negative ? -value : value, static_cast<std::size_t>(end - text.data())};
}

Prefix<std::int64_t> integerPrefix(std::string_view text, int base) {
    using Limits = std::numeric_limits<std::int64_t>;
    const Start start = skipSign(text);
    if (start.hasNoDigits()) return {};
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(start.digits, start.end, value, base);
    if (error == std::errc::invalid_argument) return {};
    const auto length = static_cast<std::size_t>(end - text.data());
    // The magnitude of the least 64-bit number is itself out of range without its sign, and so
    // gets its right value here.
    if (error == std::errc::result_out_of_range) return {start.negative ? Limits::min() : Limits::max(), length};
    // The value is at most the positive limit, so negating it cannot overflow.
    return {start.negative ? -value : value, length};
}

Prefix<std::int32_t> int32Prefix(std::string_view text, int base) {
    const auto [value, length] = integerPrefix(text, base);
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)), length};
}

std::optional<double> parseDouble(std::string_view text) {
    const Prefix<double> prefix = doublePrefix(text);
    // A blank text has nothing left after trimming either, so only the length of 0 tells it from a
    // number.
    if (prefix.length == 0 || !trimmed(text.substr(prefix.length)).empty()) return std::nullopt;
    return prefix.value;
}

void appendDouble(std::string& out, double value, char notation, int precision) {
    constexpr std::size_t kLongestWithoutDecimals = 312;  // a sign, the 309 digits of 1e308 and a point
    const std::size_t start = out.size();
    precision = std::max(precision, 0);
    char brief[64];
    if (const auto [end, error] = std::to_chars(brief, std::end(brief), value, formatOf(notation), precision);
        error == std::errc()) {
        out.append(brief, end);
    } else {
        // Reached when 64 characters are too few. 1e308 with 6 decimals gets room for 318, uses
        // 316, and the second resize cuts the rest.
        out.resize(start + kLongestWithoutDecimals + precision);
        out.resize(std::to_chars(&out[start], out.data() + out.size(), value, formatOf(notation), precision).ptr -
                   out.data());
    }
    // to_chars writes small letters, so E and G are raised afterwards, in the appended part alone.
    if (isUpper(notation)) std::transform(out.begin() + start, out.end(), out.begin() + start, toUpper<char>);
}

void appendFixed(std::string& out, double value, int decimals) {
    const std::size_t start = out.size();
    appendDouble(out, value, 'f', decimals);
    // -1e-9 with 6 decimals is written as "-0.000000" and loses its sign; the letters of "-inf"
    // keep the minus there.
    if (out[start] == '-' && out.find_first_not_of("0.", start + 1) == std::string::npos) out.erase(start, 1);
}

std::string shortestText(double value) {
    char text[32];
    return {text, std::to_chars(text, std::end(text), value).ptr};
}

}  // namespace common
