// The properties of an appearance of the schema "Water".
#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

namespace HvMaterial {

enum class WaterType : std::int32_t { kFirstFixedColor = 0, kSecondFixedColor = 1 };
enum class WaterColorType : std::int32_t { kClear = 0, kCustom = 7 };

}  // namespace HvMaterial

class LUSTRINE_EXPORT HvWaterAppearanceSchema : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(HvMaterial::WaterType, getType, setType, L"_type");
    LUSTRINE_BOUNDED(double, getWavesHeight, setWavesHeight, L"_bump_amount", 0, 5);

    HvResult getColorType(HvMaterial::WaterColorType& type) const { return read(kColorType, type); }
    HvResult getCustomColor(HvCmEntityColor& color) const { return read(kCustomColor, color); }

    // Both give eOk. Setting the custom colour leaves the colour type as it is.
    HvResult setColorType(HvMaterial::WaterColorType type);
    HvResult setCustomColor(const HvCmEntityColor& color);

    // The custom colour or the predefined one. The two types of fixed colour write it, and still give eNotApplicable.
    HvResult getColor(HvCmEntityColor& color) const;

private:
    static constexpr Suffix kColorType = L"_tint_enable";
    static constexpr Suffix kCustomColor = L"_tint_color";
};
