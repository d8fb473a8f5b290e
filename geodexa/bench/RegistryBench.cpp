// The distribution dictionaries, the whole EPSG registry, as a client meets them: the first look-up of an EPSG number
// and the first load of a transformation between two EPSG codes, each in a module that has just started, and the first
// load of a pair in a module that has already loaded others.
#include <benchmark/benchmark.h>
#include <geodexa/FormatConverter.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <root/HvRxDynamicLinker.h>
#include <testing/Paths.h>

#include <chrono>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

using namespace Geodexa;

namespace {

// Runs the work in a child process whose module starts afresh over the built dictionaries, so that nothing of it is
// cached in the engine and this process's module is left as it was; the files stand in the system's cache, as a
// process finds them that follows another. The time is the work's alone, measured in the child: with `startToo`, the
// module's start is the work. `before` runs first, untimed.
template <class Work, class Before = bool (*)()>
void inFreshModule(
    benchmark::State& state, Work work, bool startToo = false, Before before = [] { return true; }) {
    static const std::string path = test::buildPath("lib/CSDicts").string();
    using Clock = std::chrono::steady_clock;
    int ends[2];
    if (::pipe(ends) != 0) return state.SkipWithError("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("KESTRAND_DICTIONARY_PATH", path.c_str(), 1);
        const Clock::time_point start = Clock::now();
        hvrxDynamicLinker()->unloadModule(L"Geodexa");
        hvrxDynamicLinker()->loadModule(L"Geodexa");
        const bool isReady = before();
        const Clock::time_point begin = startToo ? start : Clock::now();
        const bool isDone = isReady && work();
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        const bool isSent = ::write(ends[1], &seconds, sizeof seconds) == sizeof seconds;
        ::_exit(isDone && isSent ? 0 : 1);
    }
    ::close(ends[1]);
    double seconds = 0;
    const bool isReceived = ::read(ends[0], &seconds, sizeof seconds) == sizeof seconds;
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !isReceived)
        return state.SkipWithError("the work failed");
    state.SetIterationTime(seconds);
}

HvCoordinateReferenceSystemDefinitionPtr systemOf(const wchar_t* code) {
    HvCoordinateReferenceSystemDefinitionPtr system;
    FormatConverter::getCoordinateReferenceSystemDefinition(code, system);
    return system;
}

// The two systems of the first load below, looked up by their EPSG codes as transform-points names them.
void firstSystemLookUps(benchmark::State& state) {
    for (auto _ : state) {
        inFreshModule(state, [] { return systemOf(L"EPSG:4314") && systemOf(L"EPSG:4326"); });
    }
}

void firstEpsgLookUp(benchmark::State& state) {
    for (auto _ : state) {
        inFreshModule(state, [] {
            HvString key;
            return FormatConverter::idToId(kEpsgCode, L"EPSG:32633", kKeyName, key) == eOk;
        });
    }
}

// The load of the transformation between two systems given by their EPSG codes, as transform-points loads it.
bool loads(const wchar_t* from, const wchar_t* to) {
    const auto source = systemOf(from), target = systemOf(to);
    HvCoordinateReferenceSystemTransformationPtr transformation;
    return source && target && HvCoordinateReferenceSystemTransformation::load(source, target, transformation) == eOk;
}

void firstLoadBetween(benchmark::State& state, const wchar_t* from, const wchar_t* to) {
    for (auto _ : state) inFreshModule(state, [from, to] { return loads(from, to); });
}

// From the German datum to WGS84, through its national grid.
void firstTransformationLoad(benchmark::State& state) { firstLoadBetween(state, L"EPSG:4314", L"EPSG:4326"); }

// From WGS84 to the British national grid: its own grid file is not among the distribution's, so the load looks for it
// and falls back on the Helmert shift.
void firstHelmertLoad(benchmark::State& state) { firstLoadBetween(state, L"EPSG:4326", L"EPSG:27700"); }

// The load of the pair above in a module that has already loaded two others that share neither of its systems nor its
// transformations (ED50 to its UTM zone, ETRS89 to ED50): the dictionaries are open and the module's code has run, as
// in a client at work, and the pair's own records are read for the first time.
void nextHelmertLoad(benchmark::State& state) {
    for (auto _ : state)
        inFreshModule(
            state, [] { return loads(L"EPSG:4326", L"EPSG:27700"); }, false,
            [] { return loads(L"EPSG:4230", L"EPSG:23032") && loads(L"EPSG:4258", L"EPSG:4230"); });
}

// The start of a fresh module that looks nothing up, which the two above are timed without.
void freshModule(benchmark::State& state) {
    for (auto _ : state)
        inFreshModule(
            state, [] { return true; }, true);
}

BENCHMARK(firstSystemLookUps)->Name("registry-first-systems")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(firstEpsgLookUp)->Name("registry-first-epsg")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(firstTransformationLoad)->Name("registry-first-load")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(firstHelmertLoad)->Name("registry-first-load-helmert")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(nextHelmertLoad)->Name("registry-next-load-helmert")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(freshModule)->Name("registry-fresh-module")->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
