/*
 * Stores an asset's attributes and lets others refer to it without owning it. A weak reference
 * shares a small presence record with the asset, and the record's mutex orders the asset's
 * destruction against attempts to lock the reference.
 */
#include <lustrine/asset/HvAssetImpl.h>

HVRX_DEFINE_MEMBERS(HvAssetImpl, HvAsset, HvAssetImpl);

HvAssetImpl::OwnPresence::~OwnPresence() {
    // Waits for a lock() in progress, so the object cannot finish its destruction while its count
    // is being tried.
    const std::lock_guard guard(presence->lock);
    presence->object = nullptr;
}

HvRxObjectPtr HvWeakAsset::lock() const {
    if (!m_presence) return {};
    const std::lock_guard guard(m_presence->lock);
    const HvRxObject* object = m_presence->object;
    // The count may have reached zero before the record was cleared; tryAddRef then fails and the
    // asset counts as gone.
    if (!object || !object->tryAddRef()) return {};
    // Adopts the reference that tryAddRef has just added, instead of adding a second one.
    return HvRxObjectPtr::adopt(const_cast<HvRxObject*>(object));
}

void HvAssetImpl::copyFrom(const HvRxObject* source) {
    const auto* other = dynamic_cast<const HvAssetImpl*>(source);
    if (!other) return HvAsset::copyFrom(source);
    *this = *other;
}

HvString HvAssetImpl::getSchemaName() const { return getAssetSchemaName(const_cast<HvAssetImpl*>(this)); }

HvResult HvAssetImpl::setLibrary(const HvString& library) {
    m_library = library;
    return eOk;
}

HvResult HvAssetImpl::setScene(const HvString& scene) {
    m_scene = scene;
    return eOk;
}

HvResult HvAssetImpl::setImage(HvRxObjectPtr image) {
    m_image = std::move(image);
    return eOk;
}

HvResult HvAssetImpl::setAssetType(std::int32_t type) {
    m_type = type;
    return eOk;
}
