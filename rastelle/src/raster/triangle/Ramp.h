#pragma once

#include <cstdint>

namespace raster {

// 16.16 fixed point.
constexpr int kFixedShift = 16;
constexpr std::int32_t kFixedOne = 1 << kFixedShift;

// A number, or a vector of Scalars, that changes by the same step from each row or pixel to the next.
template <class Number, class Scalar = Number>
struct Ramp {
    Number value{};
    Number step{};

    Number at(std::int64_t steps) const { return value + static_cast<Scalar>(steps) * step; }
};

}  // namespace raster
