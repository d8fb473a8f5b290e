#pragma once

#include "surface/TriangleShell.h"

namespace gi {

// The triangles from the first corner cover the loop exactly once. That is so for every convex one.
bool isFan(HvGiPoints vertices, Indices corners);

// The triangles turn the same way as their faces. A vertex is added wherever edges cross. A face that is no fan and has
// a corner that is not finite gives none.
TriangleShell triangulate(const HvGiShell& shell, const HvGiConveyorContext& context);

// The part of an image that is shown, as triangles whose x and y are pixel coordinates.
TriangleShell triangulateOutline(const HvGiPlacedImage& placed, const HvGiConveyorContext& context);

}  // namespace gi
