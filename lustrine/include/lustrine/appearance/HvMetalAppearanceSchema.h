// The properties of an appearance of the schema "Metal".
#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

namespace HvMaterial {

enum class MetalType : std::int32_t { kCustomColor = 1 };
enum class MetalFinishType : std::int32_t { kLowGloss = 0, kHighGloss = 1, kUnreflective = 2, kNoGloss = 3 };
enum class MetalPerforationType : std::int32_t {};
enum class MetalReliefType : std::int32_t { kTexture = 4 };

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvMetalAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::MetalType, getType, setType, L"_type");
    LUSTRINE_ACCESSORS(HvMaterial::MetalFinishType, getFinishType, setFinishType, L"_finish");
    LUSTRINE_ACCESSORS(double, getPatinaDegree, setPatinaDegree, L"_patina");

    // The predefined colour of the type, or for kCustomColor the one that was set. Setting leaves the type as it is.
    HvResult getColor(HvCmEntityColor& color) const;
    void setColor(const HvCmEntityColor& color) { write(kColor, color); }

private:
    static constexpr Suffix kColor = L"_color";
};

class LUSTRINE_EXPORT HvMetalAppearanceSchemaCutouts : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::MetalPerforationType, getType, setType, L"_perforations");
    LUSTRINE_ACCESSORS(double, getCenterSpacing, setCenterSpacing, L"_perforations_center");
    LUSTRINE_ACCESSORS(double, getSize, setSize, L"_perforations_size");
    LUSTRINE_ACCESSORS(HvAssetPtr, getCutoutMap, setCutoutMap, L"_perforations_shader");
};

class LUSTRINE_EXPORT HvMetalAppearanceSchemaRelief : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::MetalReliefType, getPatternType, setPatternType, L"_pattern");
    LUSTRINE_BOUNDED(double, getHeight, setHeight, L"_pattern_height", 0, 2);
    LUSTRINE_BOUNDED(double, getScale, setScale, L"_pattern_scale", 0, 50);
    LUSTRINE_ACCESSORS(HvAssetPtr, getPatternMap, setPatternMap, L"_pattern_shader");
};
