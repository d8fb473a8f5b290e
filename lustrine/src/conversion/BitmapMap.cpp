/*
 * Turns a bitmap texture asset into a material map. The asset's schema and its file are checked
 * first, and the map is written after the last check that can fail, so a failed call leaves it as
 * it was.
 */
#include "conversion/BitmapMap.h"

#include <lustrine/texture/HvUnifiedBitmapSchemaHelper.h>

#include <numbers>

#include "conversion/FileSearch.h"

namespace lustrine {
namespace {

// A size of 4 gives a scale of 0.25; a size within the tolerance of zero gives 1 instead of a
// division by almost nothing.
double scaleFor(double size) { return std::abs(size) > gTol ? 1 / size : 1; }

HvGiMapper::Tiling tilingFor(bool repeats) { return repeats ? HvGiMapper::kTile : HvGiMapper::kCrop; }

// Units play no part.
HvGeMatrix3d placementOf(const HvUnifiedBitmapSchemaHelper& bitmap) {
    double degrees = 0;
    HvGePoint2d size, offset;
    std::int32_t unit = 0;
    bitmap.getWAngle(degrees);
    bitmap.getRealWorldScale(size, unit);
    bitmap.getRealWorldOffset(offset, unit);
    // The factors do not commute when the scales differ, so their order matters. The angle is
    // turned into radians: 90 degrees become pi / 2.
    return HvGeMatrix3d::translation({offset.x, offset.y, 0}) *
           HvGeMatrix3d::scaling(scaleFor(size.x), scaleFor(size.y), 1) *
           HvGeMatrix3d::rotation(degrees * std::numbers::pi / 180, HvGeVector3d::kZAxis);
}

}  // namespace

HvResult fillMap(const HvAssetPtr& texture, const HvDbBaseHostAppServices& host, HvRxObject* database,
                 HvGiMaterialMap& map) {
    if (!texture) return eNotApplicable;
    if (texture->getSchemaName() != L"UnifiedBitmap") return eWrongSchema;
    const HvUnifiedBitmapSchemaHelper bitmap(texture);
    HvString file;
    bitmap.getTextureFileName(file);
    // From here the name is a path that the host has found, or empty, so one test covers both a
    // texture without a file and a file that is nowhere.
    if (!file.empty()) file = findTexture(file, host, database);
    if (file.empty()) return eFileNotFound;

    bool repeatsU = false, repeatsV = false;
    bitmap.getUVRepeat(repeatsU, repeatsV);
    map.setSource(HvGiMaterialMap::kFile);
    map.setSourceFileName(file);
    map.mapper().uTiling = tilingFor(repeatsU);
    map.mapper().vTiling = tilingFor(repeatsV);
    map.mapper().transform = placementOf(bitmap);
    return eOk;
}

}  // namespace lustrine
