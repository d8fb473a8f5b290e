#include "surface/SimpleLoop.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace gi {

namespace {

using namespace sweep;

// Whether p lies within the box of the segment ab, on whose line it lies.
bool isWithin(const Point& a, const Point& b, const Point& p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool touches(const Point& a, const Point& b, const Point& c, const Point& d) {
    const int o1 = sign(orientation(a, b, c)), o2 = sign(orientation(a, b, d));
    const int o3 = sign(orientation(c, d, a)), o4 = sign(orientation(c, d, b));
    if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return true;
    return (o1 == 0 && isWithin(a, b, c)) || (o2 == 0 && isWithin(a, b, d)) || (o3 == 0 && isWithin(c, d, a)) ||
           (o4 == 0 && isWithin(c, d, b));
}

enum class Kind { Start, Split, End, Merge, Regular };

// The loop turning counter-clockwise, its edge i running from corner i to the next.
class Sweep {
public:
    explicit Sweep(std::vector<Point> corners) : m_points(std::move(corners)), m_order(m_points.size()) {
        for (std::size_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
        std::ranges::sort(m_order, [this](std::size_t a, std::size_t b) { return m_points[a].y > m_points[b].y; });
    }

    // No two corners at one place, and no edges that meet but at their shared corner.
    bool isStrictlySimple() const {
        for (std::size_t i = 1; i < m_order.size(); ++i) {
            if (m_points[m_order[i]] == m_points[m_order[i - 1]]) return false;
        }
        Status status(EdgeOrder{this});
        for (const std::size_t corner : m_order) {
            for (const std::size_t edge : {previous(corner), corner}) {
                if (lowerEnd(edge) != corner) continue;
                const auto found = status.find(edge);
                if (found == status.end()) return false;
                const auto after = status.erase(found);
                if (after != status.begin() && after != status.end() && meet(*std::prev(after), *after)) return false;
            }
            for (const std::size_t edge : {previous(corner), corner}) {
                if (upperEnd(edge) != corner) continue;
                const auto [at, isNew] = status.insert(edge);
                if (!isNew) return false;
                if (at != status.begin() && meet(*std::prev(at), edge)) return false;
                if (std::next(at) != status.end() && meet(edge, *std::next(at))) return false;
            }
        }
        return true;
    }

    // The diagonals that cut the loop into pieces monotone in y. False where the sweep finds the loop other than
    // simple.
    bool addDiagonals(std::vector<Link>& diagonals) const {
        Status status(EdgeOrder{this});
        std::vector<std::size_t> helper(m_points.size());
        const auto leftOf = [&](std::size_t corner) -> std::optional<std::size_t> {
            const auto after = status.lower_bound(m_points[corner]);
            if (after == status.begin()) return std::nullopt;
            return *std::prev(after);
        };
        const auto remove = [&](std::size_t edge) {
            const auto found = status.find(edge);
            if (found == status.end()) return false;
            status.erase(found);
            return true;
        };
        const auto joinMerge = [&](std::size_t corner, std::size_t edge) {
            if (kindOf(helper[edge]) == Kind::Merge) diagonals.emplace_back(corner, helper[edge]);
        };
        for (const std::size_t corner : m_order) {
            const std::size_t before = previous(corner);
            switch (kindOf(corner)) {
                case Kind::Start:
                    status.insert(corner);
                    helper[corner] = corner;
                    break;
                case Kind::End:
                    joinMerge(corner, before);
                    if (!remove(before)) return false;
                    break;
                case Kind::Split: {
                    const auto left = leftOf(corner);
                    if (!left) return false;
                    diagonals.emplace_back(corner, helper[*left]);
                    helper[*left] = corner;
                    status.insert(corner);
                    helper[corner] = corner;
                    break;
                }
                case Kind::Merge: {
                    joinMerge(corner, before);
                    if (!remove(before)) return false;
                    const auto left = leftOf(corner);
                    if (!left) return false;
                    joinMerge(corner, *left);
                    helper[*left] = corner;
                    break;
                }
                case Kind::Regular:
                    // The inside lies to the right where the loop runs downward.
                    if (m_points[before].y > m_points[corner].y) {
                        joinMerge(corner, before);
                        if (!remove(before)) return false;
                        status.insert(corner);
                        helper[corner] = corner;
                    } else {
                        const auto left = leftOf(corner);
                        if (!left) return false;
                        joinMerge(corner, *left);
                        helper[*left] = corner;
                    }
                    break;
            }
        }
        return true;
    }

    const std::vector<Point>& points() const { return m_points; }
    std::size_t next(std::size_t corner) const { return corner + 1 == m_points.size() ? 0 : corner + 1; }
    std::size_t previous(std::size_t corner) const { return corner == 0 ? m_points.size() - 1 : corner - 1; }

private:
    // Orders the edges that one row crosses from left to right. Edges that cross would not be ordered; the sweep
    // stops at the first that meet.
    struct EdgeOrder {
        using is_transparent = void;
        const Sweep* sweep;

        bool operator()(std::size_t a, std::size_t b) const {
            if (a == b) return false;
            const std::size_t topA = sweep->upperEnd(a), topB = sweep->upperEnd(b);
            const std::vector<Point>& p = sweep->m_points;
            if (topA == topB) return orientation(p[topB], p[sweep->lowerEnd(b)], p[sweep->lowerEnd(a)]) < 0;
            if (p[topA].y < p[topB].y) return sweep->side(b, p[topA]) < 0;
            return sweep->side(a, p[topB]) > 0;
        }
        bool operator()(std::size_t edge, const Point& point) const { return sweep->side(edge, point) > 0; }
        bool operator()(const Point& point, std::size_t edge) const { return sweep->side(edge, point) < 0; }
    };
    using Status = std::set<std::size_t, EdgeOrder>;

    std::size_t upperEnd(std::size_t edge) const {
        return m_points[edge].y > m_points[next(edge)].y ? edge : next(edge);
    }
    std::size_t lowerEnd(std::size_t edge) const {
        return m_points[edge].y > m_points[next(edge)].y ? next(edge) : edge;
    }

    // Negative where the point lies left of the edge, positive right of it.
    int side(std::size_t edge, const Point& point) const {
        return sign(orientation(m_points[upperEnd(edge)], m_points[lowerEnd(edge)], point));
    }

    // Whether two edges have a point in common that is not a corner they share.
    bool meet(std::size_t a, std::size_t b) const {
        const Point &a0 = m_points[a], &a1 = m_points[next(a)], &b0 = m_points[b], &b1 = m_points[next(b)];
        if (next(a) == b || next(b) == a) {
            // Neighbours share a corner, and meet elsewhere only when they run back along each other.
            const Point &shared = next(a) == b ? a1 : b1, &from = next(a) == b ? a0 : a1, &to = next(a) == b ? b1 : b0;
            return orientation(shared, from, to) == 0 &&
                   Wide{from.x - shared.x} * (to.x - shared.x) + Wide{from.y - shared.y} * (to.y - shared.y) > 0;
        }
        return touches(a0, a1, b0, b1);
    }

    Kind kindOf(std::size_t corner) const {
        const Point &before = m_points[previous(corner)], &at = m_points[corner], &after = m_points[next(corner)];
        const bool isConvex = orientation(before, at, after) > 0;
        if (before.y < at.y && after.y < at.y) return isConvex ? Kind::Start : Kind::Split;
        if (before.y > at.y && after.y > at.y) return isConvex ? Kind::End : Kind::Merge;
        return Kind::Regular;
    }

    std::vector<Point> m_points;
    std::vector<std::size_t> m_order;  // from the top row down
};

}  // namespace

std::optional<std::vector<LoopTriangle>> triangulateSimpleLoop(const GridLoop& loop) {
    const std::size_t count = loop.size();
    if (count < 3) return std::nullopt;
    std::vector<Point> corners;
    corners.reserve(count);
    Wide area = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const GridPoint &at = loop[i], &next = loop[(i + 1) % count];
        if (std::abs(at.x) >= kLargestCoordinate || std::abs(at.y) >= kLargestCoordinate) return std::nullopt;
        area += Wide{at.x} * next.y - Wide{next.x} * at.y;
        corners.push_back(sheared(at.x, at.y));
    }
    if (area == 0) return std::nullopt;
    // The sweep takes the loop counter-clockwise; `position` names the loop's own corners.
    const bool isReversed = area < 0;
    if (isReversed) std::ranges::reverse(corners);
    const auto position = [&](std::size_t corner) { return isReversed ? count - 1 - corner : corner; };

    const Sweep sweep(std::move(corners));
    std::vector<Link> diagonals;
    if (!sweep.isStrictlySimple() || !sweep.addDiagonals(diagonals)) return std::nullopt;
    // Once the sweep has found the loop simple, its diagonals cut it into monotone pieces, whose triangles, two fewer
    // than the corners, cover it once.
    std::vector<Link> sides(count);
    for (std::size_t i = 0; i < count; ++i) sides[i] = {i, sweep.next(i)};
    std::vector<LoopTriangle> triangles;
    triangles.reserve(count - 2);
    if (!triangulatePieces(sweep.points(), sides, diagonals, triangles)) return std::nullopt;

    for (LoopTriangle& triangle : triangles) {
        for (std::size_t& corner : triangle) corner = position(corner);
        if (isReversed) std::swap(triangle[1], triangle[2]);
    }
    return triangles;
}

}  // namespace gi
