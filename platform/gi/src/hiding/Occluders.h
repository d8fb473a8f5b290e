#pragma once

#include <ge/HvGePoint3d.h>

#include <array>
#include <cstdint>
#include <vector>

namespace gi {

using Triangle = std::array<HvGePoint3d, 3>;

// A part of a segment, as fractions of its length.
struct Interval {
    double from, to;

    bool operator==(const Interval&) const = default;
};

// Triangles in device space, in a tree of boxes, that tell which parts of a segment they leave in sight. A tree serves
// a small model on a wide floor as well as an even mesh, where a grid does not.
class Occluders {
public:
    // Differences far below `resolution`, a length, count as rounding.
    Occluders(const std::vector<Triangle>& triangles, double resolution);

    // In order. The ends must be finite.
    void findVisible(const HvGePoint3d& from, const HvGePoint3d& to, std::vector<Interval>& visible) const;

private:
    // The reach in x and y, and the z nearest to the viewer.
    struct Box {
        double left, right, bottom, top, front;
    };

    // Its first child follows it; a leaf has no second.
    struct Node {
        Box box;
        std::uint32_t first, count, secondChild;
    };

    struct Entry {
        Box box;
        std::uint32_t triangle;
    };

    struct Segment;

    void build(std::uint32_t first, std::uint32_t count);
    void search(std::uint32_t node, const Segment& segment, std::vector<Interval>& visible) const;
    bool mayHide(const Box& box, const Segment& segment) const;
    Interval hiddenBy(const Triangle& triangle, const Segment& segment) const;

    const std::vector<Triangle>& m_triangles;
    double m_depthBias;
    double m_margin;
    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;
};

}  // namespace gi
