/*
 * Maps the name of a schema to its enumerator, by a linear search that can respect or ignore
 * letter case.
 */
#include "appearance/SchemaNames.h"

namespace lustrine {

SchemaType schemaTypeNamed(const HvString& name, LetterCase letterCase) {
    using enum HvMaterial::PredefinedAppearanceAsset;
    // The order of the pairs does not affect the result, as no two names are equal even when case
    // is ignored.
    static constexpr std::pair<std::wstring_view, SchemaType> kSchemas[] = {
        {L"Ceramic", kCeramic},
        {L"Concrete", kConcrete},
        {L"Generic", kGeneric},
        {L"Glazing", kGlazing},
        {L"Hardwood", kHardwood},
        {L"MasonryCMU", kMasonryCMU},
        {L"Metal", kMetal},
        {L"MetallicPaint", kMetallicPaint},
        {L"Mirror", kMirror},
        {L"PlasticVinyl", kPlasticVinyl},
        {L"SolidGlass", kSolidGlass},
        {L"Stone", kStone},
        {L"WallPaint", kWallPaint},
        {L"Water", kWater},
        {L"UnifiedBitmap", kUnifiedBitmap},
        {L"Marble", kMarble},
        {L"Checker", kChecker},
        {L"Gradient", kGradient},
        {L"Noise", kNoise},
        {L"Speckle", kSpeckle},
        {L"Tiles", kTiles},
        {L"Waves", kWaves},
        {L"Wood", kWood},
        {L"DecalAppearance", kDecalAppearance},
    };
    for (const auto& [known, type] : kSchemas) {
        // Whole names are compared, so Metal does not catch MetallicPaint. The name "ceramic"
        // gives kCeramic under kIgnored but kNone under kExact.
        if (letterCase == LetterCase::kExact ? name.view() == known : name.equalsNoCase(known)) return type;
    }
    // Also the result for an empty name.
    return kNone;
}

}  // namespace lustrine
