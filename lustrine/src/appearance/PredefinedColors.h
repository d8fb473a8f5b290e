// The colours that glass, metal and water choose from a list. A choice outside its list is black.
#pragma once

#include <lustrine/appearance/HvGlassAppearanceSchemas.h>
#include <lustrine/appearance/HvMetalAppearanceSchema.h>
#include <lustrine/appearance/HvWaterAppearanceSchema.h>

namespace lustrine {

HvCmEntityColor glassColorTable(HvMaterial::GlassColor glass);
HvCmEntityColor metalColorTable(HvMaterial::MetalType metal);
HvCmEntityColor waterColorTable(HvMaterial::WaterColorType water);

// The colour of 1 to 6 sheets of that glass. A custom colour stays as it is.
HvResult glazingColorBySheets(HvCmEntityColor& color, HvMaterial::GlassColor glass, std::int32_t sheets);

}  // namespace lustrine
