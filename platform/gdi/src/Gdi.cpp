/*
 * Keeps windows, bitmaps and drawing contexts in memory behind handles, and fills and copies
 * 24-bit pixels in software. A call turns its handles into shared pointers through three tables,
 * then works on the Surface that the context holds; an unknown handle gives null, 0 or false.
 * GetDC copies the context stored for a window, so contexts of one window share pixels but not an
 * origin. A memory context has nothing to draw on until SelectObject gives it a bitmap. The locks
 * cover the tables alone, so threads that share a context or a surface must take turns themselves.
 */
#include <gdi/Gdi.h>
#include <root/HvError.h>

#include <cstring>
#include <vector>

#include "HandleTable.h"

namespace {

constexpr int kBitsPerPixel = 24;
constexpr int kBytesPerPixel = kBitsPerPixel / 8;

// Rows are stored bottom-up, each padded to a multiple of 4 bytes. `bytes` is never resized, so
// pointers into it hold as long as the surface lives.
struct Surface {
    std::int64_t width, height, stride;
    std::vector<std::uint8_t> bytes;

    static std::shared_ptr<Surface> create(std::int64_t width, std::int64_t height) {
        // A width of 3 takes 9 bytes, which become (9 + 3) / 4 * 4 = 12.
        const std::int64_t stride = (width * kBytesPerPixel + 3) / 4 * 4;
        // The width is tested first because a width of 0 gives a stride of 0, which must not reach
        // the division. The last test keeps the total size within INT32_MAX without forming the
        // product.
        if (width <= 0 || height <= 0 || height > INT32_MAX / stride) return nullptr;
        return std::make_shared<Surface>(Surface{width, height, stride, std::vector<std::uint8_t>(stride * height)});
    }

    // Does not check its arguments, so callers clip first. With height 2 and stride 12, (2, 0) is
    // at byte 12 + 6 = 18.
    std::uint8_t* at(std::int64_t x, std::int64_t y) { return &bytes[(height - 1 - y) * stride + x * kBytesPerPixel]; }
};

struct Context {
    // Shared, so the pixels outlive DeleteObject or the window while a context still holds them.
    std::shared_ptr<Surface> surface;
    // Serves only as the return value of the next SelectObject; a window's context has a surface
    // but null here.
    HBITMAP selected = nullptr;
    int dpiX = 96, dpiY = 96;
    std::int64_t originX = 0, originY = 0;
};

// The offsets from `start` that are wanted, along one axis.
struct Range {
    // `end` is excluded, and the range is empty when it is not above `first`.
    std::int64_t first, end;

    // Keeps the offsets for which start + offset lies from 0 to size - 1. With start -10 and size
    // 3, {11, INT32_MAX} becomes {11, 13}.
    Range within(std::int64_t start, std::int64_t size) const {
        return {std::max(first, -start), std::min(end, size - start)};
    }
};

// Each table counts from the same start, so handles of different kinds can have equal numbers and
// must be looked up in their own table.
HandleTable<HBITMAP, Surface> g_bitmaps;
HandleTable<HDC, Context> g_contexts;
HandleTable<HWND, Context> g_windows;  // what each new context of the window starts as

}  // namespace

HDC GetDC(HWND window) {
    const auto pattern = g_windows.find(window);
    return pattern ? g_contexts.add(std::make_shared<Context>(*pattern)) : nullptr;
}

// The window is not looked at; this does the same as DeleteDC.
bool ReleaseDC(HWND, HDC context) { return g_contexts.remove(context); }

int GetDeviceCaps(HDC context, GdiCapability capability) {
    const auto found = g_contexts.find(context);
    if (!found) return 0;
    // Whatever is not LOGPIXELSX gets the vertical resolution.
    return capability == LOGPIXELSX ? found->dpiX : found->dpiY;
}

HDC CreateCompatibleDC(HDC like) {
    auto context = std::make_shared<Context>();
    // Only the resolution is taken over. A null or unknown `like` leaves it at 96.
    if (const auto model = g_contexts.find(like)) {
        context->dpiX = model->dpiX;
        context->dpiY = model->dpiY;
    }
    return g_contexts.add(std::move(context));
}

bool DeleteDC(HDC context) { return g_contexts.remove(context); }

// The caller may write through `pixels` while the bitmap is in the table or selected in a context.
// On failure it is set to null.
HBITMAP CreateDIBSection(const BITMAPINFOHEADER& header, std::uint8_t** pixels) {
    const bool isPlain = header.biBitCount == kBitsPerPixel && header.biCompression == BI_RGB;
    const auto surface = isPlain ? Surface::create(header.biWidth, header.biHeight) : nullptr;
    *pixels = surface ? surface->bytes.data() : nullptr;
    return surface ? g_bitmaps.add(surface) : nullptr;
}

HBITMAP SelectObject(HDC context, HBITMAP bitmap) {
    const auto found = g_contexts.find(context);
    const auto surface = g_bitmaps.find(bitmap);
    // Both handles are checked before anything changes, so a failed call leaves the old selection
    // in place.
    if (!found || !surface) return nullptr;
    found->surface = surface;
    // The first selection returns null too, so null alone does not tell failure from success.
    return std::exchange(found->selected, bitmap);
}

bool DeleteObject(HBITMAP bitmap) { return g_bitmaps.remove(bitmap); }

bool SetViewportOrgEx(HDC context, std::int32_t x, std::int32_t y) {
    const auto found = g_contexts.find(context);
    if (!found) return false;
    found->originX = x;
    found->originY = y;
    return true;
}

bool FillRect(HDC context, const RECT& rectangle, COLORREF color) {
    const auto found = g_contexts.find(context);
    if (!found || !found->surface) return false;
    const Range columns = Range{rectangle.left, rectangle.right}.within(found->originX, found->surface->width);
    const Range rows = Range{rectangle.top, rectangle.bottom}.within(found->originY, found->surface->height);
    // A COLORREF has red in its low byte, while a pixel is stored blue first: 0x0080FF becomes 00,
    // 80, FF.
    const std::uint8_t pixel[] = {std::uint8_t(color >> 16), std::uint8_t(color >> 8), std::uint8_t(color)};
    for (std::int64_t y = rows.first; y < rows.end; ++y) {
        for (std::int64_t x = columns.first; x < columns.end; ++x) {
            std::memcpy(found->surface->at(found->originX + x, found->originY + y), pixel, sizeof pixel);
        }
    }
    return true;
}

bool BitBlt(HDC target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HDC source,
            std::int32_t sourceX, std::int32_t sourceY) {
    const auto to = g_contexts.find(target), from = g_contexts.find(source);
    if (!to || !to->surface || !from || !from->surface) return false;
    const std::int64_t toX = to->originX + x, toY = to->originY + y;
    const std::int64_t fromX = from->originX + sourceX, fromY = from->originY + sourceY;
    // One range of offsets serves both surfaces, so it is cut by the edges of each in turn.
    const Range columns = Range{0, width}.within(toX, to->surface->width).within(fromX, from->surface->width);
    const Range rows = Range{0, height}.within(toY, to->surface->height).within(fromY, from->surface->height);
    // An empty range would give memmove a negative length, which turns into a huge one. Empty rows
    // need no test, as the loop then does not run.
    if (columns.first >= columns.end) return true;
    for (std::int64_t i = 0; i < rows.end - rows.first; ++i) {
        // On one surface, a row must be read before it is overwritten.
        const std::int64_t row = toY > fromY ? rows.end - 1 - i : rows.first + i;
        // The two spans can overlap when a surface is shifted sideways onto itself, which memcpy
        // does not allow.
        std::memmove(to->surface->at(toX + columns.first, toY + row),
                     from->surface->at(fromX + columns.first, fromY + row),
                     (columns.end - columns.first) * kBytesPerPixel);
    }
    return true;
}

GdiWindow::GdiWindow(std::int32_t width, std::int32_t height, int dpiX, int dpiY) {
    const Context pattern{.surface = Surface::create(width, height), .dpiX = dpiX, .dpiY = dpiY};
    if (!pattern.surface) throw HvError(eInvalidInput);
    m_handle = g_windows.add(std::make_shared<Context>(pattern));
}

GdiWindow::~GdiWindow() { g_windows.remove(m_handle); }

COLORREF GdiWindow::pixel(std::int32_t x, std::int32_t y) const {
    // The reference outlives the temporary pointer because the table keeps the window's context,
    // and with it the surface, until the destructor runs.
    Surface& surface = *g_windows.find(m_handle)->surface;
    if (x < 0 || x >= surface.width || y < 0 || y >= surface.height) throw HvError_InvalidIndex();
    const std::uint8_t* blueGreenRed = surface.at(x, y);
    return blueGreenRed[0] << 16 | blueGreenRed[1] << 8 | blueGreenRed[2];
}
