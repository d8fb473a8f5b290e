/*
 * Checks objects that paint themselves through a device context as part of a drawing. OwnerDrawn
 * hands a parallelogram and a RedPatch to the viewport during an update; the patch records the
 * area it is told and fills it with red, which is then counted in the picture. The tests vary
 * where the area lies, whether it must be aligned, and whether the patch paints, declines or
 * offers geometry instead. The last two compare a window with offscreen images and check the
 * bitmap behind such a context.
 */
#include <gdi/Gdi.h>
#include <gmock/gmock.h>
#include <gs/HvGiSelfGdiDrawable.h>

#include "Rendering.h"
#include "window/GDI_BMP.h"

namespace {

using namespace rendering;

constexpr raster::Color kRed = raster::makeColor(255, 0, 0);

// Paints all of its area red, as a window-system object would.
class RedPatch : public HvGiSelfGdiDrawable {
public:
    // Records the call before it may decline, so that a test can tell an object that was asked and
    // refused from one that was skipped.
    bool draw(HvGiViewportDraw&, HDC context, const HvGsDCRect& area) const override {
        ++calls;
        areas.push_back(area);
        if (!agrees) return false;
        // The area's minimum holds the lower edge, which has the greater y on the device, so top
        // and bottom are swapped for the rectangle. In a COLORREF red is the lowest byte.
        FillRect(context, {area.m_min.x, area.m_max.y, area.m_max.x, area.m_min.y}, 0x0000ff);
        return true;
    }

    bool agrees = true;
    mutable int calls = 0;
    mutable std::vector<HvGsDCRect> areas;
};

// Draws the outline of the visible part as geometry instead, when the patch offers it.
class OutlineAsGeometry : public HvGiSelfGiDrawablePE {
public:
    bool draw(const HvGiSelfGdiDrawable*, HvGiConveyorGeometry& geometry, HvGiConveyorContext&, HvGiRegenType,
              const HvGePoint3d& origin, const HvGeVector3d& u, const HvGeVector3d& v, const HvGsDCRect&,
              bool) const override {
        // Repeats the origin at the end to close the outline.
        geometry.polylineProc(std::array{origin, origin + u, origin + u + v, origin + v, origin});
        return true;
    }
};

class OutlinedPatch : public RedPatch {
public:
    HvRxObject* queryX(const HvRxClass* type) const override {
        if (type != HvGiSelfGiDrawablePE::desc()) return RedPatch::queryX(type);
        // The caller receives a reference of its own, so one is added before the bare pointer is
        // returned.
        m_extension->addRef();
        return m_extension.get();
    }

private:
    HvSmartPtr<OutlineAsGeometry> m_extension = HvRxObjectImpl<OutlineAsGeometry>::createObject();
};

// Hands a parallelogram of the drawing to the patch.
class OwnerDrawn : public HvGiDrawable {
public:
    OwnerDrawn(const RedPatch& patch, HvGePoint3d origin, HvGeVector3d u, HvGeVector3d v, bool aligned)
        : m_patch(patch), m_origin(origin), m_u(u), m_v(v), m_aligned(aligned) {}

    void draw(HvGiViewportDraw& viewport) const override {
        viewport.ownerDrawDc(m_origin, m_u, m_v, &m_patch, m_aligned, false);
    }

private:
    // Held as a plain reference, without a count: the test must keep the patch alive for as long
    // as the drawing is updated.
    const RedPatch& m_patch;
    HvGePoint3d m_origin;
    HvGeVector3d m_u, m_v;
    bool m_aligned;
};

struct OwnerDraw : testing::Test {
    // Empties the view first, so that the patch of an earlier call is not painted again and counts
    // stay those of one object.
    void draw(HvGePoint3d origin, HvGeVector3d u, HvGeVector3d v, bool aligned = false) {
        scene.view->eraseAll();
        scene.view->add(HvRxObjectImpl<OwnerDrawn>::createObject(*patch, origin, u, v, aligned).get());
        scene.device->update();
    }

    const Scene scene{40, 20};
    const HvSmartPtr<RedPatch> patch = HvRxObjectImpl<RedPatch>::createObject();
};

// Square to the picture, an object that asks to be aligned is cut as its own box, and any other by its parameters.
TEST_F(OwnerDraw, PaintsOnlyTheVisiblePartButTellsTheWholeArea) {
    // Each case spans x from 30 to 50 and y from 5 to 15, the last one with its two sides
    // exchanged. In rows from the top of a device 20 high that is 15 to 5, so all three report the
    // same area.
    const struct {
        HvGeVector3d u, v;
        bool aligned;
    } cases[] = {{{20, 0, 0}, {0, 10, 0}, false}, {{20, 0, 0}, {0, 10, 0}, true}, {{0, 10, 0}, {20, 0, 0}, true}};
    for (const auto& [u, v, aligned] : cases) {
        const int calls = patch->calls;
        draw({30, 5, 0}, u, v, aligned);
        // The patch is shared by the cases and its count runs on, hence the comparison with the
        // count before.
        ASSERT_EQ(patch->calls, calls + 1);
        EXPECT_EQ(patch->areas.back(), (HvGsDCRect{{30, 15}, {50, 5}})) << aligned;
        // Ten columns up to the device's edge; rows 5 to 15, since a triangle's spans include both of their ends.
        EXPECT_EQ(scene.count(kRed), 10 * 11) << aligned;
        EXPECT_EQ(scene.at(35, 9), kRed);
        EXPECT_EQ(scene.at(29, 9), raster::kBlack);
    }
}

TEST_F(OwnerDraw, SkipsWhatLiesOutsideTheViewOrTheDeviceOrIsNotSquareWhenAskedToBe) {
    draw({50, 5, 0}, {10, 0, 0}, {0, 10, 0});
    EXPECT_EQ(patch->calls, 0);
    // Stretched over twice the device's width, the right half of the view's field lies beyond the device.
    scene.view->setViewport({0, 0}, {2, 1});
    // Columns 30 to 38 are within the view's field but fall on 60 to 76 of a device 40 wide.
    draw({30, 5, 0}, {8, 0, 0}, {0, 10, 0});
    EXPECT_EQ(patch->calls, 0);
    scene.view->setViewport({0, 0}, {1, 1});

    // Two perpendicular sides of length 10, turned against the picture's axes: a true square, yet
    // not one that can be painted as an upright box.
    const HvGeVector3d u{8, 6, 0}, v{-6, 8, 0};
    draw({15, 2, 0}, u, v, true);
    EXPECT_EQ(patch->calls, 0);
    // In this mode the same request is painted, turned as it is.
    scene.view->setMode(kWireframe3d);
    draw({15, 2, 0}, u, v, true);
    EXPECT_EQ(patch->calls, 1);
    // The turned square has an area of 100 pixels, so the bound leaves ample room for rounding at
    // its edges.
    EXPECT_GT(scene.count(kRed), 40);
}

// Its area on the device does not fit 32 bits, though the part that shows does.
TEST_F(OwnerDraw, RefusesAnObjectTooLargeForTheDeviceBeforeItPaints) {
    // Caught by hand rather than with EXPECT_THROW, because the error's code is checked as well.
    try {
        draw({10, 5, 0}, {1e10, 0, 0}, {0, 10, 0});
        ADD_FAILURE();
    } catch (const HvError& error) {
        EXPECT_EQ(error.code(), eOutOfRange);
    }
    // The error has to come before the patch is asked, not after it has painted.
    EXPECT_EQ(patch->calls, 0);
}

TEST_F(OwnerDraw, LeavesThePictureAloneWhenTheObjectDeclines) {
    patch->agrees = false;
    draw({5, 5, 0}, {10, 0, 0}, {0, 10, 0});
    EXPECT_EQ(patch->calls, 1);
    EXPECT_EQ(scene.count(kRed), 0);
}

TEST(OwnerDrawAsGeometry, TakesThePlaceOfThePaint) {
    const Scene scene(40, 20);
    const HvSmartPtr<RedPatch> patch = HvRxObjectImpl<OutlinedPatch>::createObject();
    scene.view->add(HvRxObjectImpl<OwnerDrawn>::createObject(*patch, HvGePoint3d{5, 5, 0}, HvGeVector3d{10, 0, 0},
                                                             HvGeVector3d{0, 10, 0}, false)
                        .get());
    scene.device->update();
    EXPECT_EQ(patch->calls, 0);
    EXPECT_EQ(scene.count(kRed), 0);
    // The outline of a square of 10 pixels a side has 4 * 10 pixels, drawn in white since no
    // colour was set.
    EXPECT_EQ(scene.count(raster::kWhite), 40);
}

// The same scene on the screen device and on the offscreen device: the window, the picture at 32 bits and a snapshot
// show the same pixels, the picture and the snapshot bottom-up.
TEST(OwnerDrawnScene, LooksTheSameInTheWindowThePictureAndASnapshot) {
    const std::int32_t width = 30, height = 12;
    const HvSmartPtr<RedPatch> patch = HvRxObjectImpl<RedPatch>::createObject();
    // Gives either device the same scene at one unit to a pixel. The patch begins at column 24 and
    // is 12 wide, so the device's edge at 30 cuts it in half.
    const auto fill = [&](const HvGsDevicePtr& device) {
        device->onSize({{0, height}, {width, 0}});
        const HvGsViewPtr view = device->createView();
        device->addView(view.get());
        view->setView({width / 2.0, height / 2.0, 10}, {width / 2.0, height / 2.0, 0}, {0, 1, 0}, width, height);
        view->add(HvDbEntity::polygon({{2, 2, 0}, {12, 2, 0}, {2, 10, 0}},
                                      {.trueColor = {0, 200, 90}, .fillType = kHvGiFillAlways}));
        view->add(HvRxObjectImpl<OwnerDrawn>::createObject(*patch, HvGePoint3d{24, 3, 0}, HvGeVector3d{12, 0, 0},
                                                           HvGeVector3d{0, 6, 0}, false)
                      .get());
    };
    const GdiWindow window(width, height);
    const HDC context = GetDC(window.handle());
    const HvGsDevicePtr screen = rastelle()->createDevice(), offscreen = rastelle()->createBitmapDevice();
    fill(screen);
    fill(offscreen);
    // The context must stay valid until the update has painted, so it is released after both
    // updates.
    setProperty(*screen, L"WindowHDC", reinterpret_cast<std::intptr_t>(context));
    setProperty(*offscreen, L"BitPerPixel", std::int32_t{32});
    screen->update();
    offscreen->update();
    ReleaseDC(window.handle(), context);

    const HvGiRasterImagePtr picture = HvGiRasterImage::cast(offscreen->properties()->getAt(L"RasterImage").get());
    HvGiRasterImagePtr snapshot;
    offscreen->getSnapShot(snapshot, {{0, 0}, {width, height}});
    ASSERT_TRUE(picture && snapshot);
    int red = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // Window rows count from the top, those of both images from the bottom.
            const std::uint32_t row = height - 1 - y;
            // Pixels of 4 bytes here and of 3 in the snapshot, blue first in both, while a
            // COLORREF keeps red in its lowest byte.
            const std::uint8_t* argb = picture->scanLines() + row * picture->scanLineSize() + x * 4;
            const std::uint8_t* bgr = snapshot->scanLines() + row * snapshot->scanLineSize() + x * 3;
            const COLORREF shown = window.pixel(x, y);
            EXPECT_EQ(shown, COLORREF(argb[2]) | COLORREF(argb[1]) << 8 | COLORREF(argb[0]) << 16) << x << ", " << y;
            EXPECT_EQ(shown, COLORREF(bgr[2]) | COLORREF(bgr[1]) << 8 | COLORREF(bgr[0]) << 16) << x << ", " << y;
            red += shown == 0x0000ff;
        }
    }
    // Six columns are left of the patch, and its height of 6 covers 7 rows, as both end rows are
    // included.
    EXPECT_EQ(red, 6 * 7);
}

TEST(GdiBitmap, IsAnImageOfItsContextsPixels) {
    const HvSmartPtr<GDI_BMP> bitmap = GDI_BMP::create(3, 2);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelWidth(), 3U);
    EXPECT_EQ(bitmap->pixelHeight(), 2U);
    EXPECT_EQ(bitmap->colorDepth(), 24U);
    EXPECT_EQ(bitmap->numColors(), 0U);
    EXPECT_EQ(bitmap->scanLineSize(), 12U);
    EXPECT_EQ(bitmap->imageSource(), HvGiRasterImage::kFromOwnerDraw);

    // The copy is made before the painting below, so it shows whether the two share their pixels.
    const HvGiRasterImagePtr copy = HvGiRasterImage::cast(bitmap->clone().get());
    FillRect(bitmap->context(), {0, 0, 1, 1}, 0x0000ff);
    EXPECT_EQ(bitmap->scanLines()[12 + 2], 255);  // the top row is stored last
    EXPECT_EQ(copy->scanLines()[12 + 2], 0);
    // Gives the same object a bitmap of another size in place of its first one.
    EXPECT_TRUE(bitmap->createDibSection(5, 1));
    EXPECT_EQ(bitmap->pixelWidth(), 5U);
    // A bitmap without width is not created, and the result is null.
    EXPECT_FALSE(GDI_BMP::create(0, 4));
}

}  // namespace
