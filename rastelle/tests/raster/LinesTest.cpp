/*
 * Checks the rounding of points to pixels and the shapes of thin, smooth, thick and wide lines.
 * Small cases compare whole pictures, printed from y = 1 at the top, with # for full white and +
 * for a partly covered pixel. Larger shapes are compared with plane geometry or probed at a few
 * chosen points. Several cases use coordinates at the allowed limit, where drawing must be
 * confined to what the frame can show.
 */
#include <gmock/gmock.h>

#include <random>

#include "raster/Pictures.h"
#include "raster/RoundedLines.h"
#include "raster/ThinLines.h"
#include "raster/WidePolyline.h"

namespace raster {
namespace {

using testing::Each;
using testing::ElementsAre;

// The farthest coordinate that toPixel still accepts; one more is refused.
constexpr std::int32_t kFar = kCoordinateLimit;

TEST(PixelPoint, RoundsHalvesUpAndRefusesWhatCannotBeDrawn) {
    EXPECT_EQ(toPixel(2.5, -2.5), (PixelPoint{3, -2}));
    // Adding 0.5 to the first number in double arithmetic rounds to 1.0, so taking the floor of
    // that sum would wrongly give 1.
    EXPECT_EQ(toPixel(0.49999999999999994, -2.51), (PixelPoint{0, -3}));
    EXPECT_EQ(toPixel(kFar, -kFar), (PixelPoint{kFar, -kFar}));
    // NaN fails every comparison, so a range check has to accept what is inside instead of
    // refusing what is outside.
    for (const double bad : {kFar + 1.0, -1e300, double{INFINITY}, double{NAN}}) {
        EXPECT_FALSE(toPixel(bad, 0));
        EXPECT_FALSE(toPixel(0, bad));
    }
}

TEST(ThinLine, HasOnePixelNearTheTrueLineForEachStep) {
    // A fixed seed gives the same 500 lines on each run.
    std::mt19937 random(1);
    // A y lands in row 30 - y, so it runs from 1 to 30; y = 0 would fall outside the frame.
    const auto anywhere = [&] { return PixelPoint{int(random() % 30), int(1 + random() % 30)}; };
    for (int i = 0; i < 500; ++i) {
        TestFrame frame(30, 30);
        const PixelPoint a = anywhere(), b = anywhere();
        // Half-transparent, so a pixel painted twice would come out brighter than grey 128.
        drawLine(frame, a, b, withAlpha(kWhite, 128));
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        int count = 0;
        for (int y = 1; y <= 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                if (frame.at(x, 30 - y) == kBlack) continue;
                ++count;
                ASSERT_EQ(frame.at(x, 30 - y), grey(128));
                // The cross product divided by steps is the distance from the true line along the
                // shorter axis, which may be at most one half. From (0, 1) to (4, 3), pixel (1, 1)
                // gives 2 * 2 = 4 against 4 steps and just passes.
                ASSERT_LE(2 * std::abs((x - a.x) * (b.y - a.y) - (y - a.y) * (b.x - a.x)), steps);
            }
        }
        ASSERT_EQ(count, steps + 1);
        ASSERT_NE(frame.at(a.x, 30 - a.y), kBlack);
        ASSERT_NE(frame.at(b.x, 30 - b.y), kBlack);
    }
}

TEST(ThinLine, IsClippedHoweverFarItsEndsLie) {
    TestFrame frame(6, 4);
    frame.setClipRegion(1, 0, 4, 4);
    drawLine(frame, {-kFar, -kFar}, {kFar, kFar}, kWhite);
    // This line at y = 0 and the next at x = 0 both miss the visible region, so only the diagonal
    // and the point at (4, 1) show.
    drawLine(frame, {-kFar, 0}, {kFar, 0}, kWhite);
    drawLine(frame, {0, -kFar}, {0, kFar}, kWhite);
    drawPoint(frame, {5, 1}, kWhite);
    drawPoint(frame, {4, 1}, kWhite);
    EXPECT_THAT(frame.picture(), ElementsAre(".#..#.", "..#...", "...#..", "....#."));
}

TEST(ThinLine, HonoursTheMask) {
    TestFrame frame(6, 2);
    frame.setClipMask();
    frame.fillTriangleMask({2, 0}, {2, 9}, {3, 0});
    // A triangle squeezed to a vertical line still opens column 3. The contour is left unclosed,
    // and the lines must respect it all the same.
    frame.fillTriangleMask({3, 0}, {3, 9}, {3, 0});
    drawLine(frame, {0, 1}, {5, 1}, kWhite);
    drawSmoothLine(frame, 0, 2, 5, 2, kWhite);
    EXPECT_THAT(frame.picture(), ElementsAre("..##..", "..##.."));
}

TEST(SmoothLine, SharesItsCoverageBetweenTwoRows) {
    TestFrame frame(7, 4);
    drawSmoothLine(frame, 0.5, 1, 4.5, 1, kWhite);
    // Halfway between y = 2 and y = 3, each row gets half the coverage, 127. The ends run from
    // right to left, which must make no difference.
    drawSmoothLine(frame, 4.5, 2.5, 0.5, 2.5, kWhite);
    drawSmoothLine(frame, 0, 0.5, 6, 0.5, kWhite);
    // An end that is not a number draws nothing, so the last row stays empty.
    drawSmoothLine(frame, 0, 4, NAN, 4, kWhite);
    EXPECT_THAT(frame.picture(), ElementsAre(".####..", ".++++..", ".++++..", "......."));
    EXPECT_EQ(frame.at(2, 1), grey(127));
    EXPECT_EQ(frame.at(2, 2), grey(127));
}

TEST(SmoothLine, RunsSteeplyAndMayHaveNoLength) {
    TestFrame frame(5, 4);
    drawSmoothLine(frame, 0.25, 1, 0.25, 4, kWhite);
    drawSmoothLine(frame, 3, 2, 3, 2, kWhite);
    EXPECT_THAT(frame.picture(), ElementsAre("++...", "++.+.", "++...", "++..."));
    // At x = 0.25 column 0 gets three quarters of 255, which is 191, and column 1 the remaining
    // quarter, 63.
    EXPECT_EQ(frame.at(0, 1), grey(191));
    EXPECT_EQ(frame.at(1, 1), grey(63));
}

TEST(RoundDot, HasItsShapeAtEachSmallSize) {
    TestFrame frame(13, 5);
    drawRoundDot(frame, {0, 2}, 0.5, kWhite);
    drawRoundDot(frame, {4, 2}, 1.0, kWhite);
    // A line without length becomes a round dot whose radius is half the weight, here 2.
    drawThickLine(frame, Precision::Default, {9, 2}, {9, 2}, 4, kWhite);
    EXPECT_THAT(frame.picture(), ElementsAre(".............",  //
                                             "#.......####.",  //
                                             "...###.#####.",  //
                                             "........####.",  //
                                             "............."));
}

TEST(RoundDot, OfAnySizeCostsOnlyTheVisibleRows) {
    TestFrame frame(3, 3);
    // The frame lies about 0.71 kFar from the centre, well inside the radius, so every pixel is
    // covered. Visiting all rows of such a dot would take far too long.
    drawRoundDot(frame, {kFar / 2, kFar / 2}, kFar, kWhite);
    EXPECT_THAT(frame.picture(), Each("###"));
}

TEST(ThickLine, CoversWhatLiesWithinHalfItsWeight) {
    TestFrame frame(80, 60);
    drawThickLine(frame, Precision::Default, {20, 15}, {60, 45}, 16, kWhite);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            // The line is 50 long in direction (0.8, 0.6). Clamping the projection to its ends
            // makes them round: pixel (46, 22) projects to 25 and lies 10 away, beyond the half
            // weight of 8.
            const double along = std::clamp((x - 20) * 0.8 + (y - 15) * 0.6, 0.0, 50.0);
            const double distance = std::hypot(x - 20 - along * 0.8, y - 15 - along * 0.6);
            // Pixels this close to the edge may fall either way, so they are not judged.
            if (std::abs(distance - 8) < 1.6) continue;
            ASSERT_EQ(frame.atY(x, y), distance < 8 ? kWhite : kBlack) << x << ' ' << y;
        }
    }
}

// Which of three points are painted: the nearer a shape comes to a square, the more of them.
int reachOf(const TestFrame& frame, std::array<PixelPoint, 3> probes) {
    return static_cast<int>(std::ranges::count(probes, kWhite, [&](PixelPoint p) { return frame.atY(p.x, p.y); }));
}

TEST(WidePolyline, CapsReachAsFarAsTheirStyle) {
    // The repeated first point makes a segment without direction, which must not spoil the cap at
    // that end.
    const PlanePoint points[] = {{30, 30}, {30, 30}, {70, 30}};
    for (const auto& [cap, reach] :
         {std::pair(LineCap::Butt, 0), {LineCap::Diamond, 1}, {LineCap::Rounded, 2}, {LineCap::Square, 3}}) {
        TestFrame frame(100, 60);
        drawLineweightOutline(frame, Precision::Default, points, false, {40, cap, LineJoin::Bevel}, kWhite);
        // The probes lie 8, 13 and 19 from the end on both axes, and half the weight is 20. The
        // diamond holds 8 + 8 = 16 but not 26, the circle holds 13 * 1.41 = 18.4 but not 26.9, and
        // the square holds all three.
        EXPECT_EQ(reachOf(frame, {{{22, 22}, {17, 17}, {11, 11}}}), reach);
        EXPECT_EQ(reachOf(frame, {{{78, 38}, {83, 43}, {89, 49}}}), reach);
        EXPECT_EQ(frame.atY(50, 11), kWhite);
        EXPECT_EQ(reachOf(frame, {{{8, 30}, {92, 30}, {50, 8}}}), 0);
    }
}

TEST(WidePolyline, JoinsFillEveryOuterCornerOfAClosedLineInEitherDirection) {
    std::vector<PlanePoint> square = {{30, 30}, {90, 30}, {90, 90}, {30, 90}, {30, 30}};
    // A join of no known kind leaves the outer corner open.
    for (const auto& [join, reach] : {std::pair(LineJoin{7}, 0),
                                      {LineJoin::Bevel, 1},
                                      {LineJoin::Diamond, 2},
                                      {LineJoin::Rounded, 2},
                                      {LineJoin::Mitre, 3}}) {
        for (int direction = 0; direction < 2; ++direction) {
            TestFrame frame(120, 120);
            drawLineweightOutline(frame, Precision::Default, square, true, {40, LineCap::Square, join}, kWhite);
            EXPECT_EQ(reachOf(frame, {{{22, 22}, {18, 18}, {11, 11}}}), reach);
            EXPECT_EQ(reachOf(frame, {{{98, 22}, {102, 18}, {109, 11}}}), reach);
            // The middle of the square stays hollow, and points 22 beyond a corner on both axes
            // lie outside even the mitre.
            EXPECT_EQ(reachOf(frame, {{{60, 60}, {8, 8}, {112, 8}}}), 0);
            // Reversal swaps the side on which the corners are open. Two passes put the points
            // back in order for the next join.
            std::ranges::reverse(square);
        }
    }
}

// The mitre of a hairpin has no limit: its point lies some 8e9 pixels off, and what crosses the picture is drawn.
TEST(WidePolyline, DrawsWhatAFarMitreShowsOfItself) {
    TestFrame frame(40, 20);
    const PlanePoint hairpin[] = {{0, 10}, {20, 10}, {0, 10 + 1e-8}};
    drawLineweightOutline(frame, Precision::Default, hairpin, false, {8, LineCap::Butt, LineJoin::Mitre}, kWhite);
    EXPECT_EQ(frame.atY(15, 10), kWhite);
    // The line turns back at x = 20, so only the mitre can paint here. The next probe is 6 off the
    // axis, more than half the weight of 8, and stays black.
    EXPECT_EQ(frame.atY(39, 10), kWhite);
    EXPECT_EQ(frame.atY(39, 16), kBlack);
}

}  // namespace
}  // namespace raster
