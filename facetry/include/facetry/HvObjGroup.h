#pragma once

#include <facetry/HvObjEntity.h>
#include <ge/HvGePoint2d.h>
#include <ge/HvGePoint3d.h>
#include <root/HvResult.h>

namespace Facetry {

// Walks the entities of a group, and keeps the group alive. Clients that take the faces as one shell skip them here.
class FACETRY_EXPORT HvObjEntityIterator : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvObjEntityIterator);

    virtual void start(bool skipFaces = true) = 0;
    virtual bool done() const = 0;
    virtual std::uint32_t position() const = 0;
    virtual void step(bool skipFaces = true) = 0;

    // Skips nothing. False, and no move, when there is no such position.
    virtual bool seek(std::uint32_t position) = 0;

    // Owned by the group, and the same object each time. Throws HvError_InvalidIndex when done.
    virtual HvObjEntity* element() const = 0;

    // The type() of element(), without making the entity an object: a database keeps its entities in a compact form
    // until they are asked for. Throws HvError_InvalidIndex when done.
    virtual eOBJEntType elementType() const = 0;
};

using HvObjEntityIteratorPtr = HvSmartPtr<HvObjEntityIterator>;

// A named list of entities. Every "g" or "o" statement starts one, even under a name that was used before.
class FACETRY_EXPORT HvObjGroup : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvObjGroup);

    virtual bool isEmpty() const = 0;
    virtual HvString name() const = 0;

    // Started with faces skipped.
    virtual HvObjEntityIteratorPtr newEntityIterator() = 0;

    // See HvObjDb::getGroupShell. Both give eNullObject when the group has no database, or has outlived it.
    virtual HvResult getShell(HvArray<HvGePoint3d>& vertices, HvArray<HvGePoint2d>& textureCoordinates,
                              HvArray<HvGeVector3d>& normals, HvArray<std::int32_t>& faceList,
                              HvArray<HvMtlPtr>& faceMaterials) = 0;
    virtual HvResult getFaceMaterials(HvArray<HvMtlPtr>& faceMaterials) = 0;
};

using HvObjGroupPtr = HvSmartPtr<HvObjGroup>;

// Walks the groups of a database in either direction; it is done beyond either end.
class FACETRY_EXPORT HvObjGroupIterator : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvObjGroupIterator);

    virtual void start(bool forward = true) = 0;
    virtual bool done() const = 0;
    virtual std::uint32_t position() const = 0;

    // Throws HvError_InvalidIndex when done.
    virtual HvObjGroupPtr element() const = 0;

    virtual void step(bool forward = true) = 0;

    // False, and no move, when there is no such position.
    virtual bool seek(std::uint32_t position) = 0;
};

using HvObjGroupIteratorPtr = HvSmartPtr<HvObjGroupIterator>;

}  // namespace Facetry
