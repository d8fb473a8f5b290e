// The point workloads that the yardstick "points" times: a system set up once, then point after point, forward and
// back, over its area.
#include <benchmark/benchmark.h>
#include <terravex/coordsys/Setup.h>

#include <random>

#include "ScratchDictionaries.h"

namespace {

// Times single-point conversions between geographic coordinates and three projected systems. Each
// run picks a workload and a direction by its two arguments, sets the system up from definitions
// in memory and draws 100000 points over the area. For the inverse the points are projected before
// the clock starts, so the timed loop holds conversions alone.
struct Workload {
    cs_Csdef_ definition;
    Box area;  // degrees
};

cs_Csdef_ defined(const char* projection, Xy origin, std::initializer_list<double> parameters, double k0,
                  Xy falseOrigin) {
    cs_Csdef_ system = makeSystem(projection, projection, parameters);
    system.originLongitude = origin.x;
    system.originLatitude = origin.y;
    system.scaleReduction = k0;
    system.falseEasting = falseOrigin.x;
    system.falseNorthing = falseOrigin.y;
    return system;
}

// Each area suits its system: UTM zone 32 covers 6 to 12 degrees east, the longitudes of the first
// box.
const Workload kWorkloads[] = {
    {defined("UTM", {}, {32, 1}, 0.9996, {}), {{6, 40}, {12, 60}}},
    {defined("LM", {3, 46.5}, {49, 44}, 1, {700000, 6600000}), {{-4, 42}, {8, 51}}},
    {defined("AE", {-96, 23}, {29.5, 45.5}, 1, {}), {{-124, 25}, {-67, 49}}},
};

void convertPoints(benchmark::State& state) {
    const auto& [definition, area] = kWorkloads[state.range(0)];
    const bool isInverse = state.range(1) != 0;
    const CoordsysSetupPtr system = CS_csSetupFromDefs(definition, nullptr, makeEllipsoid("GRS80"));
    std::mt19937 random(1);
    std::uniform_real_distribution<double> longitude(area.min.x, area.max.x), latitude(area.min.y, area.max.y);
    std::vector<Point3> points(100000);
    for (Point3& point : points) {
        point = {longitude(random), latitude(random), 0};
        // Projected in place, input and output being one buffer. The inverse thus gets coordinates
        // that come from points within the area.
        if (isInverse) CS_geographicToCs(*system, point.data(), point.data());
    }
    const auto convert = isInverse ? CS_csToGeographic : CS_geographicToCs;
    for (auto _ : state) {
        for (Point3& point : points) {
            Point3 out;
            benchmark::DoNotOptimize(convert(*system, out.data(), point.data()));
            // Makes the compiler treat the coordinates as used, so that storing them is not
            // dropped.
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
    state.SetLabel(std::string(definition.projection) + (isInverse ? " inverse" : " forward"));
}

// Six runs, three workloads by two directions. The first list holds indices into kWorkloads and
// has to stay within it.
BENCHMARK(convertPoints)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
