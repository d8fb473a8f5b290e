#pragma once

#include <gi/HvGiMaterialTraits.h>
#include <root/HvResult.h>
#include <root/HvStreamBuf.h>

class HvDbBaseHostAppServices;

// The material library package that a material carries.
struct HvMaterialFBXAssetXData {
    HvStreamBufPtr stream;
    std::int32_t option = 0;
};

// The service that turns a package into material traits. A module publishes one in hvrxServiceDictionary().
class HV_EXPORT HvGiAsset : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvGiAsset);

    // Its key there.
    static const HvString m_serviceDictionary;

    // `material` is handed on to the host's file search. `assets` receives an object that holds what was read.
    virtual HvResult applyAssetTo(HvDbBaseHostAppServices* services, HvRxObject* material,
                                  const HvMaterialFBXAssetXData* xdata, HvGiMaterialTraitsPtr& traits,
                                  HvRxObjectPtr& assets) = 0;
};
