// Both read the live lists, so they reach what is added while they run. One that was bound to nothing is done.
#pragma once

#include "database/HvObjDbImpl.h"

namespace Facetry {

class HvObjEntityIteratorImpl : public HvObjEntityIterator {
public:
    HVRX_DECLARE_MEMBERS(HvObjEntityIteratorImpl);

    // Binding leaves m_position alone, so an iterator bound to another group goes on from its old
    // place until start() is called.
    void setGroup(HvObjGroupImplPtr group) { m_group = std::move(group); }

    void start(bool skipFaces) override { moveTo(0, skipFaces); }
    // The count is taken afresh on every call, so a walk that had ended is no longer done once the
    // group has grown past the position.
    bool done() const override { return m_position >= count(); }
    std::uint32_t position() const override { return m_position; }
    void step(bool skipFaces) override { moveTo(m_position + 1, skipFaces); }
    bool seek(std::uint32_t position) override;
    HvObjEntity* element() const override;
    eOBJEntType elementType() const override;

private:
    std::size_t count() const { return m_group ? m_group->entityCount() : 0; }
    void moveTo(std::uint32_t position, bool skipFaces);

    HvObjGroupImplPtr m_group;
    std::uint32_t m_position = 0;
};

class HvObjGroupIteratorImpl : public HvObjGroupIterator {
public:
    HVRX_DECLARE_MEMBERS(HvObjGroupIteratorImpl);

    void setDatabase(HvObjDbImplPtr database) { m_database = std::move(database); }

    // On an empty list a backward start computes 0 - 1, which wraps to 4294967295; done() takes
    // that as past the end, so no separate check is needed.
    void start(bool forward) override { m_position = forward ? 0 : count() - 1; }
    bool done() const override { return m_position >= count(); }
    std::uint32_t position() const override { return m_position; }
    HvObjGroupPtr element() const override;
    // With three groups a backward walk stands at 2, 1, 0 and then 4294967295, which done()
    // compares with 3.
    void step(bool forward) override { m_position = forward ? m_position + 1 : m_position - 1; }
    bool seek(std::uint32_t position) override;

private:
    std::uint32_t count() const { return m_database ? static_cast<std::uint32_t>(m_database->groups().size()) : 0; }

    HvObjDbImplPtr m_database;
    std::uint32_t m_position = 0;  // wraps below 0, which ends a backward walk
};

}  // namespace Facetry
