#pragma once

#include <alloc/HvAlloc.h>
#include <gi/HvColorRef.h>

// The colour of something in a drawing: its own red, green and blue, an index into a palette, or at first its layer's.
class HV_EXPORT HvCmEntityColor {
public:
    enum ColorMethod : std::uint8_t { kByLayer = 192, kByColor = 194, kByIndex = 195, kByPaletteIndex = 199 };

    constexpr HvCmEntityColor() = default;
    constexpr HvCmEntityColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : m_value(hvRgba(blue, green, red, kByColor)) {}

    static constexpr HvCmEntityColor fromIndex(std::uint8_t index, ColorMethod method = kByIndex) {
        HvCmEntityColor color;
        color.m_value = hvRgba(index, 0, 0, method);
        return color;
    }
    static constexpr HvCmEntityColor fromColorRef(HvColorRef color) {
        return {hvRed(color), hvGreen(color), hvBlue(color)};
    }

    // The standard palette, as 0xRRGGBB: black, red, yellow, green, cyan, blue, magenta, white and two greys, then a
    // cube of six levels each, then a ramp of greys.
    static std::uint32_t lookUpRGB(std::uint8_t index);

    void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { *this = {red, green, blue}; }

    ColorMethod colorMethod() const { return static_cast<ColorMethod>(m_value >> 24); }
    bool isByColor() const { return colorMethod() == kByColor; }
    bool isIndexed() const { return colorMethod() == kByIndex || colorMethod() == kByPaletteIndex; }
    std::uint8_t colorIndex() const { return static_cast<std::uint8_t>(m_value); }

    // An indexed colour answers from the standard palette, and a layer's colour as black.
    std::uint8_t red() const { return static_cast<std::uint8_t>(rgb() >> 16); }
    std::uint8_t green() const { return static_cast<std::uint8_t>(rgb() >> 8); }
    std::uint8_t blue() const { return static_cast<std::uint8_t>(rgb()); }
    HvColorRef colorRef() const { return hvRgba(red(), green(), blue()); }

    bool operator==(const HvCmEntityColor&) const = default;

private:
    std::uint32_t rgb() const { return isIndexed() ? lookUpRGB(colorIndex()) : m_value; }

    std::uint32_t m_value = std::uint32_t{kByLayer} << 24;  // the method, above 0xRRGGBB or an index
};
