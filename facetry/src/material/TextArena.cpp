/*
 * Turns texts into byte keys and back, and stores keys under consecutive numbers. Interning asks
 * the index first and adds only a key that is not there; a text stored by add alone is not found
 * that way.
 */
#include "material/TextArena.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace Facetry {

std::string TextArena::keyOf(const HvString& text) {
    if (std::ranges::all_of(text, [](wchar_t unit) { return unit >= 0 && unit < 0x80; })) {
        return {text.begin(), text.end()};
    }
    if (std::string bytes = text.utf8(); HvString::fromUtf8(bytes) == text) return bytes;
    // The marker byte, then the raw units: with units of 4 bytes, a text of two takes 9.
    std::string key(1 + sizeof(wchar_t) * text.length(), kWide);
    std::memcpy(key.data() + 1, text.c_str(), sizeof(wchar_t) * text.length());
    return key;
}

HvString TextArena::textOf(std::string_view key) {
    if (isUtf8(key)) return HvString::fromUtf8(key);
    std::wstring units((key.size() - 1) / sizeof(wchar_t), L'\0');
    std::memcpy(units.data(), key.data() + 1, sizeof(wchar_t) * units.size());
    return HvString(units);
}

std::uint32_t TextArena::add(std::string_view key) {
    constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max() - 1;
    if (m_bytes.size() + key.size() > kLargest || m_starts.size() >= kLargest) throw std::bad_alloc();
    m_starts.push_back(size());
    try {
        m_bytes.insert(m_bytes.end(), key.begin(), key.end());
    } catch (...) {
        // Without this, a number would stand for a text that was not stored.
        m_starts.pop_back();
        throw;
    }
    return static_cast<std::uint32_t>(m_starts.size() - 1);
}

std::uint32_t TextArena::intern(std::string_view key) {
    const auto keyOfNumber = [this](std::uint32_t number) { return this->key(number); };
    if (const std::uint32_t found = m_interned.find(key, keyOfNumber); found != kNone) return found;
    const std::uint32_t added = add(key);
    // The index reads the key back by its number, so the text must already be in the arena.
    m_interned.put(added, keyOfNumber);
    return added;
}

}  // namespace Facetry
