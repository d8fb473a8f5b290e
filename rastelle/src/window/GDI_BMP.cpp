/*
 * Makes, replaces and drops the bitmap together with its header, so that a failed creation leaves
 * neither.
 */
#include "window/GDI_BMP.h"

HvSmartPtr<GDI_BMP> GDI_BMP::create(std::int32_t width, std::int32_t height) {
    HvSmartPtr<GDI_BMP> bitmap = HvRxObjectImpl<GDI_BMP>::createObject();
    return bitmap->createDibSection(width, height) ? bitmap : HvSmartPtr<GDI_BMP>();
}

bool GDI_BMP::createDibSection(std::int32_t width, std::int32_t height) {
    releaseDib();
    m_dib.emplace(width, height);
    // The accessors only ask whether m_dib is set, so one without pixels must not stay.
    if (!m_dib->pixels()) {
        releaseDib();
        return false;
    }
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biPlanes = 1;
    m_header.biBitCount = raster::kPixelDepth;
    return true;
}

void GDI_BMP::releaseDib() {
    m_header = {};
    m_dib.reset();
}
