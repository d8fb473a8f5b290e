// Texts kept end to end in one array of bytes, each known by a number, and an index that finds numbers by their text
// without a node for each.
#pragma once

#include <root/HvString.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Facetry {

// Numbers by their keys, in open addressing: each slot holds a number or nothing, and the key of a number is asked of
// `keyOf`, so that the index itself holds nothing but the numbers.
class HashIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::size_t size() const { return m_count; }

    template <class KeyOf>
    std::uint32_t find(std::string_view key, KeyOf keyOf) const {
        if (m_slots.empty()) return kNone;
        return m_slots[slotOf(key, keyOf)];
    }

    // Files `number` under its key, in place of the number that was filed there; gives that one, or kNone.
    template <class KeyOf>
    std::uint32_t put(std::uint32_t number, KeyOf keyOf) {
        if (2 * (m_count + 1) > m_slots.size()) grow(keyOf);
        std::uint32_t& slot = m_slots[slotOf(keyOf(number), keyOf)];
        const std::uint32_t replaced = slot;
        if (replaced == kNone) ++m_count;
        slot = number;
        return replaced;
    }

    // Every number, in no order.
    template <class Visit>
    void forEach(Visit visit) const {
        for (const std::uint32_t number : m_slots) {
            if (number != kNone) visit(number);
        }
    }

    void clear() {
        m_slots = {};
        m_count = 0;
    }

private:
    template <class KeyOf>
    std::size_t slotOf(std::string_view key, KeyOf keyOf) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = std::hash<std::string_view>()(key) & mask;; at = (at + 1) & mask) {
            if (m_slots[at] == kNone || keyOf(m_slots[at]) == key) return at;
        }
    }

    template <class KeyOf>
    void grow(KeyOf keyOf) {
        std::vector<std::uint32_t> old(std::max<std::size_t>(16, 2 * m_slots.size()), kNone);
        old.swap(m_slots);
        for (const std::uint32_t number : old) {
            if (number != kNone) m_slots[slotOf(keyOf(number), keyOf)] = number;
        }
    }

    std::vector<std::uint32_t> m_slots;  // a power of two of them, at most half full
    std::size_t m_count = 0;
};

class TextArena {
public:
    static constexpr std::uint32_t kNone = HashIndex::kNone;

    // The bytes that stand for a text: its UTF-8 where that reads back as the same text, else a byte that UTF-8 never
    // holds followed by the text's units. Two texts are the same exactly when their keys are, and keys in UTF-8 sort
    // as their texts do.
    static std::string keyOf(const HvString& text);
    static HvString textOf(std::string_view key);
    static bool isUtf8(std::string_view key) { return key.empty() || key[0] != kWide; }

    // A new number for the text. Throws std::bad_alloc when the arena would outgrow its offsets.
    std::uint32_t add(std::string_view key);
    // The number of the same text given before, or a new one.
    std::uint32_t intern(std::string_view key);

    std::string_view key(std::uint32_t number) const {
        const std::uint32_t end = number + 1 < m_starts.size() ? m_starts[number + 1] : size();
        return {m_bytes.data() + m_starts[number], end - m_starts[number]};
    }
    HvString text(std::uint32_t number) const { return number == kNone ? HvString() : textOf(key(number)); }

private:
    static constexpr char kWide = '\xFF';

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }

    std::vector<char> m_bytes;
    std::vector<std::uint32_t> m_starts;  // a text ends where the next one starts
    HashIndex m_interned;
};

}  // namespace Facetry
