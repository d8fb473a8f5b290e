// The methods that move a point in geocentric space, by a translation, a rotation and a scale, or some of them (IOGP
// Guidance Note 7-2). The 3D inverse turns back by the transposed matrix, which for the small-angle matrices misses by
// up to 2 cm.
#include <terravex/support/Geocentric.h>

#include "datum/methods/Affine.h"
#include "datum/methods/Formula.h"

namespace {

// The exact matrix has the signs of the coordinate frame.
enum class Rotation { None, PositionVector, CoordinateFrame, Exact };

// What sets one method apart from the others: how its rotation matrix is built, whether the scale
// applies, and which error reports an inverse that does not converge. The rest of the code is
// shared.
struct HelmertKind {
    GxMethod method;
    Rotation rotation;
    bool isScaled;
    Error divergence;
};

// The rows are found by method, so their order is free. Helmert objects keep a reference to their
// row, which works because the table lives as long as the program.
constexpr HelmertKind kKinds[] = {
    {GxMethod::Geocentric, Rotation::None, false, Error::TranslationDiverges},
    {GxMethod::ThreeParameter, Rotation::None, false, Error::ThreeParameterDiverges},
    {GxMethod::FourParameter, Rotation::None, true, Error::FourParameterDiverges},
    {GxMethod::SixParameter, Rotation::Exact, false, Error::SixParameterDiverges},
    {GxMethod::BursaWolf, Rotation::PositionVector, true, Error::BursaWolfDiverges},
    {GxMethod::BursaFrame, Rotation::CoordinateFrame, true, Error::BursaWolfDiverges},
    {GxMethod::SevenParameter, Rotation::Exact, true, Error::SevenParameterDiverges},
    {GxMethod::MolodenskyBadekas, Rotation::CoordinateFrame, true, Error::BursaWolfDiverges},
};

constexpr double kPartsPerMillion = 1e-6;

// The result of the search is dereferenced without a test for the end, so the method must have a
// row in the table.
const HelmertKind& helmertKind(GxMethod method) { return *std::ranges::find(kKinds, method, &HelmertKind::method); }

// Gives the rotation without scale. With Rotation::None the angles are zero and the small-angle
// matrix becomes the identity.
Matrix3 rotationMatrix(Rotation rotation, const double arcSeconds[3]) {
    const auto [rx, ry, rz] = rotation == Rotation::None ? Point3{} : scaled(pointAt(arcSeconds), kArcSecond);
    if (rotation != Rotation::Exact) {
        // For rz = 1 arc second, about 4.848e-6 radians, a point 6378137 m out on the x axis gains
        // about 30.9 m in y. The coordinate frame convention, being the transpose, gives -30.9 m
        // for the same parameter.
        const Matrix3 positionVector = {{{1, -rz, ry}, {rz, 1, -rx}, {-ry, rx, 1}}};
        return rotation == Rotation::CoordinateFrame ? transposed(positionVector) : positionVector;
    }
    // Built from full sines and cosines, this matrix is orthogonal, so its transpose undoes it up
    // to rounding. The small-angle matrices above lack that property.
    const auto [sx, cx] = sinCos(rx);
    const auto [sy, cy] = sinCos(ry);
    const auto [sz, cz] = sinCos(rz);
    return {{{cy * cz, cx * sz + sx * sy * cz, sx * sz - cx * sy * cz},
             {-cy * sz, cx * cz - sx * sy * sz, sx * cz + cx * sy * sz},
             {sy, -sx * cy, cx * cy}}};
}

// An angle in degrees with its sine and cosine.
struct Angle {
    explicit Angle(double ownDegrees) : degrees(ownDegrees), trig(sinCos(ownDegrees * kDegree)) {}

    // atan2(y, x) in degrees. A datum shift turns a direction by so little that three terms of a series give the turn.
    double turnedTo(double y, double x) const {
        // The vector seen from the old direction: along is its part in that direction, across its
        // part at right angles to it. Their ratio is the tangent of the turn.
        const double along = x * trig.cos + y * trig.sin, across = y * trig.cos - x * trig.sin;
        // The series serves only turns below 0.002 radians, about 0.115 degrees. Starting below
        // 179.5 degrees, such a turn cannot pass 180. The negated condition also sends NaN and a
        // negative along to atan2.
        if (!(std::fabs(across) < 0.002 * along && std::fabs(degrees) < 179.5)) return std::atan2(y, x) * kRadian;
        const double t = across / along, t2 = t * t;
        // This is t - t³/3 + t⁵/5, added to the old angle. With along 1000 and across 1, t is
        // 0.001 and the angle grows by about 0.0573 degrees.
        return degrees + t * kRadian * (1 - t2 * (1.0 / 3 - t2 * 0.2));
    }

    double degrees;
    SinCos trig;
};

struct Position {
    Angle lambda, phi;

    explicit Position(const double ll[2]) : lambda(ll[0]), phi(ll[1]) {}

    // The unit normal of the ellipsoid at this position, which is the direction in which height
    // grows. It depends on the two angles alone, not on the ellipsoid's size or shape.
    Point3 normal() const { return {phi.trig.cos * lambda.trig.cos, phi.trig.cos * lambda.trig.sin, phi.trig.sin}; }

    Point3 geocentric(const GeocentricFrame& frame, double height) const {
        Point3 xyz;
        frame.toGeocentric(xyz.data(), lambda.trig, phi.trig, height);
        return xyz;
    }
};

class Helmert final : public GxSlots {
public:
    Helmert(const HelmertKind& kind, const cs_DatumSetup_& source, const cs_DatumSetup_& target,
            const AnalyticalBlock& block, const IterationLimits& limits)
        : m_kind(kind),
          m_source(source.equatorialRadius, source.e2()),
          m_target(target.equatorialRadius, target.e2()),
          m_limits(limits) {
        const Matrix3 rotation = rotationMatrix(kind.rotation, block.shift.rotation);
        // The scale is given in parts per million, so 2.5 becomes a factor of 1.0000025. Methods
        // without a scale ignore whatever the block holds there.
        const double scale = kind.isScaled ? 1 + block.shift.scale * kPartsPerMillion : 1;
        const Point3 pivot = kind.method == GxMethod::MolodenskyBadekas ? pointAt(block.rotationPoint) : Point3{};
        // The forward map turns and scales about the pivot and carries the pivot itself to this
        // point. The two backward maps therefore start from the moved pivot. For methods other
        // than Molodensky-Badekas the pivot is the geocentre.
        const Point3 movedPivot = sum(pivot, pointAt(block.shift.delta));
        m_forward = AffineMap::taking(pivot, movedPivot, scaled(rotation, scale));
        m_transposed = AffineMap::taking(movedPivot, pivot, scaled(transposed(rotation), 1 / scale));
        // The true inverse of the scaled matrix, used by the closed 2D inverse. It differs from
        // m_transposed wherever the rotation is a small-angle matrix, so the two must not be
        // exchanged.
        m_inverse = AffineMap::taking(movedPivot, pivot, inverted(m_forward.matrix));
    }

    int forward2D(double out[3], const double in[3]) const override {
        return shiftOnEllipsoid(
            out, in, [this](double* to, const double* from) { return move(to, from, m_source, m_forward, m_target); });
    }

    int forward3D(double out[3], const double in[3]) const override {
        return move(out, in, m_source, m_forward, m_target);
    }

    int inverse2D(double out[3], const double in[3]) const override {
        // Limits that let the iteration arrive within a millimetre ask for the point that the closed form gives.
        if (m_limits.maxIterations >= 5 && m_limits.convergenceValue <= 1e-8 && solveInverse2D(out, in))
            return kShifted;
        // Reached when the limits are too loose for the closed form or when the closed form finds
        // no solution.
        return iterateInverse2D(*this, out, in, m_limits, m_kind.divergence);
    }

    int inverse3D(double out[3], const double in[3]) const override {
        if (m_kind.method == GxMethod::SixParameter) return givePoint(out, pointAt(in), fail(Error::UnsupportedShift));
        // The datums change places here: the input lies on the target ellipsoid and the result on
        // the source ellipsoid.
        return move(out, in, m_target, m_transposed, m_source);
    }

    bool isNull() const override {
        const double a = m_source.a;
        // An affine map is fixed by what it does to four points that do not lie in one plane, here
        // the geocentre and one point on each axis at the equatorial radius. A scale of 0.001
        // parts per million already moves the outer points by 6.4 mm, so it does not count as
        // null.
        return std::ranges::all_of(
            std::array<Point3, 4>{{{0, 0, 0}, {a, 0, 0}, {0, a, 0}, {0, 0, a}}}, [this](const Point3& point) {
                return std::ranges::all_of(sum(m_forward(point), scaled(point, -1)), isNegligible);
            });
    }

private:
    // Inlined, so that the 2D form does not compute the height.
    [[gnu::always_inline]] static int move(double out[3], const double in[3], const GeocentricFrame& from,
                                           const AffineMap& map, const GeocentricFrame& to) {
        const Position position(in);
        const auto [x, y, z] = map(position.geocentric(from, in[2]));
        // Latitude depends only on the distance from the axis and on z. The longitude is worked
        // out separately from x and y.
        const GeocentricFrame::Latitude latitude = to.latitudeOf(std::sqrt(x * x + y * y), z);
        // The absolute value of the cosine keeps the latitude between -90 and 90 degrees.
        givePoint(out, {position.lambda.turnedTo(y, x),
                        position.phi.turnedTo(latitude.phi.sin, std::fabs(latitude.phi.cos)), latitude.height});
        // The point has been written to out even when the latitude did not settle; only the status
        // tells.
        return latitude.settled ? int{kShifted} : fail(Error::GeocentricDiverges);
    }

    // The points with the given longitude and latitude form a line, and so do their originals. The one wanted is where
    // that line meets the source ellipsoid, x² + y² + z² / (1 - e²) = a².
    bool solveInverse2D(double out[3], const double in[3]) const {
        const Position position(in);
        // The line is start + t * up. Start is the original of the point at height zero on the
        // target ellipsoid, and up is the original of its normal, so t follows the unknown height.
        const Point3 start = m_inverse(position.geocentric(m_target, 0));
        const Point3 up = product(m_inverse.matrix, position.normal());
        const double stretch = 1 / (1 - m_source.e2);
        const auto form = [stretch](const Point3& u, const Point3& v) {
            return u[0] * v[0] + u[1] * v[1] + u[2] * v[2] * stretch;
        };
        // Putting the line into the ellipsoid's equation gives form(up, up) t² + 2bt + c = 0, with
        // b as half the linear coefficient.
        const double b = form(start, up), c = form(start, start) - square(m_source.a);
        const double discriminant = b * b - form(up, up) * c;
        // Without two distinct crossings there is nothing to choose, and the caller goes on to
        // iterate. NaN also fails this test.
        if (!(discriminant > 0 && std::fabs(in[1]) <= 90)) return false;
        // This form of the root gives the crossing nearer to start when b is positive, and avoids
        // subtracting nearly equal numbers. On a sphere of radius 10 with start 12 out along a
        // unit up, b = 12, c = 44 and the root of the discriminant is 10, so t = -44 / 22 = -2,
        // which lands on the surface.
        const auto [x, y, z] = sum(start, scaled(up, -c / (b + std::sqrt(discriminant))));
        // As with the iteration, the longitude stays on the input's side of the antimeridian.
        const double longitude = in[0] + CS_normalizeDeg180(position.lambda.turnedTo(y, x) - in[0]);
        // On the ellipsoid itself the tangent of the latitude is z / (1 - e²) over the distance
        // from the axis, so no iteration is needed. The height passes through unchanged.
        givePoint(out, {longitude, position.phi.turnedTo(z * stretch, std::sqrt(x * x + y * y)), in[2]});
        return true;
    }

    const HelmertKind& m_kind;
    GeocentricFrame m_source, m_target;
    AffineMap m_forward, m_transposed, m_inverse;
    IterationLimits m_limits;
};

// The same bound serves translations and rotations, and a value of exactly 50000 passes. Each axis
// reports its own error, so one call can add up to three.
void checkMagnitudes(const double (&values)[3], std::array<Error, 3> excesses, ErrorList& errors) {
    for (int axis = 0; axis < 3; ++axis) errors.require(std::fabs(values[axis]) <= 50000.0, excesses[axis]);
}

}  // namespace

GxSlotsPtr setUpHelmert(const cs_GeodeticTransformObject_& object) {
    const cs_GeodeticTransform_& definition = object.definition;
    return std::make_unique<Helmert>(helmertKind(definition.method), object.sourceDatum, object.targetDatum,
                                     definition.block.analytical, limitsOf(definition));
}

GxSlotsPtr CS_sevenParamBlockFromDatums(const cs_DatumSetup_& source, const cs_DatumSetup_& target) {
    const SevenParameters &from = source.shift, &to = target.shift;
    AnalyticalBlock block{};
    std::ranges::transform(from.delta, to.delta, block.shift.delta, std::minus());
    std::ranges::transform(from.rotation, to.rotation, block.shift.rotation, std::minus());
    // Dividing the two scale factors gives (1 + from) / (1 + to) - 1, which is this quotient.
    // Scales of 5 and 1 parts per million give 3.999996, not 4.
    block.shift.scale = (from.scale - to.scale) / (1 + to.scale * kPartsPerMillion);
    return std::make_unique<Helmert>(helmertKind(GxMethod::SevenParameter), source, target, block,
                                     IterationLimits{kUsualLimits.errorValue, kUsualLimits.convergenceValue, 20});
}

void checkTranslation(const cs_GeodeticTransform_& definition, ErrorList& errors) {
    checkMagnitudes(definition.block.analytical.shift.delta, {Error::DeltaX, Error::DeltaY, Error::DeltaZ}, errors);
}

void checkHelmert(const cs_GeodeticTransform_& definition, ErrorList& errors) {
    const HelmertKind& kind = helmertKind(definition.method);
    const SevenParameters& shift = definition.block.analytical.shift;
    checkTranslation(definition, errors);
    // Only parameters that the method uses are checked, so leftovers in the other fields do not
    // make a definition fail.
    if (kind.rotation != Rotation::None)
        checkMagnitudes(shift.rotation, {Error::RotationX, Error::RotationY, Error::RotationZ}, errors);
    // The bound keeps the scale factor between 0.998 and 1.002, so the division by it at set-up
    // cannot meet zero.
    if (kind.isScaled) errors.require(std::fabs(shift.scale) <= 2000.0, Error::ShiftScale);
}
