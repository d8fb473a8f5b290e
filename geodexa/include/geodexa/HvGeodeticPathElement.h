// One step of a geodetic path: the name of a stored geodetic transformation and whether it runs inversely. A detached
// value object: it changes a path only when a list of them is stored with setPathElements.
#pragma once

#include <geodexa/Export.h>
#include <root/HvResult.h>
#include <root/HvRxObject.h>

#include <memory>

namespace Geodexa {

class HvGeodeticPathElementImpl;

class GEODEXA_EXPORT HvGeodeticPathElement : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGeodeticPathElement);
    ~HvGeodeticPathElement() override;

    // 4 when there is no name; the empty text is delivered all the same.
    HvResult getTransformName(HvString& name) const;

    // 5 unless the name is a legal transformation code (1 to 63 bytes in UTF-8). It is not looked up.
    HvResult setTransformName(const HvString& name);

    // A new element has no direction until setInversed; it then reads as not inversed.
    bool isInversed() const;
    void setInversed(bool inversed);

protected:
    HvGeodeticPathElement();

private:
    friend class HvGeodeticPathElementImpl;
    std::unique_ptr<HvGeodeticPathElementImpl> m_impl;
};

using HvGeodeticPathElementPtr = HvSmartPtr<HvGeodeticPathElement>;

}  // namespace Geodexa
