#include <gdi/Gdi.h>
#include <gi/HvGiMemoryImage.h>
#include <gmock/gmock.h>

#include "Rendering.h"

namespace {

using namespace rendering;

constexpr raster::Color kWhite = raster::kWhite, kBlack = raster::kBlack;

HvDbEntityPtr filled(const HvArray<HvGePoint3d>& corners, HvCmEntityColor color = {255, 255, 255}) {
    return HvDbEntity::polygon(corners, {.trueColor = color, .fillType = kHvGiFillAlways});
}

HvArray<HvGePoint3d> box(const Scene& scene, double left, double top, double right, double bottom, double z = 0) {
    return {scene.point(left, top, z), scene.point(right, top, z), scene.point(right, bottom, z),
            scene.point(left, bottom, z)};
}

TEST(RasterizingView, KeepsHiddenLinesOnlyWhereTheDeviceRemovesThem) {
    const Scene scene(4, 4);
    const struct {
        HvGiRenderMode asked;
        bool removes;
        HvGiRenderMode given;
    } cases[] = {{kWireframe2d, false, kWireframe2d}, {kWireframe3d, false, kWireframe3d},
                 {kHiddenLine, false, kWireframe3d},  {kHiddenLine, true, kHiddenLine},
                 {kFlatShaded, true, kWireframe3d},   {HvGiRenderMode(5), true, kWireframe3d}};
    for (const auto& c : cases) {
        setProperty(*scene.device, L"EnableSoftwareHLR", c.removes);
        scene.view->setMode(c.asked);
        EXPECT_EQ(scene.view->mode(), c.given) << c.asked;
    }
}

TEST(RasterizingView, FillsAFaceExactlyOverItsPixels) {
    for (const bool precise : {false, true}) {
        const Scene scene(20, 10);
        setProperty(*scene.device, L"PrecisionMode", precise);
        scene.add(filled(box(scene, 3, 2, 12, 6)));
        scene.device->update();
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                EXPECT_EQ(scene.at(x, y), x >= 3 && x <= 12 && y >= 2 && y <= 6 ? kWhite : kBlack) << x << ", " << y;
            }
        }
    }
}

TEST(RasterizingView, DrawsEdgesInTheTraitsColourAndWeight) {
    const Scene scene(30, 20);
    scene.add(HvDbEntity::polyline({scene.point(2, 10), scene.point(27, 10)}, {.trueColor = {255, 0, 0}}));
    scene.device->update();
    EXPECT_EQ(scene.count(raster::makeColor(255, 0, 0)), 26);

    scene.view->setLineweightToDcScale(0.1);
    scene.view->eraseAll();
    scene.add(
        HvDbEntity::polyline({scene.point(5, 10), scene.point(25, 10)}, {.trueColor = {255, 0, 0}, .lineWeight = 60}));
    scene.device->update();
    EXPECT_GT(scene.count(raster::makeColor(255, 0, 0)), 20 * 5);
    EXPECT_EQ(scene.at(15, 2), kBlack);
}

// A cube seen nearly from a corner: with hidden lines removed three of its twelve edges go, a quarter of their length.
TEST(RasterizingView, RemovesTheHiddenEdgesOfACube) {
    const auto edgePixels = [](bool removesHiddenLines) {
        const Scene scene(120, 120);
        setProperty(*scene.device, L"EnableSoftwareHLR", removesHiddenLines);
        scene.view->setView({1.1, 0.9, 1}, {0, 0, 0}, {0, 1, 0}, 3, 3);
        scene.view->setMode(kHiddenLine);
        const HvArray<HvGePoint3d> corners = {{-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}, {0.5, 0.5, -0.5},
                                              {-0.5, 0.5, -0.5},  {-0.5, -0.5, 0.5}, {0.5, -0.5, 0.5},
                                              {0.5, 0.5, 0.5},    {-0.5, 0.5, 0.5}};
        const std::int32_t faces[] = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                                      4, 2, 3, 7, 6, 4, 1, 2, 6, 5, 4, 0, 4, 7, 3};
        scene.add(HvDbEntity::shell({.vertices = {corners.data(), corners.size()}, .faceList = faces}));
        scene.device->update();
        return 120 * 120 - scene.count(kBlack);
    };
    const int all = edgePixels(false), visible = edgePixels(true);
    EXPECT_GT(visible, 0.6 * all);
    EXPECT_LT(visible, 0.85 * all);
}

// A box that reaches behind the camera is cut at the front plane; it is not turned inside out across the picture.
TEST(RasterizingView, CutsWhatReachesBehindThePerspectiveCamera) {
    const Scene scene(40, 40);
    scene.view->setView({20, 20, 10}, {20, 20, 0}, {0, 1, 0}, 40, 40, HvGsView::kPerspective);
    // A floor from far in front of the camera to far behind it, in the lower half of the picture.
    scene.add(filled({{-100, 10, -50}, {140, 10, -50}, {140, 10, 50}, {-100, 10, 50}}));
    scene.device->update();
    EXPECT_EQ(scene.at(20, 5), kBlack);
    EXPECT_EQ(scene.at(20, 35), kWhite);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(scene.at(x, 10), kBlack) << x;
}

TEST(RasterizingView, ClipsEachOfTwoViewsToItsRectangle) {
    const Scene scene(20, 10);
    const HvGsViewPtr right = scene.device->createView();
    scene.device->addView(right.get());
    scene.view->setViewport({0, 0}, {0.5, 1});
    right->setViewport({0.5, 0}, {1, 1});
    scene.view->setView({10, 5, 10}, {10, 5, 0}, {0, 1, 0}, 20, 10);
    right->setView({10, 5, 10}, {10, 5, 0}, {0, 1, 0}, 20, 10);
    // The right view squeezes its field into its half, so the left end of this line would fall on the left half.
    right->add(HvDbEntity::polyline({{-20, 5, 0}, {40, 5, 0}}));
    right->add(filled({{-20, 0, 0}, {-20, 10, 0}, {40, 10, 0}}, {0, 0, 255}));
    scene.device->update();
    int shown = 0;
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(scene.at(3, y), kBlack) << y;
        shown += scene.at(15, y) != kBlack;
    }
    EXPECT_GT(shown, 2);
}

TEST(RasterizingView, DrawsThroughARingBoundaryAndNowhereElse) {
    const Scene scene(20, 20);
    const HvGsViewPtr other = scene.device->createView();
    scene.device->addView(other.get());
    other->setViewport({0, 0}, {0, 0});
    // Two nested squares, the outer one crossing itself into a bow-tie would be two lobes; here they make a ring.
    scene.view->setViewportClipRegion({4, 4}, {{2, 2}, {18, 2}, {18, 18}, {2, 18}, {6, 6}, {14, 6}, {14, 14}, {6, 14}});
    scene.add(filled(box(scene, 0, 0, 20, 20)));
    scene.device->update();
    EXPECT_EQ(scene.at(4, 4), kWhite);
    EXPECT_EQ(scene.at(10, 10), kBlack);
    EXPECT_EQ(scene.at(0, 0), kBlack);
    EXPECT_EQ(scene.at(19, 10), kBlack);

    // Without its boundary the view draws its whole rectangle again.
    scene.view->setViewportClipRegion({}, {});
    scene.device->update();
    EXPECT_EQ(scene.at(10, 10), kWhite);
}

// An image of 3 by 2 pixels, red at its lower left and blue at its upper right, drawn at 10 times its size.
TEST(RasterizingView, DrawsImagesUprightInEveryDepth) {
    const raster::Color red = raster::makeColor(255, 0, 0), blue = raster::makeColor(0, 0, 255);
    for (const std::uint32_t depth : {1U, 8U, 24U, 32U}) {
        const bool isIndexed = depth <= 8;
        HvGiRasterImageDesc description{.pixelWidth = 3, .pixelHeight = 2, .colorDepth = depth};
        if (depth == 32) description.pixelFormat = HvGiPixelFormat::bgra();
        if (isIndexed)
            description.palette = {hvRgba(0, 0, 0), depth == 1 ? hvRgba(255, 255, 255) : hvRgba(255, 0, 0),
                                   hvRgba(0, 0, 255)};
        const auto image = HvGiMemoryImage::create(description);
        const auto put = [&](std::uint32_t x, std::uint32_t row, std::uint8_t index, raster::Color color) {
            const std::span<std::uint8_t> bytes = image->row(row);
            if (depth == 1) {
                bytes[0] |= static_cast<std::uint8_t>(index ? 0x80 >> x : 0);
            } else if (isIndexed) {
                bytes[x] = index;
            } else {
                const std::size_t size = depth / 8;
                bytes[x * size] = hvBlue(color), bytes[x * size + 1] = hvGreen(color),
                          bytes[x * size + 2] = hvRed(color);
                if (size == 4) bytes[x * size + 3] = 255;
            }
        };
        put(0, 0, 1, red);
        put(2, 1, 2, blue);

        const Scene scene(30, 20, hvRgba(0, 255, 0));
        scene.add(
            HvDbEntity::image({.origin = scene.point(0, 20), .u = {10, 0, 0}, .v = {0, 10, 0}, .image = image.get()}));
        scene.device->update();
        EXPECT_EQ(scene.at(5, 15), depth == 1 ? raster::makeColor(255, 255, 255) : red) << depth;
        EXPECT_EQ(scene.at(25, 5), depth == 1 ? raster::makeColor(255, 255, 255) : blue) << depth;
        EXPECT_EQ(scene.at(15, 5), kBlack) << depth;
        EXPECT_EQ(scene.at(25, 15), kBlack) << depth;
    }
}

// A background image of 2 by 2 pixels fills the viewport once, and its far edges do not wrap round to its first row
// and column.
TEST(RasterizingView, StretchesABackgroundImageOverTheViewport) {
    const auto image = HvGiMemoryImage::create({.pixelWidth = 2, .pixelHeight = 2, .colorDepth = 24});
    const std::uint8_t lowerLeftRed[] = {0, 0, 255, 0, 255, 0}, upperRightBlue[] = {0, 255, 0, 255, 0, 0};
    std::memcpy(image->row(0).data(), lowerLeftRed, 6);
    std::memcpy(image->row(1).data(), upperRightBlue, 6);
    const Scene scene(20, 10);
    scene.view->setMode(kWireframe3d);
    scene.view->setBackground(HvGiRasterImagePtr(image.get()));
    scene.device->update();
    EXPECT_EQ(scene.at(0, 9), raster::makeColor(255, 0, 0));
    EXPECT_EQ(scene.at(19, 0), raster::makeColor(0, 0, 255));
    EXPECT_EQ(scene.at(19, 9), raster::makeColor(0, 255, 0));
    EXPECT_EQ(scene.at(0, 0), raster::makeColor(0, 255, 0));

    scene.view->setMode(kWireframe2d);
    scene.device->update();
    EXPECT_EQ(scene.at(0, 9), kBlack);
}

TEST(ScreenDevice, ShowsItsPictureInTheWindowAfterEachUpdate) {
    const GdiWindow window(8, 6);
    const HDC context = GetDC(window.handle());
    const HvGsDevicePtr device = rastelle()->createDevice();
    device->onSize({{0, 6}, {8, 0}});
    device->setBackgroundColor(hvRgba(0, 0, 255));
    device->update();
    EXPECT_EQ(window.pixel(3, 3), 0U);
    setProperty(*device, L"WindowHDC", reinterpret_cast<std::intptr_t>(context));
    EXPECT_EQ(property(*device, L"WindowHDC").getIntPtr(), reinterpret_cast<std::intptr_t>(context));
    device->invalidate();
    device->update();
    ReleaseDC(window.handle(), context);
    EXPECT_EQ(window.pixel(0, 0), 0xff0000U);
    EXPECT_EQ(window.pixel(7, 5), 0xff0000U);
    EXPECT_EQ(device->properties()->numEntries(), 15U);
}

}  // namespace
