#pragma once

#include <lustrine/asset/HvAProperties.h>

#include <map>

// The category of an asset. The numbers are what HvAsset::getAssetType gives.
enum AssetType : std::int32_t {
    kUnsetAsset = -1,
    kPhysicalMaterialAsset = 0,
    kGraphicsAsset = 1,
    kAppearanceAsset = 2,
    kStructuralAsset = 3,
    kThermalAsset = 4,
    kSceneEffectAsset = 5,
    kLightAppearanceAsset = 6,
    kPostProcessingAsset = 7,
    kEnvironmentAsset = 8,
    kSwatchSceneAsset = 9,
    kFatigueAsset = 10,
    kNonlinearAsset = 11,
    kTextureAsset = 12,
    kUnknownAsset = 13,
};

// One entry of a material library: a physical material, an appearance, a texture and so on.
class LUSTRINE_EXPORT HvAsset : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvAsset);

    // These four throw HvError with eNotImplemented unless a derived class knows better.
    virtual HvString getLibrary() const;
    virtual HvString getScene() const;
    virtual HvRxObjectPtr getImage() const;
    virtual std::int32_t getAssetType() const;

    virtual HvString getSchemaName() const = 0;
    virtual HvAPropertiesPtr getProperties() const = 0;
};

using HvAssetPtr = HvSmartPtr<HvAsset>;

// The assets of one library, by material code.
using HvAssetMap = std::map<HvString, HvAssetPtr>;

// "Generic" for an asset whose property "UIDefinition" is a path ending in "GenericUI.xml"; empty when there is none.
LUSTRINE_EXPORT HvString getAssetSchemaName(const HvAssetPtr& asset);

// Carries the assets of one library to the platform.
class LUSTRINE_EXPORT AssetsCache : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(AssetsCache);

    HvAssetMap m_assets;
};
