// From the raw values of a package to an asset with typed properties.
#pragma once

#include <lustrine/asset/HvAssetImpl.h>
#include <lustrine/package/HvRawAssetData.h>

// A link that can be made once all assets of the library exist.
struct ConnectedAssetStore {
    HvAPropertyPtr property;
    HvArray<HvString> assetNames;
};

// Null for null. Instance values come first, so they hide definition values of the same name.
LUSTRINE_EXPORT HvAssetPtr setProps2HvAsset(const HvRawAssetData* raw, HvArray<ConnectedAssetStore>& links);

// Adds one property for one value, an HvAPropertyList of such for several, and nothing for none. Throws HvError for a
// type that has no property class.
LUSTRINE_EXPORT void addRawProperty(const HvString& name, const HvArray<HvVariant>& values, XmlVariableTypeEnum type,
                                    HvArray<ConnectedAssetStore>& links, HvSmartPtr<HvAssetImpl>& asset);
