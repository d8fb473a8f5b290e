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
            m_tails.push_back({name.substr(start, separator - start), rank});
            start = separator == name.npos ? name.npos : separator + 1;
        }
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
    for (from += m_tails.size(), to += m_tails.size(); from < to; from /= 2, to /= 2) {
        if (from % 2 == 1) least = std::min(least, m_least[from++]);
        if (to % 2 == 1) least = std::min(least, m_least[--to]);
    }
    return least;
}

const HvString* NameIndex::find(std::wstring_view name) const {
    if (name.find_first_of(kSeparators) != name.npos) {
        const auto holds = [&](const HvString* each) {
            for (std::wstring_view rest = *each;; rest.remove_prefix(rest.find_first_of(kSeparators) + 1)) {
                if (rest.starts_with(name)) return true;
                if (rest.find_first_of(kSeparators) == rest.npos) return false;
            }
        };
        const auto found = std::ranges::find_if(m_names, holds);
        return found == m_names.end() ? nullptr : *found;
    }
    // Without a separator, a name that holds `name` has a component that begins with it; those lie together.
    const auto first = std::ranges::lower_bound(m_tails, name, {}, &Tail::text);
    const auto end =
        std::partition_point(first, m_tails.end(), [&](const Tail& tail) { return tail.text.starts_with(name); });
    if (first == end) return nullptr;
    return m_names[leastRank(first - m_tails.begin(), end - m_tails.begin())];
}

const HvString* NameIndex::findIgnoringCase(const HvString& name) const {
    const auto exact = std::ranges::lower_bound(m_names, name, {}, [](const HvString* each) { return *each; });
    if (exact != m_names.end() && **exact == name) return *exact;
    const auto other = m_byCase.find(name);
    return other == m_byCase.end() ? nullptr : other->second;
}

}  // namespace lustrine
