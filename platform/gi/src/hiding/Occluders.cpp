#include "hiding/Occluders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gi {

namespace {

constexpr std::uint32_t kLeafSize = 6;

// Of the resolution. The bias keeps a face from hiding its own edges, and those of what rests on it: a depth below a
// fraction of a pixel cannot be told apart in the picture, and curves are flattened to more than that. The margin
// widens every triangle, so that a line exactly behind the seam of two is hidden by both and not by neither.
constexpr double kDepthBias = 0.5;
constexpr double kMargin = 1e-6;

// Below this share of its normal's length in z, a triangle's depth changes too fast across it to be worth a plane.
constexpr double kSteep = 1e-3;

// Rounding in a depth, as a share of the size of its terms, with room to spare.
constexpr double kRounding = 1e-12;

constexpr double kNowhere = std::numeric_limits<double>::infinity();

constexpr std::uint32_t kNoFace = std::numeric_limits<std::uint32_t>::max();

// A triangle this many times longer than it is wide is a sliver.
constexpr double kSliver = 4;

// A turned slab is worth a look where it covers less than this share of the upright box.
constexpr double kTighter = 0.25;

// A face of fewer triangles costs no more one triangle at a time.
constexpr std::uint32_t kManyTriangles = 64;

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

Occluders::Occluders(const std::vector<Triangle>& triangles, std::span<const FaceTriangles> faces, double resolution)
    : m_triangles(triangles), m_depthBias(kDepthBias * resolution), m_margin(kMargin * resolution) {
    m_entries.reserve(triangles.size());
    m_slabs.resize(triangles.size());
    const auto addEach = [&](std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t i = first; i < end; ++i) {
            if (const std::optional<Entry> entry = entryOf(i)) m_entries.push_back(*entry);
        }
    };
    const auto count = static_cast<std::uint32_t>(triangles.size());
    std::uint32_t next = 0;
    for (const FaceTriangles& face : faces) {
        if (face.first < next || face.first > count || face.count > count - face.first) continue;
        addEach(next, face.first);
        if (face.count < kManyTriangles || !addFlatFace(face)) addEach(face.first, face.first + face.count);
        next = face.first + face.count;
    }
    addEach(next, count);
    if (!m_entries.empty()) build(0, static_cast<std::uint32_t>(m_entries.size()));
}

// None for a triangle that is not finite, or is seen edge on and so hides nothing.
std::optional<Occluders::Entry> Occluders::entryOf(std::uint32_t i) {
    const auto& [a, b, c] = m_triangles[i];
    const auto [left, right] = std::minmax({a.x, b.x, c.x});
    const auto [bottom, top] = std::minmax({a.y, b.y, c.y});
    const double area = std::abs((b.xy() - a.xy()).crossProduct(c.xy() - a.xy()));
    const bool isEdgeOn = area <= m_margin * (right - left + top - bottom);
    if (!a.isFinite() || !b.isFinite() || !c.isFinite() || !std::isfinite(area) || isEdgeOn) return std::nullopt;

    const HvGeVector3d normal = (b - a).crossProduct(c - a);
    Plane plane{kNowhere, kNowhere, kNowhere};
    if (std::abs(normal.z) > kSteep * normal.length()) {
        plane.a = -normal.x / normal.z;
        plane.b = -normal.y / normal.z;
        plane.c = a.z - plane.a * a.x - plane.b * a.y;
    }
    // Each side moves out by at most its margin over its length, and two sides that meet at an angle move their
    // corner out by that over the sine of half of it.
    const double lengths[] = {(b.xy() - a.xy()).length(), (c.xy() - b.xy()).length(), (a.xy() - c.xy()).length()};
    const double widest = std::max({lengths[0] * lengths[2], lengths[0] * lengths[1], lengths[1] * lengths[2]});
    const double reach = 2 * std::sqrt(2.0) * m_margin * widest / area + 2 * m_margin;
    const std::size_t longest = std::ranges::max_element(lengths) - lengths;
    const HvGePoint3d* const corners[] = {&a, &b, &c};
    const HvGeVector2d along = (corners[(longest + 1) % 3]->xy() - corners[longest]->xy()) * (1 / lengths[longest]);
    Entry entry{{left, right, bottom, top, std::max({a.z, b.z, c.z})}, false, false, i, kNoFace, plane, reach};
    const Slab& slab = m_slabs[i] = slabAround(std::span(&entry, 1), along);
    entry.isTurned = isTighter(slab, entry.box);
    entry.isSliver = slab.to - slab.from > kSliver * (slab.high - slab.low);
    return entry;
}

// Holds every triangle, and the box of every face, widened by its reach.
Slab Occluders::slabAround(std::span<const Entry> entries, const HvGeVector2d& along) const {
    Slab slab{along};
    for (const Entry& entry : entries) {
        if (entry.face == kNoFace) {
            for (const HvGePoint3d& corner : m_triangles[entry.triangle]) slab.add(corner.xy(), entry.reach);
        } else {
            const auto& [left, right, bottom, top, front] = entry.box;
            for (const HvGePoint2d& corner : {HvGePoint2d(left, bottom), HvGePoint2d(right, bottom),
                                              HvGePoint2d(right, top), HvGePoint2d(left, top)}) {
                slab.add(corner, entry.reach);
            }
        }
    }
    return slab;
}

bool Occluders::isTighter(const Slab& slab, const Box& box) {
    return (slab.to - slab.from) * (slab.high - slab.low) < kTighter * (box.right - box.left) * (box.top - box.bottom);
}

// Takes the face whole if all of its corners lie within the margin of the plane of its largest triangle. Its outline
// and the bands along it stay within twice the margin of its corners.
bool Occluders::addFlatFace(const FaceTriangles& face) {
    std::vector<Triangle> kept;
    std::optional<Entry> whole;
    double largest = 0;
    for (std::uint32_t i = face.first; i < face.first + face.count; ++i) {
        const std::optional<Entry> entry = entryOf(i);
        if (!entry) continue;
        const Triangle& t = m_triangles[i];
        kept.push_back(t);
        const double size = (t[1] - t[0]).crossProduct(t[2] - t[0]).length();
        if (!whole) whole = entry;
        if (size > largest) {
            largest = size;
            whole->triangle = i;
            whole->plane = entry->plane;
        }
        const Box& box = entry->box;
        whole->box = {std::min(whole->box.left, box.left), std::max(whole->box.right, box.right),
                      std::min(whole->box.bottom, box.bottom), std::max(whole->box.top, box.top),
                      std::max(whole->box.front, box.front)};
    }
    if (kept.size() < kManyTriangles) return false;
    const Triangle& base = m_triangles[whole->triangle];
    const HvGeVector3d normal = (base[1] - base[0]).crossProduct(base[2] - base[0]);
    const double within = m_margin * normal.length();
    for (const Triangle& t : kept) {
        for (const HvGePoint3d& p : t) {
            if (!(std::abs(normal.dotProduct(p - base[0])) <= within)) return false;
        }
    }
    m_faces.emplace_back(std::move(kept), m_margin);
    whole->face = static_cast<std::uint32_t>(m_faces.size() - 1);
    whole->box = {whole->box.left - m_margin, whole->box.right + m_margin, whole->box.bottom - m_margin,
                  whole->box.top + m_margin, whole->box.front};
    whole->reach = 2 * m_margin;
    whole->isTurned = whole->isSliver = false;
    m_entries.push_back(*whole);
    return true;
}

// Splits at the median, across the longer side; or, for a node that lies along its triangles, across the direction in
// which their middles spread the most.
void Occluders::build(std::uint32_t first, std::uint32_t count) {
    const std::span<Entry> entries = std::span(m_entries).subspan(first, count);
    Box all = entries.front().box;
    Directions directions;
    for (const auto& [box, isTurned, isSliver, triangle, face, plane, reach] : entries) {
        all = {std::min(all.left, box.left), std::max(all.right, box.right), std::min(all.bottom, box.bottom),
               std::max(all.top, box.top), std::max(all.front, box.front)};
        // Only slivers lead a node to lie along them; the other triangles count against it.
        if (isSliver) {
            directions.add(m_slabs[triangle].along, m_slabs[triangle].to - m_slabs[triangle].from);
        } else if (face == kNoFace) {
            directions.add({}, std::max(box.right - box.left, box.top - box.bottom));
        }
    }
    const std::optional<HvGeVector2d> along = directions.mean();
    const Slab slab = along ? slabAround(entries, *along) : Slab{};
    const std::size_t node = m_nodes.size();
    m_nodes.push_back({all, slab, isTighter(slab, all), first, count, 0, entries.front().plane,
                       heightAbove(entries, all, entries.front().plane)});
    if (count <= kLeafSize) return;

    const auto middle = [](const Entry& e) { return HvGeVector2d(e.box.left + e.box.right, e.box.bottom + e.box.top); };
    const std::uint32_t half = splitInHalves(entries, along, all.right - all.left > all.top - all.bottom, middle);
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
    const auto& [box, slab, isTurned, first, count, secondChild, plane, above] = m_nodes[node];
    if (visible.empty() || !mayHide(box, segment) ||
        (isTurned && !slab.meets(m_margin, segment.middle, segment.half)) || isAbove(m_nodes[node], segment)) {
        return;
    }
    if (secondChild != 0) {
        // The nearer one is the likelier to hide all, and end the search.
        const bool isSecondNearer = m_nodes[secondChild].box.front > m_nodes[node + 1].box.front;
        search(isSecondNearer ? secondChild : node + 1, segment, visible);
        search(isSecondNearer ? node + 1 : secondChild, segment, visible);
        return;
    }
    for (const Entry& entry : std::span(m_entries).subspan(first, count)) {
        if (!mayHide(entry.box, segment)) continue;
        if (entry.isTurned && !m_slabs[entry.triangle].meets(m_margin, segment.middle, segment.half)) continue;
        if (entry.face != kNoFace) {
            hideBehind(entry, segment, visible);
            continue;
        }
        const Interval hidden = hiddenBy(m_triangles[entry.triangle], segment);
        if (hidden.from < hidden.to) subtract(visible, hidden);
    }
}

bool Occluders::mayHide(const Box& box, const Segment& segment) const {
    return box.front > segment.back &&
           meets(box.left, box.right, box.bottom, box.top, m_margin, segment.middle, segment.half);
}

// How far the triangles come in front of the plane, at most, over their boxes widened by how far they reach out.
// Their differences from it are linear, and so greatest at a corner.
double Occluders::heightAbove(std::span<const Entry> entries, const Box& all, const Plane& plane) {
    double reach = 0;
    for (const Entry& entry : entries) {
        if (!std::isfinite(entry.plane.c)) return kNowhere;
        reach = std::max(reach, entry.reach);
    }
    const double xs[] = {all.left - reach, all.right + reach}, ys[] = {all.bottom - reach, all.top + reach};
    const auto size = [](const Plane& p, double x, double y) {
        return std::abs(p.a * x) + std::abs(p.b * y) + std::abs(p.c);
    };
    double height = -kNowhere;
    for (const Entry& entry : entries) {
        for (const double x : xs) {
            for (const double y : ys) {
                const double rounding = kRounding * (size(entry.plane, x, y) + size(plane, x, y));
                height = std::max(height, entry.plane.at(x, y) - plane.at(x, y) + rounding);
            }
        }
    }
    return std::isfinite(height) ? height : kNowhere;
}

// A triangle hides a point only where it lies in front of it by the depth bias or more. Where both ends, and so the
// whole segment, lie less than half of that behind every triangle of the node, none of them hides any of it.
bool Occluders::isAbove(const Node& node, const Segment& segment) const {
    const auto inFront = [&](const HvGePoint3d& p) {
        return node.plane.at(p.x, p.y) + node.above - p.z < m_depthBias / 2;
    };
    return node.above != kNowhere && inFront(segment.from) && inFront(segment.to);
}

// Where the segment lies behind the triangle's plane by the depth bias or more.
Interval Occluders::behind(const Triangle& triangle, const HvGeVector3d& normal, const Segment& segment) const {
    const double turn = normal.z > 0 ? 1 : -1, bias = m_depthBias * normal.length();
    const auto depth = [&](const HvGePoint3d& p) { return turn * normal.dotProduct(triangle[0] - p) - bias; };
    Interval hidden{0, 1};
    keepWherePositive(hidden, depth(segment.from), depth(segment.to));
    return hidden;
}

// A triangle hides a point only where it lies in front of it by the depth bias or more.
Interval Occluders::hiddenBy(const Triangle& triangle, const Segment& segment) const {
    const HvGeVector3d normal = (triangle[1] - triangle[0]).crossProduct(triangle[2] - triangle[0]);
    const double turn = normal.z > 0 ? 1 : -1;
    Interval hidden = behind(triangle, normal, segment);
    for (std::size_t i = 0; i < 3 && hidden.from < hidden.to; ++i) {
        const HvGePoint2d corner = triangle[i].xy();
        const HvGeVector2d side = triangle[(i + 1) % 3].xy() - corner;
        const double margin = m_margin * (std::abs(side.x) + std::abs(side.y));
        const auto inside = [&](const HvGePoint3d& p) { return turn * side.crossProduct(p.xy() - corner) + margin; };
        keepWherePositive(hidden, inside(segment.from), inside(segment.to));
    }
    return hidden;
}

void Occluders::hideBehind(const Entry& face, const Segment& segment, std::vector<Interval>& visible) const {
    const Triangle& base = m_triangles[face.triangle];
    const Interval depth = behind(base, (base[1] - base[0]).crossProduct(base[2] - base[0]), segment);
    if (!(depth.from < depth.to)) return;
    std::vector<Interval> hidden;
    m_faces[face.face].findCovered(segment.from, segment.to, depth, hidden);
    for (const Interval& part : hidden) subtract(visible, part);
}

}  // namespace gi
