#pragma once

#include <gdi/Gdi.h>

#include "raster/Color.h"

// A 24-bit bitmap of the window system, selected into a context of its own. Its rows are laid out as a frame buffer's.
class DibSection {
public:
    // The context is compatible with `like`, which may be null.
    DibSection(std::int32_t width, std::int32_t height, HDC like = nullptr);
    ~DibSection();
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    // Null when the bitmap could not be made, as for a size that is not positive.
    std::uint8_t* pixels() const { return m_pixels; }
    HDC context() const { return m_context; }

private:
    HDC m_context;
    HBITMAP m_bitmap = nullptr;
    std::uint8_t* m_pixels = nullptr;
};
