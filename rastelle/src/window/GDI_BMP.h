#pragma once

#include <gi/HvGiRasterImage.h>

#include <optional>

#include "window/DibSection.h"

// A 24-bit bitmap of the window system in a context of its own, seen as an image: bottom-up rows of blue, green and
// red, padded to four bytes. What is drawn into its context shows in the image. A clone is a plain copy in memory.
class GDI_BMP : public HvGiRasterImage {
public:
    // Empty when the window system cannot make one of that size.
    static HvSmartPtr<GDI_BMP> create(std::int32_t width, std::int32_t height);

    // Replaces the bitmap and context that it had. False when there is none afterwards.
    bool createDibSection(std::int32_t width, std::int32_t height);
    // Drops the bitmap and its context. (HvRxObject::release counts references, so the name differs.)
    void releaseDib();

    // Null without a bitmap.
    HDC context() const { return m_dib ? m_dib->context() : nullptr; }

    std::uint32_t pixelWidth() const override { return m_dib ? static_cast<std::uint32_t>(m_header.biWidth) : 0; }
    std::uint32_t pixelHeight() const override { return m_dib ? static_cast<std::uint32_t>(m_header.biHeight) : 0; }
    std::uint32_t colorDepth() const override { return raster::kPixelDepth; }
    HvGiPixelFormat pixelFormat() const override { return HvGiPixelFormat::bgr(); }
    using HvGiRasterImage::scanLines;
    const std::uint8_t* scanLines() const override { return m_dib ? m_dib->pixels() : nullptr; }
    ImageSource imageSource() const override { return kFromOwnerDraw; }

private:
    BITMAPINFOHEADER m_header{};
    std::optional<DibSection> m_dib;
};
