/*
 * Draws small scenes through a Conveyor and checks the lines and triangles that come out at its
 * far end. Most checks compare a total length or area, seen from above, with a figure worked out
 * by hand; the random ones compare with a second, slower calculation written in the test.
 * Clippers, transforms and the hidden line remover are put between by naming them when the
 * Conveyor is built, in the order in which geometry passes them. Lines held back by the remover
 * come out when process() is called, so lengths are read after it. The random generators start
 * from fixed seeds, which makes each run draw the same shapes.
 */
#include "Conveyor.h"

#include <gi/HvGiHLRemover.h>
#include <gi/HvGiMemoryImage.h>
#include <gi/HvGiOrthoClipper.h>
#include <gi/HvGiPerspectivePreprocessor.h>
#include <gtest/gtest.h>
#include <root/HvError.h>

#include <numbers>
#include <random>

namespace {

using Points = std::vector<HvGePoint3d>;
using FaceList = std::vector<std::int32_t>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr HvCmEntityColor kRed(255, 0, 0), kBlue(0, 0, 255);

// The bits of an index give the corner: bit 0 is x, bit 1 is y and bit 2 is z, so corner 5 is
// (100, 0, 100).
const Points kCubeCorners{{0, 0, 0},   {100, 0, 0},   {0, 100, 0},   {100, 100, 0},
                          {0, 0, 100}, {100, 0, 100}, {0, 100, 100}, {100, 100, 100}};
// Each face is a count followed by that many corner indices. Seen from outside, the six faces turn
// counter-clockwise.
const FaceList kCubeFaces{4, 0, 2, 3, 1, 4, 4, 5, 7, 6, 4, 0, 1, 5, 4, 4, 2, 6, 7, 3, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5};

// A square of side 10 with a hole of side 2.
const Points kFrameCorners{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}};
// A negative count adds a hole to the face before it. The hole turns the same way as the outline
// here, so it is the sign of the count that makes it one. The frame has an area of 100 - 4 = 96
// and edges of 40 + 8 = 48, which later tests build on.
const FaceList kFrameFaces{4, 0, 1, 2, 3, -4, 4, 5, 6, 7};

TEST(Simplifier, FillsEveryKindOfPolygonOnceAndKeepsItsSense) {
    const struct {
        const char* name;
        Points corners;
        // Signed, negative for clockwise. The lobes of the bow-tie turn opposite ways and would
        // cancel to 0; 8 asks for both with one sense. The triangle that is wound twice counts
        // once. A NaN corner that got through would make the sum NaN, which fails the comparison.
        double area;
    } cases[] = {
        {"convex", {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}, {4, 4, 0}, {0, 4, 0}}, 18},
        {"dart", {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {2, 4, 0}}, 6},
        {"clockwise dart", {{0, 0, 0}, {2, 4, 0}, {4, 0, 0}, {2, 1, 0}}, -6},
        {"bow-tie", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}}, 8},
        {"wound twice", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, 2},
        {"in line", {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {2, 2, 0}, {5, 5, 0}}, 0},
        {"not finite", {{0, 0, 0}, {4, 0, 0}, {kNaN, 2, 0}, {4, 4, 0}, {0, 4, 0}}, 0},
        {"two corners", {{0, 0, 0}, {4, 0, 0}}, 0},
    };
    for (const auto& [name, corners, area] : cases) {
        Conveyor conveyor({.renderMode = kFlatShaded});
        conveyor.geometry().polygonProc(corners);
        EXPECT_NEAR(conveyor.area(), area, 1e-6) << name;
    }
}

// Whether no two corners lie at one place and no two edges meet but at the corner they share.
bool isSimple(const Points& corners) {
    // Reduced to -1, 0 or 1, so that the product of two turns is negative just when the points lie
    // on opposite sides.
    const auto turn = [](const HvGePoint3d& a, const HvGePoint3d& b, const HvGePoint3d& c) {
        const double value = (b - a).crossProduct(c - a).z;
        return (value > 0) - (value < 0);
    };
    // Tests only the box around a and b, which decides whether p is on the segment once p is known
    // to be in line with them.
    const auto within = [](const HvGePoint3d& a, const HvGePoint3d& b, const HvGePoint3d& p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
               p.y <= std::max(a.y, b.y);
    };
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (corners[i] == corners[j]) return false;
            const HvGePoint3d &a = corners[i], &b = corners[(i + 1) % n], &c = corners[j], &d = corners[(j + 1) % n];
            // Neighbouring edges share a corner, b if they follow each other, or a if they are the
            // first and the last, which meet where the loop closes.
            if (j == i + 1 || (i == 0 && j == n - 1)) {
                const HvGePoint3d& shared = j == i + 1 ? b : a;
                const HvGePoint3d& from = j == i + 1 ? a : b;
                const HvGePoint3d& to = j == i + 1 ? d : c;
                // Neighbours meet outside their shared corner only if they fold back. From (0,0)
                // to (4,0) and back to (2,0), the arms from the shared corner are (-4,0) and
                // (-2,0), with dot product 8; going straight on gives a negative one and is
                // allowed.
                if (turn(shared, from, to) == 0 && (from - shared).dotProduct(to - shared) > 0) return false;
                continue;
            }
            const int o1 = turn(a, b, c), o2 = turn(a, b, d), o3 = turn(c, d, a), o4 = turn(c, d, b);
            // Each edge has its ends strictly on both sides of the other: a plain crossing. A turn
            // of 0 makes a product 0 and is left to the next test.
            if (o1 * o2 < 0 && o3 * o4 < 0) return false;
            // A corner in line with the other edge and inside its box lies on that edge.
            if ((o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
                (o4 == 0 && within(c, d, b)))
                return false;
        }
    }
    return true;
}

// Stars of random points, combs with level and upright edges, either way round: a simple face of n corners takes n - 2
// triangles that turn as it does and cover it once.
TEST(Simplifier, CutsASimpleFaceIntoTwoTrianglesFewerThanItHasCorners) {
    std::mt19937 random(5);
    // Counts the rounds that were really checked, as tangled shapes are skipped.
    int simple = 0;
    for (int round = 0; round < 300; ++round) {
        Points corners;
        if (round % 3 == 0) {
            // Between 1 and 40 teeth, each of four corners, plus two corners that close the comb
            // along y = 0.
            const int teeth = 1 + round % 40;
            for (int i = 0; i < teeth; ++i) {
                const double height = 2 + static_cast<double>(random() % 5);
                // Teeth are 2 wide and 2 to 6 high, with gaps 2 wide at height 1. Neighbouring
                // teeth may be equally high, which puts several level edges on one row.
                corners.insert(
                    corners.end(),
                    {{4.0 * i, height, 0}, {4.0 * i + 2, height, 0}, {4.0 * i + 2, 1, 0}, {4.0 * i + 4, 1, 0}});
            }
            corners.insert(corners.end(), {{4.0 * teeth, 0, 0}, {0, 0, 0}});
            // The comb was built along its top from left to right, which is clockwise; this makes
            // it counter-clockwise like the stars, so that the reversal in odd rounds gives both
            // senses for both shapes.
            std::ranges::reverse(corners);
        } else {
            std::vector<double> angles(3 + random() % 200);
            for (double& angle : angles) angle = static_cast<double>(random() % 100000) / 100000 * 2 * std::numbers::pi;
            std::ranges::sort(angles);
            // Sorted first, since unique drops only equal neighbours. Two corners at the same
            // angle would lie on one ray from the centre.
            angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
            for (const double angle : angles) {
                const double radius = 1 + static_cast<double>(random() % 1000);
                // Whole coordinates of at most 1000 keep the products in isSimple and in the area
                // below exact.
                corners.emplace_back(std::round(radius * std::cos(angle)), std::round(radius * std::sin(angle)), 0);
            }
        }
        if (round % 2 == 1) std::ranges::reverse(corners);
        double area = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const HvGePoint3d &a = corners[i], &b = corners[(i + 1) % corners.size()];
            // Adds up the signed triangles between the origin and each edge; the sign of the sum
            // tells which way the face turns.
            area += (a.x * b.y - b.x * a.y) / 2;
        }
        // Rounding may put two corners of a star at one place, or make it cross itself.
        if (!isSimple(corners)) continue;
        ++simple;
        Conveyor conveyor({.renderMode = kFlatShaded});
        conveyor.geometry().polygonProc(corners);
        // Corners in line with their neighbours count too, so a triangle may have no area. That is
        // why the check on the turn below accepts 0.
        EXPECT_EQ(conveyor.triangles.size(), corners.size() - 2) << round;
        EXPECT_NEAR(conveyor.area(), area, 1e-9 * std::abs(area)) << round;
        for (const auto& t : conveyor.triangles) {
            const double turn = (t.corners[1] - t.corners[0]).crossProduct(t.corners[2] - t.corners[0]).z;
            ASSERT_GE(turn * area, 0) << round;
        }
    }
    // The hundred combs alone would not reach this, so a good share of the stars has to pass
    // isSimple as well.
    EXPECT_GT(simple, 200);
}

TEST(Simplifier, LeavesHolesOpenInEveryPlaneAndRepeatsTheFaceData) {
    // The first axis leaves the face level, the others tilt it by 1.5 radians, which is almost
    // upright for those that lie in its plane.
    for (const HvGeVector3d& axis : {HvGeVector3d(0, 0, 1), {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {3, 1, 2}}) {
        Conveyor conveyor({.renderMode = kFlatShaded});
        conveyor.pushModelTransform(HvGeMatrix3d::rotation(1.5, axis));
        conveyor.geometry().shellProc({kFrameCorners, kFrameFaces, {}, {std::array{HvGeVector3d::kZAxis}}});
        double area = 0;
        for (const auto& t : conveyor.triangles) {
            // Measured along the triangle's own normal instead of from above, so the tilt does not
            // shrink it. A triangle that turned against its normal would be subtracted, and one
            // without a normal makes value() throw.
            area +=
                (t.corners[1] - t.corners[0]).crossProduct(t.corners[2] - t.corners[0]).dotProduct(t.normal.value()) /
                2;
        }
        EXPECT_NEAR(area, 96, 1e-9);
    }
}

TEST(Simplifier, SurvivesTangledFacesWithCoincidentCorners) {
    std::mt19937 random(1);
    Points grid;
    // Five by five points, 0.1 apart. Most multiples of 0.1 have no exact double, so points in one
    // row or column need not be exactly in line.
    for (int i = 0; i < 25; ++i) grid.emplace_back(i % 5 * 0.1, i / 5 * 0.1, 0);
    for (int round = 0; round < 2000; ++round) {
        FaceList faces;
        // Two faces: nine corners with a hole of four, then twelve corners. Indices are drawn with
        // repeats, so a corner may come up several times in one loop.
        for (const std::int32_t count : {9, -4, 12}) {
            faces.push_back(count);
            for (int i = 0; i < std::abs(count); ++i)
                faces.push_back(static_cast<std::int32_t>(random() % grid.size()));
        }
        Conveyor conveyor({.renderMode = kFlatShaded});
        conveyor.geometry().shellProc({grid, faces});
        // The grid spans 0.4 by 0.4 = 0.16, and each of the two faces may cover it once at most.
        ASSERT_LE(std::abs(conveyor.area()), 2 * 0.16 + 1e-6);
    }
}

// Random faces of up to three loops, rectangles and right triangles with level, upright and diagonal sides: they touch,
// run along each other, nest and cross, and some repeat a corner or have one halfway along a side. Their crossings
// lie on the grid, which rounds none; then faces that add quadrilaterals with corners anywhere, darts and bow-ties
// whose crossings are rounded. At points off every edge, each face is covered once where its rule fills it and
// nowhere else: a face of one loop is filled where it winds at all, one of several where they wind an odd number of
// times.
TEST(Simplifier, FillsEachPointOnceWhereTheLoopsWindByTheFacesRule) {
    std::mt19937 random(7);
    // Whole numbers from 0 to 6.
    const auto coordinate = [&] { return static_cast<double>(random() % 7); };
    for (int round = 0; round < 2000; ++round) {
        Points corners;
        FaceList faces;
        const std::size_t loops = 1 + random() % 3;
        for (std::size_t loop = 0; loop < loops; ++loop) {
            Points shape;
            const double x = coordinate(), y = coordinate();
            // The first thousand rounds keep to shapes whose crossings need no rounding.
            if (round >= 1000 && random() % 2 == 0) {
                shape = {{x, y, 0}};
                for (int i = 0; i < 3; ++i) shape.emplace_back(coordinate(), coordinate(), 0);
            } else if (random() % 2 == 0) {
                // Left and right or top and bottom may fall together, which leaves a rectangle
                // without area.
                const double right = coordinate(), top = coordinate();
                shape = {{x, y, 0}, {right, y, 0}, {right, top, 0}, {x, top, 0}};
            } else {
                const double leg = 1 + coordinate(), across = random() % 2 == 0 ? leg : -leg;
                shape = {{x, y, 0}, {x + across, y, 0}, {x, y + (random() % 2 == 0 ? leg : -leg), 0}};
            }
            if (random() % 2 == 0) std::ranges::reverse(shape);
            const std::size_t at = random() % shape.size();
            // Copies, because the insertions below move the elements of the vector.
            const HvGePoint3d from = shape[at], to = shape[(at + 1) % shape.size()];
            if (random() % 3 == 0) shape.insert(shape.begin() + static_cast<std::ptrdiff_t>(at), from);
            if (random() % 3 == 0) {
                // Halfway along the side from `from` to `to`. If the corner was doubled just
                // before, this lands between the two copies, and the loop runs out to the halfway
                // point, back, and then along the whole side. That detour changes no winding.
                shape.insert(shape.begin() + static_cast<std::ptrdiff_t>(at + 1), from + (to - from) / 2);
            }
            // The minus acts on an unsigned size and wraps round; the cast brings it back as a
            // negative count, 4 as -4.
            faces.push_back(static_cast<std::int32_t>(loop == 0 ? shape.size() : -shape.size()));
            for (const HvGePoint3d& corner : shape) {
                // Each corner gets an index of its own even where two share a place, so
                // coincidence shows only in the coordinates.
                faces.push_back(static_cast<std::int32_t>(corners.size()));
                corners.push_back(corner);
            }
        }
        Conveyor conveyor({.renderMode = kFlatShaded});
        conveyor.geometry().shellProc({corners, faces});

        // Twice the signed area of a, b and the point: positive where the point lies left of the
        // way from a to b.
        const auto turn = [](const HvGePoint3d& a, const HvGePoint3d& b, double x, double y) {
            return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        };
        for (int i = 0; i < 28 * 28; ++i) {
            // Off every line through two corners of the grid, and the halves between them.
            const double x = i % 28 * 0.25 - 0.5 + 0.0011, y = i / 28 * 0.25 - 0.5 + 0.0017;
            int winding = 0, odd = 0;
            // Steps from one count to the next over the indices between them.
            for (std::size_t at = 0; at < faces.size(); at += std::abs(faces[at]) + 1) {
                const std::span<const std::int32_t> loop(&faces[at + 1], std::abs(faces[at]));
                int wound = 0;
                for (std::size_t k = 0; k < loop.size(); ++k) {
                    const HvGePoint3d &a = corners[loop[k]], &b = corners[loop[(k + 1) % loop.size()]];
                    // Counts the edges that cross the ray to the right of the point, upwards as +1.
                    if (a.y <= y && b.y > y && turn(a, b, x, y) > 0) ++wound;
                    if (b.y <= y && a.y > y && turn(a, b, x, y) < 0) --wound;
                }
                winding += wound;
                // Adds parities: the total is odd just when an odd number of the loops wind an odd
                // number of times.
                odd ^= wound & 1;
            }
            // A point wound twice by a single loop is filled; wound once by each of two loops, it
            // is not.
            const bool filled = loops == 1 ? winding != 0 : odd != 0;
            int covering = 0;
            for (const auto& t : conveyor.triangles) {
                const double a = turn(t.corners[0], t.corners[1], x, y), b = turn(t.corners[1], t.corners[2], x, y),
                             c = turn(t.corners[2], t.corners[0], x, y);
                // Accepts either sense, with the point strictly inside. A triangle without area
                // covers nothing, as its three turns cannot share a sign.
                covering += (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
            }
            // A count rather than a yes or no, so that overlapping triangles fail as well as gaps.
            ASSERT_EQ(covering, filled ? 1 : 0) << "round " << round << " at " << x << ", " << y;
        }
    }
}

// Faces whose edges cross between the points of the grid, so that each crossing is rounded, and loops that meet
// along a row where edges of opposite senses cancel at a corner: the area is that of the region that the face's rule
// fills.
TEST(Simplifier, FillsTangledFacesByTheirRule) {
    // Visits every step-th of the corners on a circle: ring(5, 2, 1) goes 0, 2, 4, 1, 3. ring(10,
    // 4, 1) goes 0, 4, 8, 2, 6 and then round again, the same pentagram twice. The remainder is
    // taken before the angle, so a corner visited again has exactly the same coordinates.
    const auto ring = [](int corners, int step, double radius) {
        Points points;
        for (int i = 0; i < corners; ++i) {
            const double angle = 2 * std::numbers::pi * (i * step % corners) / corners;
            points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
        }
        return points;
    };
    // A zigzag band that crosses itself once between each two teeth.
    Points ribbon;
    // One zigzag out and the opposite one back cross in the middle of each unit of x and leave two
    // triangles of 1/4 there: 400 * 1/2 = 200.
    for (int i = 0; i <= 400; ++i) ribbon.emplace_back(i, i % 2 == 0 ? 0 : 1, 0);
    for (int i = 400; i >= 0; --i) ribbon.emplace_back(i, i % 2 == 0 ? 1 : 0, 0);
    // Twenty thin bow-ties side by side on the same rows.
    Points bowTies;
    FaceList bowTieFaces;
    for (int i = 0; i < 20; ++i) {
        // Only the first count is positive, so the twenty loops make one face.
        bowTieFaces.insert(bowTieFaces.end(), {i == 0 ? 4 : -4, 4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3});
        // Two triangles with an upright base of 7 and a height of 1, which makes 7 for each
        // bow-tie. They are 2 wide and 3 apart, so they do not touch.
        bowTies.insert(bowTies.end(), {{3.0 * i, 0, 0}, {3.0 * i + 2, 7, 0}, {3.0 * i + 2, 0, 0}, {3.0 * i, 7, 0}});
    }
    // Builds a face whose first loop is the outline and whose others are holes, over corners in
    // running order: {4, 4} gives 4, 0, 1, 2, 3, -4, 4, 5, 6, 7.
    const auto loopsOf = [](std::initializer_list<std::size_t> sizes) {
        FaceList faces;
        std::int32_t next = 0;
        for (const std::size_t size : sizes) {
            faces.push_back(static_cast<std::int32_t>(faces.empty() ? size : -size));
            for (std::size_t i = 0; i < size; ++i) faces.push_back(next++);
        }
        return faces;
    };
    // The squares of 9 share a square of 4, which winds twice and stays open: 9 + 9 - 2 * 4 = 10.
    // Where one turns the other way the shared part winds 0 times, and the area is the same.
    const Points squares{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {1, 1, 0}, {4, 1, 0}, {4, 4, 0}, {1, 4, 0}};
    // A pentagram is ten triangles between the centre, a tip and the corner of the inner pentagon beside it.
    const double inner = std::cos(2 * std::numbers::pi / 5) / std::cos(std::numbers::pi / 5);
    // Counts the pentagon in the middle once, though the star winds twice round it.
    const double pentagram = 5 * inner * std::sin(std::numbers::pi / 5);
    const struct {
        const char* name;
        Points corners;
        // Empty for a single loop, which is then drawn as a polygon.
        FaceList faces;
        double area;
    } cases[] = {
        {"figure eight", {{0, 0, 0}, {3, 2, 0}, {3, 0, 0}, {0, 2, 0}}, {}, 3},
        {"pentagram", ring(5, 2, 1), {}, pentagram},
        {"pentagram wound twice", ring(10, 4, 1), {}, pentagram},
        {"squares, odd windings", squares, loopsOf({4, 4}), 10},
        {"squares, one the other way",
         {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {1, 1, 0}, {1, 4, 0}, {4, 4, 0}, {4, 1, 0}},
         loopsOf({4, 4}),
         10},
        {"ribbon", ribbon, {}, 200},
        {"bow-ties on the same rows", bowTies, bowTieFaces, 20 * 7},
        {"edges that cancel at a corner",
         {{4, 0, 0},
          {18, 14, 0},
          {4, 14, 0},
          {6, 16, 0},
          {10, 16, 0},
          {10, 15, 0},
          {10, 14, 0},
          {6, 14, 0},
          {10, 22, 0},
          {18, 14, 0},
          {10, 14, 0}},
         loopsOf({3, 5, 3}),
         98 + 8 + 32},
        {"crossing at a corner", {{0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {4, 4, 0}, {0, 4, 0}, {2, 2, 0}}, {}, 8},
        {"edges along each other",
         {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}},
         {},
         7},
    };
    for (const auto& [name, corners, faces, area] : cases) {
        Conveyor conveyor({.renderMode = kFlatShaded});
        if (faces.empty()) {
            conveyor.geometry().polygonProc(corners);
        } else {
            conveyor.geometry().shellProc({corners, faces});
        }
        // Without its sign, since these cases fix only how much is filled and not which way the
        // triangles turn.
        EXPECT_NEAR(std::abs(conveyor.area()), area, 1e-6 * area) << name;
    }
}

// A star of 301 points that joins every 150th: each edge crosses almost every other, far more often than a face of its
// size may, and it is not drawn; one that joins every 2nd is.
TEST(Simplifier, LeavesOutAFaceThatCrossesItselfTooOften) {
    // A star of n points that joins every k-th has n * (k - 1) crossings: 301 * 149 = 44849 for
    // the first and 301 for the second.
    for (const int step : {150, 2}) {
        Points star;
        for (int i = 0; i < 301; ++i) {
            const double angle = 2 * std::numbers::pi * (i * step % 301) / 301;
            star.emplace_back(1000 * std::cos(angle), 1000 * std::sin(angle), 0);
        }
        Conveyor conveyor({.renderMode = kFlatShaded});
        conveyor.geometry().polygonProc(star);
        EXPECT_EQ(conveyor.triangles.empty(), step == 150) << step;
    }
}

// A tangled face that is almost a line, whose crossings lie almost in one point.
TEST(Simplifier, SurvivesATangledFaceThatIsAlmostALine) {
    // Five places along a steep line, each taken five times with shifts of about 1e-16 in y, close
    // to or below what a double can resolve there.
    Points sliver;
    for (int i = 0; i < 25; ++i)
        sliver.emplace_back(i % 5 * 0.1, i % 5 * 0.1 * (2833767077 * 1e-9) + i / 5 * 0.1 * 1e-15, 0);
    // Ten corners and a hole of 21, with many repeats, among them corner 19 three times in a row.
    const FaceList faces{10, 22, 10, 8,  11, 22, 10, 23, 12, 14, 0,  -21, 10, 2,  5,  3, 18,
                         0,  16, 15, 14, 13, 4,  3,  22, 11, 16, 19, 19,  19, 20, 18, 10};
    Conveyor conveyor({.renderMode = kFlatShaded});
    conveyor.geometry().shellProc({sliver, faces});
    EXPECT_NEAR(conveyor.area(), 0, 1e-12);
}

TEST(Simplifier, DrawsEachVisibleEdgeOnceUnlessFacesAreWanted) {
    const Points grid{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 10, 0}, {1, 10, 0}, {2, 10, 0}};
    const FaceList quads{4, 0, 1, 4, 3, 4, 1, 2, 5, 4};
    Conveyor conveyor({});
    conveyor.geometry().shellProc({grid, quads});
    // Three uprights of 10 and four level edges of 1. The upright that both quads share would
    // bring the sum to 44 if it were drawn for each.
    EXPECT_EQ(conveyor.length(), 34);

    conveyor.lines.clear();
    // One flag for each edge of each face, so the shared upright has two, both 0 here. Together
    // with the edge from 0 to 1 it drops out: 34 - 10 - 1 = 23.
    conveyor.geometry().shellProc({grid, quads, {std::vector<std::uint8_t>{0, 0, 1, 1, 1, 1, 1, 0}}});
    // A mesh has one flag for each of its seven edges. Again one long and one short edge are
    // hidden, so this adds another 23.
    conveyor.geometry().meshProc({2, 3, grid, {std::vector<std::uint8_t>{0, 1, 1, 1, 1, 0, 1}}});
    EXPECT_EQ(conveyor.length(), 2 * 23);

    conveyor.lines.clear();
    // Asks for faces although the render mode is still the default; triangles then take the place
    // of the edges.
    conveyor.subEntityTraits().setFillType(kHvGiFillAlways);
    conveyor.geometry().meshProc({2, 3, grid});
    EXPECT_EQ(conveyor.area(), 20);
    EXPECT_TRUE(conveyor.lines.empty());
}

TEST(Simplifier, ResolvesVertexColoursThroughThePalette) {
    Conveyor conveyor({.palette = {0, kBlue.colorRef()}, .renderMode = kFlatShaded});
    // An index inside the palette, a direct colour, and an index past the palette's two entries,
    // which is expected to come out as plain green.
    const std::array colors{HvCmEntityColor::fromIndex(1), kRed, HvCmEntityColor::fromIndex(3)};
    conveyor.geometry().shellProc(
        {HvGiPoints(kCubeCorners).first(3), FaceList{3, 0, 1, 2}, {}, {}, {.trueColors = colors}});
    EXPECT_EQ(conveyor.triangles.at(0).colors, (std::vector{kBlue, kRed, HvCmEntityColor(0, 255, 0)}));
}

TEST(Simplifier, PlacesAnImageByTheCentreOfItsFirstTexel) {
    const auto image = HvGiMemoryImage::create({.pixelWidth = 20, .pixelHeight = 10});
    Conveyor conveyor({});
    // The vectors are the steps from one texel to the next, so 20 by 10 texels cover 40 by 30.
    conveyor.geometry().rasterImageProc({{100, 200, 0}, {2, 0, 0}, {0, 3, 0}, image});
    EXPECT_EQ(conveyor.area(), 40 * 30);
    // Half a step along both vectors from the image's corner: 100 + 2 / 2 and 200 + 3 / 2.
    EXPECT_EQ(conveyor.triangles.at(0).texelToSpace * HvGePoint3d::kOrigin, HvGePoint3d(101, 201.5, 0));
    EXPECT_FALSE(conveyor.hasTexture);
}

TEST(Simplifier, EndsATextureAlsoWhenDrawingItFails) {
    // Throws from inside the drawing, after the texture was begun and before it would normally
    // end.
    struct FailingConveyor : Conveyor {
        using Conveyor::Conveyor;
        void triangleOut(std::span<const std::int32_t, 3>, const HvGeVector3d*) override {
            throw HvError(eOutOfMemory);
        }
    } conveyor(HvGiViewState{});
    const auto image = HvGiMemoryImage::create({.pixelWidth = 2, .pixelHeight = 2});
    EXPECT_THROW(conveyor.geometry().rasterImageProc({.image = image}), HvError);
    // Shows that the texture had been set up before the error, so the flag below was really
    // cleared and not just never set.
    EXPECT_EQ(conveyor.textureImage, image);
    EXPECT_FALSE(conveyor.hasTexture);
}

// The farthest that the curve, as the device shows it, strays from the polylines that stand for it.
double strayFrom(const Conveyor& conveyor, const HvGeNurbCurve3d& curve, const HvGeMatrix3d& toDevice) {
    double farthest = 0;
    for (const HvGePoint3d& sample : curve.getSamplePoints(2000)) {
        const HvGePoint2d p = (toDevice * sample).xy();
        // With no polyline to measure against this stays infinite, and the limits in the tests
        // fail instead of passing on an empty drawing.
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto& [points, color] : conveyor.lines) {
            for (std::size_t i = 1; i < points.size(); ++i) {
                const HvGePoint2d from = points[i - 1].xy();
                const HvGeVector2d along = points[i].xy() - from;
                // Where the foot of the perpendicular falls along the segment, held between its
                // ends so that the distance is to the segment and not to the line through it.
                const double share = std::clamp((p - from).dotProduct(along) / along.dotProduct(along), 0.0, 1.0);
                nearest = std::min(nearest, p.distanceTo(from + along * share));
            }
        }
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

// A circle close to the camera, five times as large as at the target.
TEST(Simplifier, FlattensCurvesToWithinHalfAPixelOnTheDevice) {
    HvGeMatrix3d projection;
    // Divides by 1 - z / 500, which is 0.2 at z = 400. The circle of radius 20 has a radius of 100
    // on the device.
    projection(3, 2) = -1.0 / 500;
    const HvGeNurbCurve3d circle = HvGeNurbCurve3d::arc({0, 0, 400}, {20, 0, 0}, {0, 20, 0}, 2 * std::numbers::pi);
    HvGiPerspectivePreprocessor preprocessor;
    HvGiXform xform;
    xform.setTransform(projection);
    for (const bool isPrepared : {false, true}) {
        preprocessor.enable(isPrepared);
        // The view state names the same projection that the last node applies. The curve passes
        // the preprocessor first, so that node meets it before the transform.
        Conveyor conveyor({.eyeToDevice = projection}, {&preprocessor, &xform});
        conveyor.geometry().nurbsProc(circle);
        EXPECT_LT(strayFrom(conveyor, circle, projection), 0.5) << isPrepared;
        // Keeps the precision from being bought with needless points: about 32 chords hold a
        // circle of radius 100 to within half a pixel.
        EXPECT_LT(conveyor.lines.at(0).points.size(), 200u) << isPrepared;
    }
    Conveyor plain({});
    plain.geometry().nurbsProc(circle);
    EXPECT_LT(strayFrom(plain, circle, HvGeMatrix3d::kIdentity), 0.5);
}

// Whatever the transform, and a mirror among them.
TEST(Vectorizer, KeepsNormalsAtRightAnglesToTheirFaces) {
    const HvGeVector3d normal = HvGeVector3d(1, 1, 0).normal();
    const std::array normals{normal, normal, normal};
    // Turns counter-clockwise about (1, 1, 0), in agreement with the normals given.
    const Points corners{{0, 0, 0}, {0, 0, 1}, {1, -1, 0}};
    const FaceList face{3, 0, 1, 2};
    const HvGiShell triangle{corners, face, {}, {{&normal, 1}}, {.normals = normals}};
    const struct {
        HvGeMatrix3d transform;
        // Which way the drawn corners turn about the transformed normal. The mirror takes the
        // corners to (0,0,0), (0,0,1), (-1,-3,0), whose cross product is (3, -1, 0), while the
        // normal that stays on its side of the face points along (-3, 1, 0); hence -1.
        double turn;
    } cases[] = {{HvGeMatrix3d::scaling(2, 1, 1) * HvGeMatrix3d::rotation(0.3, {1, 2, 3}), 1},
                 {HvGeMatrix3d::scaling(-1, 3, 1), -1}};
    for (const auto& [transform, turn] : cases) {
        Conveyor conveyor({.renderMode = kFlatShaded});
        conveyor.pushModelTransform(transform);
        conveyor.geometry().shellProc(triangle);
        // The names follow the order of the fields in Triangle.
        const auto& [drawn, colors, vertexNormals, faceNormal, texelToSpace] = conveyor.triangles.at(0);
        const HvGeVector3d expected = (drawn[1] - drawn[0]).crossProduct(drawn[2] - drawn[0]).normal() * turn;
        EXPECT_TRUE(faceNormal.value().isEqualTo(expected, 1e-12)) << turn;
        // Checked before the loop, which would pass without a word on an empty list.
        ASSERT_EQ(vertexNormals.size(), 3u);
        for (const HvGeVector3d& n : vertexNormals) EXPECT_TRUE(n.isEqualTo(expected, 1e-12)) << turn;
    }
}

TEST(Vectorizer, RefusesListsThatDoNotFitTogether) {
    Conveyor conveyor({});
    // In turn: a list that ends before its count is met, a corner past the last, a negative
    // corner, a hole without a face before it, and a count whose negation does not fit into 32
    // bits.
    for (const FaceList& faces : {FaceList{3, 0, 1}, {3, 0, 1, 8}, {3, 0, -1, 2}, {-3, 0, 1, 2}, {1, 0, INT32_MIN}}) {
        EXPECT_THROW(conveyor.geometry().shellProc({kCubeCorners, faces}), HvError);
    }
    // One colour for eight corners.
    EXPECT_THROW(conveyor.geometry().shellProc({kCubeCorners, kCubeFaces, {}, {}, {.trueColors = {&kRed, 1}}}),
                 HvError);
    // Three by three needs nine corners, and there are eight.
    EXPECT_THROW(conveyor.geometry().meshProc({3, 3, kCubeCorners}), HvError);
    // The product of the two is 8 and matches the corners, so only a look at the signs can refuse
    // it.
    EXPECT_THROW(conveyor.geometry().meshProc({-2, -4, kCubeCorners}), HvError);
}

TEST(Clipper, CutsPolylinesIntoThePiecesBetweenThePlanes) {
    HvGiOrthoClipper clipper;
    // Keeps z from -1 to 1, both included: the point at z = 1 below stays.
    clipper.setClipPlanes(true, -1, true, 1);
    Conveyor conveyor({}, {&clipper});
    // The first segment climbs from z = -2 to 2 and is inside from x = 1 to 3. The next lies
    // wholly above. The third comes down through z = 1 at x = 6 and runs on unbroken into the
    // last, so the two make one polyline.
    conveyor.geometry().polylineProc(Points{{0, 0, -2}, {4, 0, 2}, {5, 0, 2}, {7, 0, 0}, {9, 0, 0}});
    conveyor.geometry().polypointProc(Points{{1, 1, 5}, {2, 2, 1}}, 0);
    ASSERT_EQ(conveyor.lines.size(), 3u);
    EXPECT_EQ(conveyor.lines[0].points, (Points{{1, 0, -1}, {3, 0, 1}}));
    EXPECT_EQ(conveyor.lines[1].points, (Points{{6, 0, 1}, {7, 0, 0}, {9, 0, 0}}));
    // A point comes out as a polyline whose two ends coincide.
    EXPECT_EQ(conveyor.lines[2].points, (Points{{2, 2, 1}, {2, 2, 1}}));
}

TEST(Clipper, CutsFacesAndImagesWithoutAddingEdges) {
    HvGiOrthoClipper clipper;
    // No lower plane; z above 5 is cut away.
    clipper.setClipPlanes(false, 0, true, 5);
    Conveyor conveyor({}, {&clipper});
    // Sends x along (1, 0, 1), so z equals x and the cut runs across the middle of the frame at x
    // = 5. Lengths and areas seen from above stay those of the flat frame.
    conveyor.pushModelTransform(HvGeMatrix3d().setCoordSystem({}, {1, 0, 1}, {0, 1, 0}, {0, 0, 1}));
    const std::vector colors{kRed, kBlue, kBlue, kRed, kRed, kRed, kRed, kRed};
    const HvGiShell frame{kFrameCorners, kFrameFaces, {}, {}, {.trueColors = colors}};
    conveyor.geometry().shellProc(frame);
    // The outline keeps 5 + 5 + 10 and the hole, cut in its middle, 1 + 1 + 2. The cut itself
    // would have added 8 more.
    EXPECT_NEAR(conveyor.length(), 20 + 4, 1e-12);

    conveyor.subEntityTraits().setFillType(kHvGiFillAlways);
    conveyor.geometry().shellProc(frame);
    EXPECT_NEAR(conveyor.area(), 48, 1e-12);
    // The cut halves the edges between red corners at x = 0 and blue ones at x = 10, so a new
    // corner there has the mean of both colours, rounded up from 127.5.
    EXPECT_TRUE(std::ranges::any_of(conveyor.triangles, [](const auto& t) {
        return std::ranges::count(t.colors, HvCmEntityColor(128, 0, 128)) > 0;
    }));

    conveyor.triangles.clear();
    // Left at its default place the image has texels of one unit, and 5 of its 20 columns remain:
    // 5 * 10.
    conveyor.geometry().rasterImageProc({.image = HvGiMemoryImage::create({.pixelWidth = 20, .pixelHeight = 10})});
    EXPECT_NEAR(conveyor.area(), 50, 1e-12);
}

// A slope from z = 0 to z = 10 along x, cut at z = 5.
TEST(Clipper, CutsMeshesAndCurvesAsItCutsTheirPieces) {
    HvGiOrthoClipper clipper;
    clipper.setClipPlanes(false, 0, true, 5);
    Conveyor conveyor({}, {&clipper});
    const Points corners{{0, 0, 0}, {10, 0, 10}, {0, 10, 0}, {10, 10, 10}};
    const HvGiMesh slope{2, 2, corners};
    conveyor.geometry().meshProc(slope);
    EXPECT_NEAR(conveyor.length(), 5 + 5 + 10, 1e-12);
    conveyor.subEntityTraits().setFillType(kHvGiFillAlways);
    conveyor.geometry().meshProc(slope);
    EXPECT_NEAR(conveyor.area(), 50, 1e-12);

    // A circle of radius 10 as seen from above, of which z = 10 sin a keeps 240 degrees.
    conveyor.lines.clear();
    conveyor.geometry().nurbsProc(HvGeNurbCurve3d::arc({}, {10, 0, 0}, {0, 10, 10}, 2 * std::numbers::pi));
    // The tolerance leaves room for the chords, which are a little shorter than the arc.
    EXPECT_NEAR(conveyor.length(), 2 * std::numbers::pi * 10 * 2 / 3, 0.5);
    for (const auto& line : conveyor.lines) {
        EXPECT_TRUE(std::ranges::all_of(line.points, [](const HvGePoint3d& p) { return p.z <= 5; }));
    }
}

TEST(Perspective, PreparesAnImageOnceForAllItsPieces) {
    HvGiPerspectivePreprocessor preprocessor;
    preprocessor.enable(true);
    Conveyor conveyor({}, {&preprocessor});
    const auto darkHighColor = HvGiMemoryImage::create({.pixelWidth = 4, .pixelHeight = 2, .colorDepth = 16});
    // A brightness other than the default gives the preprocessor something to work into the image.
    conveyor.geometry().rasterImageProc({.image = darkHighColor, .style = {.brightness = 100}});
    EXPECT_EQ(conveyor.triangles.size(), 2u);
    // The texture is a new image, already brightened, in 24 bits. Its style then has to ask for no
    // further change, or the brightness would be applied twice.
    ASSERT_NE(conveyor.textureImage, darkHighColor);
    EXPECT_EQ(conveyor.textureImage->colorDepth(), 24u);
    EXPECT_EQ(conveyor.textureImage->scanLines()[0], 255);
    EXPECT_FALSE(conveyor.textureStyle.changesColors());

    // Only the device knows the two colours of a 1-bit image.
    const auto bitonal = HvGiMemoryImage::create({.pixelWidth = 4, .pixelHeight = 2, .colorDepth = 1});
    conveyor.geometry().rasterImageProc({.image = bitonal, .style = {.brightness = 100}});
    EXPECT_EQ(conveyor.textureImage, bitonal);
    EXPECT_EQ(conveyor.textureStyle.brightness, 100);
}

TEST(Perspective, KeepsEveryTexelOfAnImageWithinAPixel) {
    HvGeMatrix3d projection;
    projection(3, 2) = -1.0 / 500;
    HvGiPerspectivePreprocessor preprocessor;
    preprocessor.enable(true);
    HvGiXform xform;
    xform.setTransform(projection);
    Conveyor conveyor({.eyeToDevice = projection}, {&preprocessor, &xform});
    const auto image = HvGiMemoryImage::create({.pixelWidth = 100, .pixelHeight = 50});
    // The lower edge lies at z = 100, where the divisor is 0.8, and the upper one at z = 100 - 50
    // * 12 = -500, where it is 2. The width of 400 becomes 500 and 200; y = -100 and 50 become
    // -125 and 25.
    const HvGiPlacedImage placed{{-200, -100, 100}, {4, 0, 0}, {0, 3, -12}, image};
    conveyor.geometry().rasterImageProc(placed);

    // A trapezium with sides 500 and 200, from y = -125 to 25.
    EXPECT_NEAR(conveyor.area(), 350 * 150, 1e-6);
    // Fewer than the 5000 texels, so the image is not simply cut up texel by texel.
    EXPECT_LT(conveyor.triangles.size(), 1000u);
    for (const auto& t : conveyor.triangles) {
        // The centre of the triangle: halfway between two corners, then a third of the way to the
        // last.
        const HvGePoint3d middle = t.corners[0].towards(t.corners[1], 0.5).towards(t.corners[2], 1.0 / 3);
        const HvGePoint3d texel = t.texelToSpace.inverse() * middle;
        // Projects the texel's true place and compares it with where the flat triangle shows it.
        // Rows count in opposite directions in the two calls, so row 0 of one is row 49 of the
        // other.
        ASSERT_LT((projection * placed.pointAt({texel.x, 49 - texel.y})).xy().distanceTo(middle.xy()), 1);
    }
}

class HiddenLines : public testing::Test {
protected:
    HiddenLines() { remover.enable(true); }

    // Declared before the conveyor, which takes its address and is therefore built after it and
    // destroyed before it.
    HvGiHLRemover remover;
    Conveyor conveyor{{.renderMode = kHiddenLine}, {&remover}};
};

// Seen from a corner, the three hidden edges lie exactly behind the seams of the visible faces.
TEST_F(HiddenLines, LeaveNineEdgesOfACube) {
    const HvGeVector3d z = HvGeVector3d(1, 1, 1).normal(), x = z.perpVector();
    // The frame's z axis runs along the cube's diagonal; its inverse turns that diagonal towards
    // the viewer.
    conveyor.pushModelTransform(HvGeMatrix3d().setCoordSystem({}, x, z.crossProduct(x), z).inverse());
    conveyor.geometry().shellProc({kCubeCorners, kCubeFaces});
    // The edges are held back until process(), as a face that hides them may still come.
    EXPECT_TRUE(conveyor.lines.empty());
    remover.process();
    // A second call has nothing left to draw; otherwise the length would double.
    remover.process();
    // Each edge makes an angle with the view whose cosine is 1 / sqrt(3), so sqrt(1 - 1 / 3) of
    // its 100 is seen.
    EXPECT_NEAR(conveyor.length(), 9 * 100 * std::sqrt(2.0 / 3), 1e-9);
    EXPECT_TRUE(conveyor.triangles.empty());
}

TEST_F(HiddenLines, ShowThroughHolesWithTheirOwnTraits) {
    conveyor.subEntityTraits().setTrueColor(kRed);
    // One unit below the frame and across its middle: seen for 5 on either side and for 2 through
    // the hole, 12 in all.
    conveyor.geometry().polylineProc(Points{{-5, 5, -1}, {15, 5, -1}});
    // The first point lies behind the frame, the second shows through the hole, and the third is
    // not finite and is left out.
    conveyor.geometry().polypointProc(Points{{1, 1, -1}, {5, 5, -1}, {kNaN, 0, 0}}, 3);
    conveyor.subEntityTraits().setTrueColor(kBlue);
    conveyor.geometry().shellProc({kFrameCorners, kFrameFaces});
    remover.process();

    EXPECT_NEAR(conveyor.length(), 12 + 48, 1e-4);
    std::vector<HvCmEntityColor> colors;
    for (const auto& line : conveyor.lines) colors.push_back(line.color);
    // Three pieces of the line and one point in red, then the outline and the hole in blue: each
    // keeps the colour set when it was drawn, although output comes much later.
    EXPECT_EQ(colors, (std::vector{kRed, kRed, kRed, kRed, kBlue, kBlue}));
    EXPECT_EQ(conveyor.lines.at(3).points[0], HvGePoint3d(5, 5, -1));
}

// An edge where a wall meets a floor that the model puts a hair above the wall's foot still shows; one farther behind
// than a fraction of a pixel is hidden.
TEST_F(HiddenLines, KeepEdgesWithinAFractionOfAPixelBehindAFace) {
    conveyor.geometry().shellProc({kFrameCorners, kFrameFaces});
    // Only 0.1 behind the frame, so its whole length of 20 shows.
    conveyor.geometry().polylineProc(Points{{-5, 5, -0.1}, {15, 5, -0.1}});
    // Passes beside the hole at y = 3, so only the 5 on either side of the frame are left.
    conveyor.geometry().polylineProc(Points{{-5, 3, -1}, {15, 3, -1}});
    remover.process();
    EXPECT_NEAR(conveyor.length(), 48 + 20 + 10, 1e-4);
}

TEST_F(HiddenLines, TakeAMeshForItsFacesAndItsEdges) {
    conveyor.geometry().meshProc({2, 2, Points{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}});
    conveyor.geometry().polylineProc(Points{{-5, 5, -1}, {15, 5, -1}});
    remover.process();
    // The four sides of the mesh, and 5 of the line on either side.
    EXPECT_NEAR(conveyor.length(), 40 + 10, 1e-4);
}

// A star of many points on a slanted plane falls into long slivers that cross each other's boxes. It shows all of its
// own edges, hides a line a pixel behind it, and a line a pixel in front of it where a triangle raised a little more
// lies over that, and shows the rest.
TEST_F(HiddenLines, TellAFaceOfThinTrianglesFromWhatLiesAroundIt) {
    // A point of the plane z = 0.3x - 0.2y, raised by lift towards the viewer.
    const auto onSlant = [](double x, double y, double lift) { return HvGePoint3d(x, y, 0.3 * x - 0.2 * y + lift); };
    constexpr int kCorners = 4000;
    Points star;
    FaceList face{kCorners};
    for (int i = 0; i < kCorners; ++i) {
        const double angle = 2 * M_PI * i / kCorners, radius = i % 2 == 0 ? 1000 : 500;
        star.push_back(onSlant(radius * std::cos(angle), radius * std::sin(angle), 0));
        face.push_back(i);
    }
    double perimeter = 0;
    for (int i = 0; i < kCorners; ++i) perimeter += star[i].xy().distanceTo(star[(i + 1) % kCorners].xy());
    conveyor.geometry().shellProc({star, face});

    const Points raised{onSlant(-200, 100, 3), onSlant(200, 100, 3), onSlant(0, 300, 3)};
    conveyor.geometry().shellProc({raised, FaceList{3, 0, 1, 2}});
    // Stays within 300 of the centre, where the star reaches at least 500 less a little between
    // corners, so the line is hidden from end to end.
    conveyor.geometry().polylineProc(Points{onSlant(-300, 0, -1), onSlant(300, 0, -1)});
    conveyor.geometry().polylineProc(Points{onSlant(-400, 150, 1), onSlant(400, 150, 1)});
    remover.process();

    // Between x = -150 and 150 the second line lies under the raised triangle.
    EXPECT_NEAR(conveyor.length(), perimeter + 400 + 2 * std::hypot(200, 200) + 800 - 300, 1e-4);
}

// A flat face of many corners is taken whole, by its outline; a bent one is not. Either way the lines left in sight are
// those that its triangles, drawn one by one, leave.
TEST_F(HiddenLines, HideBehindALargeFaceAsBehindItsTriangles) {
    const auto onSlant = [](double x, double y, double lift) { return HvGePoint3d(x, y, 0.3 * x - 0.2 * y + lift); };
    Points corners;
    FaceList faces;
    // The sign of `sense` sets both the direction of the corners and whether the count starts a
    // face or a hole. `bend` lifts the corners by the square of x, which takes them out of one
    // plane.
    const auto addLoop = [&](int count, double outer, double inner, double sense, HvGeVector2d shift, double bend) {
        faces.push_back(sense > 0 ? count : -count);
        for (int i = 0; i < count; ++i) {
            const double angle = sense * 2 * M_PI * i / count, radius = i % 2 == 0 ? outer : inner;
            const double x = radius * std::cos(angle), y = radius * std::sin(angle);
            faces.push_back(static_cast<std::int32_t>(corners.size()));
            corners.push_back(onSlant(x + shift.x, y + shift.y, bend * x * x));
        }
    };
    addLoop(400, 1000, 500, 1, {}, 0);
    addLoop(100, 300, 150, -1, {}, 0);
    // A second face to the right of the first, clear of it. At x = 200 the bend lifts it by 40.
    addLoop(100, 200, 190, 1, {1500, 0}, 1e-3);
    // Hides the edges of the faces, so that the lengths compared come from the separate lines
    // alone. The triangles' inner edges could not be matched otherwise.
    const std::vector<std::uint8_t> unseen(corners.size(), 0);

    std::mt19937 random(3);
    const auto within = [&](double from, double to) { return from + (to - from) * (random() / 0x1p32); };
    std::vector<Points> lines;
    for (int i = 0; i < 300; ++i) {
        // Ends lie up to 3 above or below the slanted plane, so many lines pass through the flat
        // face and are hidden on one side only.
        const auto end = [&] { return onSlant(within(-1200, 1800), within(-1200, 1200), within(-3, 3)); };
        lines.push_back({end(), end()});
    }
    // Draws the outlines as lines too, where a face must not hide what lies on its own border. The
    // first corner is repeated to close each loop.
    for (std::size_t at = 0; at < faces.size(); at += std::abs(faces[at]) + 1) {
        Points& outline = lines.emplace_back();
        for (int i = 1; i <= std::abs(faces[at]); ++i) outline.push_back(corners[faces[at + i]]);
        outline.push_back(outline.front());
    }

    Conveyor triangulator({});
    triangulator.subEntityTraits().setFillType(kHvGiFillAlways);
    triangulator.geometry().shellProc({corners, faces});
    // The star with its hole takes 400 + 100 + 2 - 2 = 500 triangles, so more than 500 means that
    // the bent face was cut up as well.
    ASSERT_GT(triangulator.triangles.size(), 500u);

    // Draws the same lines behind either the two faces or the recorded triangles, each time with a
    // remover of its own.
    const auto seenLength = [&](bool isWhole) {
        HvGiHLRemover hider;
        hider.enable(true);
        Conveyor drawing({.renderMode = kHiddenLine}, {&hider});
        if (isWhole) {
            drawing.geometry().shellProc({corners, faces, {unseen}});
        } else {
            for (const auto& t : triangulator.triangles) {
                drawing.geometry().shellProc({t.corners, FaceList{3, 0, 1, 2}, {std::vector<std::uint8_t>(3, 0)}});
            }
        }
        for (const Points& line : lines) drawing.geometry().polylineProc(line);
        hider.process();
        return drawing.length();
    };
    double total = 0;
    for (const Points& line : lines) {
        for (std::size_t i = 1; i < line.size(); ++i) total += line[i].xy().distanceTo(line[i - 1].xy());
    }
    const double whole = seenLength(true), pieces = seenLength(false);
    // Makes sure that a real part is hidden; two drawings that hid nothing would agree as well.
    EXPECT_LT(whole, 0.95 * total);
    EXPECT_NEAR(whole, pieces, 1e-6 * total);
}

bool covers(const Points& triangle, const HvGePoint3d& p) {
    // In this frame a point's first two coordinates are its shares along the two sides from corner
    // 0, and the third is its height straight above the triangle's plane, since the last axis is
    // the view direction.
    const HvGeMatrix3d frame =
        HvGeMatrix3d().setCoordSystem(triangle[0], triangle[1] - triangle[0], triangle[2] - triangle[0], {0, 0, 1});
    const auto [s, t, height] = frame.inverse() * p;
    // Inside the outline seen from above, and below the triangle.
    return s > 0 && t > 0 && s + t < 1 && height < 0;
}

// Random triangles anywhere, and long slivers side by side at a slant, as the walls of a row of spikes stand.
TEST_F(HiddenLines, AgreeWithALookAtEachPointAmongRandomTriangles) {
    std::mt19937 random(2);
    const auto anywhere = [&](double size) {
        // Each coordinate falls between 0 and size, as the generator yields 32 bits.
        return HvGeVector3d(random() * size, random() * size, random() * size) / 0x1p32;
    };
    for (const bool areSlivers : {false, true}) {
        HvGiHLRemover hider;
        hider.enable(true);
        Conveyor drawing({.renderMode = kHiddenLine}, {&hider});
        std::vector<Points> triangles;
        for (int i = 0; i < 150; ++i) {
            if (areSlivers) {
                // The direction turns by only 0.001 from one sliver to the next, so they run
                // almost parallel.
                const HvGeVector3d along(std::cos(0.7 + i * 1e-3), std::sin(0.7 + i * 1e-3), 0.1);
                const HvGePoint3d base = HvGePoint3d(1000, 0, 0) + HvGeVector3d(-along.y, along.x, 0) * (40.0 * i) +
                                         HvGeVector3d(0, 0, 1) * (random() / 0x1p32 * 3000);
                // Each sliver is 80 wide seen from above but only 40 from the next, so neighbours
                // overlap. Random heights of the base decide which lies in front.
                const HvGeVector3d rise = HvGeVector3d(-along.y, along.x, 0) * 80 + HvGeVector3d(0, 0, 500);
                triangles.push_back({base, base + along * 8000, base + along * (random() / 0x1p32 * 8000) + rise});
            } else {
                const HvGePoint3d base = HvGePoint3d() + anywhere(8000);
                triangles.push_back({base + anywhere(3000), base + anywhere(3000), base + anywhere(3000)});
            }
            drawing.geometry().shellProc({triangles.back(), FaceList{3, 0, 1, 2}, {std::vector<std::uint8_t>(3, 0)}});
        }
        constexpr int kSamples = 2000;
        double expected = 0;
        for (int line = 0; line < 10; ++line) {
            const Points ends{HvGePoint3d() + anywhere(1e4), HvGePoint3d() + anywhere(1e4)};
            drawing.geometry().polylineProc(ends);
            for (int i = 0; i < kSamples; ++i) {
                // The middle of each of the 2000 parts, which stands for the whole part.
                const HvGePoint3d p = ends[0].towards(ends[1], (i + 0.5) / kSamples);
                const bool isHidden = std::ranges::any_of(triangles, [&](const Points& t) { return covers(t, p); });
                if (!isHidden) expected += ends[0].xy().distanceTo(ends[1].xy()) / kSamples;
            }
        }
        hider.process();
        // Ten lines were drawn, so larger counts show that faces cut them into pieces.
        EXPECT_GT(drawing.lines.size(), areSlivers ? 15u : 20u) << areSlivers;
        // Sampling misplaces each end of a hidden stretch by up to half a part, hence the
        // tolerance of a thousandth.
        EXPECT_NEAR(drawing.length(), expected, 1e-3 * expected) << areSlivers;
    }
}

}  // namespace
