#pragma once

// Points nearer to each other than this are equal, and so are unit vectors.
inline constexpr double gTol = 1e-10;

// A knot may lie this far below the one before it.
inline constexpr double globalKnotTolerance = 1e-9;
