/*
 * Ties the property and asset classes to the host's runtime class system for as long as the module
 * is loaded. initApp registers the classes first and then puts one HvGiAssetImpl object into the
 * service dictionary under HvGiAsset::m_serviceDictionary. uninitApp undoes the two steps in the
 * opposite order, working from a second class list.
 */
#include <lustrine/HvMaterial.h>
#include <lustrine/asset/HvAPropertyTypes.h>
#include <lustrine/asset/HvAssetImpl.h>
#include <root/HvRxDictionary.h>
#include <root/HvRxModule.h>

namespace {

class LustrineModule : public HvRxModule {
public:
    void initApp() override {
        Classes::rxInit();
        // The object is made after rxInit because its class, HvGiAssetImpl, is one of those
        // registered there.
        hvrxServiceDictionary()->putAt(HvGiAsset::m_serviceDictionary, HvGiAssetImpl::createObject());
    }

    void uninitApp() override {
        // The entry goes while HvGiAssetImpl, the first class to be withdrawn, is still
        // registered.
        hvrxServiceDictionary()->remove(HvGiAsset::m_serviceDictionary);
        Withdrawn::rxUninit();
    }

private:
    using Classes =
        HvRxClassList<HvAProperty, HvAPropertyImpl, HvAProperties, HvAPropertiesImpl, HvAsset, HvAssetImpl,
                      HvAPropertyDouble2, HvAPropertyDouble3, HvAPropertyDouble4, HvAPropertyList, HvAPropertyDistance,
                      HvAPropertyInteger, HvAPropertyBoolean, HvAPropertyString, HvAPropertyEnum, HvAPropertyDouble1,
                      HvAPropertyReference, AssetsCache, HvGiAssetImpl>;

    // The order of withdrawal that hosts know, which is not quite the reverse: a failure leaves the rest registered.
    using Withdrawn =
        HvRxClassList<HvGiAssetImpl, AssetsCache, HvAssetImpl, HvAsset, HvAPropertiesImpl, HvAPropertyDouble2,
                      HvAPropertyDouble3, HvAPropertyDouble4, HvAPropertyList, HvAPropertyDistance, HvAProperties,
                      HvAProperty, HvAPropertyInteger, HvAPropertyBoolean, HvAPropertyString, HvAPropertyEnum,
                      HvAPropertyDouble1, HvAPropertyReference, HvAPropertyImpl>;
};

}  // namespace

HVRX_DEFINE_MODULE(LustrineModule)
