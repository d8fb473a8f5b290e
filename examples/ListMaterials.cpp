// list-materials PACKAGE: prints the materials of a library with their schemas, colours and textures.
#include <lustrine/HvMaterial.h>
#include <lustrine/appearance/HvAppearanceSchemaHelper.h>
#include <lustrine/texture/HvUnifiedBitmapSchemaHelper.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>
#include <root/HvRxSystemServices.h>

#include <iostream>

namespace {

// Turns both ways of failing, a stream that did not open and a result other than eOk, into
// HvError, so main reports them in one place.
HvAssetMap readAssets(const HvString& path) {
    const HvMaterialFBXAssetXData package{hvrxSystemServices()->openFile(path)};
    if (!package.stream) throw HvError(eFileNotFound);
    const HvDbBaseHostAppServices host;
    HvAssetMap assets;
    if (const HvResult result = HvMaterial::getAssets(assets, &host, &package); result != eOk) throw HvError(result);
    return assets;
}

// The file of a bitmap; for any other texture, its schema.
HvString describe(const HvAssetPtr& texture) {
    // The schema name goes in first because the result of the next call is not looked at: what
    // that call leaves in place is what gets printed.
    HvString description = texture->getSchemaName();
    HvUnifiedBitmapSchemaHelper(texture).getTextureFileName(description);
    return description;
}

void print(const HvString& code, const HvAppearanceSchemaHelper& appearance) {
    // The map key stands in as the name unless the call below replaces it.
    HvString name = code;
    appearance.getSchemaUIName(name);
    std::cout << name << "\n  schema   " << appearance.getSchemaName() << '\n';

    // Water of a fixed colour gives it without reporting success.
    HvCmEntityColor color;
    appearance.getColor(color);
    if (color.isByColor()) {
        // Two hex digits per channel, zero-padded: 255, 128, 0 prints as #FF8000.
        std::cout << HvString::format(L"  colour   #%02X%02X%02X\n", color.red(), color.green(), color.blue());
    }
    HvAssetPtr texture;
    if (appearance.getTextureAsset(texture) == eOk) std::cout << "  texture  " << describe(texture) << '\n';
    // The handle is shared with the line above, so it is printed only after this call's own eOk;
    // otherwise the first texture could show up as the relief.
    if (appearance.getReliefTextureAsset(texture) == eOk) std::cout << "  relief   " << describe(texture) << '\n';
}

int fail(const char* path, const std::string& reason) {
    std::cerr << "list-materials: " << path << ": " << reason << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: list-materials PACKAGE\n";
        return 2;
    }
    try {
        hvrxDynamicLinker()->loadModule(L"Lustrine");
        // The whole map is built before the first print, so a package that fails to read lists no
        // materials.
        for (const auto& [code, asset] : readAssets(HvString::fromUtf8(argv[1]))) {
            if (asset->getAssetType() == kAppearanceAsset) print(code, HvAppearanceSchemaHelper(asset));
        }
    } catch (const HvError& error) {
        // Null when the error wraps no other; otherwise both texts are joined, outer first, as
        // "outer: cause".
        const HvError* cause = error.previousError();
        return fail(argv[1], cause ? std::string(error.what()) + ": " + cause->what() : error.what());
    } catch (const std::out_of_range&) {
        return fail(argv[1], "the table of contents names a section that is not there");
    } catch (const std::bad_alloc&) {
        // This exception carries no HvResult, so the matching code is supplied to get its text.
        return fail(argv[1], hvResultText(eOutOfMemory));
    }
}
