// One whole update of a 1920 x 1080 offscreen device for each of six scenes, from the drawable through the conveyor
// to the rasterizers.
#include <benchmark/benchmark.h>
#include <root/HvRxDynamicLinker.h>

#include <random>
#include <vector>

#include "device/ExBitmapDevice.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Scene {
    int primitives;
    int corners;         // 2 for lines, 3 for triangles
    int extent;          // each primitive lies in a square of this many pixels a side
    bool isShaded;       // a colour for each corner, not for each primitive
    int lineWeight = 0;  // in hundredths of a millimetre, a tenth of a pixel each
};

// Draws each line or flat triangle in its own colour, and the shaded triangles as one shell with vertex colours.
class SceneDrawable : public HvGiDrawable {
public:
    explicit SceneDrawable(const Scene& scene) : m_scene(scene) {
        std::mt19937 random(1);
        const auto below = [&](int count) { return static_cast<int>(random() % count); };
        for (int i = 0; i < scene.primitives; ++i) {
            const int left = below(kWidth - scene.extent), top = below(kHeight - scene.extent);
            auto color = static_cast<std::uint32_t>(random());
            for (int corner = 0; corner < scene.corners; ++corner) {
                if (scene.isShaded) color = static_cast<std::uint32_t>(random());
                const double x = left + below(scene.extent), y = top + below(scene.extent);
                m_points.emplace_back(x, y, 0);
                m_colors.emplace_back(color & 0xff, color >> 8 & 0xff, color >> 16 & 0xff);
            }
            m_faces.insert(m_faces.end(), {3, 3 * i, 3 * i + 1, 3 * i + 2});
        }
    }

    void draw(HvGiViewportDraw& viewport) const override {
        HvGiConveyorGeometry& geometry = viewport.geometry();
        viewport.subEntityTraits().setFillType(kHvGiFillAlways);
        viewport.subEntityTraits().setLineWeight(m_scene.lineWeight);
        if (m_scene.isShaded) {
            return geometry.shellProc(
                {.vertices = m_points, .faceList = m_faces, .vertexData = {.trueColors = m_colors}});
        }
        const std::span<const HvGePoint3d> points = m_points;
        for (std::size_t i = 0; i < points.size(); i += m_scene.corners) {
            viewport.subEntityTraits().setTrueColor(m_colors[i]);
            m_scene.corners == 2 ? geometry.polylineProc(points.subspan(i, 2))
                                 : geometry.polygonProc(points.subspan(i, 3));
        }
    }

private:
    Scene m_scene;
    std::vector<HvGePoint3d> m_points;
    std::vector<HvCmEntityColor> m_colors;
    std::vector<std::int32_t> m_faces;
};

void drawFrames(benchmark::State& state, Scene scene) {
    hvrxDynamicLinker()->addLinkedModule(L"Rastelle", &hvrxCreateModuleObject);
    const HvGsBaseModulePtr module = HvGsBaseModule::cast(hvrxDynamicLinker()->loadModule(L"Rastelle").get());
    const HvGsDevicePtr device = module->createBitmapDevice();
    device->onSize({{0, kHeight}, {kWidth, 0}});
    const HvGsViewPtr view = device->createView();
    device->addView(view.get());
    view->setView({kWidth / 2.0, kHeight / 2.0, 1}, {kWidth / 2.0, kHeight / 2.0, 0}, {0, 1, 0}, kWidth, kHeight);
    view->setLineweightToDcScale(0.1);
    view->add(HvRxObjectImpl<SceneDrawable>::createObject(scene).get());
    for (auto _ : state) {
        device->invalidate();
        device->update();
    }
}

BENCHMARK_CAPTURE(drawFrames, , Scene{200000, 2, 100, false})->Name("lines")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFrames, , Scene{200000, 2, 100, false, 50})->Name("wide-lines")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFrames, , Scene{200000, 3, 20, false})->Name("flat-small")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFrames, , Scene{5000, 3, 400, false})->Name("flat-large")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFrames, , Scene{200000, 3, 20, true})->Name("shaded-small")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFrames, , Scene{5000, 3, 400, true})->Name("shaded-large")->Unit(benchmark::kMillisecond);

}  // namespace
