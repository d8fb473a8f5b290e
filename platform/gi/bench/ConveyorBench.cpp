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

// Adds a loop to a face: a star whose points alternate between two radii, turning the other way when it is a hole.
void addStar(std::vector<HvGePoint3d>& vertices, std::vector<std::int32_t>& faces, std::int32_t corners, double outer,
             double inner, bool isHole) {
    faces.push_back(isHole ? -corners : corners);
    for (std::int32_t i = 0; i < corners; ++i) {
        const double angle = (isHole ? -2 : 2) * M_PI * i / corners, radius = i % 2 == 0 ? outer : inner;
        faces.push_back(static_cast<std::int32_t>(vertices.size()));
        vertices.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
    }
}

void fillFace(benchmark::State& state, const std::vector<HvGePoint3d>& vertices,
              const std::vector<std::int32_t>& faces) {
    Conveyor conveyor({});
    conveyor.subEntityTraits().setFillType(kHvGiFillAlways);
    for (auto _ : state) {
        conveyor.triangles.clear();
        conveyor.geometry().shellProc({vertices, faces});
    }
    state.SetComplexityN(static_cast<std::int64_t>(vertices.size()));
}

// A star filled as one concave face: a sweep across it meets every point at once. The times show how triangulation
// grows with the number of corners.
void triangulateStar(benchmark::State& state) {
    std::vector<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces;
    addStar(vertices, faces, static_cast<std::int32_t>(state.range(0)), 1000, 400, false);
    fillFace(state, vertices, faces);
}

// The same star with a star of half its size as a hole, so that every row of the sweep meets both.
void triangulateStarWithStarHole(benchmark::State& state) {
    std::vector<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces;
    addStar(vertices, faces, static_cast<std::int32_t>(state.range(0) / 2), 1000, 400, false);
    addStar(vertices, faces, static_cast<std::int32_t>(state.range(0) / 2), 350, 140, true);
    fillFace(state, vertices, faces);
}

// A square with a grid of square holes, as many as the argument.
void triangulateSquareHoles(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(state.range(0)))));
    std::vector<HvGePoint3d> vertices{
        {0, 0, 0}, {3.0 * side + 1, 0, 0}, {3.0 * side + 1, 3.0 * side + 1, 0}, {0, 3.0 * side + 1, 0}};
    std::vector<std::int32_t> faces{4, 0, 1, 2, 3};
    for (std::int32_t hole = 0; hole < state.range(0); ++hole) {
        const double x = 3.0 * (hole % side) + 1, y = 3.0 * (hole / side) + 1;
        faces.push_back(-4);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {0, 2}, {2, 2}, {2, 0}}) {
            faces.push_back(static_cast<std::int32_t>(vertices.size()));
            vertices.emplace_back(x + dx, y + dy, 0);
        }
    }
    fillFace(state, vertices, faces);
}

// Draws the shell with hidden lines, tipped by `slant` from a view straight down on it.
void drawHidden(benchmark::State& state, const std::vector<HvGePoint3d>& vertices,
                const std::vector<std::int32_t>& faces, double slant) {
    HvGiHLRemover remover;
    remover.enable(true);
    Conveyor conveyor({.renderMode = kHiddenLine}, {&remover});
    conveyor.pushModelTransform(HvGeMatrix3d::rotation(-slant, {1, 0, 0}) * HvGeMatrix3d::rotation(0.4, {0, 0, 1}));
    for (auto _ : state) {
        conveyor.lines.clear();
        conveyor.geometry().shellProc({vertices, faces});
        remover.process();
    }
    state.SetComplexityN(state.range(0));
}

// The star drawn with hidden lines, at a slant: its triangles are long slivers whose boxes cover most of the face, so
// that boxes alone would test each edge against nearly every triangle.
void hideStar(benchmark::State& state) {
    std::vector<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces;
    addStar(vertices, faces, static_cast<std::int32_t>(state.range(0)), 1000, 500, false);
    drawHidden(state, vertices, faces, 1.1);
}

// The same star seen within a thousandth of a right angle of edge on: its triangles and its own edges all lie in a
// thin band of the picture.
void hideStarEdgeOn(benchmark::State& state) {
    std::vector<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces;
    addStar(vertices, faces, static_cast<std::int32_t>(state.range(0)), 1000, 500, false);
    drawHidden(state, vertices, faces, M_PI / 2 - 1e-3);
}

// The star as the top and bottom of a prism, at the same slant: the side edges behind the top reach into it, and the
// sides of its points stand in front of each other. Its height shrinks as its points grow closer, so that each side
// stands in front of about as many others at every size, and the times show how the search grows.
void hidePrism(benchmark::State& state) {
    const auto corners = static_cast<std::int32_t>(state.range(0));
    std::vector<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces;
    addStar(vertices, faces, corners, 1000, 500, false);
    const std::size_t bottom = faces.size();
    addStar(vertices, faces, corners, 1000, 500, true);
    faces[bottom] = corners;
    for (std::int32_t i = 0; i < corners; ++i) {
        vertices[i].z = 62500.0 / corners;
        faces.insert(faces.end(), {4, i, corners + (corners - i) % corners, corners + (corners - i - 1) % corners,
                                   (i + 1) % corners});
    }
    drawHidden(state, vertices, faces, 1.1);
}

// A zigzag band that crosses itself once between each two teeth, all on the same two rows.
void untangleRibbon(benchmark::State& state) {
    const auto teeth = static_cast<std::int32_t>(state.range(0) / 2);
    std::vector<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces{2 * teeth};
    for (std::int32_t i = 0; i < teeth; ++i) vertices.emplace_back(i, i % 2, 0);
    for (std::int32_t i = teeth - 1; i >= 0; --i) vertices.emplace_back(i, 1 - i % 2, 0);
    for (std::int32_t i = 0; i < 2 * teeth; ++i) faces.push_back(i);
    fillFace(state, vertices, faces);
}

// A star that joins every second of its points, so that each edge crosses two others.
void untangleStarPolygon(benchmark::State& state) {
    const auto corners = static_cast<std::int32_t>(state.range(0)) | 1;
    std::vector<HvGePoint3d> vertices;
    std::vector<std::int32_t> faces{corners};
    for (std::int32_t i = 0; i < corners; ++i) {
        const double angle = 2 * M_PI * (2 * i % corners) / corners;
        vertices.emplace_back(1000 * std::cos(angle), 1000 * std::sin(angle), 0);
        faces.push_back(i);
    }
    fillFace(state, vertices, faces);
}

// The sizes of stars drawn with hidden lines.
void starSizes(benchmark::internal::Benchmark* run) {
    run->Arg(12500)->Arg(50000)->Arg(200000)->Complexity()->Unit(benchmark::kMillisecond);
}

BENCHMARK(hideStar)->Name("hidden-lines-star")->Apply(starSizes);

BENCHMARK(hideStarEdgeOn)->Name("hidden-lines-star-edge-on")->Apply(starSizes);

BENCHMARK(hidePrism)->Name("hidden-lines-star-prism")->Apply(starSizes);

BENCHMARK(untangleRibbon)
    ->Name("untangle-ribbon")
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(128000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(untangleStarPolygon)
    ->Name("untangle-star-polygon")
    ->Arg(1000)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(256000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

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

BENCHMARK(triangulateStarWithStarHole)
    ->Name("triangulate-star-with-star-hole")
    ->Arg(1000)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(256000)
    ->Arg(1000000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(triangulateSquareHoles)
    ->Name("triangulate-square-holes")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
