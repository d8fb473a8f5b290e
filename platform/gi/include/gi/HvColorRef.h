// A colour as devices and palettes hold it: red in the lowest byte, then green, blue and alpha (255 is opaque).
#pragma once

#include <cstdint>

using HvColorRef = std::uint32_t;

inline constexpr std::uint8_t kHvOpaque = 255;

constexpr HvColorRef hvRgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = kHvOpaque) {
    return HvColorRef{red} | HvColorRef{green} << 8 | HvColorRef{blue} << 16 | HvColorRef{alpha} << 24;
}

constexpr std::uint8_t hvRed(HvColorRef color) { return static_cast<std::uint8_t>(color); }
constexpr std::uint8_t hvGreen(HvColorRef color) { return static_cast<std::uint8_t>(color >> 8); }
constexpr std::uint8_t hvBlue(HvColorRef color) { return static_cast<std::uint8_t>(color >> 16); }
constexpr std::uint8_t hvAlpha(HvColorRef color) { return static_cast<std::uint8_t>(color >> 24); }

constexpr HvColorRef hvWithAlpha(HvColorRef color, std::uint8_t alpha) {
    return hvRgba(hvRed(color), hvGreen(color), hvBlue(color), alpha);
}
