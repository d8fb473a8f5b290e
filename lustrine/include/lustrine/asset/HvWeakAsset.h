#pragma once

#include <lustrine/Export.h>
#include <root/HvRxObject.h>

#include <memory>
#include <mutex>

// Where weak links learn whether an asset is still there: its destructor clears the object under the lock.
struct HvAssetPresence {
    std::mutex lock;
    const HvRxObject* object = nullptr;
};

// A link to an asset that does not keep it alive, such as the link that closes a cycle.
class LUSTRINE_EXPORT HvWeakAsset {
public:
    HvWeakAsset() = default;
    explicit HvWeakAsset(std::shared_ptr<HvAssetPresence> presence) : m_presence(std::move(presence)) {}

    // The asset, with a reference of its own; null once it is gone.
    HvRxObjectPtr lock() const;

private:
    std::shared_ptr<HvAssetPresence> m_presence;
};
