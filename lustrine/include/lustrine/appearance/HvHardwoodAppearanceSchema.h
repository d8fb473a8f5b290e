// The properties of an appearance of the schema "Hardwood".
#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

namespace HvMaterial {

enum class HardwoodFinishType : std::int32_t {};
enum class HardwoodUseType : std::int32_t {};
enum class HardwoodReliefType : std::int32_t { kTexture = 2 };

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvHardwoodAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvAssetPtr, getAppearancePattern, setAppearancePattern, L"_color");
    LUSTRINE_ACCESSORS(HvMaterial::HardwoodFinishType, getFinishType, setFinishType, L"_finish");
    LUSTRINE_SWITCH(getStain, setStain, L"_tint_enabled");
    LUSTRINE_ACCESSORS(HvCmEntityColor, getStainColor, setStainColor, L"_tint_color");
    LUSTRINE_ACCESSORS(HvMaterial::HardwoodUseType, getUsedFor, setUsedFor, L"_application");
};

class LUSTRINE_EXPORT HvHardwoodAppearanceSchemaRelief : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::HardwoodReliefType, getType, setType, L"_imperfections");
    LUSTRINE_ACCESSORS(HvAssetPtr, getBumpPattern, setBumpPattern, L"_imperfections_shader");
    LUSTRINE_BOUNDED(double, getAmount, setAmount, L"_imperfections_amount", -10, 10);
};
