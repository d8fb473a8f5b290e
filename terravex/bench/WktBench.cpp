#include <benchmark/benchmark.h>
#include <common/Format.h>
#include <sys/resource.h>
#include <terravex/dictionary/Definitions.h>
#include <terravex/wkt/WktReader.h>

#include "wkt/SampleNames.h"

namespace {

constexpr char kText[] =
    R"(PROJCS["Site grid",GEOGCS["GCS_WGS_1984",DATUM["D_WGS_1984",SPHEROID["WGS_1984",6378137.0,298.257223563]],)"
    R"(PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]],PROJECTION["Transverse_Mercator"],)"
    R"(PARAMETER["False_Easting",500000.0],PARAMETER["False_Northing",0.0],PARAMETER["Central_Meridian",-9.5],)"
    R"(PARAMETER["Scale_Factor",0.9996],PARAMETER["Latitude_Of_Origin",0.0],UNIT["Meter",1.0]])";

// The worst case of the search: every system differs from the text's in its meridian alone.
void fillDictionaries(const std::filesystem::path& directory, int count) {
    createEmptyDictionaries(directory);
    CS_userDictionaryDirSet(nullptr);
    CS_dictionaryDirSet(directory.c_str());
    NameTable names = sampleNames();
    useNames(names, directory);
    wktStoreDefinitions("Site", "WGS84", "WGS84", WktFlavor::Esri, kText);
    std::vector<cs_Csdef_> systems(count, *CS_csDictGet("Site"));
    for (std::uint32_t number = 0; cs_Csdef_ & system : systems) {
        setText(system.key, common::format("Zone-%u", ++number));
        system.parameters[0] = number * 0.01;
        names.add({NameType::ProjectedSystem,
                   system.key,
                   {common::format("Zone_%u", number)},
                   {},
                   {{common::format("Zone %u", number), number}}});
    }
    Dictionary<cs_Csdef_>::create(directory, systems);
    useNames(names, directory);
}

void readUnknownSystem(benchmark::State& state) {
    const test::TempDir directory;
    fillDictionaries(directory.path(), 10000);
    NameMapperLoad();
    cs_Csdef_ cs;
    cs_Dtdef_ dt;
    cs_Eldef_ el;
    for (auto _ : state) {
        if (wktToCsDefinitions(&cs, &dt, &el, WktFlavor::None, kText, true) != 0)
            state.SkipWithError(CS_lastErrorMessage);
    }
    NameMapperUnload();
}

BENCHMARK(readUnknownSystem)->Name("wkt-read")->Unit(benchmark::kMicrosecond);

}  // namespace

// Texts made to cost the reader: brackets nested far too deep, a system with thousands of parameters that no flavour
// knows, elements nested 60 deep around one long name with and without commas, and any text of 10 MB. Each is read in
// every flavour in turn, as a caller does that tries them all; every one is refused. The size is the text's in KiB.
std::string hostileText(int kind, std::size_t size) {
    std::string text;
    text.reserve(size + 100);
    switch (kind) {
        case 0:
            while (text.size() < size) text += "GEOGCS[\"a\",";
            break;
        case 1:
            text = R"(PROJCS["x",GEOGCS["g",DATUM["d",SPHEROID["s",6378137,298.3]],UNIT["u",0.01745]])";
            while (text.size() < size) text += R"(,PARAMETER["p",1])";
            text += "]";
            break;
        case 2:
            for (int depth = 0; depth < 60; ++depth) text += "PROJCS[\"x\",";
            text += '"' + std::string(size - text.size() - 100, 'n') + '"' + std::string(60, ']');
            break;
        default:
            // Without a comma, each level's name runs to the end.
            for (int depth = 0; depth < 60; ++depth) text += "PROJCS[";
            text += std::string(size - text.size() - 100, 'n') + std::string(60, ']');
            break;
    }
    return text;
}

void readHostileText(benchmark::State& state) {
    const test::TempDir directory;
    createEmptyDictionaries(directory.path());
    CS_dictionaryDirSet(directory.path().c_str());
    useNames(sampleNames(), directory.path());
    NameMapperLoad();
    const std::string text =
        hostileText(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)) << 10);
    cs_Csdef_ cs;
    cs_Dtdef_ dt;
    cs_Eldef_ el;
    for (auto _ : state) {
        for (const WktFlavor flavour : {WktFlavor::None, WktFlavor::Ogc, WktFlavor::Esri, WktFlavor::Oracle,
                                        WktFlavor::GeoTiff, WktFlavor::GeoTools, WktFlavor::Epsg}) {
            if (wktToCsDefinitions(&cs, &dt, &el, flavour, text, true) == 0) state.SkipWithError("read");
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    NameMapperUnload();
}

BENCHMARK(readHostileText)
    ->Name("wkt-hostile")
    ->ArgsProduct({{0, 1, 2, 3}, {1000, 10240}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
