// The properties of an appearance of the schema "MetallicPaint".
#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

namespace HvMaterial {

enum class MetallicPaintPearlType : std::int32_t {};
enum class MetallicPaintTopCoatType : std::int32_t {};
enum class MetallicPaintTopCoatFinishType : std::int32_t {};

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvMetallicPaintAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvCmEntityColor, getColor, setColor, L"_base_color");
    LUSTRINE_ACCESSORS(HvAssetPtr, getAppearancePattern, setAppearancePattern, L"_base_color");
    LUSTRINE_ACCESSORS(double, getHighlightSpread, setHighlightSpread, L"_base_highlightspread");
};

class LUSTRINE_EXPORT HvMetallicPaintAppearanceSchemaFlecks : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_SWITCH(getEnabled, setEnabled, L"_flecks");
    LUSTRINE_ACCESSORS(HvCmEntityColor, getColor, setColor, L"_flecks_color");
    LUSTRINE_ACCESSORS(double, getSize, setSize, L"_flecks_size");
};

class LUSTRINE_EXPORT HvMetallicPaintAppearanceSchemaPearl : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::MetallicPaintPearlType, getType, setType, L"_pearl");
    LUSTRINE_ACCESSORS(HvCmEntityColor, getColor, setColor, L"_pearl_color");
    LUSTRINE_ACCESSORS(double, getBlend, setBlend, L"_pearl_ior");
    LUSTRINE_ACCESSORS(double, getAmount, setAmount, L"_pearl_amount");
};

class LUSTRINE_EXPORT HvMetallicPaintAppearanceSchemaTopCoat : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::MetallicPaintTopCoatType, getType, setType, L"_topcoat");
    LUSTRINE_ACCESSORS(double, getGlossiness, setGlossiness, L"_topcoat_glossy");
    LUSTRINE_ACCESSORS(double, getAngleFalloff, setAngleFalloff, L"_topcoat_falloff");
    LUSTRINE_ACCESSORS(HvMaterial::MetallicPaintTopCoatFinishType, getFinishType, setFinishType, L"_finish");
    LUSTRINE_ACCESSORS(double, getAmount, setAmount, L"_finish_peelamount");
};
