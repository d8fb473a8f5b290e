#include <lustrine/package/HvMaterialAssetsImpl.h>

#include <root/HvError.h>

AssetType assetTypeOf(const HvString& className) {
    static constexpr std::wstring_view kClassNames[kUnknownAsset] = {
        L"physicalmaterial", L"Graphics",       L"materialappearance", L"Structural",  L"Thermal", L"sceneeffect",
        L"lightappearance",  L"postprocessing", L"environment",        L"swatchscene", L"Fatigue", L"Nonlinear",
        L"texture"};
    return static_cast<AssetType>(std::ranges::find(kClassNames, className.view()) - kClassNames);
}

HvMaterialAssetsImpl::HvMaterialAssetsImpl(const RawAssets& material) {
    for (const HvSharedPtr<HvRawAssetData>& asset : material) {
        const AssetType type = assetTypeOf(asset->className);
        if (type == kUnknownAsset) throw HvError(L"Unknown asset in material");
        m_categories[type].emplace(asset->definitionValues.UIName(), std::make_shared<HvRawAssetData>(*asset));
    }
}

HvMaterialAssetsImpl::AssetsByName HvMaterialAssetsImpl::getAssetMMap(AssetType type) const {
    const auto category = m_categories.find(type);
    return category == m_categories.end() ? AssetsByName() : category->second;
}
