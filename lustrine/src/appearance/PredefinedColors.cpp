/*
 * Turns an enumerated choice of glass, metal or water into a colour by indexing constant tables of
 * packed red, green and blue. Glazing goes one step further and brightens the glass colour by an
 * offset that grows with the number of sheets.
 */
#include "appearance/PredefinedColors.h"

#include "asset/ColorValue.h"

namespace lustrine {
namespace {

constexpr std::uint32_t kGlass[] = {0xDAE3E0, 0xACCBBB, 0x737278, 0x5D83A6, 0xF9FAF8, 0x948377, 0x999999};
constexpr std::uint32_t kMetal[] = {0xF4F4F4, 0x999999, 0x0F0F0F, 0xBB502E, 0xCA9A3A, 0x694D3A, 0xBDBBB9, 0xA4ACB0};
constexpr std::uint32_t kWater[] = {0xE5FFFF, 0xF8F9EF, 0xEADDCE, 0xCCDECE, 0xE8E7D6, 0xD2D3CD, 0xD2D3CD};

// Each offset row has one column fewer than this, since a single sheet adds nothing.
constexpr std::int32_t kMostSheets = 6;

// For each glass, what 2 to 6 sheets add to its red, green and blue.
constexpr std::uint8_t kGlazingSheetOffsets[][3][kMostSheets - 1] = {
    {{18, 24, 27, 29, 30}, {13, 18, 20, 22, 23}, {15, 20, 22, 24, 25}},
    {{37, 51, 59, 63, 66}, {24, 33, 37, 40, 42}, {31, 43, 49, 51, 54}},
    {{56, 80, 93, 102, 108}, {56, 81, 94, 103, 109}, {55, 78, 91, 99, 105}},
    {{61, 89, 105, 115, 122}, {51, 73, 84, 92, 97}, {39, 55, 63, 68, 71}},
    {{40, 55, 63, 68, 71}, {26, 35, 40, 43, 45}, {28, 37, 43, 46, 48}},
    {{46, 65, 74, 80, 85}, {52, 73, 85, 92, 97}, {55, 78, 91, 99, 105}},
};

template <class Choice>
HvCmEntityColor chosen(std::span<const std::uint32_t> table, Choice choice) {
    const auto index = static_cast<std::size_t>(choice);
    const std::uint32_t rgb = index < table.size() ? table[index] : 0;
    // The casts keep the lowest 8 bits after each shift: 0xDAE3E0 gives red 218, green 227 and
    // blue 224.
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

}  // namespace

HvCmEntityColor glassColorTable(HvMaterial::GlassColor glass) { return chosen(kGlass, glass); }
HvCmEntityColor metalColorTable(HvMaterial::MetalType metal) { return chosen(kMetal, metal); }
HvCmEntityColor waterColorTable(HvMaterial::WaterColorType water) { return chosen(kWater, water); }

HvResult glazingColorBySheets(HvCmEntityColor& color, HvMaterial::GlassColor glass, std::int32_t sheets) {
    // For custom glass the incoming color is the input, so the caller must have filled it.
    if (glass != HvMaterial::GlassColor::kCustom) color = glassColorTable(glass);
    const auto index = static_cast<std::size_t>(glass);
    // Zero or negative counts are treated like one sheet, which also keeps column from going below
    // 0. A glass without an offset row keeps its plain colour at any count.
    if (sheets < 2 || index >= std::size(kGlazingSheetOffsets)) return eOk;
    const auto& [red, green, blue] = kGlazingSheetOffsets[index];
    // Counts above 6 use the last column. Three sheets of the first glass use column 1, which
    // turns 218, 227, 224 into 242, 245, 244.
    const int column = std::min(sheets, kMostSheets) - 2;
    // Sums can pass 255 and are held there: the fifth glass has red 249, and two sheets add 40.
    color.setRGB(truncatedToByte(color.red() + red[column]), truncatedToByte(color.green() + green[column]),
                 truncatedToByte(color.blue() + blue[column]));
    return eOk;
}

}  // namespace lustrine
