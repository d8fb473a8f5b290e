/*
 * Builds, evaluates, samples, flattens and transforms NURBS curves. The constructor checks the
 * knots and control points, and evalPoint relies on that when it indexes them through
 * nurbs::Basis. Flattening goes from one knot span to the next and lets appendChords split each
 * span, calling evalPoint for every point it tests. A 2d curve is stored as a 3d curve at z = 0,
 * so it passes through the same checks.
 */
#include <ge/HvGeMatrix3d.h>
#include <ge/HvGeNurbCurve2d.h>

#include <numbers>

#include "nurbs/Basis.h"

namespace {

constexpr int kMaxSegmentsInSpan = 1024;
constexpr int kMaxSegments = 65536;

double distanceToSegment(const HvGePoint3d& p, const HvGePoint3d& from, const HvGePoint3d& to) {
    const double lengthSqrd = (to - from).lengthSqrd();
    // Where both ends coincide there is no direction to project on, and the distance is taken to
    // that point.
    const double along = lengthSqrd > 0 ? std::clamp((p - from).dotProduct(to - from) / lengthSqrd, 0.0, 1.0) : 0;
    return p.distanceTo(from.towards(to, along));
}

// Continues a polyline that ends at the parameter `from`, halving the step until the chords are near enough.
void appendChords(const HvGeNurbCurve3d& curve, double from, double to, double deviation, int segmentsLeft,
                  HvArray<HvGePoint3d>& polyline) {
    const HvGePoint3d end = curve.evalPoint(to);
    const auto strays = [&](double fraction) {
        return distanceToSegment(curve.evalPoint(std::lerp(from, to, fraction)), polyline.back(), end) > deviation;
    };
    // The middle alone is not enough: an S-shaped span can cross its chord there and still bulge
    // at both sides. The budget halves with each split, so 1024 allows ten levels.
    if (segmentsLeft < 2 || !(strays(0.5) || strays(0.2) || strays(0.8))) return polyline.append(end);
    const double middle = std::lerp(from, to, 0.5);
    appendChords(curve, from, middle, deviation, segmentsLeft / 2, polyline);
    appendChords(curve, middle, to, deviation, segmentsLeft / 2, polyline);
}

HvArray<HvGePoint3d> inSpace(const HvArray<HvGePoint2d>& points) {
    HvArray<HvGePoint3d> result;
    for (const HvGePoint2d& p : points) result.append({p.x, p.y, 0});
    return result;
}

}  // namespace

HvArray<HvGePoint3d> HvGeCurve3d::getSamplePoints(int count) const {
    HvArray<HvGePoint3d> points;
    for (int i = 0; i < count; ++i) {
        // The divisor is at least 1, so that a single sample falls on the start instead of
        // dividing zero by zero.
        points.append(evalPoint(std::lerp(startParam(), endParam(), i / std::max(count - 1.0, 1.0))));
    }
    return points;
}

HvGeNurbCurve3d::HvGeNurbCurve3d() : HvGeNurbCurve3d(1, HvGeKnotVector({0, 0, 1, 1}), {2, HvGePoint3d::kOrigin}) {}

HvGeNurbCurve3d::HvGeNurbCurve3d(int degree, HvGeKnotVector knots, HvArray<HvGePoint3d> controlPoints,
                                 HvArray<double> weights)
    : m_degree(degree),
      m_knots(std::move(knots)),
      m_controlPoints(std::move(controlPoints)),
      m_weights(std::move(weights)) {
    nurbs::checkKnots(m_degree, m_knots, m_controlPoints.size());
    nurbs::checkNet(m_controlPoints, m_weights);
}

// One conic for each quarter turn or less. Its middle control point is where the tangents at its ends meet.
HvGeNurbCurve3d HvGeNurbCurve3d::arc(const HvGePoint3d& center, const HvGeVector3d& x, const HvGeVector3d& y,
                                     double sweep) {
    nurbs::require(sweep > 0 && sweep <= 2 * std::numbers::pi);
    // A sweep of 4 makes three pieces, as 4 / 1.571 is 2.55, with a half step of 0.667 and seven
    // control points.
    const int pieces = static_cast<int>(std::ceil(sweep / (std::numbers::pi / 2)));
    const double halfStep = sweep / pieces / 2;
    HvArray<HvGePoint3d> points;
    // The single zero here and the extra knot after the loop bring both ends to three equal knots,
    // which degree 2 needs to start and end on its outer control points. A half circle gets 0, 0,
    // 0, π/2, π/2, π, π, π.
    HvArray<double> weights, knots{0.0};
    for (int i = 0; i <= 2 * pieces; ++i) {
        const double angle = i * halfStep;
        const bool isOnArc = i % 2 == 0;
        weights.append(isOnArc ? 1 : std::cos(halfStep));
        // Dividing by the cosine moves the middle point outwards to where the tangents meet; on
        // the arc the weight is 1.
        points.append(center + (x * std::cos(angle) + y * std::sin(angle)) / weights.back());
        if (isOnArc) knots.resize(knots.size() + 2, angle);
    }
    knots.append(knots.back());
    return {2, HvGeKnotVector(knots), points, weights};
}

// Sums offsets from one control point, so that a curve far from the origin loses no digits.
HvGePoint3d HvGeNurbCurve3d::evalPoint(double parameter) const {
    const nurbs::Basis basis(m_degree, m_knots, parameter);
    const int first = static_cast<int>(basis.first);
    // Only the first degree + 1 values are set, so the search must stop there.
    const auto heaviest = std::max_element(basis.values.begin(), basis.values.begin() + m_degree + 1);
    const HvGePoint3d& anchor = m_controlPoints[first + (heaviest - basis.values.begin())];
    nurbs::WeightedSum offset;
    for (int i = 0; i <= m_degree; ++i) {
        offset.add(m_controlPoints[first + i] - anchor, basis.values[i] * weightAt(first + i));
    }
    return anchor + offset.mean();
}

HvArray<HvGePoint3d> HvGeNurbCurve3d::flattened(double deviation) const {
    // A line needs one chord in a span. Otherwise many spans share the total: 1002 control points
    // of degree 2 leave 65 segments for each of 1000 spans.
    const int segmentsInSpan =
        m_degree == 1 ? 1 : std::min(kMaxSegmentsInSpan, kMaxSegments / (numControlPoints() - m_degree));
    HvArray<HvGePoint3d> polyline{evalPoint(startParam())};
    for (int i = m_degree; i < numControlPoints(); ++i) {
        // Repeated knots enclose no curve and would only repeat a point.
        if (knotAt(i) < knotAt(i + 1))
            appendChords(*this, knotAt(i), knotAt(i + 1), deviation, segmentsInSpan, polyline);
    }
    return polyline;
}

HvGeNurbCurve3d& HvGeNurbCurve3d::transformBy(const HvGeMatrix3d& matrix) {
    if (matrix.isPerspective()) {
        m_weights.resize(m_controlPoints.size(), 1);
        for (std::size_t i = 0; i < m_weights.size(); ++i) {
            // The factor is the fourth homogeneous coordinate of the point before it moves, so the
            // weights have to be updated ahead of the points.
            const HvGePoint3d& p = m_controlPoints[i];
            m_weights.edit(i) *= matrix(3, 0) * p.x + matrix(3, 1) * p.y + matrix(3, 2) * p.z + matrix(3, 3);
        }
    }
    for (HvGePoint3d& p : m_controlPoints.edit()) p = matrix * p;
    return *this;
}

HvGeNurbCurve2d::HvGeNurbCurve2d(int degree, HvGeKnotVector knots, const HvArray<HvGePoint2d>& controlPoints,
                                 HvArray<double> weights, bool closed)
    : m_curve(degree, std::move(knots), inSpace(controlPoints), std::move(weights)), m_closed(closed) {}
