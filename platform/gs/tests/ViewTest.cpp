/*
 * Checks how a view maps, zooms, draws and invalidates, by comparing what a recording view took in
 * with numbers worked out by hand. The fixture puts one such view on a device of 400 by 200
 * pixels. Tests add drawables made from lambdas, and an update of the device runs them when
 * something has changed, which leaves lines, colours and direct operations in the view to be
 * compared. In device coordinates y grows downwards, so a viewport's lower left corner has the
 * larger y.
 */
#include <gi/HvGiMemoryImage.h>
#include <gtest/gtest.h>
#include <root/HvError.h>

#include <functional>
#include <numbers>

#include "RecordingModule.h"

namespace {

using Points = std::vector<HvGePoint3d>;

// Turns a callable into a drawable. It is called afresh for each drawing, so what it captures by
// reference must still exist then.
struct Sketch : HvGiDrawable {
    explicit Sketch(std::function<void(HvGiViewportDraw&)> how) : steps(std::move(how)) {}
    void draw(HvGiViewportDraw& viewport) const override { steps(viewport); }

    std::function<void(HvGiViewportDraw&)> steps;
};

class View : public testing::Test {
protected:
    View() { device->addView(&view); }

    void add(std::function<void(HvGiViewportDraw&)> steps) { view.add(HvRxObjectImpl<Sketch>::createObject(steps)); }
    void addPolyline(const Points& points) {
        // The points are captured by value, because the drawing comes after the caller's
        // temporaries are gone.
        add([points](HvGiViewportDraw& viewport) { viewport.geometry().polylineProc(points); });
    }

    // The order of these three matters: the device creates the view, and `view` refers to the
    // object that `owner` keeps alive.
    HvGsDevicePtr device = RecordingModule::deviceOfSize(400, 200);
    HvGsViewPtr owner = device->createView();
    RecordingView& view = dynamic_cast<RecordingView&>(*owner);
};

TEST_F(View, MapsTheFieldOntoItsViewportUpright) {
    view.setViewport({0.5, 0}, {1, 0.5});
    view.setView({5, -10, 0}, {5, 0, 0}, {0, 0, 1}, 4, 2, HvGsView::kPerspective);
    // The first two points lie in the target's plane at opposite corners of the 4 by 2 field, so
    // they land on the viewport's corners. The third is twice as far from the eye, which halves
    // its offset from the centre (300, 150): 100 becomes 50 and 50 becomes 25, hence (350, 125).
    // Its depth is negative because it lies behind the target.
    addPolyline({{3, 0, -1}, {7, 0, 1}, {7, 10, 1}});
    device->update();
    const Points& line = view.lines.at(0);
    EXPECT_TRUE(line[0].isEqualTo({200, 200, 0}));
    EXPECT_TRUE(line[1].isEqualTo({400, 100, 0}));
    EXPECT_TRUE(line[2].xy().isEqualTo({350, 125}));
    EXPECT_LT(line[2].z, 0);

    HvGsDCRect viewport;
    view.getViewport(viewport);
    EXPECT_EQ(viewport, (HvGsDCRect{{200, 200}, {400, 100}}));
    // The view direction is parallel to the up vector here, which leaves the view's rotation
    // undetermined.
    EXPECT_THROW(view.setView({0, 0, 1}, {}, {0, 0, 1}, 1, 1), HvError);
}

TEST_F(View, ZoomsSoThatTheDrawablesJustFitUndistorted) {
    // With no drawable there is nothing to fit, and the call reports that.
    EXPECT_FALSE(view.zoomExtents());
    // Small shapes far from the origin show up a loss of precision in the fit.
    addPolyline({{5e5, 6e6, 0}, {5e5 + 30, 6e6, 40}, {5e5, 6e6 + 20, 10}});
    for (const auto projection : {HvGsView::kParallel, HvGsView::kPerspective}) {
        view.setView({1, -2, 1}, {}, {0, 0, 1}, 1, 1, projection);
        ASSERT_TRUE(view.zoomExtents(0.8));
        device->update();
        // The largest distance from the viewport's centre (200, 100), as a share of half its width
        // or height. A zoom by 0.8 must bring the outermost point to exactly that share in one
        // direction.
        double reach = 0;
        for (const HvGePoint3d& p : view.lines.back())
            reach = std::max({reach, std::abs(p.x / 200 - 1), std::abs(p.y / 100 - 1)});
        EXPECT_NEAR(reach, 0.8, 1e-6);
        // The field takes the 2 to 1 shape of the device, although setView asked for a square one.
        EXPECT_DOUBLE_EQ(view.fieldWidth(), 2 * view.fieldHeight());
    }
}

// Each case lies in x and y within a box about (10, 20), which it fills when the field has that height. A curve is
// taken by points along it, which come within 1e-3 of a circle's top and side.
TEST_F(View, ZoomsToEveryKindOfPrimitive) {
    const HvGePoint3d center(10, 20, 0);
    const auto picture = HvGiMemoryImage::create({.pixelWidth = 8, .pixelHeight = 2});
    const Points corners{center + HvGeVector3d(-3, -1, 0), center + HvGeVector3d(3, -1, 0),
                         center + HvGeVector3d(-3, 1, 0), center + HvGeVector3d(3, 1, 0)};
    const struct {
        const char* name;
        // The field is twice as wide as high, so the expected height is the larger of the box's
        // height and half its width. The mesh is 6 by 2 and needs 3, the image 8 by 2 and needs 4,
        // and the owner-drawn box 2 by 6 and needs 6.
        double height;
        std::function<void(HvGiViewportDraw&)> steps;
    } cases[] = {
        {"circle", 4,
         [&](HvGiViewportDraw& viewport) {
             viewport.geometry().nurbsProc(HvGeNurbCurve3d::arc(center, {2, 0, 0}, {0, 2, 0}, 2 * std::numbers::pi));
         }},
        {"mesh", 3,
         [&](HvGiViewportDraw& viewport) {
             viewport.geometry().meshProc({2, 2, corners});
         }},
        {"image", 4,
         [&](HvGiViewportDraw& viewport) {
             // The two vectors are the steps of one pixel, so 8 by 2 pixels cover 8 by 2 units
             // around the centre.
             viewport.geometry().rasterImageProc({center + HvGeVector3d(-4, -1, 0), {1, 0, 0}, {0, 1, 0}, picture});
         }},
        {"owner-drawn", 6,
         [&](HvGiViewportDraw& viewport) {
             viewport.ownerDrawDc(center + HvGeVector3d(-1, -3, 0), {2, 0, 0}, {0, 6, 0}, nullptr, false, false);
         }},
    };
    for (const auto& [name, height, steps] : cases) {
        // Without this the earlier cases would still count towards the extents.
        view.eraseAll();
        add(steps);
        ASSERT_TRUE(view.zoomExtents(1)) << name;
        EXPECT_NEAR(view.fieldHeight(), height, 1e-3) << name;
        EXPECT_DOUBLE_EQ(view.fieldWidth(), 2 * view.fieldHeight()) << name;
        EXPECT_TRUE(view.target().isEqualTo(center, 1e-3)) << name;
    }
}

// Its corners run counter-clockwise from the lower left, and an indexed colour comes from the device's palette.
TEST_F(View, DrawsItsBackgroundStraightOntoTheDevice) {
    using Direct = HvGsPropertiesDirectRenderOutput;
    HvArray<HvColorRef> palette(256, hvRgba(0, 0, 0));
    // The entry's alpha of 0 must not reach the drawn colour, which is compared with a plain (10,
    // 20, 30).
    palette.edit(3) = hvRgba(10, 20, 30, 0);
    device->setLogicalPalette(palette);
    view.setViewport({0.5, 0}, {1, 0.5});
    const HvCmEntityColor third = HvCmEntityColor::fromIndex(3), green(0, 255, 0), resolved(10, 20, 30);
    const HvGiRasterImagePtr picture = HvGiMemoryImage::create({.pixelWidth = 1, .pixelHeight = 1});
    const struct {
        HvGsBackground background;
        std::uint32_t operation;
        std::vector<HvCmEntityColor> colors;
    } cases[] = {
        {third, Direct::kDirectPolygon, {resolved}},
        {HvGsGradient{green, third}, Direct::kDirectShadedPolygon, {green, green, resolved, resolved}},
        {picture, Direct::kDirectImage, {}},
        {HvGiRasterImagePtr(), 0, {}},
        {std::monostate(), 0, {}},
    };
    for (const auto& [background, operation, colors] : cases) {
        view.setBackground(background);
        for (const bool isOffered : {true, false}) {
            // Offers either every operation or all but the one this background needs. Without it
            // the view must draw nothing directly.
            view.offeredDirectOperations = isOffered ? UINT32_MAX : ~operation;
            view.direct.clear();
            // Changing what the recorder offers does not itself call for a redraw, so the view is
            // invalidated by hand.
            view.invalidate();
            device->update();
            if (!isOffered || operation == 0) {
                EXPECT_TRUE(view.direct.empty()) << operation;
                continue;
            }
            ASSERT_EQ(view.direct.size(), 1u) << operation;
            EXPECT_EQ(view.direct[0].operation, operation);
            EXPECT_EQ(view.direct[0].corners, (Points{{200, 200, 0}, {400, 200, 0}, {400, 100, 0}, {200, 100, 0}}));
            EXPECT_EQ(view.direct[0].colors, colors) << operation;
            EXPECT_EQ(view.direct[0].image, operation == Direct::kDirectImage ? picture.get() : nullptr);
        }
    }
}

TEST_F(View, ItsDeviceRefusesAnEmptyPaletteAndASizeBeyond32Bits) {
    const HvGsDCRect size = device->outputRect();
    // The width would be 4294967295, which overflows a signed 32-bit number.
    EXPECT_THROW(device->onSize({{INT32_MIN, 0}, {INT32_MAX, 1}}), HvError);
    EXPECT_THROW(device->setLogicalPalette({}), HvError);
    // A refused call must leave the former size and palette in place.
    EXPECT_EQ(device->outputRect(), size);
    EXPECT_EQ(device->logicalPalette().size(), 256u);
}

TEST_F(View, KeepsTheTraitsAndTransformsOfOneDrawableFromTheNext) {
    view.outputsWorld = true;
    // Leaves a colour set and a transform pushed without a pop. If they leaked, the next line
    // would start at (1, 0, 0) and have the colour (1, 2, 3).
    add([](HvGiViewportDraw& viewport) {
        viewport.subEntityTraits().setTrueColor({1, 2, 3});
        viewport.pushModelTransform(HvGeMatrix3d::translation({1, 0, 0}));
    });
    addPolyline({{0, 0, 0}, {1, 1, 1}});
    device->update();
    EXPECT_EQ(view.lines.at(0), (Points{{0, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(view.colors.at(0), HvGiSubEntityTraitsData().trueColor);
}

TEST_F(View, DrawsItsFrameOnTheOutermostPixels) {
    view.setView({0, 0, 10}, {}, {0, 1, 0}, 8, 4, HvGsView::kPerspective);
    // Neither the perspective nor the front clip may shift or hide the frame.
    view.setFrontClip(-3);
    view.setFrameColor(HvCmEntityColor(9, 9, 9));
    device->update();
    EXPECT_TRUE(view.lines.at(0)[0].xy().isEqualTo({0, 200}));
    // The far corner is one pixel short of (400, 0), since a line at x = 400 would fall outside
    // the columns 0 to 399.
    EXPECT_TRUE(view.lines.at(0)[2].xy().isEqualTo({399, 1}));
}

TEST_F(View, IsRedrawnOnlyAfterAChangeOrAFailure) {
    int draws = 0;
    add([&](HvGiViewportDraw&) {
        // The first drawing fails, so the device must stay invalid and the second update must draw
        // again. The third update follows a colour set to its present value and must not draw,
        // which leaves the count at 2.
        if (++draws == 1) throw HvError(eInvalidInput);
    });
    EXPECT_THROW(device->update(), HvError);
    device->update();
    device->setBackgroundColor(device->getBackgroundColor());
    device->update();
    EXPECT_EQ(draws, 2);

    // The two erasures come last, because the changes before them need the view and its content.
    const std::function<void()> changes[] = {[&] { device->setBackgroundColor(1); },
                                             [&] {
                                                 device->onSize({{0, 9}, {9, 0}});
                                             },
                                             [&] { view.setMode(kWireframe3d); },
                                             [&] { view.setBackClip(0); },
                                             [&] { view.eraseAll(); },
                                             [&] { device->eraseView(&view); }};
    for (const auto& change : changes) {
        // Makes the device valid first, so that only the change that follows can invalidate it.
        device->update();
        change();
        EXPECT_FALSE(device->isValid());
    }
}

TEST_F(View, AndItsDeviceMayEndInEitherOrder) {
    // Here the view ends before its device, and below the device ends before its views.
    device->createView().reset();
    const HvGsViewPtr neverAdded = device->createView();
    // A view belongs to the device that created it, and another one refuses it.
    EXPECT_THROW(RecordingModule::deviceOfSize(1, 1)->addView(neverAdded), HvError);
    device.reset();
    EXPECT_EQ(view.device(), nullptr);
    EXPECT_EQ(neverAdded->device(), nullptr);
    // The device has given up its reference, so only `owner` still holds the view.
    EXPECT_EQ(view.numRefs(), 1);
}

}  // namespace
