#include "surface/WoundLoops.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <set>

namespace gi {

namespace {

using namespace sweep;

// One edge, or what is left of it below a corner that cut it, between two corners that the sweep numbers from the top
// down.
struct Edge {
    std::size_t upper = 0;
    std::size_t lower = 0;
    int rise = 0;          // what the winding gains from the left of the edge to its right
    int windingRight = 0;  // of the area right of the edge, once it is swept
    std::size_t helper = 0;
    bool helperIsMerge = false;  // two areas met at the helper, and it still lacks its diagonal down
};

class WindingSweep {
public:
    WindingSweep(std::vector<Point> points, std::vector<Edge> edges, bool fillsEveryWinding)
        : m_points(std::move(points)), m_edges(std::move(edges)), m_fillsEveryWinding(fillsEveryWinding) {}

    // The sides with area to fill on their left, and the diagonals that cut that area into monotone pieces. False
    // where two edges cross.
    bool run(std::vector<Link>& sides, std::vector<Link>& diagonals) {
        std::vector<std::size_t> starting(m_edges.size());
        for (std::size_t i = 0; i < starting.size(); ++i) starting[i] = i;
        std::ranges::sort(starting, {}, [&](std::size_t edge) { return m_edges[edge].upper; });
        auto next = starting.begin();

        Status status(EdgeOrder{this});
        std::vector<std::size_t> above, below;
        for (std::size_t corner = 0; corner < m_points.size(); ++corner) {
            const Point& at = m_points[corner];
            // The edges that pass through the corner or end there; a crossing would leave the status out of order,
            // and the walk then only finds fewer.
            const auto first = status.lower_bound(at);
            auto last = first;
            while (last != status.end() && side(*last, at) == 0) ++last;
            const auto leftAt = first == status.begin() ? status.end() : std::prev(first);
            const bool hasLeft = leftAt != status.end();
            const std::size_t left = hasLeft ? *leftAt : 0;
            above.assign(first, last);
            const auto right = status.erase(first, last);

            below.clear();
            for (; next != starting.end() && m_edges[*next].upper == corner; ++next) below.push_back(*next);
            for (; !m_continued.empty() && m_continued.top().first == corner; m_continued.pop())
                below.push_back(m_continued.top().second);
            for (const std::size_t edge : above) {
                if (m_edges[edge].lower == corner) continue;
                // The corner lies on the edge, which goes on below it.
                below.push_back(addEdge(corner, m_edges[edge].lower, m_edges[edge].rise));
                m_edges[edge].lower = corner;
            }
            for (const std::size_t edge : above) addSides(edge, sides);
            mergeAlongEachOther(corner, below);

            // A corner whose edges all cancel lies on no side, and takes no diagonal.
            if (above.empty() && below.empty()) continue;
            const int windingLeft = hasLeft ? m_edges[left].windingRight : 0;
            const auto meet = [&](std::size_t edge, int winding) {
                if (isFilled(winding) && m_edges[edge].helperIsMerge)
                    diagonals.emplace_back(corner, m_edges[edge].helper);
            };
            if (hasLeft) meet(left, windingLeft);
            for (const std::size_t edge : above) meet(edge, m_edges[edge].windingRight);
            if (hasLeft) {
                Edge& edge = m_edges[left];
                // A corner that starts edges inside the area to fill splits it; the helper above joins it.
                if (above.empty() && isFilled(windingLeft) && !edge.helperIsMerge)
                    diagonals.emplace_back(corner, edge.helper);
                edge.helper = corner;
                edge.helperIsMerge = below.empty() && isFilled(windingLeft);
            }

            int winding = windingLeft;
            for (const std::size_t edge : below) {
                winding += m_edges[edge].rise;
                m_edges[edge].windingRight = winding;
                m_edges[edge].helper = corner;
                m_edges[edge].helperIsMerge = false;
                if (*status.emplace_hint(right, edge) != edge) return false;
            }
            // Edges that cross would meet next to each other first.
            const auto afterLeft = leftAt == status.end() ? status.begin() : std::next(leftAt);
            if (leftAt != status.end() && afterLeft != status.end() && crosses(*leftAt, *afterLeft)) return false;
            if (right != status.end() && right != status.begin() && crosses(*std::prev(right), *right)) return false;
        }
        return status.empty();
    }

private:
    // Orders the edges that one row crosses from left to right.
    struct EdgeOrder {
        using is_transparent = void;
        const WindingSweep* sweep;

        bool operator()(std::size_t a, std::size_t b) const {
            if (a == b) return false;
            const Edge &edgeA = sweep->m_edges[a], &edgeB = sweep->m_edges[b];
            const std::vector<Point>& p = sweep->m_points;
            if (edgeA.upper == edgeB.upper) return orientation(p[edgeB.upper], p[edgeB.lower], p[edgeA.lower]) < 0;
            if (edgeA.upper > edgeB.upper) return sweep->side(b, p[edgeA.upper]) < 0;
            return sweep->side(a, p[edgeB.upper]) > 0;
        }
        bool operator()(std::size_t edge, const Point& point) const { return sweep->side(edge, point) > 0; }
        bool operator()(const Point& point, std::size_t edge) const { return sweep->side(edge, point) < 0; }
    };
    using Status = std::set<std::size_t, EdgeOrder>;

    bool isFilled(int winding) const { return m_fillsEveryWinding ? winding != 0 : (winding & 1) != 0; }

    // Negative where the point lies left of the edge, positive right of it.
    int side(std::size_t edge, const Point& point) const {
        return sign(orientation(m_points[m_edges[edge].upper], m_points[m_edges[edge].lower], point));
    }

    bool crosses(std::size_t a, std::size_t b) const {
        const Edge &edgeA = m_edges[a], &edgeB = m_edges[b];
        return side(a, m_points[edgeB.upper]) * side(a, m_points[edgeB.lower]) < 0 &&
               side(b, m_points[edgeA.upper]) * side(b, m_points[edgeA.lower]) < 0;
    }

    std::size_t addEdge(std::size_t upper, std::size_t lower, int rise) {
        m_edges.push_back({.upper = upper, .lower = lower, .rise = rise});
        return m_edges.size() - 1;
    }

    // Running downwards, the area right of an edge is on its left.
    void addSides(std::size_t edge, std::vector<Link>& sides) const {
        const Edge& e = m_edges[edge];
        if (isFilled(e.windingRight)) sides.emplace_back(e.upper, e.lower);
        if (isFilled(e.windingRight - e.rise)) sides.emplace_back(e.lower, e.upper);
    }

    // Puts the edges that start at the corner in order from left to right; of those that run one way, the shortest
    // takes the winding of them all, and the rest goes on from its lower end. Edges that change no winding go.
    void mergeAlongEachOther(std::size_t corner, std::vector<std::size_t>& below) {
        const Point& at = m_points[corner];
        const auto lowerOf = [&](std::size_t edge) -> const Point& { return m_points[m_edges[edge].lower]; };
        std::ranges::sort(below, [&](std::size_t a, std::size_t b) {
            const int turn = sign(orientation(at, lowerOf(b), lowerOf(a)));
            return turn != 0 ? turn < 0 : m_edges[a].lower < m_edges[b].lower;
        });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < below.size(); ++i) {
            const std::size_t edge = below[i];
            if (kept > 0 && orientation(at, lowerOf(below[kept - 1]), lowerOf(edge)) == 0) {
                Edge &shortest = m_edges[below[kept - 1]], &longer = m_edges[edge];
                shortest.rise += longer.rise;
                if (longer.lower != shortest.lower) {
                    longer.upper = shortest.lower;
                    m_continued.emplace(longer.upper, edge);
                }
                continue;
            }
            below[kept++] = edge;
        }
        below.resize(kept);
        std::erase_if(below, [&](std::size_t edge) { return m_edges[edge].rise == 0; });
    }

    std::vector<Point> m_points;  // from the top row down
    std::vector<Edge> m_edges;
    bool m_fillsEveryWinding;
    // What is left of edges below the corners where they were cut, by the corner.
    std::priority_queue<std::pair<std::size_t, std::size_t>, std::vector<std::pair<std::size_t, std::size_t>>,
                        std::greater<>>
        m_continued;
};

}  // namespace

std::optional<WoundTriangles> triangulateWoundLoops(const GridLoops& loops, bool fillsEveryWinding) {
    WoundTriangles result;
    std::vector<Point> points;
    for (const GridLoop& loop : loops) {
        for (const GridPoint& at : loop) {
            if (std::abs(at.x) >= kLargestCoordinate || std::abs(at.y) >= kLargestCoordinate) return std::nullopt;
            points.push_back(sheared(at.x, at.y));
        }
    }
    // The corners from the top row down, each place once.
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::sort(order, [&](std::size_t a, std::size_t b) { return points[a].y > points[b].y; });
    std::vector<std::size_t> numberOf(points.size());
    std::vector<Point> sorted;
    for (const std::size_t i : order) {
        if (sorted.empty() || !(sorted.back() == points[i])) {
            sorted.push_back(points[i]);
            result.places.push_back({points[i].x, (points[i].y + points[i].x) / kShear});
        }
        numberOf[i] = sorted.size() - 1;
    }

    std::vector<Edge> edges;
    std::size_t first = 0;
    for (const GridLoop& loop : loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const std::size_t from = numberOf[first + i], to = numberOf[first + (i + 1) % loop.size()];
            // A loop that turns counter-clockwise winds once more right of the edges that it runs down.
            if (from != to)
                edges.push_back({.upper = std::min(from, to), .lower = std::max(from, to), .rise = from < to ? 1 : -1});
        }
        first += loop.size();
    }

    std::vector<Link> sides, diagonals;
    WindingSweep sweep(sorted, std::move(edges), fillsEveryWinding);
    if (!sweep.run(sides, diagonals)) return std::nullopt;
    if (!sweep::triangulatePieces(sorted, sides, diagonals, result.triangles)) return std::nullopt;
    return result;
}

}  // namespace gi
