#pragma once

#include <ge/HvGePoint3d.h>

#include <array>
#include <cstdint>
#include <span>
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

    // Depth as a function of x and y: z = a x + b y + c.
    struct Plane {
        double a, b, c;

        double at(double x, double y) const { return a * x + b * y + c; }
    };

    // Its first child follows it; a leaf has no second. None of its triangles comes nearer than `above` in front of
    // `plane` anywhere that it may hide a point: the triangles of one flat face, that cannot hide each other's edges,
    // are passed over at once, however long and thin they are.
    struct Node {
        Box box;
        std::uint32_t first, count, secondChild;
        Plane plane;
        double above;
    };

    // `reach` is how far the triangle, widened by the margin, may stick out of its box; `plane` is not finite for a
    // triangle seen almost edge on.
    struct Entry {
        Box box;
        std::uint32_t triangle;
        Plane plane;
        double reach;
    };

    struct Segment;

    void build(std::uint32_t first, std::uint32_t count);
    void search(std::uint32_t node, const Segment& segment, std::vector<Interval>& visible) const;
    bool mayHide(const Box& box, const Segment& segment) const;
    bool isAbove(const Node& node, const Segment& segment) const;
    static double heightAbove(std::span<const Entry> entries, const Box& all, const Plane& plane);
    Interval hiddenBy(const Triangle& triangle, const Segment& segment) const;

    const std::vector<Triangle>& m_triangles;
    double m_depthBias;
    double m_margin;
    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;
};

}  // namespace gi
