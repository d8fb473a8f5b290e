// The properties of an appearance of the schemas "Glazing" and "SolidGlass".
#pragma once

#include <lustrine/appearance/HvFinishBumpsSchemaHelper.h>

namespace HvMaterial {

enum class GlassColor : std::int32_t {
    kClear = 0,
    kGreen = 1,
    kGrey = 2,
    kBlue = 3,
    kNearWhite = 4,
    kBrown = 5,
    kCustom = 6
};
enum class SolidGlassPatternType : std::int32_t { kTexture = 3 };

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvGlazingAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::GlassColor, getColor, setColor, L"_transmittance_color");
    LUSTRINE_ACCESSORS(HvCmEntityColor, getCustomColor, setCustomColor, L"_transmittance_map");
    LUSTRINE_ACCESSORS(HvAssetPtr, getCustomColorMap, setCustomColorMap, L"_transmittance_map");
    LUSTRINE_BOUNDED(double, getReflectance, setReflectance, L"_reflectance", 0, 1);
    LUSTRINE_BOUNDED(std::int32_t, getSheetsOfGlass, setSheetsOfGlass, L"_no_levels", 1, 6);

    // The custom colour, or the predefined one, which grows lighter with the number of sheets. When the choice or the
    // number cannot be read, the custom colour may have been written all the same.
    HvResult getColor(HvCmEntityColor& color) const;
};

class LUSTRINE_EXPORT HvSolidGlassAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::GlassColor, getColor, setColor, L"_transmittance");
    LUSTRINE_ACCESSORS(HvCmEntityColor, getCustomColor, setCustomColor, L"_transmittance_custom_color");
    LUSTRINE_ACCESSORS(HvAssetPtr, getCustomColorMap, setCustomColorMap, L"_transmittance_map");
    LUSTRINE_BOUNDED(double, getReflectance, setReflectance, L"_reflectance", 0, 1);
    LUSTRINE_BOUNDED(double, getRefraction, setRefraction, L"_refr_ior", 0, 5);
    LUSTRINE_BOUNDED(double, getRoughness, setRoughness, L"_glossiness", 0, 1);

    // The custom colour or the predefined one.
    HvResult getColor(HvCmEntityColor& color) const;
};

class LUSTRINE_EXPORT HvSolidGlassAppearanceSchemaRelief : public HvFinishBumpsSchemaHelper {
public:
    using HvFinishBumpsSchemaHelper::HvFinishBumpsSchemaHelper;

    LUSTRINE_ACCESSORS(HvMaterial::SolidGlassPatternType, getPatternType, setPatternType, L"_bump_enable");
    void setHeight(double height) override { HvFinishBumpsSchemaHelper::setHeight(std::clamp(height, 0.0, 2.0)); }
};
