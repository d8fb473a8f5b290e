// The properties of an appearance of the schema "PlasticVinyl".
#pragma once

#include <lustrine/appearance/HvFinishBumpsSchemaHelper.h>

namespace HvMaterial {

enum class PlasticType : std::int32_t { kTransparent = 1 };
enum class PlasticFinishType : std::int32_t { kHighGloss = 0, kLowGloss = 1, kNoGloss = 2 };

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvPlasticAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::PlasticType, getPlasticType, setPlasticType, L"_type");
    LUSTRINE_ACCESSORS(HvCmEntityColor, getColor, setColor, L"_color");
    LUSTRINE_ACCESSORS(HvAssetPtr, getAppearancePattern, setAppearancePattern, L"_color");
    LUSTRINE_ACCESSORS(HvMaterial::PlasticFinishType, getFinishType, setFinishType, L"_application");
};

class LUSTRINE_EXPORT HvPlasticAppearanceSchemaFinishBumps : public HvFinishBumpsSchemaHelper {
public:
    using HvFinishBumpsSchemaHelper::HvFinishBumpsSchemaHelper;
};

class LUSTRINE_EXPORT HvPlasticAppearanceSchemaRelief : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvAssetPtr, getBumpPattern, setBumpPattern, L"_pattern_map");
    LUSTRINE_BOUNDED(double, getHeight, setHeight, L"_pattern_amount", 0, 2);
};
