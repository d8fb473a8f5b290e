/*
 * Checks matrices, NURBS curves and surfaces, curves on surfaces and polygon clipping against
 * values that can be worked out by hand. Most surface tests share one sphere, built from two arcs,
 * whose seam and poles are the hard places for a parameter search. The clipping tests reduce each
 * result to a sorted list of signed areas, so they do not depend on the order of contours or on
 * where a contour starts.
 */
#include <ge/HvGeMatrix3d.h>
#include <ge/HvGePolygonClip.h>
#include <ge/HvGeSurfaceCurve2dTo3d.h>
#include <gtest/gtest.h>
#include <root/HvError.h>

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The whole sphere of radius 2: a half circle from pole to pole, turned about z.
HvGeNurbSurface sphere(int properties = HvGeNurbSurface::kRational) {
    const auto equator = HvGeNurbCurve3d::arc({}, {1, 0, 0}, {0, 1, 0}, 2 * kPi);
    // It starts at the south pole, passes (2, 0, 0) and ends at the north pole, so v rises with z.
    const auto meridian = HvGeNurbCurve3d::arc({}, {0, 0, -2}, {2, 0, 0}, kPi);
    HvArray<HvGePoint3d> net;
    HvArray<double> weights;
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 9; ++i) {
            const HvGePoint3d &around = equator.controlPointAt(i), &up = meridian.controlPointAt(j);
            // The meridian's x is the radius at that height. The equator's corner (1, 1, 0) and
            // the meridian's corner (2, 0, -2) give (2, 2, -2), with a weight of 0.707 * 0.707 =
            // 0.5.
            net.append({around.x * up.x, around.y * up.x, up.z});
            weights.append(equator.weightAt(i) * meridian.weightAt(j));
        }
    }
    // Each quarter turn is one unit here, not an angle, so u runs from 0 to 4 and v from 0 to 2.
    const HvGeKnotVector u({0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}), v({0, 0, 0, 1, 1, 2, 2, 2});
    return {2, 2, properties, properties, 9, 5, net, weights, u, v};
}

TEST(Matrix, AppliesItsRightFactorFirstAndInvertsAPerspective) {
    const HvGeMatrix3d turnThenMove =
        HvGeMatrix3d::translation({10, 0, 0}) * HvGeMatrix3d::rotation(kPi / 2, {0, 0, 3});
    // The turn takes (1, 0, 5) to (0, 1, 5), and the move then adds 10 to x. The axis has length 3
    // to show that its length does not matter.
    EXPECT_TRUE((turnThenMove * HvGePoint3d(1, 0, 5)).isEqualTo({10, 1, 5}));

    HvGeMatrix3d projection;
    // The divisor becomes 1 - z / 10, which is 0.5 at z = 5 and so doubles (10, 1, 5).
    projection(3, 2) = -0.1;
    const HvGeMatrix3d all = projection * turnThenMove;
    EXPECT_TRUE((all * HvGePoint3d(1, 0, 5)).isEqualTo({20, 2, 10}));
    EXPECT_TRUE((all.inverse() * HvGePoint3d(20, 2, 10)).isEqualTo({1, 0, 5}));
    // A scaling by zero has no inverse, which shows as a point that is not finite.
    EXPECT_FALSE((HvGeMatrix3d::scaling(1, 0, 1).inverse() * HvGePoint3d(1, 1, 1)).isFinite());
}

TEST(Matrix, KeepsNormalsOutwardUnderStretchingAndMirroring) {
    const HvGeVector3d normal = HvGeMatrix3d::scaling(-2, 1, 1).normalTransform() * HvGeVector3d(1, 1, 0);
    // Normals take the inverse factors: 1 / -2 for x and 1 for y.
    EXPECT_TRUE(normal.normal().isEqualTo(HvGeVector3d(-0.5, 1, 0).normal()));
}

TEST(NurbCurve, EvaluatesUnclampedKnotsWithinTheirRange) {
    const HvGeNurbCurve3d curve(3, HvGeKnotVector({0, 1, 2, 3, 4, 5, 6, 7}),
                                {{0, 0, 0}, {6, 6, 0}, {12, 6, 48}, {18, 0, 0}});
    // With degree 3 and four control points, only the span from the fourth knot to the fifth has a
    // full set of basis functions.
    EXPECT_EQ(curve.startParam(), 3);
    EXPECT_EQ(curve.endParam(), 4);
    // The uniform cubic's weights are 1, 4, 1 sixths at a knot, and 1, 23, 23, 1 forty-eighths between two.
    const HvArray<HvGePoint3d> samples = curve.getSamplePoints(3);
    // For x this is (0 + 4 * 6 + 12) / 6 = 6, and for z it is 48 / 6 = 8.
    EXPECT_TRUE(samples[0].isEqualTo({6, 5, 8}));
    EXPECT_TRUE(samples[1].isEqualTo({9, 5.75, 23}));
    EXPECT_TRUE(samples[2].isEqualTo({12, 5, 32}));
    EXPECT_EQ(curve.evalPoint(99), samples[2]);
    EXPECT_EQ(curve.evalPoint(kNaN), samples[0]);
}

TEST(NurbCurve, FlattensACircleWithinTheDeviationAndTheCap) {
    const HvGePoint3d center(5e5, 6e6, 0);
    const auto circle = HvGeNurbCurve3d::arc(center, {100, 0, 0}, {0, 0, 100}, 2 * kPi);
    const HvArray<HvGePoint3d> polyline = circle.flattened(0.01);
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        EXPECT_NEAR(polyline[i].distanceTo(center), 100, 1e-9);
        // The middle of a chord is where it lies farthest inside the circle.
        EXPECT_NEAR(polyline[i].towards(polyline[i - 1], 0.5).distanceTo(center), 100, 0.0101);
    }
    EXPECT_TRUE(polyline.front().isEqualTo(polyline.back(), 1e-9));
    // Chords of equal length would need about 222 for this deviation; halving may overshoot that
    // by up to a factor of two.
    EXPECT_LT(polyline.size(), 450u);
    // With no deviation allowed, the cap of 1024 segments for each of the four quarters ends the
    // splitting.
    EXPECT_LE(circle.flattened(0).size(), 4 * 1024 + 1u);
}

TEST(NurbCurve, StaysExactUnderAPerspective) {
    const auto arc = HvGeNurbCurve3d::arc({}, {3, 0, 0}, {0, 1, 4}, 4);
    HvGeMatrix3d projection;
    projection(3, 2) = -0.1;
    // The copy is needed because transformBy changes the curve in place, and the original serves
    // for comparison.
    const HvGeNurbCurve3d projected = HvGeNurbCurve3d(arc).transformBy(projection);
    for (const double t : {0.0, 0.7, 2.1, 4.0})
        EXPECT_TRUE(projected.evalPoint(t).isEqualTo(projection * arc.evalPoint(t)));
}

TEST(Nurbs, RefusesWhatCouldNotBeEvaluated) {
    const HvArray<HvGePoint3d> two{{0, 0, 0}, {1, 0, 0}};
    const HvGeKnotVector knots({0, 0, 1, 1});
    EXPECT_THROW(HvGeKnotVector({0, 1, 0.5}), HvError);
    EXPECT_THROW(HvGeKnotVector({0, kNaN}), HvError);
    EXPECT_EQ(HvGeKnotVector({1, 1 - 1e-12})[1], 1);
    for (const int degree : {-1, 0, 2, INT32_MAX}) EXPECT_THROW(HvGeNurbCurve3d(degree, knots, two), HvError);
    // The knot count fits, but the range from the second knot to the third is empty.
    EXPECT_THROW(HvGeNurbCurve3d(1, HvGeKnotVector({0, 1, 1, 2}), two), HvError);
    // Six knots match two points of degree 3, yet the range would run backwards, from 3 to 2.
    EXPECT_THROW(HvGeNurbCurve3d(3, HvGeKnotVector({0, 1, 2, 3, 4, 5}), two), HvError);
    EXPECT_THROW(HvGeNurbCurve3d(1, knots, two, {1.0}), HvError);
    EXPECT_THROW(HvGeNurbCurve3d(1, knots, two, {1.0, 0.0}), HvError);
    EXPECT_THROW(HvGeNurbCurve3d(1, knots, {{0, 0, 0}, {kNaN, 0, 0}}), HvError);
    EXPECT_THROW(HvGeNurbSurface(1, 1, 0, 0, 2, 2, two, {}, knots, knots), HvError);
    // As an unsigned number -2 is huge, and zero knots minus it wraps to 2, just what degree 1
    // asks for. The size comparison in checkKnots is what refuses it.
    EXPECT_THROW(HvGeNurbSurface(1, 1, 0, 0, -2, -1, two, {}, {}, {}), HvError);
}

TEST(NurbSurface, FindsEveryPointOfASphereAgainAtItsSeamAndPolesToo) {
    const HvGeNurbSurface surface = sphere();
    for (const double u : {0.0, 0.001, 0.6, 2.0, 3.3, 3.999}) {
        for (const double v : {0.0, 0.002, 0.5, 1.0, 1.7, 2.0}) {
            const HvGePoint3d p = surface.evalPoint({u, v});
            EXPECT_NEAR(p.asVector().length(), 2, 1e-14);
            // Points are compared, not parameters: at a pole every u gives the same point, and on
            // the seam u = 0 and u = 4 do.
            EXPECT_LE(surface.evalPoint(surface.paramOf(p)).distanceTo(p), gTol) << u << ", " << v;
        }
    }
    // The point lies 3 from the center, so the nearest point of the sphere is two thirds of the
    // way out to it.
    EXPECT_TRUE(surface.evalPoint(surface.paramOf({0, 1.8, 2.4})).isEqualTo({0, 1.2, 1.6}, 1e-6));
    // Without weights, the middle of a quarter of the equator is (1.5, 1.5, 0), at a distance of
    // 2.12.
    EXPECT_GT(sphere(HvGeNurbSurface::kPolynomial).evalPoint({0.5, 1}).asVector().length(), 2.1);
}

TEST(SurfaceCurve, FollowsItsSurface) {
    const HvGeNurbCurve2d diagonal(1, HvGeKnotVector({5, 5, 7, 7}), {{0, 0}, {2, 2}});
    // The samples fall at 5, 6 and 7, which the diagonal maps to (0, 0), (1, 1) and (2, 2): south
    // pole, a quarter turn along the equator, north pole.
    const HvArray<HvGePoint3d> samples = HvGeSurfaceCurve2dTo3d(diagonal, sphere()).getSamplePoints(3);
    EXPECT_TRUE(samples[0].isEqualTo({0, 0, -2}));
    EXPECT_TRUE(samples[1].isEqualTo({0, 2, 0}));
    EXPECT_TRUE(samples[2].isEqualTo({0, 0, 2}));
}

// The area of each contour of the exclusive-or, negative for a hole, smallest first.
std::vector<double> xorAreas(std::vector<gpc_vertex> first, std::vector<gpc_vertex> second) {
    gpc_vertex_list lists[] = {{int(first.size()), first.data()}, {int(second.size()), second.data()}};
    // An empty list becomes a polygon with no contours, as the bool turns into a count of 0 or 1.
    const gpc_polygon subject{!first.empty(), nullptr, &lists[0]}, clip{!second.empty(), nullptr, &lists[1]};
    gpc_polygon result;
    gpc_polygon_clip(GPC_XOR, &subject, &clip, &result);
    std::vector<double> areas;
    for (int c = 0; c < result.num_contours; ++c) {
        const auto [count, p] = result.contour[c];
        double twice = 0;
        for (int i = 0; i < count; ++i) twice += p[i].x * p[(i + 1) % count].y - p[i].y * p[(i + 1) % count].x;
        // The sign comes from the hole flag alone, whichever way the contour turns.
        areas.push_back(std::abs(twice) / (result.hole[c] ? -2 : 2));
    }
    gpc_free_polygon(&result);
    std::ranges::sort(areas);
    return areas;
}

TEST(PolygonClip, MakesRingsAndSplitsBowTies) {
    const std::vector<gpc_vertex> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // The outer contour counts in full, 16 and not 14.5, because the hole is a contour of its own.
    EXPECT_EQ(xorAreas(square, {{1, 1}, {2.5, 1}, {2.5, 2}, {1, 2}}), (std::vector{-1.5, 16.0}));
    // The edges cross at (2, 2), leaving two triangles of base 4 and height 2.
    EXPECT_EQ(xorAreas({}, {{0, 0}, {4, 4}, {4, 0}, {0, 4}}), (std::vector{4.0, 4.0}));
    EXPECT_TRUE(xorAreas(square, square).empty());
    EXPECT_TRUE(xorAreas({}, {}).empty());
    // The NaN vertex is dropped and the far ones are clamped, which leaves one triangle.
    EXPECT_EQ(xorAreas({{0, 0}, {1e300, 0}, {kNaN, 1}, {0, 1e300}}, {}).size(), 1u);
}

}  // namespace
