// The two ways into the module, which must be loaded first: the assets of a package, and the platform's asset service.
//
// Each call unpacks what it reads of the package into a folder of its own below the host's temporary folder, and
// removes it on every path. Threads may call at once, each with its own xdata. A damaged package throws; see
// HvMaterialLibImpl::read.
#pragma once

#include <db/HvDbBaseHostAppServices.h>
#include <gi/HvGiAsset.h>
#include <lustrine/asset/HvAsset.h>
#include <lustrine/package/RemoverTempFolder.h>

namespace HvMaterial {

// Replaces `assets` by those of the package. Gives eInvalidInput for null, or a result of HvMaterialLibImpl::read.
LUSTRINE_EXPORT HvResult getAssets(HvAssetMap& assets, const HvDbBaseHostAppServices* services,
                                   const HvMaterialFBXAssetXData* xdata);

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvGiAssetImpl : public HvGiAsset {
public:
    HVRX_DECLARE_MEMBERS(HvGiAssetImpl);

    // Applies the package's first appearance, by material code, and hands out an AssetsCache of all its assets. The
    // diffuse colour stays the caller's, except for glass and for a texture that is not found.
    //
    // Textures and the asset's implementation file lie outside the package: see HV_FBM_FOLDER_PATH and
    // HV_TEXTURE_FOLDER_PATH. Without that file no tint, diffuse texture or relief is set. eNothingToApply says that
    // there is no appearance, or that its schema has nothing else to set.
    HvResult applyAssetTo(HvDbBaseHostAppServices* services, HvRxObject* material, const HvMaterialFBXAssetXData* xdata,
                          HvGiMaterialTraitsPtr& traits, HvRxObjectPtr& assets) override;

    // Makes a new folder below the host's temporary folder, or throws HvError.
    static void setupTempFolder(const HvDbBaseHostAppServices& services, RemoverTempFolder& folder);
};
