/*
 * Wraps one asset and reaches the first asset connected to a named property, telling a missing
 * property (eKeyNotFound) from an unconnected one (eNotConnected).
 */
#include <lustrine/texture/HvAssetHelper.h>

#include <lustrine/asset/HvAssetImpl.h>

HvAssetHelper::HvAssetHelper(const HvAssetPtr& asset) : m_asset(asset) {
    // A null argument is replaced by a newly created asset, which callers then fill through this
    // helper.
    if (!m_asset) m_asset = HvAssetImpl::createObject();
}

HvResult HvAssetHelper::getFirstConnected(const HvString& name, HvAssetPtr& asset) const {
    HvAPropertyPtr property;
    if (!properties()->findProperty(name, property)) return eKeyNotFound;
    const HvArray<HvRxObjectPtr> connected = property->getAConnected();
    if (connected.empty()) return eNotConnected;
    // Assigned only on success, so the caller's pointer survives both failures.
    asset = connected.front();
    return eOk;
}

HvResult HvAssetHelper::setFirstConnected(const HvString& name, const HvAssetPtr& asset) {
    HvAPropertyPtr property;
    if (!properties()->findProperty(name, property)) return eKeyNotFound;
    property->setConnectedAssets(asset);
    return eOk;
}
