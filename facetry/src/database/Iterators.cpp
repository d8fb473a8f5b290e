/*
 * Walks a group's entities or a database's groups by position. Reading an element at the end
 * throws, while a seek past it returns false and leaves the position alone.
 */
#include "database/Iterators.h"

#include <root/HvError.h>

namespace Facetry {

HVRX_DEFINE_MEMBERS(HvObjEntityIterator, HvRxObject, HvObjEntityIteratorImpl);
HVRX_DEFINE_MEMBERS(HvObjEntityIteratorImpl, HvObjEntityIterator, HvObjEntityIteratorImpl);
HVRX_DEFINE_MEMBERS(HvObjGroupIterator, HvRxObject, HvObjGroupIteratorImpl);
HVRX_DEFINE_MEMBERS(HvObjGroupIteratorImpl, HvObjGroupIterator, HvObjGroupIteratorImpl);

bool HvObjEntityIteratorImpl::seek(std::uint32_t position) {
    if (position >= count()) return false;
    moveTo(position, false);
    return true;
}

HvObjEntity* HvObjEntityIteratorImpl::element() const {
    if (done()) throw HvError_InvalidIndex();
    // This turns a flat entity into an object for good; elementType reads the kind without doing
    // so.
    return &m_group->entity(m_position);
}

eOBJEntType HvObjEntityIteratorImpl::elementType() const {
    if (done()) throw HvError_InvalidIndex();
    return m_group->entityKind(m_position);
}

// Tests done() before the kind, which throws at the end. For face, face, polyline, a move to 0
// that skips faces stops at 2.
void HvObjEntityIteratorImpl::moveTo(std::uint32_t position, bool skipFaces) {
    m_position = position;
    while (skipFaces && !done() && elementType() == kObjFace) ++m_position;
}

HvObjGroupPtr HvObjGroupIteratorImpl::element() const {
    if (done()) throw HvError_InvalidIndex();
    return m_database->groups().at(m_position);
}

bool HvObjGroupIteratorImpl::seek(std::uint32_t position) {
    if (position >= count()) return false;
    m_position = position;
    return true;
}

}  // namespace Facetry
