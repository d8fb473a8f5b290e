#include "surface/MonotonePieces.h"

#include <algorithm>
#include <optional>

namespace gi::sweep {

namespace {

// A piece monotone in y, walked from the top down with a stack of corners that still lack their triangles (de Berg, van
// Kreveld, Overmars and Schwarzkopf, Computational Geometry, 2008, chapter 3.3).
bool triangulateMonotone(const std::vector<Point>& p, std::span<const std::size_t> piece,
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

// The corners that each corner is linked to, counter-clockwise from the direction of +x, and which of those links
// still have a piece on their left to walk.
class Links {
public:
    Links(const std::vector<Point>& points, std::span<const Link> sides, std::span<const Link> diagonals)
        : m_points(points), m_first(points.size() + 1, 0) {
        for (const auto list : {sides, diagonals}) {
            for (const auto& [a, b] : list) {
                ++m_first[a + 1];
                ++m_first[b + 1];
            }
        }
        for (std::size_t i = 1; i < m_first.size(); ++i) m_first[i] += m_first[i - 1];
        m_around.resize(m_first.back());
        m_end.assign(m_first.begin(), m_first.end() - 1);
        for (const auto list : {sides, diagonals}) {
            for (const auto& [a, b] : list) {
                m_around[m_end[a]++] = b;
                m_around[m_end[b]++] = a;
            }
        }
        // A link with the area on both sides is named twice.
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto begin = m_around.begin() + static_cast<std::ptrdiff_t>(m_first[i]);
            const auto end = m_around.begin() + static_cast<std::ptrdiff_t>(m_end[i]);
            std::sort(begin, end, [&](std::size_t a, std::size_t b) {
                if (isBefore(i, a, b) || isBefore(i, b, a)) return isBefore(i, a, b);
                return a < b;
            });
            m_end[i] = static_cast<std::size_t>(std::unique(begin, end) - m_around.begin());
        }
        m_isOpen.assign(m_around.size(), 0);
        for (const auto& [a, b] : sides) m_isOpen[slotOf(a, b)] = 1;
        for (const auto& [a, b] : diagonals) m_isOpen[slotOf(a, b)] = m_isOpen[slotOf(b, a)] = 1;
    }

    std::size_t linkCount() const { return m_around.size(); }
    std::size_t first(std::size_t corner) const { return m_first[corner]; }
    std::size_t end(std::size_t corner) const { return m_end[corner]; }
    std::size_t target(std::size_t slot) const { return m_around[slot]; }

    // Takes the link if it is open.
    bool take(std::size_t slot) { return std::exchange(m_isOpen[slot], 0) != 0; }

    // The link that follows the way back from `to` to `from` clockwise: the next side of the piece on the left.
    std::optional<std::size_t> onward(std::size_t from, std::size_t to) const {
        const std::size_t back = slotOf(to, from);
        if (back == m_end[to]) return std::nullopt;
        return back == m_first[to] ? m_end[to] - 1 : back - 1;
    }

private:
    // Whether a comes before b counter-clockwise around the corner, from the direction of +x.
    bool isBefore(std::size_t corner, std::size_t a, std::size_t b) const {
        const Point& at = m_points[corner];
        const auto half = [&](std::size_t to) {
            const std::int64_t dx = m_points[to].x - at.x, dy = m_points[to].y - at.y;
            return dy < 0 || (dy == 0 && dx < 0);
        };
        if (half(a) != half(b)) return half(b);
        return orientation(at, m_points[a], m_points[b]) > 0;
    }

    std::size_t slotOf(std::size_t from, std::size_t to) const {
        const auto begin = m_around.begin() + static_cast<std::ptrdiff_t>(m_first[from]);
        const auto end = m_around.begin() + static_cast<std::ptrdiff_t>(m_end[from]);
        auto [low, high] =
            std::equal_range(begin, end, to, [&](std::size_t a, std::size_t b) { return isBefore(from, a, b); });
        const auto found = std::find(low, high, to);
        return static_cast<std::size_t>((found == high ? end : found) - m_around.begin());
    }

    const std::vector<Point>& m_points;
    std::vector<std::size_t> m_first;
    std::vector<std::size_t> m_end;
    std::vector<std::size_t> m_around;
    std::vector<std::uint8_t> m_isOpen;
};

}  // namespace

bool triangulatePieces(const std::vector<Point>& points, std::span<const Link> sides, std::span<const Link> diagonals,
                       std::vector<LoopTriangle>& triangles) {
    Links links(points, sides, diagonals);
    std::vector<std::size_t> piece;
    for (std::size_t start = 0; start < points.size(); ++start) {
        for (std::size_t slot = links.first(start); slot < links.end(start); ++slot) {
            if (!links.take(slot)) continue;
            piece.assign({start});
            // A piece that passed its first corner twice would not be monotone; the walk ends where it began.
            for (std::size_t from = start, to = links.target(slot);;) {
                const std::optional<std::size_t> onward = links.onward(from, to);
                if (!onward) return false;
                if (to == start && *onward == slot) break;
                if (!links.take(*onward) || piece.size() > links.linkCount()) return false;
                piece.push_back(to);
                from = std::exchange(to, links.target(*onward));
            }
            if (!triangulateMonotone(points, piece, triangles)) return false;
        }
    }
    return true;
}

}  // namespace gi::sweep
