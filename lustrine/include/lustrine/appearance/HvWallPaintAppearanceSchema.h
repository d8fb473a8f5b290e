// The properties of an appearance of the schema "WallPaint".
#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

namespace HvMaterial {

enum class WallPaintFinishType : std::int32_t { kNoGloss = 0, kLowestGloss = 1, kHighestGloss = 5 };
enum class WallPaintApplicationType : std::int32_t { kSmooth = 0, kMedium = 1, kRough = 2 };

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvWallPaintAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvCmEntityColor, getColor, setColor, L"_color");
    LUSTRINE_ACCESSORS(HvMaterial::WallPaintFinishType, getFinishType, setFinishType, L"_finish");
    LUSTRINE_ACCESSORS(HvMaterial::WallPaintApplicationType, getApplicationType, setApplicationType, L"_application");
};
