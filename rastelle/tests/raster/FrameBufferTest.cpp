/*
 * Checks how a frame stores, clips, masks and blends pixels, and how alpha is recovered from two
 * renderings. Clip regions and masks take y downwards from the top, while spans and single pixels
 * take rows counted from the bottom. The clipping tests flood the frame with spans that overrun it
 * on all sides, so what remains visible is what the region and the mask let through.
 */
#include <gmock/gmock.h>

#include "raster/Matting.h"
#include "raster/Pictures.h"
#include "raster/Triangles.h"

namespace raster {
namespace {

using testing::ElementsAre;

// The two triangles share a diagonal and form one contour, so it is closed once, after both.
// Closed separately, the diagonal would count twice and drop out under the odd rule.
void coverRectangle(FrameBuffer& frame, PixelPoint low, PixelPoint high) {
    frame.fillTriangleMask(low, {high.x, low.y}, high);
    frame.fillTriangleMask(low, high, {low.x, high.y});
    frame.closeMaskContour();
}

void fillEverything(FrameBuffer& frame) {
    // Rows -1 and height lie outside the frame, and the ends come in reverse, so the span itself
    // has to order and cut them.
    for (int row = -1; row <= frame.height(); ++row) frame.fillSpan(row, 1000, -1000, kWhite);
}

TEST(FrameBuffer, StoresBlueGreenRedInPaddedRows) {
    // The fill colour has alpha 0, yet the stored bytes are full red: clearing a frame does not
    // blend.
    const TestFrame frame(3, 2, withAlpha(kRed, 0));
    // Three pixels take 9 bytes, padded to the next multiple of four.
    ASSERT_EQ(frame.scanLineSize(), 12U);
    EXPECT_THAT(std::vector(frame.scanLines() + 12, frame.scanLines() + 24),
                ElementsAre(0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0));
}

// A frame of no area, or a clip region wholly outside the frame.
TEST(FrameBuffer, WithoutAreaClipsEverything) {
    for (const auto& [width, height, reach] : {std::tuple(0, 0, 9), {0, 5, 9}, {5, 0, 9}, {5, 5, -1}}) {
        TestFrame frame(width, height);
        frame.setClipRegion(-9, -9, reach, reach);
        frame.setClipMask();
        EXPECT_TRUE(frame.clipRegion().isEmpty());
        fillEverything(frame);
        for (const Precision precision : {Precision::Default, Precision::Precise}) {
            fillFlatTriangle(frame, precision, {{{-9, -9}, {9, -9}, {0, 9}}}, kWhite);
        }
        EXPECT_THAT(frame.picture(), testing::Each(testing::Not(testing::HasSubstr("#"))));
    }
}

TEST(FrameBuffer, OrdersAndCutsTheClipRegion) {
    TestFrame frame(50, 100);
    // The corners may come in any order. Columns become 2 to 5, and y turns into rows as 100 - 10
    // = 90 and 100 - 3 = 97.
    frame.setClipRegion(5, 10, 2, 3);
    EXPECT_EQ(frame.clipRegion(), (ClipRegion{2, 90, 5, 97}));
    // Turning these y values into rows would overflow 32 bits if done carelessly, as in 100 -
    // INT32_MIN.
    frame.setClipRegion(INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX);
    EXPECT_EQ(frame.clipRegion(), (ClipRegion{0, 0, 49, 99}));
    frame.setClipRegion(50, 0, 60, 10);
    EXPECT_TRUE(frame.clipRegion().isEmpty());
}

TEST(FrameBuffer, SpansOfEveryLengthWriteExactlyTheirPixels) {
    constexpr Color kColor = makeColor(1, 2, 3);
    for (int last = 1; last < 60; ++last) {
        // One column wider than the longest span needs, so a write past the end shows even when
        // last is 59.
        TestFrame frame(61, 1);
        frame.fillSpan(0, last, 1, kColor);
        for (int x = 0; x < 61; ++x) ASSERT_EQ(frame.at(x, 0), x >= 1 && x <= last ? kColor : kBlack) << last;
    }
}

TEST(FrameBuffer, BlendsInSteps256) {
    // Fractions round up: white at alpha 128 over black is 127.5 and gives 128, and red at alpha 1
    // gives 1. The opaque case must be exact, where a blend over 256 would leave 1 of the white.
    const struct {
        Color old, source, expected;
    } cases[] = {{kWhite, withAlpha(kBlack, 128), grey(128)},
                 {kBlack, withAlpha(kWhite, 128), grey(128)},
                 {kBlack, withAlpha(kRed, 1), makeColor(1, 0, 0)},
                 {kGreen, withAlpha(kRed, 0), kGreen},
                 {kWhite, kBlack, kBlack}};
    for (const auto& [old, source, expected] : cases) {
        TestFrame frame(2, 1, old);
        frame.plotPixel(0, 0, source);
        // Pixel 1 goes through the span and pixel 0 through the single plot, and both must blend
        // alike.
        frame.fillSpan(0, 1, 1, source);
        EXPECT_EQ(frame.at(0, 0), expected);
        EXPECT_EQ(frame.at(1, 0), expected);
    }
}

TEST(ClipMask, ShowsWhatAnOddNumberOfContoursCover) {
    TestFrame frame(9, 7);
    frame.setClipRegion(1, 2, 7, 7);
    frame.setClipMask();
    // One contour shows its pixels, the second inside it makes two and hides them, and the third
    // makes three and shows them again. The third is a single row high, so triangles without area
    // must still mark their edge.
    coverRectangle(frame, {-kCoordinateLimit, -kCoordinateLimit}, {kCoordinateLimit, 6});
    coverRectangle(frame, {2, 3}, {6, 5});
    coverRectangle(frame, {4, 4}, {5, 4});
    fillEverything(frame);
    EXPECT_THAT(frame.picture(), ElementsAre(".........",  //
                                             ".#######.",  //
                                             ".#.....#.",  //
                                             ".#..##.#.",  //
                                             ".#.....#.",  //
                                             ".#######.",  //
                                             "........."));
}

TEST(ClipMask, HidesEverythingUntilANewRegionDropsIt) {
    TestFrame frame(3, 2);
    frame.setClipRegion(0, 1, 1, 1);
    frame.setClipMask();
    // The only contour misses the frame, so the mask lets nothing through.
    coverRectangle(frame, {20, 20}, {30, 30});
    fillEverything(frame);
    EXPECT_THAT(frame.picture(), ElementsAre("...", "..."));
    frame.setClipRegion(0, 0, 3, 2);
    fillEverything(frame);
    EXPECT_THAT(frame.picture(), ElementsAre("###", "###"));
}

// One untouched, one opaque and one half-covered pixel.
std::vector<std::uint8_t> matted(Color halfCovering, Color background) {
    TestFrame onBlack(3, 1, kBlack), onWhite(3, 1, kWhite);
    for (TestFrame* frame : {&onBlack, &onWhite}) {
        frame->plotPixel(1, 0, makeColor(10, 20, 30));
        frame->plotPixel(2, 0, withAlpha(halfCovering, 128));
    }
    std::vector<std::uint8_t> picture(3 * kAlphaPixelSize);
    // The copy of the black rendering has to come first, since matte completes that same buffer
    // with the white one.
    copyOpaque(onBlack, picture);
    matte(onWhite, background, picture);
    return picture;
}

TEST(Matting, RecoversCoverageAndKeepsTheScenesColour) {
    // Half-covering black leaves 0 on black and 128 on white, so its coverage is 255 - 128 = 127.
    // The untouched pixel takes the background's colour, blue first, with alpha 0.
    EXPECT_THAT(matted(kBlack, makeColor(255, 200, 100, 0)),
                ElementsAre(100, 200, 255, 0, 30, 20, 10, 255, 0, 0, 0, 127));
}

TEST(Matting, WeighsTheBackgroundByItsAlpha) {
    const std::vector<std::uint8_t> picture = matted(kRed, withAlpha(kBlue, 128));
    EXPECT_THAT(std::vector(picture.begin(), picture.begin() + 4), ElementsAre(255, 0, 0, 128));
    // Alpha is 1/2 + 1/4 = 3/4, or 191. The colour is divided by it: blue is 255 / 3 = 85 and red
    // 255 * 2 / 3 = 170.
    const int expected[] = {85, 0, 170, 191};  // a half of red and a quarter of blue
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(picture[8 + i], expected[i], 1);
}

}  // namespace
}  // namespace raster
