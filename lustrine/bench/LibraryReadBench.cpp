/*
 * Times reading a well-formed package of 1,000 or 10,000 assets and reports the throughput in
 * assets per second. The package is built in memory once per run, ahead of the timed loop; each
 * pass then reads it into a fresh map and checks the count.
 */
#include <benchmark/benchmark.h>
#include <lustrine/HvMaterial.h>
#include <root/HvRxDynamicLinker.h>

#include "fixtures/PackageBuilder.h"

namespace {

// Half of the assets are appearances, each with a texture of its own.
builder::Bytes libraryOf(std::int64_t assetCount) {
    using namespace builder;
    std::vector<Asset> assets;
    // Each pass adds two assets, so the count must be even: 1,001 would give 1,000 assets and fail
    // the check in libraryRead.
    for (int i = 0; i < assetCount / 2; ++i) {
        const std::string texture = "Texture" + std::to_string(i);
        assets.push_back(appearance("Material" + std::to_string(i), "Generic",
                                    {color("generic_diffuse", 0.8, 0.4, i / 1e4).linkedTo({texture}),
                                     real("generic_glossiness", 0.5), boolean("generic_is_metal", false)}));
        assets.push_back(
            bitmap(texture, texture + ".png", {inches("texture_RealWorldScaleX", 12), real("texture_WAngle", i)}));
    }
    return zip(package(assets));
}

void libraryRead(benchmark::State& state) {
    // The module has to be loaded before getAssets is called.
    hvrxDynamicLinker()->loadModule(L"Lustrine");
    const HvMaterialFBXAssetXData package{HvMemoryStream::createNew(libraryOf(state.range(0)))};
    const HvDbBaseHostAppServices host;
    for (auto _ : state) {
        HvAssetMap assets;
        HvMaterial::getAssets(assets, &host, &package);
        if (std::ssize(assets) != state.range(0)) state.SkipWithError("assets are missing");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(libraryRead)->Name("library-read")->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
