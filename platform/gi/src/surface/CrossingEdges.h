#pragma once

#include "surface/Grid.h"

#include <optional>

namespace gi {

// Corners beyond this, or below 0, take no cutting: within it every crossing is found exactly.
constexpr std::int64_t kLargestCuttable = std::int64_t{1} << 24;

// The same loops, with each edge cut where others cross it: at the crossing rounded to the grid, which the loops then
// pass through in turn. They wind as before, but for the slivers that rounding moves; and they meet at shared corners
// where they crossed, though rounding may make a few new crossings nearby. None once more than `limit` crossings are
// found, or where a corner lies off the grid.
//
// One sweep from the top row down keeps the edges that it meets in order from left to right, and finds each crossing
// when the two edges first lie side by side, to sweep it in turn (Bentley and Ottmann, Algorithms for reporting and
// counting geometric intersections, 1979): O((n + k) log n) for n corners and k crossings.
std::optional<GridLoops> cutAtCrossings(const GridLoops& loops, std::size_t limit);

}  // namespace gi
