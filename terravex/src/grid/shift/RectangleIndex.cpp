/*
 * Finds the lowest-numbered rectangle that holds a point. The constructor either keeps the
 * rectangles for a plain scan or turns them into a segment tree over x, whose nodes each carry
 * sorted pieces of y with the lowest owner of each piece. Coordinates are first replaced by ranks
 * among the distinct edges, so the tree compares integers and treats edges exactly. A query climbs
 * from the leaf of its x to the root, looks up its y in each node and keeps the smallest owner
 * met.
 */
#include "grid/shift/RectangleIndex.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

using Rectangle = RectangleIndex::Rectangle;

// The largest value, so that taking a minimum over owners ignores it.
constexpr std::uint32_t kNoOwner = std::numeric_limits<std::uint32_t>::max();

bool isLive(const Rectangle& rectangle) {
    return rectangle.minX <= rectangle.maxX && rectangle.minY <= rectangle.maxY;  // false for a NaN too
}

// Dead rectangles are left out because a NaN among the edges would break the sort and the binary
// searches. Equal edges are merged so that each value has one rank.
std::vector<double> sortedEdges(std::span<const Rectangle> rectangles, double Rectangle::*min, double Rectangle::*max) {
    std::vector<double> edges;
    for (const Rectangle& rectangle : rectangles) {
        if (isLive(rectangle)) edges.insert(edges.end(), {rectangle.*min, rectangle.*max});
    }
    std::ranges::sort(edges);
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// 2i + 1 on the edge i, 2i in the gap below it. A NaN ranks 0, below every edge, where no rectangle reaches.
std::uint32_t rankOf(const std::vector<double>& edges, double value) {
    // With edges 1, 3 and 5, the value 3 ranks 3, 2 ranks 2, and 6 ranks 6.
    const auto i = static_cast<std::size_t>(std::ranges::lower_bound(edges, value) - edges.begin());
    return static_cast<std::uint32_t>(2 * i + (i < edges.size() && edges[i] == value ? 1 : 0));
}

}  // namespace

RectangleIndex::RectangleIndex(std::span<const Rectangle> rectangles, MaximumEdges maximumEdges)
    : m_rectangles(rectangles.begin(), rectangles.end()), m_maximumEdges(maximumEdges) {
    // Beyond kTreeLimit the scan serves as well; the tree keeps its ranks, owners and offsets in
    // 32 bits.
    if (rectangles.size() > kScanLimit && rectangles.size() <= kTreeLimit) buildTree();
}

bool RectangleIndex::holds(const Rectangle& rectangle, double x, double y, MaximumEdges maximumEdges) {
    // Written as a negation so that a NaN coordinate is held by nothing. Minimum edges count as
    // inside in both modes.
    if (!(x >= rectangle.minX && y >= rectangle.minY)) return false;
    return maximumEdges == MaximumEdges::Held ? x <= rectangle.maxX && y <= rectangle.maxY
                                              : x < rectangle.maxX && y < rectangle.maxY;
}

void RectangleIndex::buildTree() {
    m_xEdges = sortedEdges(m_rectangles, &Rectangle::minX, &Rectangle::maxX);
    m_yEdges = sortedEdges(m_rectangles, &Rectangle::minY, &Rectangle::maxY);
    // Ranks run from 0 to twice the number of edges, so three edges need seven leaves.
    m_leaves = 2 * m_xEdges.size() + 1;

    // Each rectangle as the ranks it holds on each axis, both ends included.
    struct Span {
        std::uint32_t x0, x1, y0, y1, owner;
    };
    std::vector<Span> spans;
    // Taking 1 off a maximum's rank moves it from the edge to the gap below: edges 1 and 3 of the
    // example cover ranks 1 to 3 when held, 1 to 2 when left. A live edge ranks at least 1, so
    // this cannot wrap.
    const std::uint32_t left = m_maximumEdges == MaximumEdges::Left ? 1 : 0;
    for (std::size_t i = 0; i < m_rectangles.size(); ++i) {
        const Rectangle& r = m_rectangles[i];
        if (!isLive(r)) continue;
        const Span span{rankOf(m_xEdges, r.minX), rankOf(m_xEdges, r.maxX) - left, rankOf(m_yEdges, r.minY),
                        rankOf(m_yEdges, r.maxY) - left, static_cast<std::uint32_t>(i)};
        // Drops rectangles without width or height when maximum edges are left, as they then hold
        // no point.
        if (span.x0 <= span.x1 && span.y0 <= span.y1) spans.push_back(span);
    }
    m_rectangles.clear();
    m_rectangles.shrink_to_fit();

    // The nodes of the bottom-up segment tree over the x ranks that together cover a span's ranks.
    const auto forEachNode = [&](const Span& span, auto visit) {
        // The range is half open. With seven leaves, ranks 1 to 3 start as nodes 8 to 11 and are
        // covered by nodes 10 and 4.
        for (std::size_t l = span.x0 + m_leaves, r = span.x1 + 1 + m_leaves; l < r; l >>= 1, r >>= 1) {
            if (l & 1) visit(l++);
            if (r & 1) visit(--r);
        }
    };
    const std::size_t nodes = 2 * m_leaves;
    // Counts are stored one place ahead, so the running sum turns them into the start of each
    // node's list. The second pass fills the lists in span order, which keeps owners ascending
    // within each node.
    std::vector<std::uint32_t> hungStart(nodes + 1, 0);
    for (const Span& span : spans) forEachNode(span, [&](std::size_t node) { ++hungStart[node + 1]; });
    std::partial_sum(hungStart.begin(), hungStart.end(), hungStart.begin());
    std::vector<std::uint32_t> hung(hungStart.back()), cursor(hungStart.begin(), hungStart.end() - 1);
    for (std::uint32_t k = 0; k < spans.size(); ++k) {
        forEachNode(spans[k], [&](std::size_t node) { hung[cursor[node]++] = k; });
    }

    m_nodeStart.assign(nodes + 1, 0);
    std::vector<std::uint32_t> bounds, skip;
    for (std::size_t node = 0; node < nodes; ++node) {
        // Set before the test for an empty node, so that such a node gets an empty range.
        m_nodeStart[node] = static_cast<std::uint32_t>(m_pieceStart.size());
        const std::span<const std::uint32_t> here(hung.data() + hungStart[node], hung.data() + hungStart[node + 1]);
        if (here.empty()) continue;
        bounds.clear();
        // Spans of y ranks 1 to 3 and 3 to 5 give bounds 1, 3, 4 and 6. The first span owns the
        // pieces at 1 and 3, the second the piece at 4; the one at 6 stays unowned and catches
        // rows above them all.
        for (const std::uint32_t k : here) bounds.insert(bounds.end(), {spans[k].y0, spans[k].y1 + 1});
        std::ranges::sort(bounds);
        bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

        // The spans come lowest owner first, so each piece goes to the first that covers it; `skip` leads from a
        // piece to the next that has no owner yet.
        const std::size_t base = m_pieceOwner.size();
        m_pieceStart.insert(m_pieceStart.end(), bounds.begin(), bounds.end());
        m_pieceOwner.resize(base + bounds.size(), kNoOwner);
        skip.resize(bounds.size() + 1);
        std::iota(skip.begin(), skip.end(), 0);
        // Shortens the path as it follows it, so long runs of owned pieces are not stepped through
        // again.
        const auto unowned = [&](std::uint32_t piece) {
            while (skip[piece] != piece) piece = skip[piece] = skip[skip[piece]];
            return piece;
        };
        const auto pieceOf = [&](std::uint32_t rank) {
            return static_cast<std::uint32_t>(std::ranges::lower_bound(bounds, rank) - bounds.begin());
        };
        for (const std::uint32_t k : here) {
            const std::uint32_t end = pieceOf(spans[k].y1 + 1);
            for (std::uint32_t piece = unowned(pieceOf(spans[k].y0)); piece < end; piece = unowned(piece)) {
                m_pieceOwner[base + piece] = spans[k].owner;
                skip[piece] = piece + 1;
            }
        }
    }
    m_nodeStart[nodes] = static_cast<std::uint32_t>(m_pieceStart.size());
}

std::size_t RectangleIndex::firstHolding(double x, double y) const {
    // Only buildTree fills m_nodeStart, and it empties m_rectangles, so this test tells which of
    // the two holds the data.
    if (m_nodeStart.empty()) {
        for (std::size_t i = 0; i < m_rectangles.size(); ++i) {
            if (holds(m_rectangles[i], x, y, m_maximumEdges)) return i;
        }
        return kNone;
    }
    const std::uint32_t column = rankOf(m_xEdges, x), row = rankOf(m_yEdges, y);
    std::uint32_t first = kNoOwner;
    // A span that covers this column hangs on exactly one node of the path to the root, so no
    // candidate is missed.
    for (std::size_t node = column + m_leaves; node > 0; node >>= 1) {
        const auto begin = m_pieceStart.begin() + m_nodeStart[node], end = m_pieceStart.begin() + m_nodeStart[node + 1];
        // The piece before the first one that starts above the row contains it; there is none if
        // the row lies below all pieces or the node is empty.
        const auto piece = std::upper_bound(begin, end, row);
        if (piece != begin)
            first = std::min(first, m_pieceOwner[static_cast<std::size_t>(piece - 1 - m_pieceStart.begin())]);
    }
    return first == kNoOwner ? kNone : first;
}
