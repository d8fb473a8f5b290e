#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "database/EntityStore.h"
#include "database/HvObjGroupImpl.h"

namespace Facetry {

// The groups of a database, in the order they were added. New entities go to the last one, so the entities of each
// group are a run of the store, and a group costs its name and its run's start. The group object that a client is
// handed is made on demand and is the same object for as long as something holds it; when the database ends first, it
// keeps its entities and learns that it has no database.
class GroupList {
public:
    explicit GroupList(const HvObjDbImpl& database) : m_database(database) {}
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;
    ~GroupList();

    std::size_t size() const { return m_entries.size(); }
    void add(const HvString& name);
    // A name as 8-bit text, read as HvString::fromUtf8 reads it; kept in 8 bits until it is asked for.
    void addFromText(std::string_view text);

    // Throws HvError_InvalidIndex past the end.
    HvObjGroupImplPtr at(std::size_t index) const;
    HvString name(std::size_t index) const;
    // The name as UTF-8 writes it.
    std::string utf8Name(std::size_t index) const;

    // The positions in the store of the group's entities.
    std::size_t firstEntity(std::size_t index) const { return m_entries[index].firstEntity; }
    std::size_t endEntity(std::size_t index) const;

    const EntityStore& entities() const { return *m_store; }
    EntityStore& entities() { return *m_store; }

    // Whether no group holds an entity.
    bool areEmpty() const { return m_store->size() == 0; }

    // Calls `visit` with the index of every group that holds an entity, in order.
    template <class Visit>
    void forEachFilled(Visit visit) const {
        for (std::size_t index = 0; index < size(); ++index) {
            if (endEntity(index) > firstEntity(index)) visit(index);
        }
    }

    // Called by a group object as it ends.
    void forget(std::size_t index) const { m_live.erase(index); }

private:
    void addOther(const HvString& name);
    std::string_view storedName(std::size_t index) const;

    // A name ends where the next one starts.
    struct Entry {
        std::uint32_t nameStart;
        std::uint32_t firstEntity;
    };

    const HvObjDbImpl& m_database;
    std::shared_ptr<EntityStore> m_store = std::make_shared<EntityStore>();
    HvArray<char> m_names;  // as HvString::fromUtf8 reads them
    HvArray<Entry> m_entries;
    std::unordered_map<std::size_t, HvString> m_otherNames;  // those that UTF-8 cannot carry unchanged
    mutable std::unordered_map<std::size_t, HvObjGroupImpl*> m_live;
};

}  // namespace Facetry
