// Between the 8-bit components of a colour and the fractions that a property stores.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace lustrine {

constexpr double kFullIntensity = 255;

// Held within 0 to 255; NaN gives 0.
inline std::uint8_t truncatedToByte(double value) {
    return value > 0 ? static_cast<std::uint8_t>(std::min(value, kFullIntensity)) : 0;
}

inline std::uint8_t roundedToByte(double value) { return truncatedToByte(std::round(value)); }

inline std::array<double, 4> opaqueFractions(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {red / kFullIntensity, green / kFullIntensity, blue / kFullIntensity, 1};
}

}  // namespace lustrine
