// Texts kept end to end in one array of bytes, each known by a number, and an index that finds numbers by their text
// without a node for each.
#pragma once

#include <root/HvString.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Facetry {

// Numbers by their keys, in open addressing: each slot holds a number and 32 bits of its key's hash, or nothing. The
// key of a number is asked of `keyOf` only when those bits match, so the index holds nothing but the slots.
class HashIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::size_t size() const { return m_count; }

    template <class KeyOf>
    std::uint32_t find(std::string_view key, KeyOf keyOf) const {
        if (m_slots.empty()) return kNone;
        return numberIn(m_slots[slotOf(key, hashOf(key), keyOf)]);
    }

    // Files `number` under its key, in place of the number that was filed there; gives that one, or kNone.
    template <class KeyOf>
    std::uint32_t put(std::uint32_t number, KeyOf keyOf) {
        if (2 * (m_count + 1) > m_slots.size()) grow();
        const std::string_view key = keyOf(number);
        const std::uint32_t hash = hashOf(key);
        std::uint64_t& slot = m_slots[slotOf(key, hash, keyOf)];
        const std::uint32_t replaced = numberIn(slot);
        if (replaced == kNone) ++m_count;
        slot = std::uint64_t{hash} << 32 | number;
        return replaced;
    }

    // Every number, in no order.
    template <class Visit>
    void forEach(Visit visit) const {
        for (const std::uint64_t slot : m_slots) {
            if (slot != kEmpty) visit(numberIn(slot));
        }
    }

    // Replaces each number with `change(number)`, which must have the same key.
    template <class Change>
    void changeEach(Change change) {
        for (std::uint64_t& slot : m_slots) {
            if (slot != kEmpty) slot = (slot & ~std::uint64_t{UINT32_MAX}) | change(numberIn(slot));
        }
    }

private:
    static constexpr std::uint64_t kEmpty = UINT64_MAX;

    static std::uint32_t hashOf(std::string_view key) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>()(key));
    }
    static std::uint32_t numberIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }
    static std::uint32_t hashIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot >> 32); }

    // The slot that holds the key, or the empty one where it would go.
    template <class KeyOf>
    std::size_t slotOf(std::string_view key, std::uint32_t hash, KeyOf keyOf) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const std::uint64_t slot = m_slots[at];
            if (slot == kEmpty || (hashIn(slot) == hash && keyOf(numberIn(slot)) == key)) return at;
        }
    }

    // Numbers of one index have different keys, so their places follow from the hashes alone.
    void grow() {
        std::vector<std::uint64_t> old(std::max<std::size_t>(16, 2 * m_slots.size()), kEmpty);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const std::uint64_t slot : old) {
            if (slot == kEmpty) continue;
            std::size_t at = hashIn(slot) & mask;
            while (m_slots[at] != kEmpty) at = (at + 1) & mask;
            m_slots[at] = slot;
        }
    }

    std::vector<std::uint64_t> m_slots;  // a power of two of them, at most half full, and at most 2^32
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
