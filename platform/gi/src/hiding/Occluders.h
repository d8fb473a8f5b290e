#pragma once

#include "hiding/FlatFace.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gi {

// Triangles that came from one face.
struct FaceTriangles {
    std::uint32_t first, count;
};

// Triangles in device space, in a tree of boxes, that tell which parts of a segment they leave in sight. A tree serves
// a small model on a wide floor as well as an even mesh, where a grid does not. One thread at a time: a flat face's
// outline is worked out when first needed.
class Occluders {
public:
    // Differences far below `resolution`, a length, count as rounding. A face of many triangles that lie in one plane
    // is taken whole.
    Occluders(const std::vector<Triangle>& triangles, std::span<const FaceTriangles> faces, double resolution);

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
    // `slab` is looked at where it `isTurned`, when it is much smaller than the box.
    struct Node {
        Box box;
        Slab slab;
        bool isTurned;
        std::uint32_t first, count, secondChild;
        Plane plane;
        double above;
    };

    // A triangle, or a flat face with the plane of one of its triangles. `reach` is how far it, widened by the margin,
    // may stick out of its box; `plane` is not finite for a triangle seen almost edge on. A triangle's slab, kept
    // apart by its number, lies along its longest side and is looked at where it `isTurned`. A sliver is much longer
    // than wide.
    struct Entry {
        Box box;
        bool isTurned, isSliver;
        std::uint32_t triangle, face;
        Plane plane;
        double reach;
    };

    struct Segment;

    std::optional<Entry> entryOf(std::uint32_t triangle);
    bool addFlatFace(const FaceTriangles& face);
    void build(std::uint32_t first, std::uint32_t count);
    void search(std::uint32_t node, const Segment& segment, std::vector<Interval>& visible) const;
    Slab slabAround(std::span<const Entry> entries, const HvGeVector2d& along) const;
    static bool isTighter(const Slab& slab, const Box& box);
    bool mayHide(const Box& box, const Segment& segment) const;
    bool isAbove(const Node& node, const Segment& segment) const;
    static double heightAbove(std::span<const Entry> entries, const Box& all, const Plane& plane);
    Interval behind(const Triangle& triangle, const HvGeVector3d& normal, const Segment& segment) const;
    Interval hiddenBy(const Triangle& triangle, const Segment& segment) const;
    void hideBehind(const Entry& face, const Segment& segment, std::vector<Interval>& visible) const;

    const std::vector<Triangle>& m_triangles;
    double m_depthBias;
    double m_margin;
    mutable std::vector<FlatFace> m_faces;
    std::vector<Slab> m_slabs;
    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;
};

}  // namespace gi
