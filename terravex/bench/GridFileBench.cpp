// The set-up of grid files whose size is chosen by whoever wrote them: an NTv2 file of many root sub-grids in a row,
// each of four nodes, which touch but do not overlap.
#include <benchmark/benchmark.h>
#include <testing/Files.h>

#include <stdexcept>
#include <string>

#include "grid/GridFile.h"

namespace {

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

std::string rootsInARow(std::int64_t count) {
    std::string file = integerRecord("NUM_OREC", 11) + integerRecord("NUM_SREC", 11) +
                       integerRecord("NUM_FILE", static_cast<std::int32_t>(count));
    file.append(8 * 16, ' ');
    for (std::int64_t i = 0; i < count; ++i) {
        file +=
            label("SUB_NAME") + label("R" + std::to_string(i)) + label("PARENT") + label("NONE") + std::string(32, ' ');
        const double west = -180 + 0.001 * static_cast<double>(i);
        for (const double degrees : {10.0, 10.001, -west - 0.001, -west, 0.001, 0.001})
            file += label("") + bytesOf(degrees * 3600);
        file += integerRecord("GS_COUNT", 4);
        for (int node = 0; node < 4; ++node) file += bytesOf(0.1f) + bytesOf(0.2f) + bytesOf(0.0f) + bytesOf(0.0f);
    }
    return file;
}

void ntv2Roots(benchmark::State& state) {
    const test::TempDir folder;
    test::writeFile(folder / "roots.gsb", rootsInARow(state.range(0)));
    const cs_GridFormatRow_& ntv2 = *findGridFormat(GridFormat::Ntv2);
    for (auto _ : state) {
        cs_GridFileObject_ file{folder / "roots.gsb", {1e-6, 1e-11, 10}};
        if (ntv2.init(file) != 0) throw std::runtime_error("the file of roots is refused");
        benchmark::DoNotOptimize(file.shift);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(ntv2Roots)
    ->Name("ntv2-roots")
    ->RangeMultiplier(4)
    ->Range(2'500, 40'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
