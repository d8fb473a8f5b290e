/*
 * Packs a record by leaving out its zero words, and restores it. pack writes alternating pieces: a
 * count of zero words, a count of other words, then those words' bytes unchanged. unpack reads the
 * pieces back in the same order, so both must agree on the word size and on how counts are
 * written. The original length is not stored; unpack takes it from the span it fills.
 */
#include "definition/PackedRecord.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Geodexa {
namespace {

// Runs are found and counted in words: a record's zeros come in long runs, and a word is tested at once.
constexpr std::size_t kWord = sizeof(std::uint64_t);

// Seven bits to a byte, lowest first, with the high bit set on all but the last: 300 becomes 0xAC
// 0x02.
void appendCount(std::vector<std::uint8_t>& out, std::size_t count) {
    for (; count >= 0x80; count >>= 7) out.push_back(static_cast<std::uint8_t>(count | 0x80));
    out.push_back(static_cast<std::uint8_t>(count));
}

// Leaves the caller's pointer just past the count: 0xAC 0x02 gives 44 + (2 << 7) = 300.
std::size_t readCount(const std::uint8_t*& at) {
    std::size_t count = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *at++;
        count |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return count;
    }
}

// Whether the word at that index is all zeros; the last one may be short.
bool isZeroWord(std::span<const std::byte> bytes, std::size_t word) {
    // Starts at zero so that the bytes a short last word does not fill cannot make it count as
    // data.
    std::uint64_t value = 0;
    const std::size_t at = word * kWord;
    if (bytes.size() - at >= kWord) {
        std::memcpy(&value, bytes.data() + at, kWord);
    } else {
        std::memcpy(&value, bytes.data() + at, bytes.size() - at);
    }
    return value == 0;
}

}  // namespace

PackedBytes PackedBytes::pack(std::span<const std::byte> bytes) {
    const std::size_t words = (bytes.size() + kWord - 1) / kWord;
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() + bytes.size() / kWord + 2 * sizeof(std::size_t));
    for (std::size_t word = 0; word < words;) {
        const std::size_t zerosStart = word;
        while (word < words && isZeroWord(bytes, word)) ++word;
        const std::size_t literalStart = word;
        while (word < words && !isZeroWord(bytes, word)) ++word;
        // Either count may be 0: a record that begins with data starts with a zero count of 0.
        appendCount(out, literalStart - zerosStart);
        appendCount(out, word - literalStart);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        // Cut to the real length because the last word may be short: 20 bytes make 3 words, and 24
        // becomes 20.
        out.insert(out.end(), data + std::min(literalStart * kWord, bytes.size()),
                   data + std::min(word * kWord, bytes.size()));
    }
    PackedBytes packed;
    packed.m_size = out.size();
    // At least one byte is allocated, since empty() tests the pointer and not the size.
    packed.m_bytes = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(out.size(), 1));
    std::copy(out.begin(), out.end(), packed.m_bytes.get());
    return packed;
}

void PackedBytes::unpack(std::span<std::byte> bytes) const {
    std::size_t at = 0;
    const std::uint8_t* in = m_bytes.get();
    const std::uint8_t* const end = in + m_size;
    while (in != end) {
        const std::size_t zeros = std::min(readCount(in) * kWord, bytes.size() - at);
        std::memset(bytes.data() + at, 0, zeros);
        at += zeros;
        const std::size_t literal = std::min(readCount(in) * kWord, bytes.size() - at);
        std::memcpy(bytes.data() + at, in, literal);
        at += literal;
        in += literal;
    }
    // Nothing is left to clear here when the span has the packed length.
    std::memset(bytes.data() + at, 0, bytes.size() - at);
}

}  // namespace Geodexa
