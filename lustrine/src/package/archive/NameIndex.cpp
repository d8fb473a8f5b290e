/*
 * Finds package entries by the start of a path component or by their full name. The constructor
 * cuts the names into components, sorts these by text and builds a tree of least ranks over them;
 * find narrows the sorted components to those with the right beginning and takes the lowest rank,
 * which is the first name in plain order. The component texts are views into the caller's names.
 */
#include "package/archive/NameIndex.h"

#include <algorithm>
#include <limits>

namespace lustrine {
namespace {

constexpr std::wstring_view kSeparators = L"/\\";

}  // namespace

NameIndex::NameIndex(std::vector<const HvString*> names) : m_names(std::move(names)) {
    for (std::uint32_t rank = 0; rank < m_names.size(); ++rank) {
        const std::wstring_view name = m_names[rank]->view();
        for (std::size_t start = 0; start != name.npos;) {
            const std::size_t separator = name.find_first_of(kSeparators, start);
            // "tex/wood.png" gives "tex" at offset 0 and "wood.png" at offset 4, both with the
            // rank of the whole name.
            m_tails.push_back({name.substr(start, separator - start), rank, static_cast<std::uint32_t>(start)});
            start = separator == name.npos ? name.npos : separator + 1;
        }
        // Names come in plain order, so the first of those that differ only in case is kept.
        m_byCase.try_emplace(*m_names[rank], m_names[rank]);
    }
    std::ranges::sort(m_tails, {}, &Tail::text);

    // Leaves at [n, 2n), each parent the lesser of its two children.
    const std::size_t n = m_tails.size();
    m_least.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) m_least[n + i] = m_tails[i].rank;
    for (std::size_t i = n; i-- > 1;) m_least[i] = std::min(m_least[2 * i], m_least[2 * i + 1]);
}

std::uint32_t NameIndex::leastRank(std::size_t from, std::size_t to) const {
    std::uint32_t least = std::numeric_limits<std::uint32_t>::max();
    // With four tails, the range [1, 3) becomes [5, 7): `from` is odd and takes leaf 5, `to` is
    // odd and takes leaf 6, and nothing is left. An empty range gives the maximum.
    for (from += m_tails.size(), to += m_tails.size(); from < to; from /= 2, to /= 2) {
        if (from % 2 == 1) least = std::min(least, m_least[from++]);
        if (to % 2 == 1) least = std::min(least, m_least[--to]);
    }
    return least;
}

const HvString* NameIndex::find(std::wstring_view name) const {
    // A name that holds `name` has a component that begins with its last component: those lie together. What comes
    // before that component must then be the rest of `name`, from the start of a component.
    const std::size_t lastSeparator = name.find_last_of(kSeparators);
    const std::size_t lastStart = lastSeparator == name.npos ? 0 : lastSeparator + 1;
    const std::wstring_view last = name.substr(lastStart), before = name.substr(0, lastStart);
    const auto first = std::ranges::lower_bound(m_tails, last, {}, &Tail::text);
    const auto end =
        std::partition_point(first, m_tails.end(), [&](const Tail& tail) { return tail.text.starts_with(last); });
    if (first == end) return nullptr;
    if (before.empty()) return m_names[leastRank(first - m_tails.begin(), end - m_tails.begin())];

    std::uint32_t least = std::numeric_limits<std::uint32_t>::max();
    for (auto tail = first; tail != end; ++tail) {
        const std::wstring_view whole = *m_names[tail->rank];
        // The rest of `name` would have to begin before this name does, and the subtraction below
        // would wrap around.
        if (tail->offset < before.size()) continue;
        const std::size_t start = tail->offset - before.size();
        const bool isComponentStart = start == 0 || kSeparators.find(whole[start - 1]) != kSeparators.npos;
        if (isComponentStart && whole.substr(start, before.size()) == before) least = std::min(least, tail->rank);
    }
    return least < m_names.size() ? m_names[least] : nullptr;
}

const HvString* NameIndex::findIgnoringCase(const HvString& name) const {
    const auto exact = std::ranges::lower_bound(m_names, name, {}, [](const HvString* each) { return *each; });
    if (exact != m_names.end() && **exact == name) return *exact;
    const auto other = m_byCase.find(name);
    return other == m_byCase.end() ? nullptr : other->second;
}

}  // namespace lustrine
