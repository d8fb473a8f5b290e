#include "grid/shift/RectangleIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Rectangle = RectangleIndex::Rectangle;
using Edges = RectangleIndex::MaximumEdges;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::size_t scanFor(const std::vector<Rectangle>& rectangles, Edges edges, double x, double y) {
    for (std::size_t i = 0; i < rectangles.size(); ++i) {
        const Rectangle& r = rectangles[i];
        const bool inside = edges == Edges::Held ? x >= r.minX && x <= r.maxX && y >= r.minY && y <= r.maxY
                                                 : x >= r.minX && x < r.maxX && y >= r.minY && y < r.maxY;
        if (inside) return i;
    }
    return RectangleIndex::kNone;
}

// Rectangles on a coarse lattice share edges, repeat, nest, and some are flat, inverted or not numbers at all; the
// points lie on the lattice, between its lines and beyond it. Few rectangles are scanned and many go to the tree:
// both must answer as the plain scan does.
TEST(RectangleIndex, FindsTheSameRectangleAsTheScanInOrder) {
    std::mt19937 random(20);
    const auto lattice = [&](int from, int to) { return std::uniform_int_distribution(from, to)(random) * 0.5; };
    for (const std::size_t count : {std::size_t{3}, RectangleIndex::kScanLimit + 1, std::size_t{2000}}) {
        std::vector<Rectangle> rectangles;
        for (std::size_t i = 0; i < count; ++i) {
            const double x = lattice(0, 16), y = lattice(0, 16);
            rectangles.push_back({x, y, x + lattice(-1, 6), y + lattice(-1, 6)});
        }
        rectangles.push_back({kNaN, 1, 2, 3});
        rectangles.push_back({-0.0, -kInfinity, 0.5, kInfinity});
        rectangles.push_back({3, 3, 3, 3});

        std::vector<std::pair<double, double>> points = {{kNaN, 4},     {4, kNaN},     {-kInfinity, 0}, {0, kInfinity},
                                                         {0.0, -1e300}, {-0.0, 1e300}, {3, 3}};
        for (int x = -2; x <= 48; ++x) {
            for (int y = -2; y <= 48; ++y) points.emplace_back(x * 0.25, y * 0.25);
        }
        for (int i = 0; i < 2000; ++i) points.emplace_back(lattice(0, 20) + 1e-9 * (i % 3 - 1), lattice(0, 20));

        for (const Edges edges : {Edges::Held, Edges::Left}) {
            const RectangleIndex index(rectangles, edges);
            for (const auto& [x, y] : points) {
                ASSERT_EQ(index.firstHolding(x, y), scanFor(rectangles, edges, x, y))
                    << count << " rectangles, edges " << (edges == Edges::Held ? "held" : "left") << ", point " << x
                    << ' ' << y;
            }
        }
    }
    EXPECT_EQ(RectangleIndex().firstHolding(0, 0), RectangleIndex::kNone);
}

}  // namespace
