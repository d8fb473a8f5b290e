// The properties of an appearance of the schema "Ceramic".
#pragma once

#include <lustrine/appearance/HvFinishBumpsSchemaHelper.h>

namespace HvMaterial {

enum class CeramicType : std::int32_t { kReflective = 0, kUnreflective = 1 };
enum class CeramicFinishType : std::int32_t { kWhiteHighlight = 0, kSharpHighlight = 1, kNoHighlight = 2 };
// Names no values: the number stored in the package passes through the cast unchanged.
enum class CeramicReliefType : std::int32_t {};

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvCeramicAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    // The prefix comes from the asset's schema name, so for "Ceramic" this is the property
    // "Ceramic_type".
    LUSTRINE_ACCESSORS(HvMaterial::CeramicType, getCeramicType, setCeramicType, L"_type");
    LUSTRINE_ACCESSORS(HvCmEntityColor, getColor, setColor, L"_color");
    // Shares its property with the colour: this pair handles the texture connected to it, the pair
    // above its value. Passing null leaves a connected texture in place.
    LUSTRINE_ACCESSORS(HvAssetPtr, getAppearancePattern, setAppearancePattern, L"_color");
    LUSTRINE_ACCESSORS(HvMaterial::CeramicFinishType, getFinish, setFinish, L"_application");
};

class LUSTRINE_EXPORT HvCeramicAppearanceSchemaFinishBumps : public HvFinishBumpsSchemaHelper {
public:
    using HvFinishBumpsSchemaHelper::HvFinishBumpsSchemaHelper;

    // Hides the base's pair, which uses "_bump_enable". Neither is virtual, so a call through a
    // base reference still reaches that other property.
    LUSTRINE_ACCESSORS(HvMaterial::CeramicReliefType, getPatternType, setPatternType, L"_bump");
};

class LUSTRINE_EXPORT HvCeramicAppearanceSchemaRelief : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvAssetPtr, getBumpPattern, setBumpPattern, L"_pattern_map");
    // Only the setter clamps: 3 is written as 2, while a package's own 3 is read back as 3.
    LUSTRINE_BOUNDED(double, getAmount, setAmount, L"_pattern_amount", 0, 2);
};
