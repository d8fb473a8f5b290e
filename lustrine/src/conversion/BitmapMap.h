#pragma once

#include <db/HvDbBaseHostAppServices.h>
#include <gi/HvGiMaterialMap.h>
#include <lustrine/asset/HvAsset.h>

namespace lustrine {

// Gives the map the file and the placement of a bitmap texture; its blend factor stays. Changes nothing when it gives
// eNotApplicable for null, eWrongSchema for another kind of asset, or eFileNotFound.
HvResult fillMap(const HvAssetPtr& texture, const HvDbBaseHostAppServices& host, HvRxObject* database,
                 HvGiMaterialMap& map);

}  // namespace lustrine
