/*
 * Evaluates NURBS surfaces with their tangents, and finds the parameters of a point on or near
 * one. The constructor checks both knot vectors and the net, which evaluate relies on for its
 * indexing. The search in paramOf measures a grid of samples, keeps the nearest few and lets
 * descend improve them one after another. Each trial goes through evaluate, which brings
 * parameters back into range, so the search cannot leave the surface.
 */
#include <ge/HvGeNurbSurface.h>

#include <vector>

#include "nurbs/Basis.h"

namespace {

constexpr std::size_t kMaxSamples = 64;  // in each direction
constexpr std::size_t kStarts = 8;
constexpr int kMaxSteps = 60;
constexpr int kMaxHalvings = 12;

// The middles of even steps through the knot spans. The edges are avoided: there a surface may meet itself, or shrink
// to a pole.
std::vector<double> sampleParameters(int degree, const HvGeKnotVector& knots) {
    std::vector<double> breaks(knots.values().begin() + degree, knots.values().end() - degree);
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    // Four spans of degree 2 give 16 samples, the first at 0.125 of a span. Beyond 64 spans, some
    // get no sample.
    const std::size_t spans = breaks.size() - 1, count = std::min(kMaxSamples, spans * (degree + 2));
    std::vector<double> samples;
    for (std::size_t i = 0; i < count; ++i) {
        const double place = (i + 0.5) * spans / count;
        const auto span = static_cast<std::size_t>(place);
        samples.push_back(std::lerp(breaks[span], breaks[span + 1], place - span));
    }
    return samples;
}

double stepAlong(const HvGeVector3d& tangent, const HvGeVector3d& gap) {
    // A zero tangent, as at a pole, gives no step instead of a division by zero.
    return tangent.lengthSqrd() > 0 ? tangent.dotProduct(gap) / tangent.lengthSqrd() : 0;
}

// The change of parameters that closes the gap best in the tangent plane; none where the tangents span no plane.
HvGeVector2d newtonStep(const HvGeVector3d& alongU, const HvGeVector3d& alongV, const HvGeVector3d& gap) {
    const HvGeVector3d normal = alongU.crossProduct(alongV);
    // If the gap is a * alongU + b * alongV, then gap x alongV is a times the normal and alongU x
    // gap is b times the normal, so projecting each on the normal yields a and b. Any part of the
    // gap along the normal drops out.
    return {stepAlong(normal, gap.crossProduct(alongV)), stepAlong(normal, alongU.crossProduct(gap))};
}

}  // namespace

HvGeNurbSurface::HvGeNurbSurface()
    : HvGeNurbSurface(1, 1, kPolynomial, kPolynomial, 2, 2, {4, HvGePoint3d::kOrigin}, {}, HvGeKnotVector({0, 0, 1, 1}),
                      HvGeKnotVector({0, 0, 1, 1})) {}

HvGeNurbSurface::HvGeNurbSurface(int degreeInU, int degreeInV, int propertiesInU, int propertiesInV, int countInU,
                                 int countInV, HvArray<HvGePoint3d> controlPoints, HvArray<double> weights,
                                 HvGeKnotVector uKnots, HvGeKnotVector vKnots)
    : m_degreeInU(degreeInU),
      m_degreeInV(degreeInV),
      m_uKnots(std::move(uKnots)),
      m_vKnots(std::move(vKnots)),
      m_controlPoints(std::move(controlPoints)) {
    // Weights count if either direction is rational; otherwise they are ignored, and the surface
    // is evaluated as a polynomial one.
    if ((propertiesInU | propertiesInV) & kRational) m_weights = std::move(weights);
    nurbs::checkKnots(degreeInU, m_uKnots, countInU);
    nurbs::checkKnots(degreeInV, m_vKnots, countInV);
    // The knot checks above have already refused negative counts. Widening before the
    // multiplication keeps large counts from overflowing an int.
    nurbs::require(m_controlPoints.size() == static_cast<std::size_t>(countInU) * countInV);
    nurbs::checkNet(m_controlPoints, m_weights);
}

HvGeNurbSurface::Place HvGeNurbSurface::evaluate(const HvGePoint2d& parameters) const {
    const nurbs::Basis u(m_degreeInU, m_uKnots, parameters.x), v(m_degreeInV, m_vKnots, parameters.y);
    // Control points run along u first. With 9 in u, a first index of 4 in u and 2 in v gives 2 *
    // 9 + 4 = 22.
    const std::size_t stride = numControlPointsInU(), first = v.first * stride + u.first;
    // Offsets from a nearby control point keep the digits that sums of large coordinates would
    // lose.
    const HvGePoint3d& anchor = m_controlPoints[first];
    nurbs::WeightedSum value, slopeInU, slopeInV;
    for (int j = 0; j <= m_degreeInV; ++j) {
        for (int i = 0; i <= m_degreeInU; ++i) {
            const std::size_t index = first + j * stride + i;
            const HvGeVector3d offset = m_controlPoints[index] - anchor;
            const double weight = isRational() ? m_weights[index] : 1;
            value.add(offset, weight * u.values[i] * v.values[j]);
            slopeInU.add(offset, weight * u.slopes[i] * v.values[j]);
            slopeInV.add(offset, weight * u.values[i] * v.slopes[j]);
        }
    }
    const HvGeVector3d mean = value.mean();
    const auto tangent = [&](const nurbs::WeightedSum& slope) {
        // This is the quotient rule: the weight changes along the surface too, so its slope times
        // the mean has to be taken off.
        return (slope.sum - mean * slope.weight) / value.weight;
    };
    return {{u.parameter, v.parameter}, anchor + mean, tangent(slopeInU), tangent(slopeInV)};
}

// Newton's method, damped. Steps along one parameter alone carry it on where an edge or a pole stops the full step.
HvGeNurbSurface::Place HvGeNurbSurface::descend(Place place, const HvGePoint3d& goal, double tolerance) const {
    for (int step = 0; step < kMaxSteps && !place.point.isEqualTo(goal, tolerance); ++step) {
        const HvGeVector3d gap = goal - place.point;
        // All three moves are tried at each scale, and the nearest trial wins.
        const HvGeVector2d moves[] = {newtonStep(place.alongU, place.alongV, gap),
                                      {stepAlong(place.alongU, gap), 0},
                                      {0, stepAlong(place.alongV, gap)}};
        Place best = place;
        // The scale goes from 1 down to 1/2048 and stops shrinking as soon as one trial is nearer.
        // Only a strictly smaller distance counts, so the descent cannot cycle between places.
        for (int halvings = 0; halvings < kMaxHalvings && best.parameters == place.parameters; ++halvings) {
            for (const HvGeVector2d& move : moves) {
                const Place trial = evaluate(place.parameters + move * std::ldexp(1.0, -halvings));
                if (trial.point.distanceTo(goal) < best.point.distanceTo(goal)) best = trial;
            }
        }
        if (best.parameters == place.parameters) break;
        place = best;
    }
    return place;
}

HvGePoint2d HvGeNurbSurface::paramOf(const HvGePoint3d& point, double tolerance) const {
    const auto distance = [&](const Place& place) { return place.point.distanceTo(point); };
    std::vector<Place> starts;
    const std::vector<double> us = sampleParameters(m_degreeInU, m_uKnots);
    for (const double v : sampleParameters(m_degreeInV, m_vKnots)) {
        for (const double u : us) {
            // A distance that is NaN would break the ordering that the sort needs.
            if (const Place place = evaluate({u, v}); std::isfinite(distance(place))) starts.push_back(place);
        }
    }
    std::ranges::sort(starts, {}, distance);
    starts.resize(std::min(starts.size(), kStarts));

    // This is the fallback when no sample has a finite distance.
    Place best = evaluate(startParam());
    for (const Place& start : starts) {
        // A point off the surface never gets this near, so all the starts are tried and the
        // nearest place is returned.
        if (distance(best) <= tolerance) break;
        best = std::ranges::min(best, descend(start, point, tolerance), {}, distance);
    }
    return best.parameters;
}
