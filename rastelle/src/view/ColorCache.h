#pragma once

#include <gi/HvGiColorConverter.h>

#include <array>

// The last four colours that a host's converter gave, so that it is asked once for each colour of a run. Without a
// converter a colour stays as it is.
class ColorCache {
public:
    // Borrowed; null for none. Forgets every answer.
    void setConverter(const HvGiColorConverter* converter) {
        m_converter = converter;
        m_count = 0;
    }
    const HvGiColorConverter* converter() const { return m_converter; }

    // The alpha is the colour's own, whatever the converter makes of it.
    HvColorRef convert(HvColorRef color) {
        if (!m_converter) return color;
        const HvColorRef opaque = hvWithAlpha(color, kHvOpaque);
        std::size_t found = 0;
        while (found < m_count && m_entries[found].source != opaque) ++found;
        if (found == m_count) {
            found = std::min(m_count, kSize - 1);
            m_count = std::min(m_count + 1, kSize);
            m_entries[found] = {opaque, m_converter->convert(opaque)};
        }
        // The most recent answer comes first, and the least recent falls off the end.
        const Entry entry = m_entries[found];
        std::copy_backward(m_entries.begin(), m_entries.begin() + found, m_entries.begin() + found + 1);
        m_entries[0] = entry;
        return hvWithAlpha(entry.converted, hvAlpha(color));
    }

private:
    static constexpr std::size_t kSize = 4;

    struct Entry {
        HvColorRef source = 0;
        HvColorRef converted = 0;
    };

    std::array<Entry, kSize> m_entries{};
    std::size_t m_count = 0;
    const HvGiColorConverter* m_converter = nullptr;
};
