/*
 * Lets tests draw through the real vectorizer and look at what came out. The module supplies a
 * vectorize device and recording views; each view makes itself the destination of its conveyor and
 * the receiver of direct output, and appends what arrives to public lists. Nothing here clears
 * those lists, so they grow with every update. Settings such as outputsWorld have to be made
 * before the update that should use them.
 */
#pragma once

#include <gi/HvGiGeometrySimplifier.h>
#include <gs/HvGsBaseMaterialView.h>
#include <gs/HvGsBaseModule.h>

// A view that records its polylines, in device or in world coordinates, the materials that it is told of, and what it
// draws straight onto the device.
class RecordingView : public HvGsBaseMaterialView,
                      public HvGiGeometrySimplifier,
                      public HvGsPropertiesDirectRenderOutput {
public:
    // One direct call. `operation` is its single flag; `colors` has one entry, or one for each
    // corner when shaded, and none for an image. `image` is a plain pointer that does not keep the
    // image alive.
    struct Direct {
        std::uint32_t operation;
        std::vector<HvGePoint3d> corners;
        std::vector<HvCmEntityColor> colors;
        const HvGiRasterImage* image = nullptr;
    };

    using HvGsBaseMaterialView::currentMapper;

    // Read at the start of each pass; by default lines are in device coordinates.
    bool outputsWorld = false;
    std::vector<std::vector<HvGePoint3d>> lines;
    // Runs parallel to `lines`: colors[i] is the colour of lines[i].
    std::vector<HvCmEntityColor> colors;
    // An id is added whenever the material changes to it, so drawing with A, B and A again records
    // three entries.
    std::vector<HvDbStub*> materials;
    // The mask of Operation flags that this view claims to support. At 0 no background is drawn
    // directly.
    std::uint32_t offeredDirectOperations = 0;
    std::vector<Direct> direct;

private:
    void display(bool update) override {
        // The background is copied first and then drawn, both ahead of the drawables, so it lies
        // behind them.
        updateViewportProperties(kAllViewportProperties);
        displayViewportProperties(*this, kAllViewportProperties);
        HvGsBaseVectorizer::display(update);
    }

    std::uint32_t directRenderOutputFlags() const override { return offeredDirectOperations; }
    void directRenderOutputPoint(const HvGePoint3d& point, HvCmEntityColor color) override {
        direct.push_back({kDirectPoint, {point}, {color}});
    }
    void directRenderOutputLine(const HvGePoint3d& from, const HvGePoint3d& to, HvCmEntityColor color) override {
        direct.push_back({kDirectLine, {from, to}, {color}});
    }
    void directRenderOutputPolyline(HvGiPoints points, HvCmEntityColor color) override {
        direct.push_back({kDirectPolyline, {points.begin(), points.end()}, {color}});
    }
    void directRenderOutputTriangle(HvGiPoints corners, HvCmEntityColor color) override {
        direct.push_back({kDirectTriangle, {corners.begin(), corners.end()}, {color}});
    }
    void directRenderOutputShadedTriangle(HvGiPoints corners, Colors shades) override {
        direct.push_back({kDirectShadedTriangle, {corners.begin(), corners.end()}, {shades.begin(), shades.end()}});
    }
    void directRenderOutputPolygon(HvGiPoints corners, HvCmEntityColor color) override {
        direct.push_back({kDirectPolygon, {corners.begin(), corners.end()}, {color}});
    }
    void directRenderOutputShadedPolygon(HvGiPoints corners, Colors shades) override {
        direct.push_back({kDirectShadedPolygon, {corners.begin(), corners.end()}, {shades.begin(), shades.end()}});
    }
    void directRenderOutputImage(const HvGiRasterImage* image, HvGiPoints corners,
                                 std::span<const HvGePoint2d>) override {
        // The texture coordinates are not recorded.
        direct.push_back({kDirectImage, {corners.begin(), corners.end()}, {}, image});
    }

    void beginViewVectorization() override {
        // Comes first, because it loads the matrices of this pass, from which the output transform
        // is then chosen.
        HvGsBaseVectorizer::beginViewVectorization();
        setEyeToOutputTransform(outputsWorld ? getEyeToWorldTransform() : eyeToScreenMatrix());
        setDrawContext(this);
        output().setDestGeometry(*this);
    }

    void polylineOut(HvGiPoints points) override {
        // The points are copied, as a span does not own them. The viewport frame arrives here too,
        // after the drawables.
        lines.emplace_back(points.begin(), points.end());
        colors.push_back(effectiveTraits().trueColor);
    }

    HvGiMaterialItemPtr fillMaterialCache(HvGiMaterialItemPtr, HvDbStub* id, const HvGiMaterialTraitsData&) override {
        materials.push_back(id);
        // The empty result is what gets stored for the id, so these views cache nothing and only
        // note the call.
        return {};
    }
};

class RecordingModule : public HvGsBaseModule {
public:
    static HvGsDevicePtr deviceOfSize(std::int32_t width, std::int32_t height) {
        HvGsDevicePtr device = HvRxPseudoStaticModule<RecordingModule>::createModule(L"Recording")->createDevice();
        // The lower-left corner is (0, height), so device y runs down: a size of 100 by 50 gives
        // {{0, 50}, {100, 0}}.
        device->onSize({{0, height}, {width, 0}});
        return device;
    }

private:
    HvGsDevicePtr makeDevice() override { return HvRxObjectImpl<HvGsBaseVectorizeDevice>::createObject(); }
    HvGsViewPtr makeView() override { return HvRxObjectImpl<RecordingView>::createObject(); }
    // Bitmap devices and views are not supported here, and both factories give null.
    HvGsDevicePtr makeBitmapDevice() override { return {}; }
    HvGsViewPtr makeBitmapView() override { return {}; }
};
