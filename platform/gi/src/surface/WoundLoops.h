#pragma once

#include "surface/Grid.h"

#include <optional>

#include "surface/MonotonePieces.h"

namespace gi {

struct WoundTriangles {
    GridLoop places;                      // each place once
    std::vector<LoopTriangle> triangles;  // by their places, counter-clockwise
};

// Triangulates the area where loops on the grid wind an odd number of times, or with `fillsEveryWinding` where they
// wind at all. The loops may touch, run along each other, repeat corners or have corners in line, but must not cross.
// None when two edges cross, or a corner lies beyond the sweep's coordinates.
//
// One sweep from top to bottom cuts each edge where another's corner lies on it, adds up the edges that lie along each
// other, counts the winding of the area between each two edges, and adds the diagonals that cut the area to fill into
// pieces monotone in y (de Berg, van Kreveld, Overmars and Schwarzkopf, Computational Geometry, 2008, chapter 3.2, with
// each corner taken with all its edges at once); a stack then walks each piece. O(n log n) in the number of corners.
std::optional<WoundTriangles> triangulateWoundLoops(const GridLoops& loops, bool fillsEveryWinding);

}  // namespace gi
