/*
 * Lets a reader of named values draw them from an asset's properties without knowing the asset.
 * The lookups go to the typed getter of the property set and turn its result code into a bool. The
 * constructor refuses a null asset, which is why the lookups dereference it unchecked.
 */
#include <lustrine/asset/HvAssetAccessorImpl.h>

#include <root/HvError.h>

HvAssetAccessorImpl::HvAssetAccessorImpl(HvAssetPtr asset) : m_asset(std::move(asset)) {
    if (!m_asset) throw HvError(eInvalidInput);
}

bool HvAssetAccessorImpl::getValueFor(const HvString& name, double (&value)[4]) const {
    return m_asset->getProperties()->getDouble4(name, value) == eOk;
}

bool HvAssetAccessorImpl::getValueFor(const HvString& name, HvString& value) const {
    return m_asset->getProperties()->getString(name, value) == eOk;
}

bool HvAssetAccessorImpl::getValueFor(const HvString& name, std::int32_t& value) const {
    return m_asset->getProperties()->getInteger(name, value) == eOk;
}

bool HvAssetAccessorImpl::getValueFor(const HvString& name, double& value) const {
    return m_asset->getProperties()->getDouble(name, value) == eOk;
}

bool HvAssetAccessorImpl::getValueFor(const HvString& name, bool& value) const {
    return m_asset->getProperties()->getBoolean(name, value) == eOk;
}

// The name is ignored: the caller receives the whole property set, and the answer is true for any
// name.
bool HvAssetAccessorImpl::getValueFor(const HvString&, HvRxObjectPtr& value) const {
    value = m_asset->getProperties();
    return true;
}

// A null asset makes this throw eInvalidInput, from the constructor.
HvSharedPtr<HvAssetAccessor> HvMaterial::getAssetAccessor(const HvAssetPtr& asset) {
    return std::make_shared<HvAssetAccessorImpl>(asset);
}
