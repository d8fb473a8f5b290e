#pragma once

#include "surface/Grid.h"

#include <optional>

#include "surface/MonotonePieces.h"

namespace gi {

// Triangulates a loop on the grid that is simple in the strict sense: no two of its corners at one place, and no two
// edges meeting but at the corner that they share. The triangles name positions in the loop and turn as the loop does;
// they cover it exactly. None for any other loop.
//
// It sweeps the loop into pieces that are monotone from top to bottom and walks each with a stack (de Berg, van
// Kreveld, Overmars and Schwarzkopf, Computational Geometry, 2008, chapters 2.1 and 3.2-3.3): O(n log n), however
// concave the loop.
std::optional<std::vector<LoopTriangle>> triangulateSimpleLoop(const GridLoop& loop);

}  // namespace gi
