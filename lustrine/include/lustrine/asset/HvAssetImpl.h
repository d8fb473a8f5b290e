#pragma once

#include <lustrine/asset/HvAPropertiesImpl.h>
#include <lustrine/asset/HvAsset.h>

// An asset that can be filled. It starts with an empty property set and the type kUnsetAsset.
class LUSTRINE_EXPORT HvAssetImpl : public HvAsset {
public:
    HVRX_DECLARE_MEMBERS(HvAssetImpl);

    // Afterwards both assets share one property set.
    void copyFrom(const HvRxObject* source) override;

    HvString getScene() const override { return m_scene; }
    HvRxObjectPtr getImage() const override { return m_image; }
    std::int32_t getAssetType() const override { return m_type; }
    HvString getSchemaName() const override;
    HvAPropertiesPtr getProperties() const override { return m_properties; }

    // The library is kept and copied, but getLibrary does not report it.
    HvResult setLibrary(const HvString& library);
    HvResult setScene(const HvString& scene);
    HvResult setImage(HvRxObjectPtr image);
    HvResult setAssetType(std::int32_t type);
    void setName(const HvString& name) { m_name = name; }

    HvResult addAProperty(const HvAPropertyPtr& property) { return m_properties->addAProperty(property); }

    // A link to this asset that does not keep it alive.
    HvWeakAsset weakly() const { return HvWeakAsset(m_presence.presence); }

    HvAPropertiesImpl* operator->() { return m_properties; }
    const HvAPropertiesImpl* operator->() const { return m_properties; }

private:
    // A copy of the asset has a presence of its own.
    struct OwnPresence {
        explicit OwnPresence(const HvRxObject* asset) : presence(std::make_shared<HvAssetPresence>()) {
            presence->object = asset;
        }
        OwnPresence(const OwnPresence&) = delete;
        OwnPresence& operator=(const OwnPresence&) { return *this; }
        ~OwnPresence();
        std::shared_ptr<HvAssetPresence> presence;
    };

    OwnPresence m_presence{this};
    HvSmartPtr<HvAPropertiesImpl> m_properties = HvAPropertiesImpl::createObject();
    std::int32_t m_type = kUnsetAsset;
    HvString m_library;
    HvString m_scene;
    HvRxObjectPtr m_image;
    HvString m_name;
};
