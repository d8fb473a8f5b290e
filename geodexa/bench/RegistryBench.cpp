// The distribution dictionaries, the whole EPSG registry, as a client meets them: the first look-up of an EPSG number
// and the first load of a transformation between two EPSG codes, each in a module that has just started.
#include <benchmark/benchmark.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <root/HvRxDynamicLinker.h>
#include <testing/Paths.h>

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

using namespace Geodexa;

namespace {

// Runs the work in a child process whose module starts afresh over the built dictionaries, so that nothing of it is
// cached and this process's module is left as it was. The time includes the fork and the module's start.
template <class Work>
void inFreshModule(benchmark::State& state, Work work) {
    static const std::string path = test::buildPath("lib/CSDicts").string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("KESTRAND_DICTIONARY_PATH", path.c_str(), 1);
        hvrxDynamicLinker()->unloadModule(L"Geodexa");
        hvrxDynamicLinker()->loadModule(L"Geodexa");
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("the work failed");
}

HvCoordinateReferenceSystemDefinitionPtr systemOf(const wchar_t* code) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    FormatConverter::getCoordinateReferenceSystemDefinition(code, system);
    return system;
}

void firstEpsgLookUp(benchmark::State& state) {
    for (auto _ : state) {
        inFreshModule(state, [] {
            HvString key;
            return FormatConverter::idToId(kEpsgCode, L"EPSG:32633", kKeyName, key) == eOk;
        });
    }
}

// From the German datum to WGS84, as transform-points loads it.
void firstTransformationLoad(benchmark::State& state) {
    for (auto _ : state) {
        inFreshModule(state, [] {
            const auto source = systemOf(L"EPSG:4314"), target = systemOf(L"EPSG:4326");
            HvCoordinateReferenceSystemTransformationPtr transformation;
            return source && target &&
                   HvCoordinateReferenceSystemTransformation::load(source, target, transformation) == eOk;
        });
    }
}

// A fresh module that looks nothing up: what the two above spend besides their work.
void freshModule(benchmark::State& state) {
    for (auto _ : state) inFreshModule(state, [] { return true; });
}

BENCHMARK(firstEpsgLookUp)->Name("registry-first-epsg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(firstTransformationLoad)->Name("registry-first-load")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(freshModule)->Name("registry-fresh-module")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
