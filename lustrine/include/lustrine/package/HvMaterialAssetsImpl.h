#pragma once

#include <lustrine/package/HvRawAssetData.h>

// The raw assets of one material, in the order of the table of contents.
using RawAssets = HvArray<HvSharedPtr<HvRawAssetData>>;

// The category that a class name of the table of contents stands for, such as "texture".
LUSTRINE_EXPORT AssetType assetTypeOf(const HvString& className);

// Copies of the raw assets of one material, by category and then by the name that users see.
class LUSTRINE_EXPORT HvMaterialAssetsImpl {
public:
    using AssetsByName = std::multimap<HvString, HvSharedPtr<HvRawAssetData>>;

    // Throws HvError for an asset of an unknown category.
    explicit HvMaterialAssetsImpl(const RawAssets& material);

    AssetsByName getAssetMMap(AssetType type) const;

private:
    std::map<AssetType, AssetsByName> m_categories;
};
