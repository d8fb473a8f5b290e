#include "surface/SimpleLoop.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace gi {

namespace {

using Wide = __int128;

// Corners beyond this take the tessellator's way.
constexpr std::int64_t kLargestCoordinate = std::int64_t{1} << 30;

// The rows of the sweep, sheared so that no two distinct corners lie on one: y becomes y · kShear - x, which keeps the
// loop's turns and makes a level edge fall slightly to the right.
constexpr std::int64_t kShear = std::int64_t{1} << 31;

struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// Positive where a, b, c turn counter-clockwise.
Wide orientation(const Point& a, const Point& b, const Point& c) {
    return Wide{b.x - a.x} * (c.y - a.y) - Wide{b.y - a.y} * (c.x - a.x);
}

int sign(Wide value) { return (value > 0) - (value < 0); }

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
    bool addDiagonals(std::vector<std::pair<std::size_t, std::size_t>>& diagonals) const {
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

// The pieces that the loop's edges and the diagonals bound, each a list of corners turning counter-clockwise.
std::optional<std::vector<std::vector<std::size_t>>> piecesOf(
    const Sweep& sweep, const std::vector<std::pair<std::size_t, std::size_t>>& diagonals) {
    const std::vector<Point>& p = sweep.points();
    const std::size_t count = p.size();
    std::vector<std::vector<std::size_t>> around(count);
    for (std::size_t i = 0; i < count; ++i) around[i] = {sweep.next(i), sweep.previous(i)};
    for (const auto& [a, b] : diagonals) {
        around[a].push_back(b);
        around[b].push_back(a);
    }
    // Counter-clockwise from the direction of +x.
    for (std::size_t i = 0; i < count; ++i) {
        const auto half = [&](std::size_t to) {
            const std::int64_t dx = p[to].x - p[i].x, dy = p[to].y - p[i].y;
            return dy < 0 || (dy == 0 && dx < 0);
        };
        std::ranges::sort(around[i], [&](std::size_t a, std::size_t b) {
            if (half(a) != half(b)) return half(b);
            return orientation(p[i], p[a], p[b]) > 0;
        });
    }
    // Each side of a diagonal, and the inner side of each edge, bounds one piece.
    std::vector<std::vector<bool>> walked(count);
    for (std::size_t i = 0; i < count; ++i) walked[i].assign(around[i].size(), false);
    const auto slotOf = [&](std::size_t from, std::size_t to) {
        return static_cast<std::size_t>(std::ranges::find(around[from], to) - around[from].begin());
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t previous = sweep.previous(i);
        walked[i][slotOf(i, previous)] = true;  // the outer side
    }
    std::vector<std::vector<std::size_t>> pieces;
    const std::size_t longest = count + 2 * diagonals.size();
    for (std::size_t start = 0; start < count; ++start) {
        for (std::size_t slot = 0; slot < around[start].size(); ++slot) {
            if (walked[start][slot]) continue;
            std::vector<std::size_t>& piece = pieces.emplace_back();
            std::size_t from = start, to = around[start][slot];
            walked[start][slot] = true;
            piece.push_back(start);
            while (to != start) {
                if (piece.size() > longest) return std::nullopt;
                piece.push_back(to);
                // The next side turns clockwise from the way back.
                const std::vector<std::size_t>& turns = around[to];
                const std::size_t back = slotOf(to, from);
                if (back == turns.size()) return std::nullopt;
                const std::size_t onward = back == 0 ? turns.size() - 1 : back - 1;
                if (walked[to][onward]) return std::nullopt;
                walked[to][onward] = true;
                from = std::exchange(to, turns[onward]);
            }
        }
    }
    return pieces;
}

// A piece monotone in y, walked from the top down with a stack of corners that still lack their triangles.
bool triangulateMonotone(const std::vector<Point>& p, const std::vector<std::size_t>& piece,
                         std::vector<LoopTriangle>& triangles) {
    const std::size_t count = piece.size();
    if (count < 3) return false;
    const auto higher = [&](std::size_t a, std::size_t b) { return p[piece[a]].y > p[piece[b]].y; };
    std::size_t top = 0, bottom = 0;
    for (std::size_t i = 1; i < count; ++i) {
        if (higher(i, top)) top = i;
        if (higher(bottom, i)) bottom = i;
    }
    // Going on from the top runs down the left side; going back runs down the right one.
    struct Corner {
        std::size_t corner;
        bool isLeft;
    };
    std::vector<Corner> sorted;
    sorted.reserve(count);
    sorted.push_back({piece[top], true});
    for (std::size_t left = (top + 1) % count, right = (top + count - 1) % count; sorted.size() < count;) {
        if (left == bottom && right == bottom) {
            sorted.push_back({piece[bottom], true});
        } else if (right == bottom || (left != bottom && higher(left, right))) {
            sorted.push_back({piece[left], true});
            left = (left + 1) % count;
        } else {
            sorted.push_back({piece[right], false});
            right = (right + count - 1) % count;
        }
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (p[sorted[i].corner].y <= p[sorted[i + 1].corner].y) return false;  // not monotone after all
    }

    const auto emit = [&](std::size_t a, std::size_t b, std::size_t c) {
        if (orientation(p[a], p[b], p[c]) < 0) std::swap(b, c);
        triangles.push_back({a, b, c});
    };
    std::vector<Corner> stack = {sorted[0], sorted[1]};
    for (std::size_t j = 2; j + 1 < count; ++j) {
        const Corner current = sorted[j];
        if (current.isLeft != stack.back().isLeft) {
            for (std::size_t i = stack.size() - 1; i > 0; --i)
                emit(current.corner, stack[i].corner, stack[i - 1].corner);
            stack = {sorted[j - 1], current};
        } else {
            Corner last = stack.back();
            stack.pop_back();
            while (!stack.empty()) {
                const Point &a = p[stack.back().corner], &b = p[last.corner], &c = p[current.corner];
                const Wide turn = current.isLeft ? orientation(a, b, c) : orientation(c, b, a);
                if (turn <= 0) break;
                emit(current.corner, last.corner, stack.back().corner);
                last = stack.back();
                stack.pop_back();
            }
            stack.push_back(last);
            stack.push_back(current);
        }
    }
    const std::size_t last = sorted[count - 1].corner;
    for (std::size_t i = stack.size() - 1; i > 0; --i) emit(last, stack[i].corner, stack[i - 1].corner);
    return true;
}

Wide twiceArea(const std::vector<Point>& p, const LoopTriangle& t) { return orientation(p[t[0]], p[t[1]], p[t[2]]); }

// Whether the triangles, turning counter-clockwise and none backwards, are glued into one sheet whose border is the
// loop: each of its edges bounds one triangle, and every other side is shared by two, which run along it both ways.
// With the area of the loop, that makes them cover it once.
bool isSheetOverLoop(const Sweep& sweep, const std::vector<LoopTriangle>& triangles) {
    std::vector<std::pair<std::size_t, std::size_t>> sides;
    sides.reserve(3 * triangles.size());
    for (const LoopTriangle& t : triangles) {
        for (int i = 0; i < 3; ++i) sides.emplace_back(t[i], t[(i + 1) % 3]);
    }
    std::ranges::sort(sides);
    if (std::ranges::adjacent_find(sides) != sides.end()) return false;
    std::size_t borders = 0;
    for (const auto& [from, to] : sides) {
        if (to == sweep.next(from)) {
            ++borders;
        } else if (!std::ranges::binary_search(sides, std::pair(to, from))) {
            return false;
        }
    }
    return borders == sweep.points().size();
}

}  // namespace

std::optional<std::vector<LoopTriangle>> triangulateSimpleLoop(const ClipperLib::Path& loop) {
    const std::size_t count = loop.size();
    if (count < 3) return std::nullopt;
    std::vector<Point> corners;
    corners.reserve(count);
    Wide area = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ClipperLib::IntPoint &at = loop[i], &next = loop[(i + 1) % count];
        if (std::abs(at.X) >= kLargestCoordinate || std::abs(at.Y) >= kLargestCoordinate) return std::nullopt;
        area += Wide{at.X} * next.Y - Wide{next.X} * at.Y;
        corners.push_back({at.X, at.Y * kShear - at.X});
    }
    if (area == 0) return std::nullopt;
    // The sweep takes the loop counter-clockwise; `position` names the loop's own corners.
    const bool isReversed = area < 0;
    if (isReversed) std::ranges::reverse(corners);
    const auto position = [&](std::size_t corner) { return isReversed ? count - 1 - corner : corner; };

    const Sweep sweep(std::move(corners));
    std::vector<std::pair<std::size_t, std::size_t>> diagonals;
    if (!sweep.isStrictlySimple() || !sweep.addDiagonals(diagonals)) return std::nullopt;
    const auto pieces = piecesOf(sweep, diagonals);
    if (!pieces) return std::nullopt;

    std::vector<LoopTriangle> triangles;
    triangles.reserve(count - 2);
    for (const std::vector<std::size_t>& piece : *pieces) {
        if (!triangulateMonotone(sweep.points(), piece, triangles)) return std::nullopt;
    }
    // The triangles of a simple loop number two fewer than its corners, and cover it once.
    Wide covered = 0;
    for (const LoopTriangle& triangle : triangles) {
        const Wide twice = twiceArea(sweep.points(), triangle);
        if (twice < 0) return std::nullopt;
        covered += twice;
    }
    Wide sheared = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Point &at = sweep.points()[i], &next = sweep.points()[sweep.next(i)];
        sheared += Wide{at.x} * next.y - Wide{next.x} * at.y;
    }
    if (triangles.size() != count - 2 || covered != sheared || !isSheetOverLoop(sweep, triangles)) return std::nullopt;

    for (LoopTriangle& triangle : triangles) {
        for (std::size_t& corner : triangle) corner = position(corner);
        if (isReversed) std::swap(triangle[1], triangle[2]);
    }
    return triangles;
}

}  // namespace gi
