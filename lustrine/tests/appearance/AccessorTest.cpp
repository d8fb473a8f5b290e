// Every accessor of the schema helpers, against the names and ranges of the package format.
#include <lustrine/HvAppearanceSchemas.h>

#include "LustrineTest.h"

namespace {

using namespace HvMaterial;
using Accessors = LustrineTest;
using Color = HvCmEntityColor;

// Lies outside every range given below, so setting it shows whether a setter clamps. As the
// default bound it also demands that a property without a range keeps 1e6 and -1e6 unchanged.
constexpr double kLarge = 1e6;

// A getter and a setter, checked against the name under which packages store their property.
template <class Value>
void checkAccessors(HvResult (*get)(const HvAssetPtr&, Value&), void (*set)(const HvAssetPtr&, const Value&),
                    const char* suffix, double low = -kLarge, double high = kLarge) {
    SCOPED_TRACE(suffix);
    // No accessor knows a schema of this name, so a property name can only come from the asset
    // itself: the suffix "_color" must lead to "any_color".
    const HvAssetPtr asset = assetOf(L"Any");
    const HvAPropertiesPtr properties = asset->getProperties();
    const HvString name = wide("any") + wide(suffix);
    Value value{}, read{};
    // Nothing is stored yet, and the getter has to say so instead of returning a default as a
    // success.
    EXPECT_EQ(get(asset, read), eNotApplicable);
    // A texture is connected to a property that exists already, so a colour is stored under the
    // name first. The count below then shows that the setter used this property and added no
    // second one.
    if constexpr (std::is_same_v<Value, HvAssetPtr>) {
        properties->addColor(name, 1, 2, 3);
        value = assetOf(L"Noise");
    } else if constexpr (std::is_same_v<Value, Color>) {
        value = Color(1, 2, 3);
    } else {
        // Gives true for a bool, 1.0 for a double and the enumerator numbered 1 for an
        // enumeration. 1 lies inside every range in the tests below, so it must come back
        // unchanged.
        value = Value(1);
    }
    set(asset, value);
    EXPECT_EQ(get(asset, read), eOk);
    EXPECT_EQ(read, value);
    // One property is the UIDefinition from assetOf, the other the one under test. This is an
    // ASSERT because the next line reads index 1.
    ASSERT_EQ(properties->properties().size(), 2);
    // Compared in lower case, so the test leaves the case of the stored name open.
    EXPECT_EQ(properties->properties()[1]->getName().lower(), name);
    if constexpr (std::is_same_v<Value, double> || std::is_same_v<Value, std::int32_t>) {
        // Tries both ends from outside: with a range of 0 to 2, setting -1e6 must read back as 0
        // and 1e6 as 2. Booleans, enumerations, colours and textures have no range and skip this.
        for (const auto& [given, kept] : {std::pair(-kLarge, low), std::pair(kLarge, high)}) {
            set(asset, given);
            get(asset, read);
            EXPECT_EQ(read, kept);
        }
    }
}

// H is the alias that each test declares before its checks. Each call makes a new helper, so a
// value survives from the setter to the getter only if it is stored in the asset. The lambdas
// capture nothing and therefore convert to the function pointers that checkAccessors takes. The
// variable arguments are the suffix and, where there is one, the range.
#define CHECK(Value, Name, ...)                                                                            \
    checkAccessors<Value>([](const HvAssetPtr& asset, Value& value) { return H(asset).get##Name(value); }, \
                          [](const HvAssetPtr& asset, const Value& value) { H(asset).set##Name(value); }, __VA_ARGS__)

using Texture = HvAssetPtr;

TEST_F(Accessors, OfCeramic) {
    using H = HvCeramicAppearanceSchema;
    CHECK(CeramicType, CeramicType, "_type");
    CHECK(Color, Color, "_color");
    // The texture goes to the same property as the colour above it. Each CHECK makes its own
    // asset, so the two do not meet here.
    CHECK(Texture, AppearancePattern, "_color");
    CHECK(CeramicFinishType, Finish, "_application");
}

TEST_F(Accessors, OfCeramicFinishBumps) {
    using H = HvCeramicAppearanceSchemaFinishBumps;
    CHECK(CeramicReliefType, PatternType, "_bump");
}

TEST_F(Accessors, OfCeramicRelief) {
    using H = HvCeramicAppearanceSchemaRelief;
    CHECK(Texture, BumpPattern, "_pattern_map");
    CHECK(double, Amount, "_pattern_amount", 0, 2);
}

TEST_F(Accessors, OfConcrete) {
    using H = HvConcreteAppearanceSchema;
    CHECK(ConcreteSealantType, SealantType, "_sealant");
    CHECK(Color, Color, "_color");
    CHECK(Texture, AppearancePattern, "_color");
}

TEST_F(Accessors, OfConcreteFinishBumps) {
    using H = HvConcreteAppearanceSchemaFinishBumps;
    CHECK(ConcreteFinishType, PatternType, "_finish");
}

TEST_F(Accessors, OfConcreteWeathering) {
    using H = HvConcreteAppearanceSchemaWeathering;
    // The stored name need not resemble the accessor's, so it can't be worked out from the
    // accessor and has to be spelled out.
    CHECK(ConcreteWeatheringType, WeatheringType, "_brightmode");
    CHECK(Texture, Pattern, "_bm_map");
}

TEST_F(Accessors, OfGenericBump) {
    using H = HvGenericAppearanceSchemaBump;
    CHECK(Texture, BumpPattern, "_bump_map");
    CHECK(double, Amount, "_bump_amount", -10, 10);
    // The number and its texture share one property, as a colour and its texture do elsewhere.
    CHECK(Texture, BumpAmountPattern, "_bump_amount");
}

TEST_F(Accessors, OfGenericCutouts) {
    using H = HvGenericAppearanceSchemaCutouts;
    CHECK(Texture, CutoutMap, "_cutout_opacity");
}

TEST_F(Accessors, OfGenericDiffuse) {
    using H = HvGenericAppearanceSchemaDiffuse;
    CHECK(Color, DiffuseColor, "_diffuse");
    CHECK(Texture, DiffuseMap, "_diffuse");
    CHECK(double, ImageFade, "_diffuse_image_fade", 0, 1);
    CHECK(double, Glossiness, "_glossiness", 0, 1);
    CHECK(Texture, GlossinessMap, "_glossiness");
    CHECK(bool, MetallicHighlight, "_is_metal");
}

TEST_F(Accessors, OfGenericReflectivity) {
    using H = HvGenericAppearanceSchemaReflectivity;
    CHECK(double, Direct, "_reflectivity_at_0deg", 0, 1);
    CHECK(double, Oblique, "_reflectivity_at_90deg", 0, 1);
}

TEST_F(Accessors, OfGenericSelfIllumination) {
    using H = HvGenericAppearanceSchemaSelfIllumination;
    CHECK(Color, FilterColor, "_self_illum_filter_map");
    CHECK(Texture, FilterMap, "_self_illum_filter_map");
    // Has no range: even -1e6 must be kept.
    CHECK(double, Luminance, "_self_illum_luminance");
    CHECK(double, ColorTemperature, "_self_illum_color_temperature");
}

TEST_F(Accessors, OfGenericTransparency) {
    using H = HvGenericAppearanceSchemaTransparency;
    CHECK(double, Amount, "_transparency", 0, 1);
    CHECK(Texture, TransparencyMap, "_transparency");
    CHECK(double, ImageFade, "_transparency_image_fade", 0, 1);
    CHECK(Texture, TranslucencyMap, "_refraction_translucency_weight");
}

TEST_F(Accessors, OfGlazing) {
    using H = HvGlazingAppearanceSchema;
    // The first argument is the type and the second the accessor, so this getColor yields a
    // GlassColor, a choice, and not a colour. The colour itself is in CustomColor, which shares
    // its property with the texture.
    CHECK(GlassColor, Color, "_transmittance_color");
    CHECK(Color, CustomColor, "_transmittance_map");
    CHECK(Texture, CustomColorMap, "_transmittance_map");
    CHECK(double, Reflectance, "_reflectance", 0, 1);
    // Takes the integer branch of the range check: -1e6 must become 1 and 1e6 must become 6.
    CHECK(std::int32_t, SheetsOfGlass, "_no_levels", 1, 6);
}

TEST_F(Accessors, OfHardwood) {
    using H = HvHardwoodAppearanceSchema;
    CHECK(Texture, AppearancePattern, "_color");
    CHECK(HardwoodFinishType, FinishType, "_finish");
    CHECK(bool, Stain, "_tint_enabled");
    CHECK(Color, StainColor, "_tint_color");
    CHECK(HardwoodUseType, UsedFor, "_application");
}

TEST_F(Accessors, OfHardwoodRelief) {
    using H = HvHardwoodAppearanceSchemaRelief;
    CHECK(HardwoodReliefType, Type, "_imperfections");
    // The relief texture has a property of its own beside the type, "_imperfections_shader".
    CHECK(Texture, BumpPattern, "_imperfections_shader");
    CHECK(double, Amount, "_imperfections_amount", -10, 10);
}

TEST_F(Accessors, OfMasonry) {
    using H = HvMasonryAppearanceSchema;
    CHECK(MasonryType, MasonryType, "_type");
    CHECK(Color, Color, "_color");
    CHECK(Texture, AppearancePattern, "_color");
    CHECK(MasonryFinishType, FinishType, "_application");
}

TEST_F(Accessors, OfMasonryRelief) {
    using H = HvMasonryAppearanceSchemaRelief;
    CHECK(Texture, BumpPattern, "_pattern_map");
    // Called an amount but stored as a height. OfPlasticRelief has it the other way round, a
    // Height stored under "_pattern_amount".
    CHECK(double, Amount, "_pattern_height", 0, 2);
}

TEST_F(Accessors, OfMetal) {
    using H = HvMetalAppearanceSchema;
    CHECK(MetalType, Type, "_type");
    CHECK(MetalFinishType, FinishType, "_finish");
    CHECK(double, PatinaDegree, "_patina");
}

TEST_F(Accessors, OfMetalCutouts) {
    using H = HvMetalAppearanceSchemaCutouts;
    CHECK(MetalPerforationType, Type, "_perforations");
    CHECK(double, CenterSpacing, "_perforations_center");
    CHECK(double, Size, "_perforations_size");
    CHECK(Texture, CutoutMap, "_perforations_shader");
}

TEST_F(Accessors, OfMetalRelief) {
    using H = HvMetalAppearanceSchemaRelief;
    CHECK(MetalReliefType, PatternType, "_pattern");
    CHECK(double, Height, "_pattern_height", 0, 2);
    // The widest range that starts at 0: 1e6 must become 50.
    CHECK(double, Scale, "_pattern_scale", 0, 50);
    CHECK(Texture, PatternMap, "_pattern_shader");
}

TEST_F(Accessors, OfMetallicPaint) {
    using H = HvMetallicPaintAppearanceSchema;
    CHECK(Color, Color, "_base_color");
    CHECK(Texture, AppearancePattern, "_base_color");
    CHECK(double, HighlightSpread, "_base_highlightspread");
}

TEST_F(Accessors, OfMetallicPaintFlecks) {
    using H = HvMetallicPaintAppearanceSchemaFlecks;
    CHECK(bool, Enabled, "_flecks");
    CHECK(Color, Color, "_flecks_color");
    CHECK(double, Size, "_flecks_size");
}

TEST_F(Accessors, OfMetallicPaintPearl) {
    using H = HvMetallicPaintAppearanceSchemaPearl;
    CHECK(MetallicPaintPearlType, Type, "_pearl");
    CHECK(Color, Color, "_pearl_color");
    // Stored as "_pearl_ior", while "_pearl_amount" belongs to Amount.
    CHECK(double, Blend, "_pearl_ior");
    CHECK(double, Amount, "_pearl_amount");
}

TEST_F(Accessors, OfMetallicPaintTopCoat) {
    using H = HvMetallicPaintAppearanceSchemaTopCoat;
    CHECK(MetallicPaintTopCoatType, Type, "_topcoat");
    CHECK(double, Glossiness, "_topcoat_glossy");
    CHECK(double, AngleFalloff, "_topcoat_falloff");
    CHECK(MetallicPaintTopCoatFinishType, FinishType, "_finish");
    CHECK(double, Amount, "_finish_peelamount");
}

TEST_F(Accessors, OfMirror) {
    using H = HvMirrorAppearanceSchema;
    CHECK(Color, Color, "_tintcolor");
}

TEST_F(Accessors, OfPlastic) {
    using H = HvPlasticAppearanceSchema;
    CHECK(PlasticType, PlasticType, "_type");
    CHECK(Color, Color, "_color");
    CHECK(Texture, AppearancePattern, "_color");
    CHECK(PlasticFinishType, FinishType, "_application");
}

TEST_F(Accessors, OfPlasticRelief) {
    using H = HvPlasticAppearanceSchemaRelief;
    CHECK(Texture, BumpPattern, "_pattern_map");
    CHECK(double, Height, "_pattern_amount", 0, 2);
}

TEST_F(Accessors, OfSolidGlass) {
    using H = HvSolidGlassAppearanceSchema;
    CHECK(GlassColor, Color, "_transmittance");
    CHECK(Color, CustomColor, "_transmittance_custom_color");
    CHECK(Texture, CustomColorMap, "_transmittance_map");
    CHECK(double, Reflectance, "_reflectance", 0, 1);
    // Limited to 5 here, whereas the refraction of the generic schema keeps a 7 in HelperTest.
    CHECK(double, Refraction, "_refr_ior", 0, 5);
    CHECK(double, Roughness, "_glossiness", 0, 1);
}

TEST_F(Accessors, OfSolidGlassRelief) {
    using H = HvSolidGlassAppearanceSchemaRelief;
    // The property holds the number of the pattern and not just on or off; choosing a relief
    // texture in HelperTest leaves a 3 in it.
    CHECK(SolidGlassPatternType, PatternType, "_bump_enable");
    CHECK(double, Height, "_bump_amount", 0, 2);
}

TEST_F(Accessors, OfStone) {
    using H = HvStoneAppearanceSchema;
    CHECK(Texture, AppearancePattern, "_color");
    CHECK(StoneFinishType, FinishType, "_application");
}

TEST_F(Accessors, OfStoneFinishBumps) {
    using H = HvStoneAppearanceSchemaFinishBumps;
    CHECK(StoneReliefType, PatternType, "_bump");
}

TEST_F(Accessors, OfStoneRelief) {
    using H = HvStoneAppearanceSchemaRelief;
    CHECK(Texture, BumpPattern, "_pattern_map");
    CHECK(double, Amount, "_pattern_amount", 0, 2);
}

TEST_F(Accessors, OfWallPaint) {
    using H = HvWallPaintAppearanceSchema;
    CHECK(Color, Color, "_color");
    CHECK(WallPaintFinishType, FinishType, "_finish");
    CHECK(WallPaintApplicationType, ApplicationType, "_application");
}

TEST_F(Accessors, OfWater) {
    using H = HvWaterAppearanceSchema;
    CHECK(WaterType, Type, "_type");
    // An integer choice in spite of its suffix; HelperTest stores 2, 4, 7 and 8 there or under
    // "_type".
    CHECK(WaterColorType, ColorType, "_tint_enable");
    CHECK(Color, CustomColor, "_tint_color");
    CHECK(double, WavesHeight, "_bump_amount", 0, 5);
}

TEST_F(Accessors, OfFinishBumps) {
    using H = HvFinishBumpsSchemaHelper;
    // A plain integer without a range, so 1e6 is kept, although OfSolidGlassRelief reads the same
    // suffix as an enumeration.
    CHECK(std::int32_t, PatternType, "_bump_enable");
    CHECK(double, Height, "_bump_amount");
    CHECK(Texture, PatternMap, "_bump_map");
}

}  // namespace
