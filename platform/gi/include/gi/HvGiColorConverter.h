#pragma once

#include <gi/HvColorRef.h>
#include <root/HvRxObject.h>

// A host's filter for the colours that a device draws, given to it as the property "ColorConverter".
class HV_EXPORT HvGiColorConverter : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGiColorConverter);

    // The same colour must always give the same answer: devices remember it.
    virtual HvColorRef convert(HvColorRef color) const = 0;
    virtual bool convertsBackground() const = 0;
};
