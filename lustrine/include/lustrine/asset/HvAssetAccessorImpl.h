#pragma once

#include <assetxml/HvAssetAccessor.h>
#include <lustrine/asset/HvAsset.h>

// Reads the property set of an asset for the platform.
class LUSTRINE_EXPORT HvAssetAccessorImpl : public HvAssetAccessor {
public:
    // Throws HvError with eInvalidInput for null.
    explicit HvAssetAccessorImpl(HvAssetPtr asset);

    bool getValueFor(const HvString& name, double (&value)[4]) const override;
    bool getValueFor(const HvString& name, HvString& value) const override;
    bool getValueFor(const HvString& name, std::int32_t& value) const override;
    bool getValueFor(const HvString& name, double& value) const override;
    bool getValueFor(const HvString& name, bool& value) const override;

    // Gives the whole property set, whatever the name.
    bool getValueFor(const HvString& name, HvRxObjectPtr& value) const override;

private:
    HvAssetPtr m_asset;
};

namespace HvMaterial {

LUSTRINE_EXPORT HvSharedPtr<HvAssetAccessor> getAssetAccessor(const HvAssetPtr& asset);

}  // namespace HvMaterial
