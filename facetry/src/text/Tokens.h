#pragma once

#include <common/Ascii.h>
#include <common/NumberText.h>
#include <facetry/HvObjEntity.h>
#include <root/HvString.h>

#include <array>
#include <optional>

namespace Facetry {

constexpr bool startsWithNoCase(std::string_view text, std::string_view start) {
    return common::equalsNoCase(text.substr(0, start.size()), start);
}

// A name in a file. It ends at a zero byte, as it would for the file system.
inline std::string_view nameBytes(std::string_view text) { return text.substr(0, text.find('\0')); }
inline HvString nameFrom(std::string_view text) { return HvString::fromUtf8(nameBytes(text)); }

// The blank-separated arguments of a statement. A malformed number reads as its valid prefix, or 0.
//
// A model is mostly short plain numbers, so those are converted while their end is sought; all others take the general
// way, with the same results.
class Tokens {
public:
    // The text starts with no blank.
    explicit Tokens(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    bool done() const { return m_at == m_end; }

    // Empty when done.
    std::string_view nextToken() {
        const char* start = m_at;
        while (isInToken(m_at)) ++m_at;
        const std::string_view token(start, m_at);
        while (isAt(m_at, ' ')) ++m_at;
        return token;
    }

    std::string_view peekToken() const { return Tokens(*this).nextToken(); }

    std::int32_t nextInteger() { return common::int32Prefix(nextToken()).value; }

    double nextReal() {
        const bool isNegative = isAt(m_at, '-');
        const char* first = m_at + isNegative;
        std::uint64_t digits = 0;
        const char* point = readDigits(first, digits);
        const char* last = isAt(point, '.') ? readDigits(point + 1, digits) : point;
        const std::ptrdiff_t decimals = last == point ? 0 : last - point - 1;
        if (isInToken(last) || point == first || point - first + decimals > kExactDigits) {
            return common::doublePrefix(nextToken()).value;
        }
        m_at = last;
        nextToken();
        // Both operands are exact, so the quotient is correctly rounded (Clinger 1990).
        const double value = static_cast<double>(static_cast<std::int64_t>(digits)) / kPowersOfTen[decimals];
        return isNegative ? -value : value;
    }

    double nextRealOr(double otherwise) { return done() ? otherwise : nextReal(); }

    // Nothing when there are too few.
    template <std::size_t count>
    std::optional<std::array<double, count>> nextReals() {
        std::array<double, count> values;
        for (double& value : values) {
            if (done()) return std::nullopt;
            value = nextReal();
        }
        return values;
    }

    // The next field of a token such as "4/7/-1", as a position in a list of `listSize` elements: a field that starts
    // with '-' counts back from the end. It is not checked against the list, but a position that 32 bits cannot hold
    // becomes kIndexBeyondRange rather than the nearest number that they can. After the last field wanted, nextToken
    // skips the rest.
    std::int32_t nextSlashField(std::size_t listSize) {
        const char* first = m_at;
        std::uint64_t digits = 0;
        m_at = readDigits(first, digits);
        if (!isInField(m_at) && m_at - first <= kSafeIndexDigits) return static_cast<std::int32_t>(digits);
        while (isInField(m_at)) ++m_at;
        // Saturated at 64 bits, which is beyond 32 bits either way.
        const std::int64_t number = common::integerPrefix({first, m_at}).value;
        const std::int64_t position = *first == '-' ? static_cast<std::int64_t>(listSize) + number : number;
        const bool fits = position >= INT32_MIN && position <= INT32_MAX;
        return fits ? static_cast<std::int32_t>(position) : kIndexBeyondRange;
    }

    // Steps over the '/' after a field, and tells whether another field, perhaps an empty one, follows.
    bool hasSlashField() { return isAt(m_at, '/') && isInToken(++m_at); }

private:
    static constexpr int kExactDigits = 15;
    static constexpr int kSafeIndexDigits = 9;
    static constexpr double kPowersOfTen[kExactDigits + 1] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

    bool isAt(const char* at, char c) const { return at != m_end && *at == c; }
    bool isInToken(const char* at) const { return at != m_end && *at != ' '; }
    bool isInField(const char* at) const { return isInToken(at) && *at != '/'; }

    const char* readDigits(const char* at, std::uint64_t& value) const {
        for (; at != m_end && common::isDigit(*at); ++at) value = 10 * value + static_cast<unsigned>(*at - '0');
        return at;
    }

    const char* m_at;
    const char* m_end;
};

}  // namespace Facetry
