#pragma once

#include <geodexa/HvGridFile.h>
#include <terravex/dictionary/Records.h>

#include "parameters/RecordCopy.h"

namespace Geodexa {

// One 240-byte grid-file entry of an interpolation method block. A new one runs forward and says so in its entry:
// the engine refuses a grid file of no direction when it sets the transformation up.
class HvGridFileImpl : public RecordCopy<GridFileEntry> {
public:
    explicit HvGridFileImpl(HvGridFile* owner) : m_owner(owner) { m_record.direction = kForward; }
    virtual ~HvGridFileImpl() = default;

    HvGridFile* owner() const { return m_owner; }

    static HvGridFileImpl* getImpl(const HvGridFile* object) { return object ? object->m_impl.get() : nullptr; }

    GridFileEntry& entry() { return m_record; }
    const GridFileEntry& entry() const { return m_record; }

    static constexpr char kForward = 'F', kInverse = 'I';

private:
    HvGridFile* m_owner;
};

}  // namespace Geodexa
