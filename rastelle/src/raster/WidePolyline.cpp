/*
 * Draws a polyline with a line weight as separate pieces: a quadrilateral for each segment, a join
 * at each turn and a cap at each open end. `drawLineweightOutline` walks the points and hands unit
 * directions to an OutlinePainter, which builds each piece from them and half the line weight.
 * Pieces are filled as flat polygons or round dots. Points are complex numbers, so multiplying by
 * a unit number rotates them.
 */
#include "raster/WidePolyline.h"

#include "raster/RoundedLines.h"

namespace raster {
namespace {

// Serves as the smallest usable length, turn in radians and cosine.
constexpr double kTolerance = 1e-10;

double dot(PlanePoint a, PlanePoint b) { return a.real() * b.real() + a.imag() * b.imag(); }
// A quarter turn that takes (1, 0) to (0, 1).
PlanePoint sideOf(PlanePoint direction) { return {-direction.imag(), direction.real()}; }

// The unit vector of the segment that ends at point `i`; none when it has no length.
std::optional<PlanePoint> directionTo(std::span<const PlanePoint> points, std::size_t i) {
    const PlanePoint difference = points[i] - points[i - 1];
    const double length = std::sqrt(dot(difference, difference));
    return length > kTolerance ? std::optional(difference / length) : std::nullopt;
}

struct EndDirections {
    PlanePoint start, end;  // both point away from the polyline
};

// A polyline without length lies along x.
EndDirections endDirectionsOf(std::span<const PlanePoint> points) {
    // Segments without length are passed over from both ends. There must be at least one point,
    // since `size() - 1` is unsigned; the caller ensures two.
    std::optional<PlanePoint> first, last;
    for (std::size_t i = 1; i < points.size() && !first; ++i) first = directionTo(points, i);
    for (std::size_t i = points.size() - 1; i > 0 && !last; --i) last = directionTo(points, i);
    return {-first.value_or(1), last.value_or(1)};
}

class OutlinePainter {
public:
    OutlinePainter(FrameBuffer& frame, Precision precision, const LineStyle& style, Color color)
        : m_frame(frame),
          m_precision(precision),
          m_style(style),
          m_halfWeight(style.lineWeight * 0.5),
          m_color(color) {}

    void cap(PlanePoint end, PlanePoint outward) const {
        // For an end at (10, 0) facing (1, 0) and a weight of 4, the tip is (12, 0) and the side
        // (0, 2), so a square cap reaches 2 beyond the end.
        const PlanePoint tip = end + outward * m_halfWeight, side = sideOf(outward) * m_halfWeight;
        switch (m_style.cap) {
            case LineCap::Square: return polygonOut(tip + side, end + side, end - side, tip - side);
            case LineCap::Rounded: return dotOut(end);
            case LineCap::Diamond: return polygonOut(tip, end + side, end - side);
            case LineCap::Butt: return;
        }
    }

    void segment(PlanePoint from, PlanePoint to, PlanePoint direction) const {
        const PlanePoint side = sideOf(direction) * m_halfWeight;
        polygonOut(from + side, to + side, to - side, from - side);
    }

    // Fills the wedge that two segments leave open on the outside of their turn.
    void join(PlanePoint corner, PlanePoint incoming, PlanePoint outgoing) const {
        if (m_style.join == LineJoin::Rounded) return dotOut(corner);
        // The signed angle from the incoming to the outgoing direction: from (1, 0) to (0, 1) it
        // is a positive quarter turn. The open wedge is then on the side opposite to `sideOf`,
        // hence the negative offset below.
        const double turn = std::atan2(-dot(incoming, sideOf(outgoing)), dot(incoming, outgoing));
        if (std::abs(turn) <= kTolerance) return;

        const double outside = turn < 0 ? m_halfWeight : -m_halfWeight;
        const PlanePoint before = corner + sideOf(incoming) * outside, after = corner + sideOf(outgoing) * outside;
        if (m_style.join == LineJoin::Bevel) return polygonOut(corner, before, after);
        if (m_style.join != LineJoin::Mitre && m_style.join != LineJoin::Diamond) return;

        // Points halfway between `before` and `after`, at half the weight from the corner; a
        // diamond join keeps it there. A mitre stretches it to where the outer edges meet: for a
        // quarter turn with a half weight of 2, from 2 to about 2.83. When the line nearly
        // reverses, the cosine nears 0 and the peak is left unstretched.
        PlanePoint peak = sideOf(incoming) * outside * std::polar(1.0, turn / 2);
        const double cosine = std::cos(turn / 2);
        if (m_style.join == LineJoin::Mitre && cosine > kTolerance) peak /= cosine;
        polygonOut(corner, before, corner + peak, after);
    }

private:
    void polygonOut(auto... corners) const {
        const std::array polygon = {CutCorner<0>{corners.real(), corners.imag()}...};
        fillFlatPolygon(m_frame, m_precision, polygon, m_color);
    }

    void dotOut(PlanePoint center) const {
        // A centre that has no pixel is skipped.
        if (const auto pixel = toPixel(center.real(), center.imag()))
            drawRoundDot(m_frame, *pixel, m_halfWeight, m_color);
    }

    FrameBuffer& m_frame;
    Precision m_precision;
    LineStyle m_style;
    double m_halfWeight;
    Color m_color;
};

}  // namespace

void drawLineweightOutline(FrameBuffer& frame, Precision precision, std::span<const PlanePoint> points, bool isClosed,
                           const LineStyle& style, Color color) {
    if (points.size() < 2) return;
    const OutlinePainter painter(frame, precision, style, color);
    const EndDirections ends = endDirectionsOf(points);
    if (!isClosed) painter.cap(points.front(), ends.start);

    // A closed line's first join comes in from its last segment. No segment is added from the last
    // point to the first, so the points of a closed line must end where they began.
    PlanePoint previous = ends.end;
    bool needsJoin = isClosed;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::optional<PlanePoint> direction = directionTo(points, i);
        // A repeated point leaves `previous` alone, so the next join still sees the last real
        // direction.
        if (!direction) continue;
        if (needsJoin) painter.join(points[i - 1], previous, *direction);
        painter.segment(points[i - 1], points[i], *direction);
        previous = *direction;
        needsJoin = true;
    }
    if (!isClosed) painter.cap(points.back(), ends.end);
}

}  // namespace raster
