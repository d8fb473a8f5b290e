#pragma once

#include "device/ExGsWin32Device.h"
#include "device/HvGsBitmapVectorizeDevice.h"

// The device that shows its picture in a window: after each update the whole frame buffer is copied to the origin of
// the context of "WindowHDC". Without one, the update draws and shows nothing, and reports no error.
class ExBitmap2ScreenDevice : public DeviceWithProperties<ExGsWin32Device> {
public:
    HvRxDictionaryPtr propertyMap() const override;

    void update(HvGsDCRect* updated = nullptr) override;

protected:
    void fillPropertyMap(HvRxDictionary& map) const override;
};
