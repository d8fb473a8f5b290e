#pragma once

#include <gdi/Gdi.h>

#include "device/HvCommonDeviceProps.h"

// The properties of a device that draws into a window. The client owns both handles.
class ExGsWin32Device : public HvCommonDeviceProps {
public:
    HvRxDictionaryPtr propertyMap() const override;

    HDC windowContext() const { return m_windowContext; }
    void setWindowContext(HDC context) { m_windowContext = context; }
    HWND window() const { return m_window; }
    void setWindow(HWND window) { m_window = window; }

    // The value set, when it is positive; else the window's lower resolution, or 1 without a window.
    std::int32_t dpi() const;
    void setDpi(std::int32_t dpi) { m_dpiOverride = dpi; }

protected:
    void fillPropertyMap(HvRxDictionary& map) const override;

private:
    HDC m_windowContext = nullptr;
    HWND m_window = nullptr;
    std::int32_t m_dpiOverride = 0;
};
