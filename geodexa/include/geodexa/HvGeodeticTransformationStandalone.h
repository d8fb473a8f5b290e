// The parameters of a method that takes none: only its method code (0x1001 null, 0x1002 WGS72).
#pragma once

#include <geodexa/HvGeodeticTransformationParameters.h>

namespace Geodexa {

class HvGeodeticTransformationStandaloneImpl;

class GEODEXA_EXPORT HvGeodeticTransformationStandalone : public HvGeodeticTransformationParameters {
public:
    HVRX_DECLARE_MEMBERS(HvGeodeticTransformationStandalone);

    // Any code is stored; a definition classifies it only when the object is stored into it.
    short getMethodCode() const;
    void setMethodCode(short code);

protected:
    HvGeodeticTransformationStandalone();

private:
    HvGeodeticTransformationStandaloneImpl& impl() const;
};

}  // namespace Geodexa
