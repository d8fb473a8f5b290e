/*
 * Pairs a memory context with a bitmap selected into it, and frees both together.
 */
#include "window/DibSection.h"

DibSection::DibSection(std::int32_t width, std::int32_t height, HDC like) : m_context(CreateCompatibleDC(like)) {
    if (!m_context) return;
    m_bitmap = CreateDIBSection(
        {.biWidth = width, .biHeight = height, .biPlanes = 1, .biBitCount = raster::kPixelDepth}, &m_pixels);
    DeleteObject(SelectObject(m_context, m_bitmap));
}

DibSection::~DibSection() {
    // The context goes first, because GDI does not delete a bitmap that is still selected.
    DeleteDC(m_context);
    DeleteObject(m_bitmap);
}
