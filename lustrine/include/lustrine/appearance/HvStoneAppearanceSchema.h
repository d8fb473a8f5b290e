// The properties of an appearance of the schema "Stone".
#pragma once

#include <lustrine/appearance/HvFinishBumpsSchemaHelper.h>

namespace HvMaterial {

enum class StoneFinishType : std::int32_t {};
enum class StoneReliefType : std::int32_t {};

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvStoneAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvAssetPtr, getAppearancePattern, setAppearancePattern, L"_color");
    LUSTRINE_ACCESSORS(HvMaterial::StoneFinishType, getFinishType, setFinishType, L"_application");
};

class LUSTRINE_EXPORT HvStoneAppearanceSchemaFinishBumps : public HvFinishBumpsSchemaHelper {
public:
    using HvFinishBumpsSchemaHelper::HvFinishBumpsSchemaHelper;

    LUSTRINE_ACCESSORS(HvMaterial::StoneReliefType, getPatternType, setPatternType, L"_bump");
};

class LUSTRINE_EXPORT HvStoneAppearanceSchemaRelief : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvAssetPtr, getBumpPattern, setBumpPattern, L"_pattern_map");
    LUSTRINE_BOUNDED(double, getAmount, setAmount, L"_pattern_amount", 0, 2);
};
