#include "hiding/Occluders.h"

#include <algorithm>
#include <span>

namespace gi {

namespace {

constexpr std::uint32_t kLeafSize = 6;

// Of the resolution. The bias keeps a face from hiding its own edges, and those of what rests on it: a depth below a
// fraction of a pixel cannot be told apart in the picture, and curves are flattened to more than that. The margin
// widens every triangle, so that a line exactly behind the seam of two is hidden by both and not by neither.
constexpr double kDepthBias = 0.5;
constexpr double kMargin = 1e-6;

// Narrows the interval to where a linear function, given at the segment's two ends, is not negative.
void keepWherePositive(Interval& interval, double atStart, double atEnd) {
    if (atStart >= 0 && atEnd >= 0) return;
    if (atStart >= 0) {
        interval.to = std::min(interval.to, atStart / (atStart - atEnd));
    } else if (atEnd >= 0) {
        interval.from = std::max(interval.from, atStart / (atStart - atEnd));
    } else {
        interval = {1, 0};
    }
}

void subtract(std::vector<Interval>& visible, const Interval& hidden) {
    const auto first = std::ranges::upper_bound(visible, hidden.from, {}, &Interval::to);
    const auto last = std::ranges::lower_bound(first, visible.end(), hidden.to, {}, &Interval::from);
    if (first == last) return;
    const Interval before{first->from, hidden.from}, after{hidden.to, (last - 1)->to};
    auto gap = visible.erase(first, last);
    if (after.from < after.to) gap = visible.insert(gap, after);
    if (before.from < before.to) visible.insert(gap, before);
}

}  // namespace

struct Occluders::Segment {
    HvGePoint3d from, to;
    HvGePoint2d middle;
    HvGeVector2d half;
    double back;
};

Occluders::Occluders(const std::vector<Triangle>& triangles, double resolution)
    : m_triangles(triangles), m_depthBias(kDepthBias * resolution), m_margin(kMargin * resolution) {
    m_entries.reserve(triangles.size());
    for (std::uint32_t i = 0; i < triangles.size(); ++i) {
        const auto& [a, b, c] = triangles[i];
        const auto [left, right] = std::minmax({a.x, b.x, c.x});
        const auto [bottom, top] = std::minmax({a.y, b.y, c.y});
        const double area = std::abs((b.xy() - a.xy()).crossProduct(c.xy() - a.xy()));
        const bool isEdgeOn = area <= m_margin * (right - left + top - bottom);
        if (!a.isFinite() || !b.isFinite() || !c.isFinite() || !std::isfinite(area) || isEdgeOn) continue;
        m_entries.push_back({{left, right, bottom, top, std::max({a.z, b.z, c.z})}, i});
    }
    if (!m_entries.empty()) build(0, static_cast<std::uint32_t>(m_entries.size()));
}

// Splits at the median, across the longer side.
void Occluders::build(std::uint32_t first, std::uint32_t count) {
    const std::span<Entry> entries = std::span(m_entries).subspan(first, count);
    Box all = entries.front().box;
    for (const auto& [box, triangle] : entries) {
        all = {std::min(all.left, box.left), std::max(all.right, box.right), std::min(all.bottom, box.bottom),
               std::max(all.top, box.top), std::max(all.front, box.front)};
    }
    const std::size_t node = m_nodes.size();
    m_nodes.push_back({all, first, count, 0});
    if (count <= kLeafSize) return;

    const bool isWide = all.right - all.left > all.top - all.bottom;
    const auto place = [isWide](const Entry& e) {
        return isWide ? e.box.left + e.box.right : e.box.bottom + e.box.top;
    };
    const std::uint32_t half = count / 2;
    std::ranges::nth_element(entries, entries.begin() + half, {}, place);
    build(first, half);
    m_nodes[node].secondChild = static_cast<std::uint32_t>(m_nodes.size());
    build(first + half, count - half);
}

void Occluders::findVisible(const HvGePoint3d& from, const HvGePoint3d& to, std::vector<Interval>& visible) const {
    visible.assign(1, {0, 1});
    const HvGeVector2d half = (to.xy() - from.xy()) * 0.5;
    if (!m_nodes.empty()) search(0, {from, to, from.xy() + half, half, std::min(from.z, to.z)}, visible);
}

void Occluders::search(std::uint32_t node, const Segment& segment, std::vector<Interval>& visible) const {
    const auto& [box, first, count, secondChild] = m_nodes[node];
    if (visible.empty() || !mayHide(box, segment)) return;
    if (secondChild != 0) {
        // The nearer one is the likelier to hide all, and end the search.
        const bool isSecondNearer = m_nodes[secondChild].box.front > m_nodes[node + 1].box.front;
        search(isSecondNearer ? secondChild : node + 1, segment, visible);
        search(isSecondNearer ? node + 1 : secondChild, segment, visible);
        return;
    }
    for (const Entry& entry : std::span(m_entries).subspan(first, count)) {
        if (!mayHide(entry.box, segment)) continue;
        const Interval hidden = hiddenBy(m_triangles[entry.triangle], segment);
        if (hidden.from < hidden.to) subtract(visible, hidden);
    }
}

// A box and a segment are apart when x, y or the segment's normal separates them.
bool Occluders::mayHide(const Box& box, const Segment& segment) const {
    const HvGeVector2d reach((box.right - box.left) / 2 + m_margin, (box.top - box.bottom) / 2 + m_margin);
    const HvGeVector2d offset = HvGePoint2d((box.left + box.right) / 2, (box.bottom + box.top) / 2) - segment.middle;
    const double alongX = std::abs(segment.half.x), alongY = std::abs(segment.half.y);
    return box.front > segment.back && std::abs(offset.x) <= reach.x + alongX &&
           std::abs(offset.y) <= reach.y + alongY &&
           std::abs(segment.half.crossProduct(offset)) <= reach.x * alongY + reach.y * alongX;
}

Interval Occluders::hiddenBy(const Triangle& triangle, const Segment& segment) const {
    const HvGeVector3d normal = (triangle[1] - triangle[0]).crossProduct(triangle[2] - triangle[0]);
    const double turn = normal.z > 0 ? 1 : -1, bias = m_depthBias * normal.length();
    const auto behind = [&](const HvGePoint3d& p) { return turn * normal.dotProduct(triangle[0] - p) - bias; };
    Interval hidden{0, 1};
    keepWherePositive(hidden, behind(segment.from), behind(segment.to));

    for (std::size_t i = 0; i < 3 && hidden.from < hidden.to; ++i) {
        const HvGePoint2d corner = triangle[i].xy();
        const HvGeVector2d side = triangle[(i + 1) % 3].xy() - corner;
        const double margin = m_margin * (std::abs(side.x) + std::abs(side.y));
        const auto inside = [&](const HvGePoint3d& p) { return turn * side.crossProduct(p.xy() - corner) + margin; };
        keepWherePositive(hidden, inside(segment.from), inside(segment.to));
    }
    return hidden;
}

}  // namespace gi
