// Numbers to and from text. The host's locale changes nothing: the decimal mark is always '.'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// The number at the start of a text, and the count of characters that it took. Both are 0 when there is none.
template <class Number>
struct Prefix {
    Number value = 0;
    std::size_t length = 0;
};

// Reads as strtod does, but for hexadecimal: white space, a sign, then digits, "inf" or "nan". A number beyond the
// range of double gives infinity, one below it gives 0.
Prefix<double> doublePrefix(std::string_view text);

// Reads as strtoll does: white space, a sign, then digits of the base. Saturates at the limits of 64 bits.
Prefix<std::int64_t> integerPrefix(std::string_view text, int base = 10);

// As integerPrefix, saturating at the limits of 32 bits.
Prefix<std::int32_t> int32Prefix(std::string_view text, int base = 10);

// The number when the text, white space around it aside, is wholly one.
std::optional<double> parseDouble(std::string_view text);

// Appends what printf's "%.<precision><notation>" gives; the notation is one of f, e, E, g and G.
void appendDouble(std::string& out, double value, char notation, int precision);

// Appends `decimals` digits after the point, without the sign of a value that rounds to zero.
void appendFixed(std::string& out, double value, int decimals);

// The shortest text that reads back as the same double.
std::string shortestText(double value);

}  // namespace common
