// The standard Molodensky formulas (DMA TR 8350.2). The 3D inverse is the same formulas with the signs reversed, which
// misses by up to 9 cm; the 2D inverse iterates.
#include "datum/methods/Formula.h"

namespace {

// Shifts latitude, longitude and height directly, without passing through geocentric coordinates.
// One object serves one direction between two ellipsoids, with their constants worked out in
// advance. The transformation holds two of them, the second with datums exchanged and translation
// negated. Its 2D inverse iterates instead of using the second object.
class MolodenskyWay {
public:
    MolodenskyWay(const cs_DatumSetup_& from, const cs_DatumSetup_& to, const Point3& delta)
        : m_a(from.equatorialRadius),
          m_bOverA(from.polarRadius / from.equatorialRadius),
          m_e2(from.e2()),
          m_da(to.equatorialRadius - from.equatorialRadius),
          m_df(to.flattening - from.flattening),
          m_delta(delta) {}

    int operator()(double out[3], const double in[3]) const {
        const SinCos lambda = sinCos(in[0] * kDegree), phi = sinCos(in[1] * kDegree);
        const auto [dx, dy, dz] = m_delta;
        const double h = in[2], w2 = 1 - m_e2 * square(phi.sin);
        // The radii of curvature at this latitude: rn across the meridian, rm along it. They turn
        // metres on the ground into angles.
        const double rn = m_a / std::sqrt(w2), rm = rn * (1 - m_e2) / w2;
        // The horizontal part of the translation, split into a component away from the axis in the
        // point's meridian and one towards the east.
        const double outwards = dx * lambda.cos + dy * lambda.sin, eastwards = dy * lambda.cos - dx * lambda.sin;
        const double shape = m_da * m_e2 * rn / m_a + m_df * (rm / m_bOverA + rn * m_bOverA);
        const double dPhi = (dz * phi.cos - outwards * phi.sin + shape * phi.sin * phi.cos) / (rm + h);
        // Near a pole the cosine in the divisor approaches zero and the quotient would explode, so
        // the longitude is left as it is.
        const double dLambda = std::fabs(in[1] * kDegree) > kNearPole ? 0 : eastwards / ((rn + h) * phi.cos);
        // On the equator with no translation and an equatorial radius 2 m larger in the target,
        // this comes to -2: the larger ellipsoid lies closer to the point.
        const double dH = outwards * phi.cos + dz * phi.sin - m_da * m_a / rn + m_df * m_bOverA * rn * square(phi.sin);
        return givePoint(out, {in[0] + dLambda * kRadian, in[1] + dPhi * kRadian, h + dH});
    }

    bool isNull() const { return std::ranges::all_of(m_delta, isNegligible); }

private:
    double m_a, m_bOverA, m_e2, m_da, m_df;
    Point3 m_delta;
};

class Molodensky final : public GxSlots {
public:
    Molodensky(const cs_DatumSetup_& source, const cs_DatumSetup_& target, const Point3& delta,
               const IterationLimits& limits)
        : m_forward(source, target, delta),
          m_inverse(target, source, {-delta[0], -delta[1], -delta[2]}),
          m_limits(limits) {}

    int forward2D(double out[3], const double in[3]) const override { return shiftOnEllipsoid(out, in, m_forward); }
    int forward3D(double out[3], const double in[3]) const override { return m_forward(out, in); }
    int inverse2D(double out[3], const double in[3]) const override {
        return iterateInverse2D(*this, out, in, m_limits, Error::MolodenskyDiverges);
    }
    // A single evaluation at the target point, with no iteration.
    int inverse3D(double out[3], const double in[3]) const override { return m_inverse(out, in); }
    bool isNull() const override { return m_forward.isNull(); }

private:
    MolodenskyWay m_forward, m_inverse;
    IterationLimits m_limits;
};

}  // namespace

GxSlotsPtr setUpMolodensky(const cs_GeodeticTransformObject_& object) {
    return std::make_unique<Molodensky>(object.sourceDatum, object.targetDatum,
                                        pointAt(object.definition.block.analytical.shift.delta),
                                        limitsOf(object.definition));
}

GxSlotsPtr CS_molodenskyBlockFromDatums(const cs_DatumSetup_& source, const cs_DatumSetup_& target) {
    Point3 delta;
    // Each datum's shift leads to WGS84, so their difference leads from one to the other: 100 m
    // for the source and 30 m for the target give 70 m. Rotations and scales of the datums play no
    // part here.
    std::ranges::transform(source.shift.delta, target.shift.delta, delta.begin(), std::minus());
    return std::make_unique<Molodensky>(source, target, delta, kUsualLimits);
}
