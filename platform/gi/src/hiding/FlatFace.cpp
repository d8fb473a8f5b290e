#include "hiding/FlatFace.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace gi {

namespace {

constexpr std::uint32_t kLeafSize = 4;

bool isBefore(const HvGePoint3d& a, const HvGePoint3d& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }

}  // namespace

FlatFace::FlatFace(std::vector<Triangle> triangles, double margin)
    : m_triangles(std::move(triangles)), m_margin(margin) {}

void FlatFace::layOut() {
    // An inner edge belongs to two triangles, an outline edge to one.
    std::vector<std::pair<HvGePoint3d, HvGePoint3d>> sides;
    sides.reserve(3 * m_triangles.size());
    for (const Triangle& t : std::exchange(m_triangles, {})) {
        for (std::size_t i = 0; i < 3; ++i) {
            const HvGePoint3d &a = t[i], &b = t[(i + 1) % 3];
            sides.push_back(isBefore(a, b) ? std::pair{a, b} : std::pair{b, a});
        }
    }
    std::ranges::sort(sides, [](const auto& s, const auto& t) {
        return isBefore(s.first, t.first) || (s.first == t.first && isBefore(s.second, t.second));
    });
    for (std::size_t i = 0; i < sides.size();) {
        std::size_t next = i + 1;
        while (next < sides.size() && sides[next] == sides[i]) ++next;
        const HvGePoint2d a = sides[i].first.xy(), b = sides[i].second.xy();
        if ((next - i) % 2 == 1 && a != b) {
            const auto [left, right] = std::tie(a.x, a.y) < std::tie(b.x, b.y) ? std::pair{a, b} : std::pair{b, a};
            const double length = (right - left).length();
            m_edges.push_back({left, right, (right - left) * (1 / length), length});
        }
        i = next;
    }
    if (m_edges.empty()) return;
    build(0, static_cast<std::uint32_t>(m_edges.size()));
    buildCount();
}

// Splits at the median, across the longer side; or, for edges that mostly run one way, across the direction in which
// their middles spread the most.
void FlatFace::build(std::uint32_t first, std::uint32_t count) {
    const std::span<Edge> edges = std::span(m_edges).subspan(first, count);
    Directions directions;
    for (const Edge& e : edges) directions.add(e.direction, e.length);
    const std::optional<HvGeVector2d> along = directions.mean();
    Slab slab{along.value_or(HvGeVector2d(1, 0))};
    for (const Edge& e : edges) {
        slab.add(e.left, 0);
        slab.add(e.right, 0);
    }
    const std::size_t node = m_nodes.size();
    m_nodes.push_back({slab, first, count, 0});
    if (count <= kLeafSize) return;

    const auto middle = [](const Edge& e) { return HvGeVector2d(e.left.x + e.right.x, e.left.y + e.right.y); };
    const std::uint32_t half = splitInHalves(edges, along, slab.to - slab.from > slab.high - slab.low, middle);
    build(first, half);
    m_nodes[node].secondChild = static_cast<std::uint32_t>(m_nodes.size());
    build(first + half, count - half);
}

// A tree of intervals in x, its leaves the gaps between the distinct x of the edges' ends, kept as an array: node k
// has the children 2k and 2k + 1.
void FlatFace::buildCount() {
    for (const Edge& e : m_edges) m_xs.insert(m_xs.end(), {e.left.x, e.right.x});
    std::ranges::sort(m_xs);
    m_xs.erase(std::unique(m_xs.begin(), m_xs.end()), m_xs.end());
    m_leaves = m_xs.size() - 1;
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(m_leaves, 1));

    // Calls visit(node) for the nodes whose reaches make up the edge's.
    const auto forEachNode = [&](const Edge& e, auto visit) {
        std::size_t from = std::ranges::lower_bound(m_xs, e.left.x) - m_xs.begin() + size;
        std::size_t to = std::ranges::lower_bound(m_xs, e.right.x) - m_xs.begin() + size;
        for (; from < to; from /= 2, to /= 2) {
            if (from % 2 == 1) visit(from++);
            if (to % 2 == 1) visit(--to);
        }
    };
    m_spanStarts.assign(2 * size + 1, 0);
    for (const Edge& e : m_edges) forEachNode(e, [&](std::size_t node) { ++m_spanStarts[node + 1]; });
    for (std::size_t node = 1; node < m_spanStarts.size(); ++node) m_spanStarts[node] += m_spanStarts[node - 1];

    // Edges that span a reach and do not cross order themselves by their height at its middle. Far beyond the picture
    // a height may not be a number; those go first, so that the order stays an order.
    const std::size_t levels = std::countr_zero(size);
    const auto middleOf = [&](std::size_t node) {
        const std::size_t depth = std::bit_width(node) - 1, width = std::size_t{1} << (levels - depth);
        const std::size_t from = (node - (std::size_t{1} << depth)) * width;
        return (m_xs[from] + m_xs[from + width]) / 2;
    };
    m_spans.resize(m_spanStarts.back());
    std::vector<std::uint32_t> filled(m_spanStarts.begin(), m_spanStarts.end() - 1);
    for (std::uint32_t i = 0; i < m_edges.size(); ++i) {
        forEachNode(m_edges[i], [&](std::size_t node) { m_spans[filled[node]++] = i; });
    }
    for (std::size_t node = 0; node + 1 < m_spanStarts.size(); ++node) {
        if (m_spanStarts[node] == m_spanStarts[node + 1]) continue;
        const double x = middleOf(node);
        const auto heightAt = [&](std::uint32_t i) {
            const Edge& e = m_edges[i];
            const double height = e.left.y + (e.right.y - e.left.y) * ((x - e.left.x) / (e.right.x - e.left.x));
            return std::pair(std::isnan(height) ? -std::numeric_limits<double>::infinity() : height, i);
        };
        std::sort(m_spans.begin() + m_spanStarts[node], m_spans.begin() + m_spanStarts[node + 1],
                  [&](std::uint32_t a, std::uint32_t b) { return heightAt(a) < heightAt(b); });
    }
}

bool FlatFace::isInside(const HvGePoint2d& p) const {
    if (m_leaves == 0 || !(p.x >= m_xs.front() && p.x < m_xs.back())) return false;
    const std::size_t size = (m_spanStarts.size() - 1) / 2;
    bool isOdd = false;
    for (std::size_t node = std::ranges::upper_bound(m_xs, p.x) - m_xs.begin() - 1 + size; node != 0; node /= 2) {
        const auto from = m_spans.begin() + m_spanStarts[node], to = m_spans.begin() + m_spanStarts[node + 1];
        const auto firstAbove = std::partition_point(from, to, [&](std::uint32_t i) {
            const Edge& e = m_edges[i];
            return (e.right - e.left).crossProduct(p - e.left) >= 0;
        });
        isOdd ^= (to - firstAbove) % 2 == 1;
    }
    return isOdd;
}

void FlatFace::findCovered(const HvGePoint3d& from, const HvGePoint3d& to, Interval along,
                           std::vector<Interval>& hidden) {
    if (!m_triangles.empty()) layOut();
    if (m_edges.empty()) return;
    std::vector<Band> bands;
    const HvGeVector2d half = (to.xy() - from.xy()) * 0.5;
    collectBands(0, from.xy(), to.xy(), from.xy() + half, half, bands);
    std::ranges::sort(bands, {}, &Band::from);

    // Between the bands the segment stays well away from the outline, and crosses it only within them: the first gap
    // is looked up, and the others follow from the edges crossed on the way. Gaps outside `along` still count, as the
    // crossings do.
    std::optional<bool> isInGap;
    double start = 0;
    const auto add = [&](Interval part) {
        part = {std::max(part.from, along.from), std::min(part.to, along.to)};
        if (!(part.from < part.to)) return;
        if (!hidden.empty() && hidden.back().to >= part.from) {
            hidden.back().to = std::max(hidden.back().to, part.to);
        } else {
            hidden.push_back(part);
        }
    };
    const auto addGap = [&](double end) {
        if (!(start < end)) return;
        if (!isInGap) isInGap = isInside(from.xy() + half * (start + end));
        if (*isInGap) add({start, end});
    };
    for (std::size_t i = 0; i < bands.size();) {
        Band merged = bands[i];
        for (++i; i < bands.size() && bands[i].from <= merged.to; ++i) {
            merged.to = std::max(merged.to, bands[i].to);
            merged.crosses ^= bands[i].crosses;
        }
        addGap(merged.from);
        if (isInGap && merged.crosses) isInGap = !*isInGap;
        add({merged.from, merged.to});
        start = merged.to;
    }
    addGap(1);
}

void FlatFace::collectBands(std::uint32_t node, const HvGePoint2d& from, const HvGePoint2d& to,
                            const HvGePoint2d& middle, const HvGeVector2d& half, std::vector<Band>& bands) const {
    const auto& [slab, first, count, secondChild] = m_nodes[node];
    if (!slab.meets(2 * m_margin, middle, half)) return;
    if (secondChild != 0) {
        collectBands(node + 1, from, to, middle, half, bands);
        collectBands(secondChild, from, to, middle, half, bands);
        return;
    }
    // The segment's line crosses an edge whose ends lie on its two sides; each end's side is worked out the same way
    // for both of its edges.
    const auto isOnLeft = [&](const HvGePoint2d& p) { return (to - from).crossProduct(p - from) > 0; };
    for (const Edge& e : std::span(m_edges).subspan(first, count)) {
        // Within the margin of the edge's line, and no farther than that beyond its ends.
        const HvGeVector2d side = e.right - e.left;
        const double margin = m_margin * (std::abs(side.x) + std::abs(side.y)), length = side.dotProduct(side);
        const auto across = [&](const HvGePoint2d& p) { return side.crossProduct(p - e.left); };
        const auto ahead = [&](const HvGePoint2d& p) { return side.dotProduct(p - e.left); };
        Interval band{0, 1};
        keepWherePositive(band, margin - across(from), margin - across(to));
        keepWherePositive(band, margin + across(from), margin + across(to));
        keepWherePositive(band, margin + ahead(from), margin + ahead(to));
        keepWherePositive(band, margin + length - ahead(from), margin + length - ahead(to));
        if (band.from < band.to) bands.push_back({band.from, band.to, isOnLeft(e.left) != isOnLeft(e.right)});
    }
}

}  // namespace gi
