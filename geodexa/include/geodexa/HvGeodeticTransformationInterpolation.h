// The parameters of a grid-interpolation transformation (method code 0x3000): the grid files, tried in order, and the
// transformation that converts the points that none of them covers.
#pragma once

#include <geodexa/HvGeodeticTransformationParameters.h>
#include <geodexa/HvGridFile.h>
#include <root/HvArray.h>

namespace Geodexa {

class HvGeodeticTransformationInterpolationImpl;

class GEODEXA_EXPORT HvGeodeticTransformationInterpolation : public HvGeodeticTransformationParameters {
public:
    HVRX_DECLARE_MEMBERS(HvGeodeticTransformationInterpolation);

    // New objects each time, in the order in which they are tried.
    void getGridFiles(HvArray<HvSmartPtr<HvGridFile>>& files) const;

    // At most 50 files, none of them empty; else 5 and nothing changes.
    HvResult setGridFiles(const HvArray<HvSmartPtr<HvGridFile>>& files);

    // The name of the fallback transformation; empty when there is none.
    void getFallback(HvString& name) const;
    HvResult setFallback(const HvString& name);

    // 1 to 63 bytes in UTF-8.
    static bool isLegalFallback(const HvString& name);

protected:
    HvGeodeticTransformationInterpolation();

private:
    HvGeodeticTransformationInterpolationImpl& impl() const;
};

}  // namespace Geodexa
