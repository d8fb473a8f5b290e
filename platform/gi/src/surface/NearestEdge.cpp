/*
 * Finds the edge of a set of loops that lies nearest a grid place. The constructor flattens the
 * loops into one list of edges, which is then halved in place into a binary tree of boxes whose
 * nodes name ranges of that list. A query walks the tree with its own stack, nearer child first,
 * and passes over boxes that can't beat the best edge so far. It keeps its state in locals and
 * leaves the tree as it was built.
 */
#include "surface/NearestEdge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gi {

namespace {

constexpr std::size_t kEdgesInALeaf = 8;

}  // namespace

void NearestEdge::Box::add(const Box& other) {
    for (int axis = 0; axis < 2; ++axis) {
        low[axis] = std::min(low[axis], other.low[axis]);
        high[axis] = std::max(high[axis], other.high[axis]);
    }
}

// The gap on an axis is 0 where the place lies within the box's range, so a place inside the box
// gives 0. For a box from 0 to 10 on both axes, (13, 14) has gaps 3 and 4 and distance 5.
double NearestEdge::Box::distanceTo(double x, double y) const {
    const double dx = std::max({low[0] - x, 0.0, x - high[0]}), dy = std::max({low[1] - y, 0.0, y - high[1]});
    return std::sqrt(dx * dx + dy * dy);
}

NearestEdge::NearestEdge(const GridLoops& loops) {
    for (std::size_t loop = 0; loop < loops.size(); ++loop) {
        const GridLoop& places = loops[loop];
        // Each loop begins with its closing edge, from the last corner to corner 0. For an empty
        // loop `from` wraps around, but the body never runs.
        for (std::size_t to = 0, from = places.size() - 1; to < places.size(); from = to++) {
            Edge& edge = m_edges.emplace_back();
            edge.ends = {loop, from, to};
            // Kept because build reorders the list, while ties go by the loops' order.
            edge.order = m_edges.size() - 1;
            edge.x = static_cast<double>(places[from].x);
            edge.y = static_cast<double>(places[from].y);
            edge.dx = static_cast<double>(places[to].x) - edge.x;
            edge.dy = static_cast<double>(places[to].y) - edge.y;
            edge.box = {{std::min(edge.x, edge.x + edge.dx), std::min(edge.y, edge.y + edge.dy)},
                        {std::max(edge.x, edge.x + edge.dx), std::max(edge.y, edge.y + edge.dy)}};
        }
    }
    // build reads the first edge of its range, so it needs one. Without nodes, find returns a
    // default Found.
    if (m_edges.empty()) return;
    m_nodes.resize(1);
    build(0, 0, m_edges.size());
}

void NearestEdge::build(std::size_t index, std::size_t first, std::size_t last) {
    Node node{m_edges[first].box, first, last, 0};
    for (std::size_t i = first + 1; i < last; ++i) node.box.add(m_edges[i].box);
    if (last - first > kEdgesInALeaf) {
        // Halves along the longer side, by the edges' middles.
        const int axis = node.box.high[0] - node.box.low[0] >= node.box.high[1] - node.box.low[1] ? 0 : 1;
        const auto middle = [axis](const Edge& edge) { return edge.box.low[axis] + edge.box.high[axis]; };
        // Both halves get edges: 9 split into 4 and 5.
        const std::size_t split = (first + last) / 2;
        const auto at = [&](std::size_t i) { return m_edges.begin() + static_cast<std::ptrdiff_t>(i); };
        std::nth_element(at(first), at(split), at(last),
                         [&](const Edge& a, const Edge& b) { return middle(a) < middle(b); });
        // The root has index 0, so no child can, and 0 is free to mark a leaf.
        node.left = m_nodes.size();
        m_nodes.resize(m_nodes.size() + 2);
        build(node.left, first, split);
        build(node.left + 1, split, last);
    }
    // Stored last and by index, since the resizes here and in the calls below may move the nodes.
    m_nodes[index] = node;
}

NearestEdge::Found NearestEdge::find(const GridPoint& place) const {
    const double x = static_cast<double>(place.x), y = static_cast<double>(place.y);
    Found nearest;
    double least = std::numeric_limits<double>::infinity();
    std::size_t leastOrder = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> pending;
    if (!m_nodes.empty()) pending.push_back(0);
    while (!pending.empty()) {
        const Node& node = m_nodes[pending.back()];
        pending.pop_back();
        // A box no nearer than the nearest edge so far, with room for the rounding of both, holds no nearer one.
        if (node.box.distanceTo(x, y) > least * (1 + 1e-9) + 1e-9) continue;
        if (node.left != 0) {
            const bool isLeftNearer =
                m_nodes[node.left].box.distanceTo(x, y) <= m_nodes[node.left + 1].box.distanceTo(x, y);
            // The farther child goes on the stack first, so the nearer one is popped first and
            // lowers `least` early.
            pending.push_back(isLeftNearer ? node.left + 1 : node.left);
            pending.push_back(isLeftNearer ? node.left : node.left + 1);
            continue;
        }
        for (std::size_t i = node.first; i < node.last; ++i) {
            const Edge& edge = m_edges[i];
            const double offsetX = x - edge.x, offsetY = y - edge.y;
            // From (0, 0) to (10, 0), the place (4, 3) gives 40 / 100 = 0.4, and (14, 3) gives
            // 1.4, held to 1. The floor of 1.0 matters only for an edge without length, where it
            // avoids 0 / 0.
            const double along = std::clamp(
                (offsetX * edge.dx + offsetY * edge.dy) / std::max(edge.dx * edge.dx + edge.dy * edge.dy, 1.0), 0.0,
                1.0);
            const double awayX = offsetX - edge.dx * along, awayY = offsetY - edge.dy * along;
            const double distance = std::sqrt(awayX * awayX + awayY * awayY);
            if (distance < least || (distance == least && edge.order < leastOrder)) {
                least = distance;
                leastOrder = edge.order;
                nearest = {edge.ends.loop, edge.ends.from, edge.ends.to, along};
            }
        }
    }
    return nearest;
}

}  // namespace gi
