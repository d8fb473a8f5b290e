// The few window-system drawing calls that the screen device uses, over surfaces in memory.
//
// Handles are checked: a null, deleted or invented one makes a call fail quietly. Different threads may draw on
// different contexts. Context coordinates run right and down from the top-left pixel.
#pragma once

#include <alloc/HvAlloc.h>

#include <cstdint>

using HDC = struct GdiContextHandle*;
using HWND = struct GdiWindowHandle*;
using HBITMAP = struct GdiBitmapHandle*;

// Red in the lowest byte, then green and blue.
using COLORREF = std::uint32_t;

// Without its right and bottom edges.
struct RECT {
    std::int32_t left, top, right, bottom;
};

// The one compression of a bitmap here: none.
constexpr std::uint32_t BI_RGB = 0;

struct BITMAPINFOHEADER {
    std::uint32_t biSize = sizeof(BITMAPINFOHEADER);
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = BI_RGB;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

enum GdiCapability { LOGPIXELSX, LOGPIXELSY };

// A context that draws into a window (see GdiWindow), to be given back with ReleaseDC.
HV_EXPORT HDC GetDC(HWND window);
HV_EXPORT bool ReleaseDC(HWND window, HDC context);

// Dots per inch; 0 on failure.
HV_EXPORT int GetDeviceCaps(HDC context, GdiCapability capability);

// A context that draws into the bitmap selected into it. It has the resolution of `like`, or 96 dots per inch.
HV_EXPORT HDC CreateCompatibleDC(HDC like);
HV_EXPORT bool DeleteDC(HDC context);

// A black, uncompressed 24-bit bitmap. `pixels` receives its memory: blue, green and red, in bottom-up rows padded to 4
// bytes. Both are null for any other format, and for a size that is not positive or too large.
HV_EXPORT HBITMAP CreateDIBSection(const BITMAPINFOHEADER& header, std::uint8_t** pixels);

// Returns the bitmap that it replaces. A new context has none, and deleting that null handle is harmless.
HV_EXPORT HBITMAP SelectObject(HDC context, HBITMAP bitmap);

// The pixels stay for as long as the bitmap is selected into a context.
HV_EXPORT bool DeleteObject(HBITMAP bitmap);

// Makes the context's point (0, 0) fall on pixel (x, y) of its surface.
HV_EXPORT bool SetViewportOrgEx(HDC context, std::int32_t x, std::int32_t y);

// Both are clipped to the surfaces.
HV_EXPORT bool FillRect(HDC context, const RECT& rectangle, COLORREF color);
HV_EXPORT bool BitBlt(HDC target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HDC source,
                      std::int32_t sourceX, std::int32_t sourceY);

// A window: a surface, black at first, that exists until the end of the scope.
class HV_EXPORT GdiWindow {
public:
    // Throws HvError with eInvalidInput for a size that is not positive or too large.
    GdiWindow(std::int32_t width, std::int32_t height, int dpiX = 96, int dpiY = 96);
    ~GdiWindow();
    GdiWindow(const GdiWindow&) = delete;
    GdiWindow& operator=(const GdiWindow&) = delete;

    HWND handle() const { return m_handle; }

    // Row 0 is the top. Throws HvError_InvalidIndex outside the window.
    COLORREF pixel(std::int32_t x, std::int32_t y) const;

private:
    HWND m_handle;
};
