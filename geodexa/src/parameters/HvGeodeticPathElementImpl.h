#pragma once

#include <geodexa/HvGeodeticPathElement.h>
#include <terravex/dictionary/Records.h>

#include "parameters/RecordCopy.h"

namespace Geodexa {

// One 80-byte element entry of a cs_GeodeticPath_. Its accuracy and reserved shorts travel unchanged.
class HvGeodeticPathElementImpl : public RecordCopy<cs_GeodeticPathElement_> {
public:
    explicit HvGeodeticPathElementImpl(HvGeodeticPathElement* owner) : m_owner(owner) {}
    virtual ~HvGeodeticPathElementImpl() = default;

    HvGeodeticPathElement* owner() const { return m_owner; }

    static HvGeodeticPathElementImpl* getImpl(const HvGeodeticPathElement* object) {
        return object ? object->m_impl.get() : nullptr;
    }

    cs_GeodeticPathElement_& entry() { return m_record; }
    const cs_GeodeticPathElement_& entry() const { return m_record; }

private:
    HvGeodeticPathElement* m_owner;
};

}  // namespace Geodexa
