#include "surface/CrossingEdges.h"

#include "surface/MonotonePieces.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace gi {

namespace {

using sweep::sign;
using sweep::Wide;

// A place on the grid or between its points: (x / d, y / d), with d > 0. Within the grid's bounds, a crossing's x and
// y take 74 bits and its d 50, so that two places compare exactly.
struct Place {
    Wide x = 0;
    Wide y = 0;
    Wide d = 1;
};

Place placeOf(const GridPoint& point) { return {point.x, point.y, 1}; }

// Negative where a comes before b in the sweep: from the top row down, and along a row from left to right.
int compare(const Place& a, const Place& b) {
    const Wide ay = a.y * b.d, by = b.y * a.d;
    if (ay != by) return ay > by ? -1 : 1;
    return sign(a.x * b.d - b.x * a.d);
}

struct SweepsBefore {
    bool operator()(const Place& a, const Place& b) const { return compare(a, b) < 0; }
};

// The nearest point of the grid, halves rounded up.
GridPoint rounded(const Place& place) {
    const auto nearest = [&](Wide value) {
        const Wide twice = 2 * value + place.d, below = twice / (2 * place.d);
        return static_cast<std::int64_t>(below * 2 * place.d > twice ? below - 1 : below);
    };
    return {nearest(place.x), nearest(place.y)};
}

struct Segment {
    GridPoint upper;  // the end that the sweep meets first
    GridPoint lower;
    Place top;                // where the sweep last met it among others
    std::vector<Place> cuts;  // from the upper end down
};

using Events = std::map<Place, std::vector<std::size_t>, SweepsBefore>;  // and the segments that start there

class CrossingSweep {
public:
    CrossingSweep(std::vector<Segment> segments, std::size_t limit) : m_segments(std::move(segments)), m_limit(limit) {}

    const std::vector<Segment>& segments() const { return m_segments; }

    // False once the crossings exceed the limit.
    bool run() {
        Events events;
        for (std::size_t s = 0; s < m_segments.size(); ++s) {
            events[m_segments[s].top].push_back(s);
            events.try_emplace(placeOf(m_segments[s].lower));
        }
        Status status(Order{this});
        std::vector<std::size_t> through;
        while (!events.empty()) {
            const auto event = events.extract(events.begin());
            const Place& at = event.key();
            // The segments that pass through the place or end there lie side by side.
            const auto first = status.lower_bound(at);
            auto last = first;
            through.clear();
            for (; last != status.end() && side(*last, at) == 0; ++last) {
                if (compare(at, placeOf(m_segments[*last].lower)) != 0) through.push_back(*last);
            }
            // Where one passes a corner, the sweeps that take the loops cut it there themselves.
            if (through.size() >= 2) {
                for (const std::size_t s : through) {
                    m_segments[s].cuts.push_back(at);
                    if (++m_cuts > m_limit) return false;
                }
            }
            const auto right = status.erase(first, last);
            for (const std::size_t s : through) m_segments[s].top = at;
            through.insert(through.end(), event.mapped().begin(), event.mapped().end());
            if (through.empty()) {
                if (right != status.begin() && right != status.end())
                    findCrossing(*std::prev(right), *right, at, events);
                continue;
            }
            for (const std::size_t s : through) status.emplace_hint(right, s);
            const auto low = status.lower_bound(at);
            auto high = low;
            while (high != status.end() && side(*high, at) == 0) ++high;
            if (low != status.begin()) findCrossing(*std::prev(low), *low, at, events);
            if (high != status.end()) findCrossing(*std::prev(high), *high, at, events);
        }
        return true;
    }

private:
    // Orders the segments that the sweep meets from left to right.
    struct Order {
        using is_transparent = void;
        const CrossingSweep* sweep;

        bool operator()(std::size_t a, std::size_t b) const { return sweep->isLeftOf(a, b); }
        bool operator()(std::size_t s, const Place& place) const { return sweep->side(s, place) > 0; }
        bool operator()(const Place& place, std::size_t s) const { return sweep->side(s, place) < 0; }
    };
    using Status = std::set<std::size_t, Order>;

    // Negative where the place lies left of the segment, which runs down; positive right of it.
    int side(std::size_t s, const Place& place) const {
        const Segment& segment = m_segments[s];
        const Wide dx = segment.lower.x - segment.upper.x, dy = segment.lower.y - segment.upper.y;
        return sign(dx * (place.y - Wide{segment.upper.y} * place.d) -
                    dy * (place.x - Wide{segment.upper.x} * place.d));
    }

    bool isLeftOf(std::size_t a, std::size_t b) const {
        if (a == b) return false;
        // The one that the sweep met later started on one side of the other; two that met at one place part by their
        // directions.
        const int order = compare(m_segments[a].top, m_segments[b].top);
        if (order > 0) {
            if (const int s = side(b, m_segments[a].top)) return s < 0;
        } else if (order < 0) {
            if (const int s = side(a, m_segments[b].top)) return s > 0;
        }
        if (const int s = side(b, placeOf(m_segments[a].lower))) return s < 0;
        return a < b;
    }

    // Adds where two segments cross, when the sweep is yet to meet it.
    void findCrossing(std::size_t a, std::size_t b, const Place& at, Events& events) const {
        const Segment &p = m_segments[a], &q = m_segments[b];
        if (side(a, placeOf(q.upper)) * side(a, placeOf(q.lower)) >= 0 ||
            side(b, placeOf(p.upper)) * side(b, placeOf(p.lower)) >= 0)
            return;
        const Wide rx = p.lower.x - p.upper.x, ry = p.lower.y - p.upper.y;
        const Wide sx = q.lower.x - q.upper.x, sy = q.lower.y - q.upper.y;
        Wide across = rx * sy - ry * sx;
        Wide along = Wide{q.upper.x - p.upper.x} * sy - Wide{q.upper.y - p.upper.y} * sx;
        if (across < 0) across = -across, along = -along;
        const Place crossing{p.upper.x * across + rx * along, p.upper.y * across + ry * along, across};
        if (compare(crossing, at) > 0) events.try_emplace(crossing);
    }

    std::vector<Segment> m_segments;
    std::size_t m_limit;
    std::size_t m_cuts = 0;
};

}  // namespace

std::optional<GridLoops> cutAtCrossings(const GridLoops& loops, std::size_t limit) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<Segment> segments;
    std::vector<std::size_t> segmentOf;  // of each edge, in the loops' order
    for (const GridLoop& loop : loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const GridPoint &from = loop[i], &to = loop[(i + 1) % loop.size()];
            if (from.x < 0 || from.y < 0 || from.x > kLargestCuttable || from.y > kLargestCuttable) return std::nullopt;
            if (from == to) {
                segmentOf.push_back(kNone);
                continue;
            }
            const bool isDown = compare(placeOf(from), placeOf(to)) < 0;
            segmentOf.push_back(segments.size());
            segments.push_back({.upper = isDown ? from : to,
                                .lower = isDown ? to : from,
                                .top = placeOf(isDown ? from : to),
                                .cuts = {}});
        }
    }
    CrossingSweep sweep(std::move(segments), limit);
    if (!sweep.run()) return std::nullopt;

    GridLoops result;
    std::size_t edge = 0;
    for (const GridLoop& loop : loops) {
        GridLoop& cut = result.emplace_back();
        const auto add = [&](const GridPoint& point) {
            if (cut.empty() || !(cut.back() == point)) cut.push_back(point);
        };
        for (const GridPoint& from : loop) {
            add(from);
            const std::size_t s = segmentOf[edge++];
            if (s == kNone) continue;
            const Segment& segment = sweep.segments()[s];
            if (from == segment.upper) {
                for (const Place& place : segment.cuts) add(rounded(place));
            } else {
                for (auto place = segment.cuts.rbegin(); place != segment.cuts.rend(); ++place) add(rounded(*place));
            }
        }
        if (cut.size() > 1 && cut.back() == cut.front()) cut.pop_back();
    }
    return result;
}

}  // namespace gi
