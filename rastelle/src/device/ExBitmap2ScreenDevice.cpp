#include "device/ExBitmap2ScreenDevice.h"

#include "device/Property.h"
#include "window/WindowCopy.h"

HvRxObject* ExBitmap2ScreenDevice::queryX(const HvRxClass* type) const {
    if (HvRxObject* face = HvGsBitmapVectorizeDevice::queryX(type)) return face;
    return ExGsWin32Device::queryX(type);
}

HvRxDictionaryPtr ExBitmap2ScreenDevice::propertyMap() const {
    static const HvRxDictionaryPtr map = buildPropertyMap();
    return map;
}

void ExBitmap2ScreenDevice::fillPropertyMap(HvRxDictionary& map) const {
    ExGsWin32Device::fillPropertyMap(map);
    addProperty<HvGsBitmapVectorizeDevice>(map, L"EnableSoftwareHLR", &HvGsBitmapVectorizeDevice::softwareHLR,
                                           &HvGsBitmapVectorizeDevice::setSoftwareHLR);
    addProperty<HvGsBitmapVectorizeDevice>(map, L"PrecisionMode", &HvGsBitmapVectorizeDevice::precisionMode,
                                           &HvGsBitmapVectorizeDevice::setPrecisionMode);
}

void ExBitmap2ScreenDevice::update(HvGsDCRect* updated) {
    HvGsBitmapVectorizeDevice::update(updated);
    copyToWindow(frame(), windowContext());
}
