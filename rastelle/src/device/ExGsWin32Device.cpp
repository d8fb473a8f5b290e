/*
 * Adds the window's handles and resolution to the common properties, and works the resolution out
 * afresh at each read from the first source present: the client's value, its context, its window.
 */
#include "device/ExGsWin32Device.h"

#include <algorithm>

#include "device/Property.h"

namespace {

int lowerResolutionOf(HDC context) {
    return std::min(GetDeviceCaps(context, LOGPIXELSX), GetDeviceCaps(context, LOGPIXELSY));
}

}  // namespace

using _WindowHDC_PropDesc =
    ScalarPropDesc<L"WindowHDC", &ExGsWin32Device::windowContext, &ExGsWin32Device::setWindowContext>;
using _WindowHWND_PropDesc = ScalarPropDesc<L"WindowHWND", &ExGsWin32Device::window, &ExGsWin32Device::setWindow>;
using _DPI_PropDesc = ScalarPropDesc<L"DPI", &ExGsWin32Device::dpi, &ExGsWin32Device::setDpi>;

HvRxDictionaryPtr ExGsWin32Device::propertyMap() const {
    static const HvRxDictionaryPtr map = buildPropertyMap();
    return map;
}

void ExGsWin32Device::fillPropertyMap(HvRxDictionary& map) const {
    HvCommonDeviceProps::fillPropertyMap(map);
    addDescriptor<_WindowHDC_PropDesc>(map);
    addDescriptor<_WindowHWND_PropDesc>(map);
    addDescriptor<_DPI_PropDesc>(map);
}

std::int32_t ExGsWin32Device::dpi() const {
    if (m_dpiOverride > 0) return m_dpiOverride;
    if (m_windowContext) return lowerResolutionOf(m_windowContext);
    // Tested before GetDC, which for a null window gives the context of the whole screen.
    if (!m_window) return 1;
    const HDC context = GetDC(m_window);
    const int resolution = lowerResolutionOf(context);
    // This context was taken here and so is released here; m_windowContext is the client's and is
    // left alone.
    ReleaseDC(m_window, context);
    return resolution;
}
