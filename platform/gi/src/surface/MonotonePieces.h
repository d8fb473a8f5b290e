// What the sweeps that cut faces into triangles share: exact points, and the walk that triangulates the pieces that
// their diagonals leave.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace gi {

using LoopTriangle = std::array<std::size_t, 3>;

namespace sweep {

using Wide = __int128;

// Corners beyond this take no sweep.
constexpr std::int64_t kLargestCoordinate = std::int64_t{1} << 30;

// The rows of a sweep, sheared so that no two distinct corners lie on one: y becomes y · kShear - x, which keeps every
// turn and makes a level edge fall slightly to the right.
constexpr std::int64_t kShear = std::int64_t{1} << 31;

struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

inline Point sheared(std::int64_t x, std::int64_t y) { return {x, y * kShear - x}; }

// Positive where a, b, c turn counter-clockwise.
inline Wide orientation(const Point& a, const Point& b, const Point& c) {
    return Wide{b.x - a.x} * (c.y - a.y) - Wide{b.y - a.y} * (c.x - a.x);
}

inline int sign(Wide value) { return (value > 0) - (value < 0); }

using Link = std::pair<std::size_t, std::size_t>;

// Cuts into triangles the area that lies left of the sides, each running from one corner to another, once the
// diagonals (which lie inside it) have cut it into pieces monotone in y. The triangles turn counter-clockwise. False
// where the sides and diagonals bound no such pieces.
bool triangulatePieces(const std::vector<Point>& points, std::span<const Link> sides, std::span<const Link> diagonals,
                       std::vector<LoopTriangle>& triangles);

}  // namespace sweep

}  // namespace gi
