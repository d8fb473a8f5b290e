// Packages made to exhaust a reader: each is refused or read in bounded time and memory. The peak of the process's
// resident memory is reported with each; run one at a time to see its own.
#include <benchmark/benchmark.h>
#include <lustrine/HvMaterial.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>
#include <sys/resource.h>

#include "fixtures/PackageBuilder.h"

namespace {

using namespace builder;

std::string repeated(const std::string& text, std::size_t count) {
    std::string all;
    all.reserve(text.size() * count);
    while (count-- > 0) all += text;
    return all;
}

// Three million empty elements in the links of the root.
Bytes manyElements() {
    Entries entries = package({{"M", "texture", "S", "", {integer("value", 1)}}});
    entries["cnx.xml"] = R"(<n name="root" version="1"><group name="default"/>)" + repeated("<a/>", 3'000'000) + "</n>";
    return zip(entries);
}

// Each instance of its own schema.
Bytes manySchemas() {
    std::vector<Asset> assets;
    for (int i = 0; i < 20'000; ++i) {
        assets.push_back({"M" + std::to_string(i), "texture", "S" + std::to_string(i), "", {integer("value", i)}});
    }
    return zip(package(assets));
}

// Many schemas on one chain of 63 empty bases.
Bytes longBaseChains() {
    std::vector<Asset> assets;
    for (int i = 0; i < 5'000; ++i)
        assets.push_back({"M" + std::to_string(i), "texture", "S" + std::to_string(i), "", {}});
    Entries entries = package(assets);
    for (int i = 0; i < 5'000; ++i) entries["S" + std::to_string(i) + "Schema.xml"] = "<S><Base val='B0'/></S>";
    for (int i = 0; i < 63; ++i) {
        entries["B" + std::to_string(i) + ".xml"] = "<B><Base val='B" + std::to_string(i + 1) + "'/></B>";
    }
    return zip(entries);
}

// A gigabyte of zeros in entries that nothing reads.
Bytes unreadGigabyte() {
    Entries entries = package({{"M", "texture", "S", "", {integer("value", 1)}}});
    for (int i = 0; i < 16; ++i) entries["unread" + std::to_string(i)] = Bytes(std::size_t{64} << 20, '\0');
    return zip(entries);
}

void hostileRead(benchmark::State& state, Bytes (*make)()) {
    hvrxDynamicLinker()->loadModule(L"Lustrine");
    const Bytes bytes = make();
    const HvMaterialFBXAssetXData package{HvMemoryStream::createNew(bytes)};
    const HvDbBaseHostAppServices host;
    for (auto _ : state) {
        HvAssetMap assets;
        try {
            HvMaterial::getAssets(assets, &host, &package);
        } catch (const HvError&) {
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["package_kb"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

BENCHMARK_CAPTURE(hostileRead, elements, manyElements)->Name("hostile-elements")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hostileRead, schemas, manySchemas)->Name("hostile-schemas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hostileRead, bases, longBaseChains)->Name("hostile-base-chains")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hostileRead, unread, unreadGigabyte)->Name("hostile-unread-entries")->Unit(benchmark::kMillisecond);

}  // namespace
