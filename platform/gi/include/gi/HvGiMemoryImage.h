#pragma once

#include <gi/HvGiRasterImage.h>

// An image that owns its pixels.
class HV_EXPORT HvGiMemoryImage : public HvGiRasterImage {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 31;

    // Every byte is zero. Throws eInvalidInput for a depth that is not one of the six, and eOutOfMemory for more than
    // kMaxBytes.
    static HvSmartPtr<HvGiMemoryImage> create(HvGiRasterImageDesc description);

    // To write into, padding included. Throws HvError_InvalidIndex above the top row.
    std::span<std::uint8_t> row(std::uint32_t y);

    std::uint32_t pixelWidth() const override { return m_description.pixelWidth; }
    std::uint32_t pixelHeight() const override { return m_description.pixelHeight; }
    std::uint32_t colorDepth() const override { return m_description.colorDepth; }
    HvGiPixelFormat pixelFormat() const override { return m_description.pixelFormat; }
    std::uint32_t scanLinesAlignment() const override { return m_description.scanLinesAlignment; }
    using HvGiRasterImage::scanLines;
    const std::uint8_t* scanLines() const override { return m_bytes.data(); }
    std::uint32_t numColors() const override { return static_cast<std::uint32_t>(m_description.palette.size()); }
    HvColorRef color(std::uint32_t index) const override {
        return index < numColors() ? m_description.palette[index] : 0;
    }
    int transparentColor() const override { return m_description.transparentColor; }
    TransparencyMode transparencyMode() const override { return m_description.transparencyMode; }
    ImageSource imageSource() const override { return m_description.imageSource; }
    HvString sourceFileName() const override { return m_description.sourceFileName; }

protected:
    explicit HvGiMemoryImage(HvGiRasterImageDesc description) : m_description(std::move(description)) {}

private:
    HvGiRasterImageDesc m_description;
    HvArray<std::uint8_t> m_bytes;
};
