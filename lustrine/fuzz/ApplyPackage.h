#pragma once

#include <lustrine/HvMaterial.h>
#include <root/HvAssert.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>
#include <testing/Files.h>

// Finds every file, so that the conversion goes all the way. Its temporary folder is the only thing in a sandbox.
class GenerousHost : public HvDbBaseHostAppServices {
public:
    GenerousHost() { std::filesystem::create_directory(temporary); }

    HvString findFile(const HvString& name, HvRxObject*, FindFileHint) const override { return name; }
    HvString getTemporaryPath() const override { return HvString::fromUtf8(temporary.native()) + L'/'; }

    // Whether nothing was left in the temporary folder, or written beside it.
    bool isClean() const {
        return std::filesystem::is_empty(temporary) &&
               std::distance(std::filesystem::directory_iterator(sandbox.path()),
                             std::filesystem::directory_iterator()) == 1;
    }

    test::TempDir sandbox;
    std::filesystem::path temporary = sandbox / "temp";
};

// Reads and converts a package. It may be refused, but must leave no file behind.
inline void applyPackage(std::string_view zip) {
    static GenerousHost host;
    hvSetAssertHandler([](const char*, const char*, int) {});
    hvrxDynamicLinker()->loadModule(L"Lustrine");
    const HvMaterialFBXAssetXData package{HvMemoryStream::createNew(zip)};
    HvGiMaterialTraitsPtr traits = HvGiMaterialTraits::createObject();
    try {
        HvRxObjectPtr cache;
        HvGiAssetImpl().applyAssetTo(&host, traits, &package, traits, cache);
    } catch (const HvError&) {
    } catch (const std::out_of_range&) {
    }
    if (!host.isClean()) std::abort();
}
