/*
 * Draws through the frame-buffer base and then copies the buffer to the window's context, in that
 * order, so that the window gets the new picture and not the one before.
 */
#include "device/ExBitmap2ScreenDevice.h"

#include "window/WindowCopy.h"

HvRxDictionaryPtr ExBitmap2ScreenDevice::propertyMap() const {
    static const HvRxDictionaryPtr map = buildPropertyMap();
    return map;
}

void ExBitmap2ScreenDevice::fillPropertyMap(HvRxDictionary& map) const {
    ExGsWin32Device::fillPropertyMap(map);
    addDescriptor<_EnableSoftwareHLR_PropDesc>(map);
    addDescriptor<_PrecisionMode_PropDesc>(map);
}

void ExBitmap2ScreenDevice::update(HvGsDCRect* updated) {
    HvGsBitmapVectorizeDevice::update(updated);
    copyToWindow(frame(), windowContext());
}
