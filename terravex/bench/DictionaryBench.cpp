#include <benchmark/benchmark.h>
#include <common/Format.h>
#include <terravex/dictionary/Definitions.h>
#include <testing/Files.h>
#include <testing/Paths.h>

namespace {

// A system dictionary of `count` systems in the directory, made current; the systems' names.
std::vector<std::string> storeSystems(const test::TempDir& directory, int count) {
    createEmptyDictionaries(directory.path());
    CS_userDictionaryDirSet(nullptr);
    CS_dictionaryDirSet(directory.path().c_str());
    std::vector<cs_Csdef_> systems(count);
    std::vector<std::string> names;
    for (int number = 0; number < count; ++number) {
        names.push_back(common::format("Zone-%05d", number));
        setText(systems[number].key, names.back());
        setText(systems[number].datum, "WGS84");
        setText(systems[number].projection, "LL");
    }
    Dictionary<cs_Csdef_>::create(directory.path(), systems);
    return names;
}

// A get from a dictionary of `state.range(0)` systems, by names spread over the whole file.
void getSystem(benchmark::State& state) {
    const test::TempDir directory;
    const std::vector<std::string> names = storeSystems(directory, static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        if (!CS_csDictGet(names[next])) state.SkipWithError(CS_lastErrorMessage);
        next = (next + 7919) % names.size();
    }
}

// The replacement of one stored system, which writes the whole file beside itself and renames it.
void replaceSystem(benchmark::State& state) {
    const test::TempDir directory;
    const std::vector<std::string> names = storeSystems(directory, static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        cs_Csdef_ system{};
        setText(system.key, names[next]);
        setText(system.datum, "WGS84");
        setText(system.projection, "LL");
        if (Dictionary<cs_Csdef_>::update(system) != 1) state.SkipWithError(CS_lastErrorMessage);
        next = (next + 7919) % names.size();
    }
}

BENCHMARK(getSystem)->Name("dictionary-get")->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(replaceSystem)->Name("dictionary-replace")->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A get from the distribution dictionaries that the build made of the EPSG registry, by all their names in turn.
void getRegistrySystem(benchmark::State& state) {
    CS_userDictionaryDirSet(nullptr);
    if (CS_dictionaryDirSet(test::buildPath("lib/CSDicts").c_str()) != 0) state.SkipWithError("no dictionaries");
    std::vector<cs_Csdef_> systems;
    CS_csDictGetAll(systems);
    std::vector<std::string> names;
    for (const cs_Csdef_& system : systems) names.emplace_back(textOf(system.key));
    if (names.empty()) state.SkipWithError("no systems");
    std::size_t next = 0;
    for (auto _ : state) {
        if (!CS_csDictGet(names[next])) state.SkipWithError(CS_lastErrorMessage);
        next = (next + 7919) % names.size();
    }
    state.counters["systems"] = static_cast<double>(names.size());
}

BENCHMARK(getRegistrySystem)->Name("dictionary-get-registry")->Unit(benchmark::kMicrosecond);

}  // namespace
