// The properties of an appearance of the schema "MasonryCMU".
#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

namespace HvMaterial {

enum class MasonryType : std::int32_t {};
enum class MasonryFinishType : std::int32_t {};

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvMasonryAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::MasonryType, getMasonryType, setMasonryType, L"_type");
    LUSTRINE_ACCESSORS(HvCmEntityColor, getColor, setColor, L"_color");
    LUSTRINE_ACCESSORS(HvAssetPtr, getAppearancePattern, setAppearancePattern, L"_color");
    LUSTRINE_ACCESSORS(HvMaterial::MasonryFinishType, getFinishType, setFinishType, L"_application");
};

class LUSTRINE_EXPORT HvMasonryAppearanceSchemaRelief : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvAssetPtr, getBumpPattern, setBumpPattern, L"_pattern_map");
    LUSTRINE_BOUNDED(double, getAmount, setAmount, L"_pattern_height", 0, 2);
};
