// The name mapper of the distribution dictionaries, the whole EPSG registry, as the first search of a name loads it.
#include <benchmark/benchmark.h>
#include <terravex/naming/NameMapper.h>
#include <testing/Files.h>
#include <testing/Paths.h>

namespace {

void loadNameMap(benchmark::State& state) {
    const std::filesystem::path path = test::buildPath("lib/CSDicts/NameMapper.csv");
    if (!std::filesystem::exists(path)) return state.SkipWithError("the dictionaries are not built");
    const std::string text = test::readFile(path);
    for (auto _ : state) {
        TcsNameMapper mapper;
        CsvStatus status;
        if (mapper.loadCsvText(text.data(), text.size(), status) != CsvStatusCode::Ok) state.SkipWithError("load");
        benchmark::DoNotOptimize(mapper.findByName(NameType::Datum, NameFlavour::Esri, L"D_ETRS_1989"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The same mapper from the image beside the text, as a process loads it.
void loadNameMapImage(benchmark::State& state) {
    const std::filesystem::path path = test::buildPath("lib/CSDicts/NameMapper.csv.image");
    if (!std::filesystem::exists(path)) return state.SkipWithError("the dictionaries are not built");
    const std::string image = test::readFile(path);
    constexpr std::size_t kHeaderSize = 40;  // the stamp of the text and the checksum
    for (auto _ : state) {
        TcsNameMapper mapper;
        if (!mapper.loadImage(std::string_view(image).substr(kHeaderSize))) state.SkipWithError("load");
        benchmark::DoNotOptimize(mapper.findByName(NameType::Datum, NameFlavour::Esri, L"D_ETRS_1989"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

BENCHMARK(loadNameMap)->Name("name-map-load")->Unit(benchmark::kMillisecond);
BENCHMARK(loadNameMapImage)->Name("name-map-image-load")->Unit(benchmark::kMillisecond);

}  // namespace
