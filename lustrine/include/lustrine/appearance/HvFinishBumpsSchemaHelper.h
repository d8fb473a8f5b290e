#pragma once

#include <lustrine/appearance/HvAppearanceSchemaBaseHelper.h>

// The bumps of a finish, which several schemas describe alike. Some keep the pattern type in another property.
class LUSTRINE_EXPORT HvFinishBumpsSchemaHelper : public HvAppearanceSchemaBaseHelper {
public:
    using HvAppearanceSchemaBaseHelper::HvAppearanceSchemaBaseHelper;

    LUSTRINE_ACCESSORS(std::int32_t, getPatternType, setPatternType, L"_bump_enable");
    LUSTRINE_ACCESSORS(HvAssetPtr, getPatternMap, setPatternMap, L"_bump_map");

    virtual HvResult getHeight(double& height) const { return read(kHeight, height); }
    virtual void setHeight(double height) { write(kHeight, height); }

private:
    static constexpr Suffix kHeight = L"_bump_amount";
};
