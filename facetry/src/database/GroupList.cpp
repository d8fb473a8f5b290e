#include "database/GroupList.h"

#include <root/HvError.h>

#include <algorithm>
#include <limits>

namespace Facetry {

GroupList::~GroupList() {
    for (const Entry& entry : m_entries) {
        if (entry.group) entry.group->setDatabase(nullptr);
    }
}

void GroupList::add(const HvString& name) {
    const std::string text = name.utf8();
    constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max();
    Entry& entry = m_entries.emplace_back();
    // A name that UTF-8 cannot carry unchanged, or that lies beyond the offsets' reach, makes its group at once.
    if (m_names.size() + text.size() > kLargest || HvString::fromUtf8(text) != name) {
        entry.group = make(size() - 1);
        entry.group->setName(name);
        return;
    }
    entry.nameStart = static_cast<std::uint32_t>(m_names.size());
    entry.nameLength = static_cast<std::uint32_t>(text.size());
    m_names += text;
}

HvObjGroupImplPtr GroupList::at(std::size_t index) const {
    if (index >= size()) throw HvError_InvalidIndex();
    Entry& entry = m_entries[index];
    if (!entry.group) entry.group = make(index);
    return entry.group;
}

HvObjGroupImpl& GroupList::back() const { return *at(size() - 1); }

HvObjGroupImplPtr GroupList::make(std::size_t index) const {
    const Entry& entry = m_entries[index];
    const HvObjGroupImplPtr group = HvObjGroupImpl::createObject();
    group->setName(HvString::fromUtf8(std::string_view(m_names).substr(entry.nameStart, entry.nameLength)));
    group->setDatabase(&m_database);
    return group;
}

bool GroupList::areEmpty() const {
    return std::ranges::all_of(m_entries, [](const Entry& entry) { return !entry.group || entry.group->isEmpty(); });
}

}  // namespace Facetry
