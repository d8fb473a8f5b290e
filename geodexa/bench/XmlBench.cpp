// Writing and reading dictionaries of n definitions as XML: a mix of systems, datums, ellipsoids, transformations of
// seven parameters, paths and aliases, so that time must grow in proportion to n.
#include <benchmark/benchmark.h>

#include <geodexa/HvCsdFormatter.h>
#include <root/HvRxDynamicLinker.h>
#include <cstring>
#include <fstream>

#include <malloc.h>

#include <string>

using namespace Geodexa;

namespace {

void loadModule() {
    if (!hvrxDynamicLinker()->getModule(L"Geodexa")) hvrxDynamicLinker()->loadModule(L"Geodexa");
}

// With one untimed run first, every iteration then starts from the same memory, whatever ran before it. By default the
// allocator hands the pages of a large text back to the kernel when it is freed, or not, depending on the sizes freed
// earlier in the process; an iteration that gets its pages anew pays some thousands of page faults, and one size then
// takes 13 ms after a larger benchmark and 21 ms alone.
void keepFreedMemory() {
    constexpr int kNever = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, kNever);
    mallopt(M_TRIM_THRESHOLD, kNever);
}

// What a dictionary holds: a mix of six kinds, or systems, datums or transformations alone.
enum class Content { Mix, Systems, Datums, Transformations };

// Six definitions for each step of the mix, each followed by its alias but the geographic system and the path; of one
// kind alone, that many of its definitions.
HvString dictionaryText(int count, Content content = Content::Mix) {
    std::string text = "<Dictionary version=\"1.0\">\n";
    const bool mix = content == Content::Mix;
    const auto wanted = [&](Content kind) { return mix || content == kind; };
    for (int i = 0; i * (mix ? 6 : 1) < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string datum = mix ? "D" + n : "WGS84";
        const auto alias = [&](const char* type, const std::string& id) {
            text += "<Alias id=\"" + std::to_string(1 + i % 60000) + "\" type=\"" + type + "\"><ObjectId>" + id +
                    "</ObjectId></Alias>\n";
        };
        if (mix) {
            text += "<Ellipsoid id=\"E" + n +
                    "\"><SemiMajorAxis uom=\"meter\">6378137</SemiMajorAxis><SecondDefiningParameter><SemiMinorAxis "
                    "uom=\"meter\">6356752.31424518</SemiMinorAxis></SecondDefiningParameter></Ellipsoid>\n";
            alias("Ellipsoid", "E" + n);
        }
        if (wanted(Content::Datums)) {
            text += "<GeodeticDatum id=\"D" + n + "\"><PrimeMeridianId>Greenwich</PrimeMeridianId><EllipsoidId>" +
                    (mix ? "E" + n : std::string("WGS84")) + "</EllipsoidId></GeodeticDatum>\n";
            alias("Datum", "D" + n);
        }
        if (wanted(Content::Systems)) {
            text += "<ProjectedCoordinateSystem id=\"S" + n +
                    "\"><Description>A transverse Mercator</Description>"
                    "<DatumId>" +
                    datum +
                    "</DatumId><Axis uom=\"METER\"><CoordinateSystemAxis><AxisOrder>1</AxisOrder>"
                    "<AxisDirection>east</AxisDirection></CoordinateSystemAxis><CoordinateSystemAxis><AxisOrder>2"
                    "</AxisOrder><AxisDirection>north</AxisDirection></CoordinateSystemAxis></Axis><Conversion>"
                    "<Projection><OperationMethodId>Transverse Mercator</OperationMethodId><ParameterValue>"
                    "<OperationParameterId>Longitude of natural origin</OperationParameterId><Value uom=\"degree\">9"
                    "</Value></ParameterValue><ParameterValue><OperationParameterId>False easting"
                    "</OperationParameterId><Value uom=\"METER\">500000</Value></ParameterValue><ParameterValue>"
                    "<OperationParameterId>Scaling factor for coord differences</OperationParameterId><Value "
                    "uom=\"unity\">0.9996</Value></ParameterValue></Projection></Conversion>"
                    "</ProjectedCoordinateSystem>\n";
            alias("CoordinateSystem", "S" + n);
        }
        if (mix) {
            text += "<GeographicCoordinateSystem id=\"G" + n + "\"><DatumId>D" + n +
                    "</DatumId></GeographicCoordinateSystem>\n";
        }
        if (wanted(Content::Transformations)) {
            text += "<Transformation id=\"T" + n + "\"><SourceDatumId>" + (mix ? "D" + n : std::string("ED50")) +
                    "</SourceDatumId><TargetDatumId>WGS84"
                    "</TargetDatumId><IsReversible>true</IsReversible><OperationMethod><OperationMethodId>Seven "
                    "Parameter Transformation</OperationMethodId><ParameterValue><OperationParameterId>X-axis "
                    "translation</OperationParameterId><Value uom=\"meter\">-87</Value></ParameterValue>"
                    "<ParameterValue><OperationParameterId>Z-axis rotation</OperationParameterId><Value "
                    "uom=\"degree\">1e-4</Value></ParameterValue></OperationMethod></Transformation>\n";
            alias("Transformation", "T" + n);
        }
        if (mix) {
            text += "<TransformationPath id=\"P" + n + "\"><SourceDatumId>D" + n +
                    "</SourceDatumId><TargetDatumId>WGS84"
                    "</TargetDatumId><TransformationOperationGroup><TransformationOperation><TransformationId>T" +
                    n +
                    "</TransformationId><Direction>forward</Direction></TransformationOperation>"
                    "</TransformationOperationGroup></TransformationPath>\n";
        }
    }
    return HvString::fromUtf8(text + "</Dictionary>\n");
}

void parse(benchmark::State& state) {
    loadModule();
    keepFreedMemory();
    const HvString text = dictionaryText(static_cast<int>(state.range(0)));
    const auto parseOnce = [&] {
        HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
        if (HvCsdFormatter::parseXml(text, definitions) != eOk) state.SkipWithError("refused");
        benchmark::DoNotOptimize(definitions.size());
    };
    parseOnce();
    for (auto _ : state) parseOnce();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void write(benchmark::State& state) {
    loadModule();
    keepFreedMemory();
    HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
    if (HvCsdFormatter::parseXml(dictionaryText(static_cast<int>(state.range(0))), definitions) != eOk)
        state.SkipWithError("refused");
    const auto writeOnce = [&] {
        HvString text;
        if (HvCsdFormatter::createXml(definitions, text) != eOk) state.SkipWithError("refused");
        benchmark::DoNotOptimize(text.length());
    };
    writeOnce();
    for (auto _ : state) writeOnce();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Many ellipsoids of one key, and many aliases that name it: each key is set once, so the time grows with the count.
void repeatedAliases(benchmark::State& state) {
    loadModule();
    const auto count = static_cast<int>(state.range(0));
    std::string text = "<Dictionary>";
    for (int i = 0; i < count; ++i) {
        text +=
            "<Ellipsoid id=\"E\"><SemiMajorAxis uom=\"meter\">6378137</SemiMajorAxis></Ellipsoid>"
            "<Alias id=\"" +
            std::to_string(7000 + i % 100) + "\" type=\"Ellipsoid\"><ObjectId>E</ObjectId></Alias>";
    }
    const HvString dictionary = HvString::fromUtf8(text + "</Dictionary>");
    for (auto _ : state) {
        HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
        if (HvCsdFormatter::parseXml(dictionary, definitions) != eOk) state.SkipWithError("refused");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Kilobytes of the process's resident memory: now, or at its peak since the peak was last reset.
std::int64_t residentKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::stoll(line.substr(std::strlen(field)));
    }
    return 0;
}

// How much memory a parse takes at its peak, beyond what was resident before, for each byte of the UTF-8 text. What
// is read is part of it: the definitions made.
void parseMemory(benchmark::State& state, Content content) {
    loadModule();
    const HvString text = dictionaryText(static_cast<int>(state.range(0)), content);
    const double bytes = static_cast<double>(text.utf8().size());
    double peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::int64_t before = residentKilobytes("VmRSS:");
        HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
        if (HvCsdFormatter::parseXml(text, definitions) != eOk) state.SkipWithError("refused");
        peak = static_cast<double>(residentKilobytes("VmHWM:") - before) * 1024 / bytes;
    }
    state.counters["peak-per-byte"] = peak;
    state.counters["megabytes"] = bytes / 1e6;
}

}  // namespace

// Each is best run alone: one that runs after another may find the memory that the other freed still resident.
const bool kMemoryBenchmarks = [] {
    for (const auto& [name, content] :
         {std::pair{"xml-parse-memory", Content::Mix}, std::pair{"xml-parse-memory-systems", Content::Systems},
          std::pair{"xml-parse-memory-datums", Content::Datums},
          std::pair{"xml-parse-memory-transformations", Content::Transformations}}) {
        benchmark::RegisterBenchmark(name, parseMemory, content)
            ->Arg(100'000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
BENCHMARK(repeatedAliases)->Name("xml-aliases")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(parse)->Name("xml-parse")->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(write)->Name("xml-write")->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
