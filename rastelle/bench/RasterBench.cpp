// One 1920 x 1080 frame of each of five scenes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "raster/ThinLines.h"
#include "raster/Triangles.h"

namespace {

using namespace raster;

constexpr int kWidth = 1920, kHeight = 1080;

struct Scene {
    int primitives;
    int corners;    // 2 for lines, 3 for triangles
    int extent;     // each primitive lies in a square of this many pixels a side
    bool isShaded;  // a colour for each corner, not for each primitive
};

std::vector<ShadedCorner> cornersOf(const Scene& scene) {
    std::mt19937 random(1);
    const auto below = [&](int count) { return static_cast<int>(random() % count); };
    std::vector<ShadedCorner> corners;
    for (int i = 0; i < scene.primitives; ++i) {
        const int left = below(kWidth - scene.extent), top = below(kHeight - scene.extent);
        auto color = static_cast<Color>(random());
        for (int corner = 0; corner < scene.corners; ++corner) {
            if (scene.isShaded) color = static_cast<Color>(random());
            corners.push_back({{left + below(scene.extent), top + below(scene.extent)}, withAlpha(color, kOpaque)});
        }
    }
    return corners;
}

void drawFrames(benchmark::State& state, Scene scene) {
    const std::vector<ShadedCorner> corners = cornersOf(scene);
    FrameBuffer frame;
    while (state.KeepRunning()) {
        frame.prepare(kWidth, kHeight, kBlack);
        for (auto c = corners.begin(); c != corners.end(); c += scene.corners) {
            if (scene.corners == 2) {
                drawLine(frame, c[0].point, c[1].point, c->color);
            } else if (scene.isShaded) {
                fillGouraudTriangle(frame, Precision::Default, {c[0], c[1], c[2]}, kOpaque);
            } else {
                fillFlatTriangle(frame, Precision::Default, {c[0].point, c[1].point, c[2].point}, c->color);
            }
        }
    }
}

BENCHMARK_CAPTURE(drawFrames, , Scene{200000, 2, 100, false})->Name("lines")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFrames, , Scene{200000, 3, 20, false})->Name("flat-small")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFrames, , Scene{5000, 3, 400, false})->Name("flat-large")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFrames, , Scene{200000, 3, 20, true})->Name("shaded-small")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawFrames, , Scene{5000, 3, 400, true})->Name("shaded-large")->Unit(benchmark::kMillisecond);

}  // namespace
