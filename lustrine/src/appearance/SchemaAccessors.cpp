// The few accessors of the schema helpers that do more than read or write one property.
#include <lustrine/appearance/HvGenericAppearanceSchema.h>

#include "appearance/PredefinedColors.h"

using namespace HvMaterial;

bool HvGenericAppearanceSchemaTransparency::isTransparent() const {
    double amount = 0;
    // An amount that cannot be read counts as not transparent, as does exactly 0.
    return getAmount(amount) == eOk && amount > 0;
}

void HvGenericAppearanceSchemaTransparency::setTranslucency(double value) {
    // Values outside the range are pulled in: 1.7 is stored as 1 and -0.2 as 0.
    write(kTranslucency, std::clamp(value, 0.0, 1.0));
    // Drops whatever is connected to the property, leaving the number on its own. The lookup
    // follows the write, which adds the property when it was missing.
    if (HvAPropertyPtr property; properties()->findProperty(nameWith(kTranslucency), property))
        property->clearConnected();
}

HvResult HvGlazingAppearanceSchema::getColor(HvCmEntityColor& color) const {
    // Has to come first, because glazingColorBySheets leaves a custom colour as it finds it; for
    // other glasses this value is overwritten. As a result color may have changed even when
    // eNotApplicable is returned.
    getCustomColor(color);
    GlassColor glass{};
    std::int32_t sheets = 0;
    if (getColor(glass) != eOk || getSheetsOfGlass(sheets) != eOk) return eNotApplicable;
    return lustrine::glazingColorBySheets(color, glass, sheets);
}

HvResult HvSolidGlassAppearanceSchema::getColor(HvCmEntityColor& color) const {
    GlassColor glass{};
    if (getColor(glass) != eOk) return eNotApplicable;
    // The number of sheets plays no part in solid glass, so the custom colour is returned as
    // stored.
    if (glass == GlassColor::kCustom) return getCustomColor(color);
    color = lustrine::glassColorTable(glass);
    return eOk;
}

HvResult HvMetalAppearanceSchema::getColor(HvCmEntityColor& color) const {
    MetalType metal{};
    if (getType(metal) != eOk) return eNotApplicable;
    if (metal == MetalType::kCustomColor) return read(kColor, color);
    // A type beyond the eight listed metals comes out black, still with eOk.
    color = lustrine::metalColorTable(metal);
    return eOk;
}

HvResult HvWaterAppearanceSchema::getColor(HvCmEntityColor& color) const {
    WaterType water{};
    if (getType(water) != eOk) return eNotApplicable;
    if (water == WaterType::kFirstFixedColor || water == WaterType::kSecondFixedColor) {
        color = lustrine::waterColorTable(WaterColorType::kClear);
        return eNotApplicable;
    }
    WaterColorType choice{};
    // The colour choice is consulted only for water types other than the two with a fixed colour.
    if (getColorType(choice) != eOk) return eNotApplicable;
    if (choice == WaterColorType::kCustom) return getCustomColor(color);
    color = lustrine::waterColorTable(choice);
    return eOk;
}

HvResult HvWaterAppearanceSchema::setColorType(WaterColorType type) {
    write(kColorType, type);
    return eOk;
}

HvResult HvWaterAppearanceSchema::setCustomColor(const HvCmEntityColor& color) {
    write(kCustomColor, color);
    // Constant because write reports nothing.
    return eOk;
}
