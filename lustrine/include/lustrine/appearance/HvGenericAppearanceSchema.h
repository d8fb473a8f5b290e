// The properties of an appearance of the schema "Generic".
#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

// Helpers made for one asset share it, so an amount written here is what another helper of the
// same asset reads next.
class LUSTRINE_EXPORT HvGenericAppearanceSchemaBump : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvAssetPtr, getBumpPattern, setBumpPattern, L"_bump_map");
    // Negative amounts are kept down to the lower bound: -12 is written as -10. The getter does
    // not clamp what a package holds.
    LUSTRINE_BOUNDED(double, getAmount, setAmount, L"_bump_amount", -10, 10);
    // The texture connected to the amount itself, not the bump pattern, which hangs on
    // "_bump_map".
    LUSTRINE_ACCESSORS(HvAssetPtr, getBumpAmountPattern, setBumpAmountPattern, L"_bump_amount");
};

class LUSTRINE_EXPORT HvGenericAppearanceSchemaCutouts : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    // Reaches only the texture; a constant opacity stored in the same property has no accessor
    // here.
    LUSTRINE_ACCESSORS(HvAssetPtr, getCutoutMap, setCutoutMap, L"_cutout_opacity");
};

class LUSTRINE_EXPORT HvGenericAppearanceSchemaDiffuse : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvCmEntityColor, getDiffuseColor, setDiffuseColor, L"_diffuse");
    // Connects to the property that holds the diffuse colour, so that property must exist before a
    // map can be set.
    LUSTRINE_ACCESSORS(HvAssetPtr, getDiffuseMap, setDiffuseMap, L"_diffuse");
    LUSTRINE_BOUNDED(double, getImageFade, setImageFade, L"_diffuse_image_fade", 0, 1);
    LUSTRINE_BOUNDED(double, getGlossiness, setGlossiness, L"_glossiness", 0, 1);
    LUSTRINE_ACCESSORS(HvAssetPtr, getGlossinessMap, setGlossinessMap, L"_glossiness");
    // Read and written as a boolean property, unlike the integer switches that LUSTRINE_SWITCH
    // handles.
    LUSTRINE_ACCESSORS(bool, getMetallicHighlight, setMetallicHighlight, L"_is_metal");
};

class LUSTRINE_EXPORT HvGenericAppearanceSchemaReflectivity : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_BOUNDED(double, getDirect, setDirect, L"_reflectivity_at_0deg", 0, 1);
    // Clamped on its own, with no tie to the direct value: either may be the larger.
    LUSTRINE_BOUNDED(double, getOblique, setOblique, L"_reflectivity_at_90deg", 0, 1);
};

class LUSTRINE_EXPORT HvGenericAppearanceSchemaSelfIllumination : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvCmEntityColor, getFilterColor, setFilterColor, L"_self_illum_filter_map");
    // Despite its suffix, the property holds a colour too; the map is the texture connected to it.
    LUSTRINE_ACCESSORS(HvAssetPtr, getFilterMap, setFilterMap, L"_self_illum_filter_map");
    // Written as given, with no bounds, as is the colour temperature.
    LUSTRINE_ACCESSORS(double, getLuminance, setLuminance, L"_self_illum_luminance");
    LUSTRINE_ACCESSORS(double, getColorTemperature, setColorTemperature, L"_self_illum_color_temperature");
};

class LUSTRINE_EXPORT HvGenericAppearanceSchemaTransparency : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    // The amount also decides whether translucency and refraction can be read: at 0 both getters
    // give eNotApplicable.
    LUSTRINE_BOUNDED(double, getAmount, setAmount, L"_transparency", 0, 1);
    LUSTRINE_ACCESSORS(HvAssetPtr, getTransparencyMap, setTransparencyMap, L"_transparency");
    LUSTRINE_BOUNDED(double, getImageFade, setImageFade, L"_transparency_image_fade", 0, 1);
    LUSTRINE_ACCESSORS(HvAssetPtr, getTranslucencyMap, setTranslucencyMap, kTranslucency);

    // Both give eNotApplicable unless the amount is above 0.
    HvResult getTranslucency(double& value) const {
        // For an opaque material the property is not read at all and the caller's value stays
        // untouched.
        return isTransparent() ? read(kTranslucency, value) : eNotApplicable;
    }
    HvResult getRefraction(double& value) const { return isTransparent() ? read(kRefraction, value) : eNotApplicable; }

    // From 0 to 1. A constant translucency drops its texture.
    void setTranslucency(double value);
    // Writes whatever the amount is, and without clamping. A value of 1.5 set at amount 0 is
    // stored, but can be read back only once the amount is above 0.
    void setRefraction(double value) { write(kRefraction, value); }

private:
    // Shared by the getter, the setter and the map accessors, which must all address one property.
    static constexpr Suffix kTranslucency = L"_refraction_translucency_weight";
    static constexpr Suffix kRefraction = L"_refraction_index";

    bool isTransparent() const;
};
