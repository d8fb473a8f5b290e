// Places on the grid of whole numbers on which faces are cut into triangles.
#pragma once

#include <cstdint>
#include <vector>

namespace gi {

struct GridPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;

    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

using GridLoop = std::vector<GridPoint>;
using GridLoops = std::vector<GridLoop>;

}  // namespace gi
