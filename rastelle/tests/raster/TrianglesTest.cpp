/*
 * Checks the flat, shaded and textured triangle fills by drawing into small frames and reading
 * single pixels back. The randomised tests judge each pixel by plane geometry in doubles: cross
 * gives signed areas, depthIn turns them into distances from the edges, and the shading test
 * divides them into barycentric weights. The others pin down exact pictures, where the rules for
 * edges, last rows and slivers show. Texture formats and addressing go through texelsOver, which
 * turns one row of texels into one row of pixels. Tests written with TEST_P run at both
 * precisions.
 */
#include "raster/Triangles.h"

#include <gmock/gmock.h>

#include <random>

#include "raster/Pictures.h"

namespace raster {
namespace {

using testing::Each;
using testing::ElementsAre;
using Corners = std::array<PixelPoint, 3>;

// Twice the signed area of the triangle a, b, p, so its sign tells on which side of the line
// through a and b the point lies. (0, 0), (3, 0), (0, 3) give 9. Widening to double before
// subtracting keeps corners near the coordinate limit from overflowing int.
double cross(PixelPoint a, PixelPoint b, PixelPoint p) {
    return (double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x);
}

// How far a point lies inside the nearest edge's line; negative outside.
double depthIn(const Corners& t, PixelPoint p) {
    // Makes the inside positive whichever way round the corners are given.
    const double orientation = cross(t[0], t[1], t[2]) < 0 ? -1 : 1;
    double depth = INFINITY;
    for (int i = 0; i < 3; ++i) {
        const PixelPoint a = t[i], b = t[(i + 1) % 3];
        // An area divided by the length of its base is a distance in pixels. Two equal corners
        // would make that length zero, which randomTriangle rules out.
        depth = std::min(depth, orientation * cross(a, b, p) / std::hypot(double(b.x) - a.x, double(b.y) - a.y));
    }
    return depth;
}

// Corners lie within reach of (50, 50), the middle of the frames of 100 by 100. Corners on one
// line are drawn again, since such a triangle has no inside and the callers divide by its area or
// its edges' lengths.
Corners randomTriangle(std::mt19937& random, int reach) {
    std::uniform_int_distribution<int> coordinate(50 - reach, 50 + reach);
    Corners corners;
    do {
        for (PixelPoint& corner : corners) corner = {coordinate(random), coordinate(random)};
    } while (cross(corners[0], corners[1], corners[2]) == 0);
    return corners;
}

// Runs each TEST_P of this suite once per listed precision, and names the runs so that a failure
// tells which one it was.
class EveryPrecision : public testing::TestWithParam<Precision> {};
INSTANTIATE_TEST_SUITE_P(Triangles, EveryPrecision, testing::Values(Precision::Default, Precision::Precise),
                         [](const auto& test) { return test.param == Precision::Default ? "Default" : "Precise"; });

TEST_P(EveryPrecision, FillsTheInsideWithinTheClipRegionAndMask) {
    // With a fixed seed, the iteration number that a failure prints leads back to the same
    // triangle.
    std::mt19937 random(1);
    // From triangles well within the frame (corners from 20 to 80) to huge ones. The last reach is
    // 50 short of the limit because 50 is added to it, so the greatest coordinate is the limit
    // itself.
    const int reaches[] = {30, 70, 1000, kCoordinateLimit - 50};
    for (int i = 0; i < 400; ++i) {
        TestFrame frame(100, 100);
        frame.setClipRegion(10, 8, 90, 85);
        // A mask on every third triangle and a reach that changes with every fourth meet in all
        // twelve combinations.
        if (i % 3 == 0) {
            frame.setClipMask();
            frame.fillTriangleMask({0, 0}, {120, 30}, {30, 120});
        }
        const Corners corners = randomTriangle(random, reaches[i % 4]);
        fillFlatTriangle(frame, GetParam(), corners, kWhite);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                // Visibility is asked by rows that run the other way from y, hence 99 - y. A
                // hidden pixel counts as infinitely far outside, so the tolerance below cannot
                // excuse it and it has to stay black.
                const double depth = frame.isVisible(x, 99 - y) ? depthIn(corners, {x, y}) : -INFINITY;
                // Closer than this to an edge's line, which pixels are filled is a matter of
                // rounding and is left to the exact pictures below.
                if (std::abs(depth) <= 3) continue;
                ASSERT_EQ(frame.atY(x, y), depth > 0 ? kWhite : kBlack) << i << ": " << x << ' ' << y;
            }
        }
    }
}

TEST_P(EveryPrecision, KeepsALongEdgeOnItsLine) {
    TestFrame frame(2001, 2001);
    // The right edge is the diagonal on which x equals y. An edge that drifted by one pixel over
    // its 2,000 rows would fail one of the two checks near its end.
    fillFlatTriangle(frame, GetParam(), {{{0, 0}, {2000, 2000}, {0, 2000}}}, kWhite);
    EXPECT_EQ(frame.atY(1999, 1999), kWhite);
    EXPECT_EQ(frame.atY(2000, 1999), kBlack);
}

// A blended triangle covers the pixels of its left edges and first row, and not those of its right edges and last
// row, which its neighbours cover.
TEST_P(EveryPrecision, BlendsTheLeftEdgesAndFirstRowOfATriangle) {
    TestFrame frame(9, 4);
    // The right angle is at (0, 0), so the rows hold 3, 2 and 1 pixels. Column 3 of the first row
    // and the whole of row 3 stay free.
    fillFlatTriangle(frame, GetParam(), {{{0, 0}, {3, 0}, {0, 3}}}, withAlpha(kWhite, 128));
    // The upright edge at column 8 is a right edge here, so the pixels end at column 7, and the
    // first row, where both edges meet, is empty.
    fillFlatTriangle(frame, GetParam(), {{{8, 0}, {8, 3}, {5, 3}}}, withAlpha(kWhite, 128));
    EXPECT_THAT(frame.picture(), ElementsAre("+++......", "++.....+.", "+.....++.", "........."));
    EXPECT_EQ(frame.atY(0, 0), grey(128));
    EXPECT_EQ(frame.atY(7, 2), grey(128));
}

// Fans of a convex polygon round a point inside it, and the two halves of a square, some crossing the clip region:
// each pixel inside is blended once, by one triangle, whether the triangles meet along a row, a column or a slope.
TEST_P(EveryPrecision, BlendsEachPixelOfAMeshOnce) {
    std::mt19937 random(4);
    std::uniform_int_distribution<int> offset(-60, 60);
    for (int i = 0; i < 300; ++i) {
        TestFrame frame(100, 100);
        frame.setClipRegion(10, 8, 90, 85);
        const PixelPoint centre = {50 + offset(random) / 2, 50 + offset(random) / 2};
        std::vector<PixelPoint> ring;
        if (i % 4 == 0) {
            // A square of 5 to 65 pixels a side, which may reach past the clip region.
            const int left = 30 + offset(random) / 2, top = 30 + offset(random) / 2,
                      size = 5 + std::abs(offset(random));
            ring = {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}};
        } else {
            // Polygons of 3 to 11 corners. Rounding the corners to whole pixels gives the edges
            // many different slopes, and neighbouring triangles still share the rounded corners
            // exactly.
            const int corners = 3 + i % 9, radius = 5 + std::abs(offset(random));
            for (int k = 0; k < corners; ++k) {
                const double angle = 2 * M_PI * k / corners;
                ring.push_back({centre.x + int(std::lround(radius * std::cos(angle))),
                                centre.y + int(std::lround(radius * std::sin(angle)))});
            }
        }
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const Corners triangle = {i % 4 == 0 ? ring[0] : centre, ring[k], ring[(k + 1) % ring.size()]};
            // The square is a fan from its own first corner, so its first and last triangles would
            // name that corner twice. What remains is (0, 1, 2) and (0, 2, 3), its two halves.
            if (i % 4 == 0 && (k == 0 || k + 1 == ring.size())) continue;
            fillFlatTriangle(frame, GetParam(), triangle, withAlpha(kWhite, 128));
        }
        int blended = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                // White at 128 over black gives 128; a pixel blended by two triangles would be
                // lighter than that and match neither colour.
                ASSERT_THAT(frame.atY(x, y), testing::AnyOf(kBlack, grey(128))) << i << ": " << x << ' ' << y;
                blended += frame.atY(x, y) == grey(128);
            }
        }
        // Keeps the test from passing on an empty picture.
        EXPECT_GT(blended, 0) << i;
    }
}

TEST_P(EveryPrecision, IgnoresALevelEdgeAboveTheClipRegionAndTheMiddleOfASingleRow) {
    TestFrame frame(8, 2);
    // The slope from (7, -6) to (0, 1) crosses row 0 at x = 1, so that row gets pixels 0 and 1.
    // Row 1, the last, gets nothing from this triangle.
    fillFlatTriangle(frame, GetParam(), {{{0, -6}, {7, -6}, {0, 1}}}, kWhite);
    // All corners lie on row 1. The span runs between the first and the third corner given, from 3
    // to 5, and does not reach out to the second one at 7.
    fillFlatTriangle(frame, GetParam(), {{{5, 1}, {7, 1}, {3, 1}}}, kWhite);
    EXPECT_THAT(frame.picture(), ElementsAre("##......", "...###.."));
}

TEST(FlatTriangle, WidensASliversTipTowardsTheNextRow) {
    TestFrame frame(9, 3);
    // The three corners lie on one line that moves 4 columns a row. Each row is filled up to where
    // the next begins, 0 to 3 and 4 to 7, rather than with one pixel, and the last row stays
    // empty.
    fillFlatTriangle(frame, Precision::Default, {{{0, 0}, {4, 1}, {8, 2}}}, kWhite);
    EXPECT_THAT(frame.picture(), ElementsAre("####.....", "....####.", "........."));
}

TEST_P(EveryPrecision, ShadesARowUpToOneStepShortOfItsRightColour) {
    TestFrame frame(4, 2);
    fillGouraudTriangle(frame, GetParam(), {{{{0, 0}, kRed}, {{3, 0}, kBlue}, {{0, 1}, kGreen}}}, kOpaque);
    // Three pixels apart, the corners are shaded in four steps of 255 / 4 = 63.75, cut to whole
    // levels: red goes 255, 191, 127, 63. Pure blue is therefore not reached at column 3.
    EXPECT_THAT((std::array{frame.atY(0, 0), frame.atY(1, 0), frame.atY(2, 0), frame.atY(3, 0)}),
                ElementsAre(kRed, makeColor(191, 0, 63), makeColor(127, 0, 127), makeColor(63, 0, 191)));
}

// Blended over black at 254 in 256, a level loses a little more than one.
TEST_P(EveryPrecision, ShadesByBarycentricWeightsAcrossCuts) {
    std::mt19937 random(2);
    for (int i = 0; i < 100; ++i) {
        const Corners t = randomTriangle(random, 200);
        const double area = cross(t[0], t[1], t[2]);
        // The value is twice the area. In a smaller or thinner triangle the weights change faster
        // from pixel to pixel, and a slight shift of an edge would exceed the tolerance.
        if (std::abs(area) < 40000) continue;
        for (const std::uint8_t alpha : {kOpaque, std::uint8_t{254}}) {
            TestFrame frame(100, 100, alpha == kOpaque ? kWhite : kBlack);
            // The corners are coloured blue, green and red in the order of the channels of Pixel,
            // so channel k should follow the weight of corner k.
            fillGouraudTriangle(frame, GetParam(), {{{t[0], kBlue}, {t[1], kGreen}, {t[2], kRed}}}, alpha);
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 100; ++x) {
                    if (depthIn(t, {x, y}) <= 3) continue;
                    const Pixel pixel = pixelOf(frame.atY(x, y));
                    for (int k = 0; k < 3; ++k) {
                        // The part of the area opposite corner k: 1 at that corner and 0 on the
                        // far edge. Both areas are signed, so the quotient is positive inside for
                        // either winding.
                        const double weight = cross(t[(k + 1) % 3], t[(k + 2) % 3], {x, y}) / area;
                        ASSERT_NEAR(pixel[k], 255 * weight, alpha == kOpaque ? 7 : 9) << i;
                    }
                }
            }
        }
    }
}

// Channels that run from 0 to 1 stay within that range, whichever path a row takes: opaque rows take a vectorized one,
// blended rows the plain one.
TEST_P(EveryPrecision, ShadesWithoutWrappingBelowZero) {
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i) {
        const Corners t = randomTriangle(random, 49);
        // The masks leave the lowest byte, red, at 0 or 1 in the first corner and at 0 in the
        // others, while the remaining channels are random and can disturb it by a borrow or a
        // carry.
        const std::array<ShadedCorner, 3> corners = {
            {{t[0], Color(random()) & ~0xfeU}, {t[1], Color(random()) & ~0xffU}, {t[2], Color(random()) & ~0xffU}}};
        for (const std::uint8_t alpha : {kOpaque, std::uint8_t{254}}) {
            TestFrame frame(100, 100);
            fillGouraudTriangle(frame, GetParam(), corners, alpha);
            // Byte 2 of each pixel is red. A row of 100 pixels is 300 bytes, a multiple of four,
            // so steps of 3 stay on red from one row to the next. A level that slipped below zero
            // would show as one near 255.
            for (std::size_t byte = 2; byte < 100 * frame.scanLineSize(); byte += 3) {
                ASSERT_LE(frame.scanLines()[byte], 1) << i << ' ' << int(alpha);
            }
        }
    }
}

// Draws the first `count` columns of a texture's first row, one to a pixel.
std::vector<Color> texelsOver(Color background, const Texture& texture, int count,
                              TexelAddressMode addressMode = clampTexel, std::uint8_t alpha = kOpaque) {
    TestFrame frame(count, 1, background);
    // The first row of a triangle twice as wide, from texel 0 on: a blended fill stops a pixel short of its right
    // corner, an opaque one stretches its texels to reach it, and both take texel x at column x.
    const TexturedCorner start = {{0, 0}, 0, 0}, end = {{2 * count, 0}, 2.0 * count / double(texture.width), 0},
                         below = {{0, 2}, 0, 0};
    fillImageTriangle(frame, Precision::Default, {start, end, below}, texture, addressMode, alpha);
    std::vector<Color> colors;
    for (int x = 0; x < count; ++x) colors.push_back(frame.at(x, 0));
    return colors;
}

TEST(Texture, FetchesEveryFormatAndKindOfAlpha) {
    using enum TexelFormat;
    using enum TexelAlpha;
    // Three texels of four bytes with alpha last: 0, 128 and 255. The first two are blue when read
    // in blue, green, red order and red in the other order; the third is black.
    const std::vector<std::uint8_t> withAlphas = {255, 0, 0, 0, 255, 0, 0, 128, 0, 0, 0, 255};
    // Packed indexes are read from the high bits down: 0b011 gives entries 0, 1, 1, and 0x21, 0x02
    // give 2, 1, 0. In the last case opaque black leaves grey(1) of the white, since 255 falls one
    // short of the 256 that blending counts in.
    const struct {
        TexelFormat format;
        TexelAlpha alpha;
        bool rgbOrder;
        std::vector<std::uint8_t> bytes;
        std::vector<Color> expected;
    } cases[] = {
        {Index1, Ignored, false, {0b01100000}, {kRed, kGreen, kGreen}},
        {Index1, SkipsTransparent, false, {0b10000000}, {kGreen, kWhite, kWhite}},
        {Index4, Ignored, false, {0x21, 0x02}, {kBlue, kGreen, kRed}},
        {Index8, SkipsTransparent, false, {1, 0, 2}, {kGreen, kWhite, kBlue}},
        {Color24, Ignored, false, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {kBlue, kGreen, kRed}},
        {Color24, Ignored, true, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {kRed, kGreen, kBlue}},
        {Color32, Ignored, false, withAlphas, {kBlue, kBlue, kBlack}},
        {Color32, SkipsTransparent, true, withAlphas, {kWhite, kRed, kBlack}},
        {Color32, SkipsUnlessOpaque, false, withAlphas, {kWhite, kWhite, kBlack}},
        {Color32, Blends, false, withAlphas, {kWhite, makeColor(128, 128, 255), grey(1)}},
    };
    for (const auto& [format, alpha, rgbOrder, bytes, expected] : cases) {
        // Entry 0 of the palette is red with zero alpha, so it is drawn as red where alpha is
        // ignored, and lets the white background through where transparent texels are skipped.
        const Texture texture = {bytes.data(), 3,     1,        bytes.size(),
                                 format,       alpha, rgbOrder, {withAlpha(kRed, 0), kGreen, kBlue}};
        EXPECT_EQ(texelsOver(kWhite, texture, 3), expected) << int(format) << ' ' << int(alpha);
    }
}

TEST(Texture, ClampsOrRepeatsAndTakesTheTrianglesAlpha) {
    const std::uint8_t indexes[] = {0, 1};
    const Texture texture = {indexes, 2, 1, 2, TexelFormat::Index8, TexelAlpha::Ignored, false, {kWhite, kRed}};
    EXPECT_THAT(texelsOver(kBlack, texture, 4, clampTexel), ElementsAre(kWhite, kRed, kRed, kRed));
    EXPECT_THAT(texelsOver(kBlack, texture, 4, repeatTexel), ElementsAre(kWhite, kRed, kWhite, kRed));
    // The triangle's own alpha scales the texels over black, from 255 to 128, and an alpha of 0
    // draws nothing.
    EXPECT_THAT(texelsOver(kBlack, texture, 2, clampTexel, 128), ElementsAre(grey(128), makeColor(128, 0, 0)));
    EXPECT_THAT(texelsOver(kBlack, texture, 2, clampTexel, 0), Each(kBlack));
    // A texture without rows has no texel to fetch, so nothing may be drawn.
    EXPECT_THAT(texelsOver(kBlack, Texture{indexes, 2, 0}, 2), Each(kBlack));
    // Negative positions matter here: the remainder of -1 by 4 is -1 in C++, but repeating has to
    // give texel 3.
    EXPECT_THAT((std::array{repeatTexel(-1, 4), repeatTexel(-4, 4), clampTexel(-1, 4)}), ElementsAre(3, 0, 0));
}

TEST_P(EveryPrecision, MapsATextureAffinelyAcrossCuts) {
    const std::uint8_t indexes[] = {0, 1, 2, 3};
    const Texture texture = {
        indexes, 2, 2, 2, TexelFormat::Index8, TexelAlpha::Ignored, false, {kWhite, kRed, kGreen, kBlue}};
    // Column x lies at texel position 2 * (x - 10) / 40, which is 0.35 at 17 and 0.65 at 23. These
    // round to texels 0 and 1, so the four texels meet round (20, 20).
    const auto corner = [](int x, int y) { return TexturedCorner{{x, y}, (x - 10) / 40.0, (y - 10) / 40.0}; };
    TestFrame frame(40, 40);
    // The corners lie far outside the frame, so the mapping must survive the cuts at its borders.
    fillImageTriangle(frame, GetParam(), {corner(-60, -30), corner(200, -10), corner(0, 150)}, texture, clampTexel,
                      kOpaque);
    EXPECT_THAT((std::array{frame.atY(17, 17), frame.atY(23, 17), frame.atY(17, 23), frame.atY(23, 23)}),
                ElementsAre(kWhite, kRed, kGreen, kBlue));
}

}  // namespace
}  // namespace raster
