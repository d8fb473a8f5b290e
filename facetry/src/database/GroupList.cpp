#include "database/GroupList.h"

#include <root/HvError.h>

#include <limits>

namespace Facetry {

GroupList::~GroupList() {
    for (const auto& [index, group] : m_live) group->detach(endEntity(index));
}

// Room is made first, so that a failure leaves the list as it was.
void GroupList::add(const HvString& name) {
    constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max();
    const std::string text = name.utf8();
    if (size() >= kLargest) throw std::bad_alloc();
    const bool isOther = m_names.size() + text.size() > kLargest || HvString::fromUtf8(text) != name;
    m_entries.reserve(size() + 1);
    if (isOther) {
        m_otherNames.emplace(size(), name);
    } else {
        m_names.reserve(m_names.size() + text.size());
    }
    m_entries.append({static_cast<std::uint32_t>(m_names.size()), static_cast<std::uint32_t>(m_store->size())});
    if (!isOther) m_names.appendAll(text);
}

std::size_t GroupList::endEntity(std::size_t index) const {
    return index + 1 < size() ? m_entries[index + 1].firstEntity : m_store->size();
}

HvString GroupList::name(std::size_t index) const {
    if (const auto other = m_otherNames.find(index); other != m_otherNames.end()) return other->second;
    const std::size_t end = index + 1 < size() ? m_entries[index + 1].nameStart : m_names.size();
    const std::size_t start = m_entries[index].nameStart;
    return HvString::fromUtf8(std::string_view(m_names.data() + start, end - start));
}

HvObjGroupImplPtr GroupList::at(std::size_t index) const {
    if (index >= size()) throw HvError_InvalidIndex();
    if (const auto live = m_live.find(index); live != m_live.end()) return live->second;
    const HvObjGroupImplPtr group = HvObjGroupImpl::createObject();
    group->bind(m_database, index, name(index), m_store);
    m_live.emplace(index, group.get());
    return group;
}

}  // namespace Facetry
