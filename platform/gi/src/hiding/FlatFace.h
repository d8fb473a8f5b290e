#pragma once

#include "hiding/Segments.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gi {

// A flat face of many triangles, taken whole by its outline. A triangulation of a large face is mostly long slivers
// that cross each other's boxes, so a segment may meet the boxes of nearly all of them; the outline meets only what a
// segment crosses. A point lies on the face where an odd number of outline edges lie straight above it in the picture,
// and a band of `margin` around each edge counts as the face, as the margin of a single triangle does.
//
// The triangles must cover the face once, as a triangulation does, but may turn either way and meet at T-junctions:
// inner edges then come in pairs that cover the same reach in x, and leave the count's parity as it is.
class FlatFace {
public:
    FlatFace(std::vector<Triangle> triangles, double margin);

    // Adds the parts of the segment within `along` that lie over the face, or near its outline, to `hidden`, in order.
    // The outline is worked out on the first call: a face that nothing lies behind never needs it.
    void findCovered(const HvGePoint3d& from, const HvGePoint3d& to, Interval along, std::vector<Interval>& hidden);

private:
    // From left to right; an upright edge is left out of the count, and kept for its band.
    struct Edge {
        HvGePoint2d left, right;
        HvGeVector2d direction;
        double length;
    };

    // Where a segment comes within the margin of an edge, and whether it crosses it there.
    struct Band {
        double from, to;
        bool crosses;
    };

    struct Node {
        Slab slab;
        std::uint32_t first, count, secondChild;
    };

    void layOut();
    void build(std::uint32_t first, std::uint32_t count);
    void collectBands(std::uint32_t node, const HvGePoint2d& from, const HvGePoint2d& to, const HvGePoint2d& middle,
                      const HvGeVector2d& half, std::vector<Band>& bands) const;
    void buildCount();
    bool isInside(const HvGePoint2d& p) const;

    std::vector<Triangle> m_triangles;
    double m_margin;
    std::vector<Edge> m_edges;
    std::vector<Node> m_nodes;

    // A tree over the edges' reach in x, from the distinct x of their ends: each node has the edges that span its
    // reach and not its parent's, from lowest to highest.
    std::vector<double> m_xs;
    std::size_t m_leaves = 0;
    std::vector<std::uint32_t> m_spanStarts;
    std::vector<std::uint32_t> m_spans;
};

}  // namespace gi
