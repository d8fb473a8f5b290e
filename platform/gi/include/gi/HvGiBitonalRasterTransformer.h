#pragma once

#include <gi/HvGiRasterImage.h>

// A 1-bit image seen in two other colours. It is empty until setOriginal.
class HV_EXPORT HvGiBitonalRasterTransformer : public HvGiRasterImage {
public:
    HVRX_DECLARE_MEMBERS(HvGiBitonalRasterTransformer);

    // Index 1 becomes the foreground. Index 0 becomes the background, and with `transparent` is not shown. Keeps a
    // reference to the original; throws eInvalidInput unless that has 1 bit a pixel.
    void setOriginal(const HvGiRasterImage* original, HvColorRef foreground, HvColorRef background, bool transparent);

    std::uint32_t pixelWidth() const override { return m_original ? m_original->pixelWidth() : 0; }
    std::uint32_t pixelHeight() const override { return m_original ? m_original->pixelHeight() : 0; }
    std::uint32_t colorDepth() const override { return 1; }
    HvGiPixelFormat pixelFormat() const override { return HvGiPixelFormat::bgr(); }
    std::uint32_t scanLinesAlignment() const override { return m_original ? m_original->scanLinesAlignment() : 1; }
    std::size_t scanLineSize() const override { return m_original ? m_original->scanLineSize() : 0; }
    const std::uint8_t* scanLines() const override { return m_original ? m_original->scanLines() : nullptr; }
    void scanLines(std::uint8_t* bytes, std::uint32_t firstRow, std::uint32_t rowCount = 1) const override;
    std::uint32_t numColors() const override { return 2; }
    HvColorRef color(std::uint32_t index) const override { return index == 0 ? m_background : m_foreground; }
    int transparentColor() const override { return m_transparent ? 0 : kNoTransparentColor; }

private:
    HvSmartPtr<const HvGiRasterImage> m_original;
    HvColorRef m_foreground = 0;
    HvColorRef m_background = 0;
    bool m_transparent = false;
};
