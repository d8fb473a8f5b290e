/*
 * Checks the snapshots that a device or a view gives of a region, and the image class that they
 * are built in. The fixture draws a red and a blue half, and take asks for a region through either
 * route, after which single pixels are compared as blue, green and red. Regions are half-open and
 * may reach beyond what was drawn, where the result stays zero. The last test skips the device and
 * lays packed pixels straight into a snapshot image at each colour depth.
 */
#include <gmock/gmock.h>

#include <gi/HvGiMemoryImage.h>
#include "Rendering.h"

#include "snapshot/SnapshotImage.h"

namespace {

using namespace rendering;

// A device of 8 by 4 whose left half is red and right half blue.
struct Snapshots : testing::Test {
    Snapshots() {
        scene.add(filled(scene.box(0, 0, 3, 3), {255, 0, 0}));
        scene.add(filled(scene.box(4, 0, 7, 3), {0, 0, 255}));
    }

    // Blue, green and red of a pixel of a snapshot, whose rows count from the bottom.
    static std::array<int, 3> pixel(const HvGiRasterImage& image, std::uint32_t x, std::uint32_t row) {
        const std::uint8_t* p = image.scanLines() + row * image.scanLineSize() + x * 3;
        return {p[0], p[1], p[2]};
    }

    // An exception from the call passes through to the test, which the check of an empty region
    // relies on.
    HvGiRasterImagePtr take(const HvGsDCRect& region, bool ofView = false) const {
        HvGiRasterImagePtr image;
        ofView ? scene.view->getSnapShot(image, region) : scene.device->getSnapShot(image, region);
        return image;
    }

    const Scene scene{8, 4};
};

TEST_F(Snapshots, CopyTheirRegionInEitherOrderOfCorners) {
    scene.device->update();
    // Columns 2 to 5 and rows 1 and 2, as the far corner is left out: 4 by 2 pixels. The second
    // call gives the same corners the other way round.
    const HvGiRasterImagePtr a = take({{2, 1}, {6, 3}}), b = take({{6, 3}, {2, 1}});
    ASSERT_EQ(a->pixelWidth(), 4U);
    ASSERT_EQ(a->pixelHeight(), 2U);
    EXPECT_EQ(a->colorDepth(), 24U);
    for (std::uint32_t x = 0; x < 4; ++x) {
        // Device columns 2 and 3 are red and 4 and 5 blue. Blue comes first in a pixel, so {0, 0,
        // 255} is red.
        EXPECT_EQ(pixel(*a, x, 0), (x < 2 ? std::array{0, 0, 255} : std::array{255, 0, 0})) << x;
        EXPECT_EQ(pixel(*a, x, 1), pixel(*b, x, 1));
    }
}

TEST_F(Snapshots, LeaveZeroWhatTheDeviceOrTheViewDoesNotCover) {
    scene.device->update();
    // The device ends at column 8, so columns 0 and 1 of this snapshot are covered and 2 and 3 are
    // not.
    const HvGiRasterImagePtr half = take({{6, 0}, {10, 4}});
    EXPECT_EQ(pixel(*half, 1, 2), (std::array{255, 0, 0}));
    EXPECT_EQ(pixel(*half, 2, 2), (std::array{0, 0, 0}));

    // Now the view covers the left four columns, so a snapshot of the view holds something at
    // column 1 and zeros at column 6.
    scene.view->setViewport({0, 0}, {0.5, 1});
    scene.device->update();
    const HvGiRasterImagePtr ofView = take({{0, 0}, {8, 4}}, true);
    EXPECT_NE(pixel(*ofView, 1, 1), (std::array{0, 0, 0}));
    EXPECT_EQ(pixel(*ofView, 6, 1), (std::array{0, 0, 0}));
}

TEST_F(Snapshots, RefuseARegionWithoutAreaAndCopeWithADeviceNotYetDrawn) {
    // Both corners lie at x = 2, so the region has no width.
    EXPECT_THROW(take({{2, 1}, {2, 3}}), HvError);
    const HvGiRasterImagePtr early = take({{0, 0}, {8, 4}});
    EXPECT_EQ(pixel(*early, 7, 3), (std::array{0, 0, 0}));
    scene.device->update();
    // The device grows without being drawn again. The earlier picture of 8 by 4 stays at the lower
    // left of the snapshot, and the rest is zero.
    scene.device->onSize({{0, 40}, {80, 0}});
    const HvGiRasterImagePtr resized = take({{0, 0}, {80, 40}});
    EXPECT_EQ(pixel(*resized, 7, 3), (std::array{255, 0, 0}));
    EXPECT_EQ(pixel(*resized, 79, 39), (std::array{0, 0, 0}));
}

// A source that has no picture of the device gives a zeroed snapshot of a frame buffer's form.
TEST_F(Snapshots, TakeTheFormOfAFrameBufferWithoutAPicture) {
    struct NoPicture : snapshot::HvGiSnapshotImageCallback {
        HvGiRasterImagePtr deviceImage(const HvGsDevice*) const override { return {}; }
        HvGiRasterImagePtr deviceRegionImage(const HvGsDevice*, const HvGsDCRect&, bool) const override { return {}; }
    };
    HvGiRasterImagePtr image;
    snapshot::buildSnapshotImage(*scene.device, NoPicture(), image, {{0, 0}, {3, 2}}, nullptr);
    EXPECT_EQ(image->colorDepth(), 24U);
    EXPECT_EQ(image->pixelFormat(), HvGiPixelFormat::bgr());
    // Three pixels of 3 bytes make 9, padded to a multiple of four.
    EXPECT_EQ(image->scanLineSize(), 12U);
    EXPECT_EQ(pixel(*image, 2, 1), (std::array{0, 0, 0}));
}

// A row of count bytes that must keep their 0xff, followed by the given ones. At 32 bits an offset
// of 5 pixels leaves 20 bytes untouched.
std::vector<std::uint8_t> afterUntouched(std::size_t count, std::initializer_list<std::uint8_t> bytes) {
    std::vector<std::uint8_t> all(count + bytes.size(), 0xff);
    std::ranges::copy(bytes, all.begin() + static_cast<std::ptrdiff_t>(count));
    return all;
}

// Three pixels laid in at a column offset over bytes of 0xff, which stay where no pixel falls.
TEST(SnapshotImage, LaysAnImageInAtItsOffsetAndKeepsTheNeighboursOfPackedPixels) {
    // At one bit, the pixels 1, 0, 1 land on bits 1 to 3 from the top, and the bits round them
    // stay set: 0b11011111. At four bits, 1, 2, 3 begin in the low half of the first byte: 0xf1,
    // 0x23. In the last case the offset equals the width and nothing is written.
    const struct {
        std::uint32_t depth;
        std::vector<std::uint8_t> pixels;
        std::int32_t offset;
        std::vector<std::uint8_t> expected;
    } cases[] = {{1, {0b10100000}, 1, {0b11011111, 0xff}},
                 {4, {0x12, 0x30}, 1, {0xf1, 0x23, 0xff}},
                 {8, {1, 2, 3}, 1, {0xff, 1, 2, 3, 0xff, 0xff}},
                 {16, {1, 2, 3, 4, 5, 6}, 2, {0xff, 0xff, 0xff, 0xff, 1, 2, 3, 4}},
                 // Only the first pixel fits.
                 {32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 5, afterUntouched(20, {1, 2, 3, 4})},
                 {8, {1, 2, 3}, 6, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff}}};
    for (const auto& c : cases) {
        HvGiRasterImageDesc description{.pixelWidth = 3, .pixelHeight = 1, .colorDepth = c.depth};
        if (c.depth == 16) description.pixelFormat = HvGiPixelFormat::bgr555();
        if (c.depth == 32) description.pixelFormat = HvGiPixelFormat::bgra();
        if (c.depth <= 8) description.palette = {hvRgba(1, 2, 3), hvRgba(4, 5, 6)};
        const auto source = HvGiMemoryImage::create(description);
        std::ranges::copy(c.pixels, source->row(0).begin());

        const auto snapshot = HvRxObjectImpl<snapshot::HvGiSnapshotImageImpl>::createObject();
        // Takes over the palette and the pixel format, while the size comes from setupImage: 6
        // pixels wide, against 3 in the source.
        snapshot->copyImageParams(*source);
        snapshot->setupImage(6, 1, c.depth);
        EXPECT_EQ(snapshot->numColors(), c.depth <= 8 ? 2U : 0U);
        if (c.depth <= 8) {
            EXPECT_EQ(snapshot->color(1), hvRgba(4, 5, 6));
        }
        // Marks the single row with ones, so that a neighbour's bits overwritten by copyRegion
        // show.
        std::memset(const_cast<std::uint8_t*>(snapshot->scanLines()), 0xff, snapshot->scanLineSize());
        snapshot->copyRegion({c.offset, 0}, *source);
        // Compares as many bytes as the case lists; padding beyond them is not looked at.
        EXPECT_EQ(std::vector(snapshot->scanLines(), snapshot->scanLines() + c.expected.size()), c.expected)
            << c.depth << ' ' << c.offset;
    }
}

}  // namespace
