// Grid files whose size is chosen by whoever wrote them: the set-up of an NTv2 file of many root sub-grids in a row,
// each of four nodes, which touch but do not overlap; and the shift of points through a root with many children of one
// node each in its south-west corner.
#include <benchmark/benchmark.h>
#include <testing/Files.h>

#include <stdexcept>
#include <string>

#include "grid/GridFile.h"

namespace {

// Builds NTv2 files in memory from 16-byte records, an 8-byte label and 8 bytes of value, and
// measures how the reader's time grows with the number of sub-grids. One benchmark repeats the
// whole set-up on a row of roots; the other sets up once and times single shifts through a root
// with many children. The sub-grid count in the header has to match the sub-grids appended after
// it.
std::string label(std::string name) {
    name.resize(8, ' ');
    return name;
}

template <class Number>
std::string bytesOf(Number number) {
    return std::string(reinterpret_cast<const char*>(&number), sizeof number);
}

std::string integerRecord(const char* name, std::int32_t value) {
    return label(name) + bytesOf(value) + std::string(4, '\0');
}

std::string overview(std::int64_t count) {
    std::string file = integerRecord("NUM_OREC", 11) + integerRecord("NUM_SREC", 11) +
                       integerRecord("NUM_FILE", static_cast<std::int32_t>(count));
    // Eight blank records bring the three above to the 11 that NUM_OREC announces.
    file.append(8 * 16, ' ');
    return file;
}

// Degrees, longitudes positive west as in the file; nodes * nodes nodes.
std::string subGrid(const std::string& name, const char* parent, double south, double east, double step, int nodes) {
    std::string grid = label("SUB_NAME") + label(name) + label("PARENT") + label(parent) + std::string(32, ' ');
    // Two nodes at a step of 0.001 span 0.001 degrees; a single node spans nothing, so its limits
    // coincide.
    const double span = step * (nodes - 1);
    // The file holds seconds of arc, hence the factor 3600.
    for (const double degrees : {south, south + span, east, east + span, step, step})
        grid += label("") + bytesOf(degrees * 3600);
    grid += integerRecord("GS_COUNT", nodes * nodes);
    for (int node = 0; node < nodes * nodes; ++node)
        grid += bytesOf(0.1f) + bytesOf(0.2f) + bytesOf(0.0f) + bytesOf(0.0f);
    return grid;
}

std::string rootsInARow(std::int64_t count) {
    std::string file = overview(count);
    // Root i ends in the west at 180 - 0.001 * i, which is the eastern limit of root i - 1, so
    // neighbours share just an edge.
    for (std::int64_t i = 0; i < count; ++i)
        file += subGrid("R" + std::to_string(i), "NONE", 10, 180 - 0.001 * static_cast<double>(i + 1), 0.001, 2);
    return file;
}

std::string rootWithChildren(std::int64_t count) {
    // The count includes the root itself, which covers 0 to 10 degrees each way with its 11 nodes.
    std::string file = overview(count + 1) + subGrid("ROOT", "NONE", 0, 0, 1, 11);
    for (std::int64_t i = 0; i < count; ++i) file += subGrid("C" + std::to_string(i), "ROOT", 0, 0, 1.0 / 3600, 1);
    return file;
}

void ntv2Roots(benchmark::State& state) {
    const test::TempDir folder;
    test::writeFile(folder / "roots.gsb", rootsInARow(state.range(0)));
    const cs_GridFormatRow_& ntv2 = *findGridFormat(GridFormat::Ntv2);
    for (auto _ : state) {
        // A new object for each pass, so that init reads the file again; its destruction is timed
        // too.
        cs_GridFileObject_ file{folder / "roots.gsb", {1e-6, 1e-11, 10}};
        if (ntv2.init(file) != 0) throw std::runtime_error("the file of roots is refused");
        benchmark::DoNotOptimize(file.shift);
    }
    state.SetComplexityN(state.range(0));
}

// The sizes come out as 2500, 4096, 16384 and 40000: both ends, and the powers of four between
// them.
BENCHMARK(ntv2Roots)
    ->Name("ntv2-roots")
    ->RangeMultiplier(4)
    ->Range(2'500, 40'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void ntv2Children(benchmark::State& state) {
    const test::TempDir folder;
    test::writeFile(folder / "children.gsb", rootWithChildren(state.range(0)));
    cs_GridFileObject_ file{folder / "children.gsb", {1e-6, 1e-11, 10}};
    if (findGridFormat(GridFormat::Ntv2)->init(file) != 0) throw std::runtime_error("the file of children is refused");
    int i = 0;
    for (auto _ : state) {
        // Longitudes from -5 to -5.99 at latitude 5 lie inside the root but far from the
        // children's corner, so no child contains the point.
        const double in[3] = {-5 - 0.01 * (i++ % 100), 5, 0};
        double out[3];
        benchmark::DoNotOptimize(file.shift->forward2D(out, in));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetComplexityN(state.range(0));
}

BENCHMARK(ntv2Children)->Name("ntv2-children")->RangeMultiplier(10)->Range(10, 10'000)->Complexity();

}  // namespace
