/*
 * Keeps the groups as a table of starts: a group's entities and its 8-bit name each run up to
 * where the next group's begin, and those of the last group up to the present end. Group objects
 * are made on request and noted in m_live by plain pointer, which does not keep them alive, so
 * they take themselves off through forget.
 */
#include "database/GroupList.h"

#include <root/HvError.h>

#include <common/Utf8.h>

#include <limits>

namespace Facetry {
namespace {

constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max();

}  // namespace

GroupList::~GroupList() {
    // Detaching also clears the group's database, so a group that outlives the list does not call
    // forget on it.
    for (const auto& [index, group] : m_live) group->detach(endEntity(index), name(index));
}

void GroupList::add(const HvString& name) {
    const std::string text = name.utf8();
    if (HvString::fromUtf8(text) == name) return addFromText(text);
    addOther(name);
}

// Room is made first, so that a failure leaves the list as it was.
void GroupList::addFromText(std::string_view text) {
    if (size() >= kLargest) throw std::bad_alloc();
    // Starts are 32-bit, so a name that would push the total past them is kept as an object
    // instead.
    if (m_names.size() + text.size() > kLargest) return addOther(HvString::fromUtf8(text));
    m_entries.reserve(size() + 1);
    m_names.reserve(m_names.size() + text.size());
    m_entries.append({static_cast<std::uint32_t>(m_names.size()), static_cast<std::uint32_t>(m_store->size())});
    m_names.appendAll(text);
}

void GroupList::addOther(const HvString& name) {
    if (size() >= kLargest) throw std::bad_alloc();
    m_entries.reserve(size() + 1);
    // The entry below gets an empty stretch of m_names, so the name before it still ends in the
    // right place.
    m_otherNames.emplace(size(), name);
    m_entries.append({static_cast<std::uint32_t>(m_names.size()), static_cast<std::uint32_t>(m_store->size())});
}

std::size_t GroupList::endEntity(std::size_t index) const {
    return index + 1 < size() ? m_entries[index + 1].firstEntity : m_store->size();
}

std::string_view GroupList::storedName(std::size_t index) const {
    // After "ab" and "cde" the starts are 0 and 2 and m_names holds 5 characters, so name 0 is [0,
    // 2) and name 1 is [2, 5).
    const std::size_t end = index + 1 < size() ? m_entries[index + 1].nameStart : m_names.size();
    const std::size_t start = m_entries[index].nameStart;
    return {m_names.data() + start, end - start};
}

HvString GroupList::name(std::size_t index) const {
    if (const auto other = m_otherNames.find(index); other != m_otherNames.end()) return other->second;
    return HvString::fromUtf8(storedName(index));
}

std::string GroupList::utf8Name(std::size_t index) const {
    if (const auto other = m_otherNames.find(index); other != m_otherNames.end()) return other->second.utf8();
    return common::recodedAsUtf8(storedName(index));
}

HvObjGroupImplPtr GroupList::at(std::size_t index) const {
    if (index >= size()) throw HvError_InvalidIndex();
    if (const auto live = m_live.find(index); live != m_live.end()) return live->second;
    const HvObjGroupImplPtr group = HvObjGroupImpl::createObject();
    group->bind(m_database, index, m_store);
    m_live.emplace(index, group.get());
    return group;
}

}  // namespace Facetry
