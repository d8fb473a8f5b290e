// The distribution dictionaries, the whole EPSG registry, as a client meets them: the first look-up of an EPSG number
// and the first load of a transformation between two EPSG codes, each in a module that has just started.
#include <benchmark/benchmark.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <root/HvRxDynamicLinker.h>
#include <testing/Paths.h>
#include <testing/ScopedVariable.h>

using namespace Geodexa;

namespace {

// Starts the module afresh over the built dictionaries, outside the timing.
void restart(benchmark::State& state) {
    state.PauseTiming();
    static const std::string path = test::buildPath("lib/CSDicts").string();
    const test::ScopedVariable variable("KESTRAND_DICTIONARY_PATH", path.c_str());
    hvrxDynamicLinker()->unloadModule(L"Geodexa");
    hvrxDynamicLinker()->loadModule(L"Geodexa");
    state.ResumeTiming();
}

HvCoordinateReferenceSystemDefinitionPtr systemOf(const wchar_t* code) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    FormatConverter::getCoordinateReferenceSystemDefinition(code, system);
    return system;
}

void firstEpsgLookUp(benchmark::State& state) {
    for (auto _ : state) {
        restart(state);
        HvString key;
        if (FormatConverter::idToId(kEpsgCode, L"EPSG:32633", kKeyName, key) != eOk) state.SkipWithError("no 32633");
    }
}

// From the German datum to WGS84, as transform-points loads it.
void firstTransformationLoad(benchmark::State& state) {
    for (auto _ : state) {
        restart(state);
        const auto source = systemOf(L"EPSG:4314"), target = systemOf(L"EPSG:4326");
        HvCoordinateReferenceSystemTransformationPtr transformation;
        if (!source || !target ||
            HvCoordinateReferenceSystemTransformation::load(source, target, transformation) != eOk)
            state.SkipWithError("no transformation from 4314 to 4326");
    }
}

BENCHMARK(firstEpsgLookUp)->Name("registry-first-epsg")->Unit(benchmark::kMillisecond);
BENCHMARK(firstTransformationLoad)->Name("registry-first-load")->Unit(benchmark::kMillisecond);

}  // namespace
