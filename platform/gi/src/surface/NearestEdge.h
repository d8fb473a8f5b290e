#pragma once

#include "surface/Grid.h"

#include <vector>

namespace gi {

// The edges of a face's loops on the grid, in a tree of boxes, to find the one nearest a place in about log n steps.
class NearestEdge {
public:
    struct Found {
        std::size_t loop = 0;
        std::size_t from = 0;  // positions in the loop; the edge runs to the next
        std::size_t to = 0;
        double along = 0;  // of the way from `from` to `to`, to the point nearest the place
    };

    explicit NearestEdge(const GridLoops& loops);

    // Of the edges equally near, the first of the loops' order. The loops must have an edge.
    Found find(const GridPoint& place) const;

private:
    struct Box {
        double low[2] = {0, 0};
        double high[2] = {0, 0};

        void add(const Box& other);
        double distanceTo(double x, double y) const;
    };
    struct Edge {
        Found ends;
        std::size_t order = 0;
        double x = 0, y = 0, dx = 0, dy = 0;  // the start and the way to the end
        Box box;
    };
    struct Node {
        Box box;
        std::size_t first = 0, last = 0;  // of the edges below it
        std::size_t left = 0;             // the two children, at left and left + 1; none where 0
    };

    void build(std::size_t index, std::size_t first, std::size_t last);

    std::vector<Edge> m_edges;
    std::vector<Node> m_nodes;
};

}  // namespace gi
