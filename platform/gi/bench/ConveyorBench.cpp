#include <benchmark/benchmark.h>
#include <gi/HvGiHLRemover.h>

#include "Conveyor.h"

namespace {

// Rolling hills, seen at a slant so that they hide about half of each other.
void hiddenLines(benchmark::State& state) {
    const int cells = static_cast<int>(std::sqrt(state.range(0) / 2.0)), side = cells + 1;
    std::vector<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces;
    for (int i = 0; i < side * side; ++i) {
        const double x = i % side * 1500.0 / cells, y = i / side * 1500.0 / cells;
        vertices.emplace_back(x, y, 90 * std::sin(x / 70) * std::cos(y / 50));
        if (i % side == cells || i / side == cells) continue;
        faces.insert(faces.end(), {3, i, i + 1, i + side + 1, 3, i, i + side + 1, i + side});
    }

    HvGiHLRemover remover;
    remover.enable(true);
    Conveyor conveyor({.renderMode = kHiddenLine}, {&remover});
    conveyor.pushModelTransform(HvGeMatrix3d::rotation(-1.1, {1, 0, 0}) * HvGeMatrix3d::rotation(0.4, {0, 0, 1}));
    while (state.KeepRunning()) {
        conveyor.lines.clear();
        conveyor.geometry().shellProc({vertices, faces});
        remover.process();
    }
}

BENCHMARK(hiddenLines)->Name("hidden-lines")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A star whose points alternate between two radii, filled as one concave face: a sweep across it meets every point at
// once. The times show how triangulation grows with the number of corners.
void triangulateStar(benchmark::State& state) {
    const auto corners = static_cast<std::int32_t>(state.range(0));
    std::vector<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces{corners};
    for (std::int32_t i = 0; i < corners; ++i) {
        const double angle = 2 * M_PI * i / corners, radius = i % 2 == 0 ? 1000 : 400;
        vertices.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
        faces.push_back(i);
    }
    Conveyor conveyor({});
    conveyor.subEntityTraits().setFillType(kHvGiFillAlways);
    for (auto _ : state) {
        conveyor.triangles.clear();
        conveyor.geometry().shellProc({vertices, faces});
    }
    state.SetComplexityN(corners);
}

BENCHMARK(triangulateStar)
    ->Name("triangulate-star")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(256000)
    ->Arg(1000000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
