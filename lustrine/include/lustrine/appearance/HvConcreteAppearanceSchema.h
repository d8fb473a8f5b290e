// The properties of an appearance of the schema "Concrete".
#pragma once

#include <lustrine/appearance/HvFinishBumpsSchemaHelper.h>

namespace HvMaterial {

// Has no named values, so callers must cast from the number, and the getter returns whatever
// number is stored.
enum class ConcreteSealantType : std::int32_t {};
// Only one value is named; a stored 2, say, is still returned as a value without a name.
enum class ConcreteFinishType : std::int32_t { kTexture = 4 };
enum class ConcreteWeatheringType : std::int32_t {};

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvConcreteAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::ConcreteSealantType, getSealantType, setSealantType, L"_sealant");
    LUSTRINE_ACCESSORS(HvCmEntityColor, getColor, setColor, L"_color");
    // The texture connected to the colour property. If that property is missing, the setter does
    // nothing, whereas setColor adds it.
    LUSTRINE_ACCESSORS(HvAssetPtr, getAppearancePattern, setAppearancePattern, L"_color");
};

class LUSTRINE_EXPORT HvConcreteAppearanceSchemaFinishBumps : public HvFinishBumpsSchemaHelper {
public:
    using HvFinishBumpsSchemaHelper::HvFinishBumpsSchemaHelper;

    // Replaces the base's "_bump_enable" by name hiding, not by overriding: the static type of the
    // helper decides which property is used. The map and height still come from the base.
    LUSTRINE_ACCESSORS(HvMaterial::ConcreteFinishType, getPatternType, setPatternType, L"_finish");
};

class LUSTRINE_EXPORT HvConcreteAppearanceSchemaWeathering : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::ConcreteWeatheringType, getWeatheringType, setWeatheringType, L"_brightmode");
    // Independent of the weathering type: setting a pattern does not change "_brightmode".
    LUSTRINE_ACCESSORS(HvAssetPtr, getPattern, setPattern, L"_bm_map");
};
