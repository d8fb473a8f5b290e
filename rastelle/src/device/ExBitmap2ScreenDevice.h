#pragma once

#include "device/ExGsWin32Device.h"
#include "device/HvGsBitmapVectorizeDevice.h"
#include "device/Property.h"

// The device that shows its picture in a window: after each update the whole frame buffer is copied to the origin of
// the context of "WindowHDC". Without one, the update draws and shows nothing, and reports no error.
class ExBitmap2ScreenDevice : public HvGsBitmapVectorizeDevice, public ExGsWin32Device {
public:
    HvRxClass* isA() const override { return HvGsBitmapVectorizeDevice::isA(); }
    HvRxObject* queryX(const HvRxClass* type) const override;
    HvRxObjectPtr clone() const override { return HvGsBitmapVectorizeDevice::clone(); }

    HvRxDictionaryPtr properties() override { return HvRxDictionaryPtr(static_cast<HvRxDictionary*>(this)); }
    HvRxDictionaryPtr propertyMap() const override;

    void update(HvGsDCRect* updated = nullptr) override;

    using _EnableSoftwareHLR_PropDesc = ScalarPropDesc<L"EnableSoftwareHLR", &HvGsBitmapVectorizeDevice::softwareHLR,
                                                       &HvGsBitmapVectorizeDevice::setSoftwareHLR>;
    using _PrecisionMode_PropDesc = ScalarPropDesc<L"PrecisionMode", &HvGsBitmapVectorizeDevice::precisionMode,
                                                   &HvGsBitmapVectorizeDevice::setPrecisionMode>;

protected:
    void fillPropertyMap(HvRxDictionary& map) const override;
};
