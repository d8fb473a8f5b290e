#pragma once

#include <root/HvString.h>

#include <cstdint>
#include <map>
#include <vector>

namespace lustrine {

// The names of a package's files, searched as the readers search them, each search in logarithmic time.
class NameIndex {
public:
    // `names` are in their plain order, and outlive the index.
    explicit NameIndex(std::vector<const HvString*> names);

    // The first name, in plain order, that holds `name` at its start or right after a separator of either kind. The
    // name need not end there. Null when there is none. With a separator in `name`, the time grows with the number of
    // components that begin with its last one.
    const HvString* find(std::wstring_view name) const;

    // The name itself, else the first that differs from it only in letter case; null when there is none.
    const HvString* findIgnoringCase(const HvString& name) const;

private:
    struct Tail {
        std::wstring_view text;  // one component of a name
        std::uint32_t rank;      // of the name
        std::uint32_t offset;    // of the component in the name
    };

    std::uint32_t leastRank(std::size_t from, std::size_t to) const;

    std::vector<const HvString*> m_names;
    std::vector<Tail> m_tails;           // in the order of their texts
    std::vector<std::uint32_t> m_least;  // a tree of the least rank over each range of tails
    std::map<HvString, const HvString*, HvString::lesscase> m_byCase;
};

}  // namespace lustrine
