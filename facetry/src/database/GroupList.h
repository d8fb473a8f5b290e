#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "database/HvObjGroupImpl.h"

namespace Facetry {

// The groups of a database, in the order they were added. A group that nothing has asked for costs its name and a few
// bytes, not a platform object: reading a file of nothing but "g" lines takes about as much memory as its text. A group
// is made when it is first handed out or given an entity, and is the same object from then on, which the database
// lets go of when it ends.
class GroupList {
public:
    explicit GroupList(const HvObjDbImpl& database) : m_database(database) {}
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;
    ~GroupList();

    std::size_t size() const { return m_entries.size(); }
    void add(const HvString& name);

    // Throws HvError_InvalidIndex past the end.
    HvObjGroupImplPtr at(std::size_t index) const;
    HvObjGroupImpl& back() const;

    // Whether no group holds an entity.
    bool areEmpty() const;

    // Calls `visit` with every group that holds an entity, in order.
    template <class Visit>
    void forEachFilled(Visit visit) const {
        for (const Entry& entry : m_entries) {
            if (entry.group && !entry.group->isEmpty()) visit(*entry.group);
        }
    }

private:
    HvObjGroupImplPtr make(std::size_t index) const;

    struct Entry {
        std::uint32_t nameStart = 0;
        std::uint32_t nameLength = 0;
        HvObjGroupImplPtr group;  // empty until the group is made
    };

    const HvObjDbImpl& m_database;
    std::string m_names;  // UTF-8
    mutable std::deque<Entry> m_entries;
};

}  // namespace Facetry
