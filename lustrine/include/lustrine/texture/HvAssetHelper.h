#pragma once

#include <lustrine/asset/HvAsset.h>

// A view of a texture asset, which it shares with its caller. The getters of derived helpers give the property set's
// results, and their setters add a property that is missing.
class LUSTRINE_EXPORT HvAssetHelper {
public:
    // Null stands for a new, empty asset.
    explicit HvAssetHelper(const HvAssetPtr& asset);

    HvAssetPtr getAsset() const { return m_asset; }

    // Gives eNotImplemented: no texture schema has defaults.
    virtual HvResult createDefaultSchema() { return eNotImplemented; }

    // The asset that a property refers to. Both give eKeyNotFound without such a property; the getter gives
    // eNotConnected when it refers to none.
    HvResult getFirstConnected(const HvString& name, HvAssetPtr& asset) const;
    HvResult setFirstConnected(const HvString& name, const HvAssetPtr& asset);

protected:
    HvAPropertiesPtr properties() const { return m_asset->getProperties(); }

private:
    HvAssetPtr m_asset;
};

// The getter and the setter of one property, through the property set's operations of that Kind.
#define LUSTRINE_PROPERTY(Type, Kind, getter, setter, name)                             \
    HvResult getter(Type& value) const { return properties()->get##Kind(name, value); } \
    void setter(const Type& value) { properties()->set##Kind(name, value); }
