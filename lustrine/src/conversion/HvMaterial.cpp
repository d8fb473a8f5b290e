/*
 * Reads the assets out of a material's package and applies the appearance among them to the
 * material's traits. The package is unpacked into a temporary folder, the first appearance asset
 * goes to the converter, and on success the whole set of assets passes to the caller in a cache.
 * Until that handover a guard owns them, and on any earlier return it cuts their connections,
 * because assets that refer to each other would keep one another alive.
 */
#include <lustrine/HvMaterial.h>

#include <lustrine/package/HvMaterialLibImpl.h>

#include "conversion/HvMaterialAssetImpl.h"
#include "package/PackageSections.h"
#include "package/archive/PackageRead.h"

namespace {

void disconnect(HvAProperty& property) {
    property.clearConnected();
    // A list property holds further properties as its value, and these have connections of their
    // own. One level of nesting is followed.
    if (property.getValue().kind() != HvVariant::kObjectArray) return;
    for (const HvRxObjectPtr& item : property.getValue().getObjectArray()) HvAPropertyPtr(item)->clearConnected();
}

// Assets that are not handed out: nobody else could break a cycle among them.
struct UnclaimedAssets {
    HvAssetMap assets;

    ~UnclaimedAssets() {
        // After a successful handover the map is empty and nothing is cut.
        for (const auto& [code, asset] : assets) {
            const HvAPropertiesPtr properties = asset->getProperties();
            for (const HvAPropertyPtr& property : properties->properties()) disconnect(*property);
        }
    }
};

}  // namespace

HvResult HvMaterial::getAssets(HvAssetMap& assets, const HvDbBaseHostAppServices* services,
                               const HvMaterialFBXAssetXData* xdata) {
    if (!services || !xdata) return eInvalidInput;
    const lustrine::PackageRead reading;
    // Declared before the library, so the library is destroyed first, while the folder object
    // still exists.
    RemoverTempFolder folder;
    HvGiAssetImpl::setupTempFolder(*services, folder);
    HvMaterialLibImpl library;
    const HvResult result = library.read(xdata->stream, folder.root(), /*extraHead=*/true);
    // On failure the caller's map keeps what it had.
    if (result == eOk) assets = library.getAssets();
    return result;
}

HVRX_DEFINE_MEMBERS(HvGiAssetImpl, HvGiAsset, HvGiAssetImpl);

void HvGiAssetImpl::setupTempFolder(const HvDbBaseHostAppServices& services, RemoverTempFolder& folder) {
    lustrine::setUpFolder(folder, services.getTemporaryPath());
}

HvResult HvGiAssetImpl::applyAssetTo(HvDbBaseHostAppServices* services, HvRxObject* material,
                                     const HvMaterialFBXAssetXData* xdata, HvGiMaterialTraitsPtr& traits,
                                     HvRxObjectPtr& assets) {
    if (!material || !traits) return eInvalidInput;
    UnclaimedAssets read;
    // This call also rejects null services with eInvalidInput, so the dereference below needs no
    // test of its own.
    if (const HvResult result = HvMaterial::getAssets(read.assets, services, xdata); result != eOk) return result;

    const auto isAppearance = [](const auto& entry) { return entry.second->getAssetType() == kAppearanceAsset; };
    const auto appearance = std::ranges::find_if(read.assets, isAppearance);
    if (appearance == read.assets.end()) return eNothingToApply;
    lustrine::HvMaterialAssetImpl converter(appearance->second, nullptr, *services);
    // Traits may already be partly changed when this fails; the caller's `assets` is not.
    if (const HvResult result = converter.applyToTraits(material, *traits); result != eOk) return result;

    const HvSmartPtr<AssetsCache> cache = AssetsCache::createObject();
    // Must come after the conversion. The swap leaves the guard with the fresh cache's map, so its
    // destructor does not disconnect the assets that the caller now holds.
    cache->m_assets.swap(read.assets);
    assets = cache;
    return eOk;
}
