// The first of a list of rectangles that holds a point, found in about log² n after an n log n set-up.
//
// A tree of files may hold thousands of sub-grids over one spot, and the plain scan in order costs a point as much
// as there are rectangles. The index answers exactly as that scan: the lowest position among the rectangles that hold
// the point, with each edge compared as the scan compares it (so a point on an edge goes where the scan sends it).
//
// Set-up sorts the distinct edges of each axis and gives every coordinate a rank: odd for a coordinate that is an
// edge, even for the open gap between two edges. Over the ranks of one axis lies a segment tree; each rectangle is
// hung on the O(log n) nodes that cover its span, and each node keeps, for the spans of the other axis hung on it,
// the lowest position that covers each piece. A point then visits the nodes from its leaf to the root, with one
// binary search in each. Memory is O(n log n) and bounded by the count of rectangles, not by their coordinates.
//
// Few rectangles are scanned, which is faster than the tree for the handful that real files hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class RectangleIndex {
public:
    // Whether the maximum edges hold the points on them, or leave them to a neighbour.
    enum class MaximumEdges { Held, Left };

    struct Rectangle {
        double minX, minY, maxX, maxY;
    };

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // At most this many rectangles are scanned in order; so are more than the tree's ranks can count.
    static constexpr std::size_t kScanLimit = 16, kTreeLimit = std::size_t{1} << 24;

    RectangleIndex() = default;
    // The minimum edges always hold their points. A rectangle whose minimum passes its maximum holds nothing, and a
    // coordinate that is not a number lies in none.
    RectangleIndex(std::span<const Rectangle> rectangles, MaximumEdges maximumEdges);

    // The lowest position of a rectangle that holds the point, or kNone.
    std::size_t firstHolding(double x, double y) const;

    // Whether the one rectangle holds the point, with its edges compared as the index compares them.
    static bool holds(const Rectangle& rectangle, double x, double y, MaximumEdges maximumEdges);

private:
    void buildTree();

    std::vector<Rectangle> m_rectangles;
    MaximumEdges m_maximumEdges = MaximumEdges::Held;

    // The tree, once there are more than kScanLimit rectangles.
    std::vector<double> m_xEdges, m_yEdges;  // sorted, distinct
    std::size_t m_leaves = 0;                // x ranks
    // Node i keeps the pieces m_nodeStart[i] to m_nodeStart[i + 1]: each begins at a y rank and belongs to the lowest
    // position that covers it there, or to kNone.
    std::vector<std::uint32_t> m_nodeStart;
    std::vector<std::uint32_t> m_pieceStart, m_pieceOwner;
};
