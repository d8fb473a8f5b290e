/*
 * Checks what the schema helpers do beyond storing one value: conditions between properties,
 * colours that follow from a choice, dispatch by schema name, and second places to look. The tests
 * act through a helper on a nearly empty asset and compare the result code as well as the value,
 * since a getter may fill its output and still report a failure. In the table tests, the number
 * printed on a failure is the index of the row.
 */
#include <gi/HvGiMemoryImage.h>
#include <gi/HvRxRasterServices.h>
#include <lustrine/HvAppearanceSchemas.h>
#include <lustrine/texture/HvNoiseSchemaHelper.h>
#include <lustrine/texture/HvUnifiedBitmapSchemaHelper.h>
#include <root/HvRxSystemServices.h>

#include "LustrineTest.h"

namespace {

using namespace HvMaterial;
using Helper = LustrineTest;
using Color = HvCmEntityColor;

TEST_F(Helper, TranslucencyAndRefractionNeedTransparency) {
    const HvAssetPtr asset = assetOf(L"Generic");
    HvGenericAppearanceSchemaTransparency helper(asset);
    helper.setTranslucency(0.5);
    helper.setTranslucencyMap(assetOf(L"Noise"));
    // Beyond the range, so it must read back as 1, while the refraction of 7 below is kept as it
    // is.
    helper.setTranslucency(3);
    helper.setRefraction(7);
    double translucency = 0, refraction = 0;
    HvAssetPtr texture;
    // The setters have run, but without a transparency the getters do not apply.
    EXPECT_EQ(helper.getTranslucencyMap(texture), eNotApplicable);
    // A transparency of exactly 0 counts as none; at 0.4 the values stored earlier become readable
    // without being set again.
    helper.setAmount(0);
    EXPECT_EQ(helper.getTranslucency(translucency), eNotApplicable);
    EXPECT_EQ(helper.getRefraction(refraction), eNotApplicable);
    helper.setAmount(0.4);
    EXPECT_TRUE(helper.getTranslucency(translucency) == eOk && translucency == 1);
    EXPECT_TRUE(helper.getRefraction(refraction) == eOk && refraction == 7);
    EXPECT_EQ(propertyOf(asset, L"generic_refraction_index")->getValue().getDouble(), 7);
}

TEST_F(Helper, TheBaseKnowsItsSchemaAndAddsOnlyTheCommonTintColour) {
    // The case of a name must not matter, and "Metallic", which is only the beginning of a
    // schema's name, must not be taken for "MetallicPaint".
    const std::pair<HvString, int> types[] = {
        {L"gLAZING", 3}, {L"MetallicPaint", 7}, {L"Metallic", -1}, {L"UnifiedBitmap", -12}};
    for (const auto& [name, type] : types) {
        EXPECT_EQ(HvAppearanceSchemaBaseHelper(assetOf(name)).getSchemaType(), PredefinedAppearanceAsset{type});
    }
    const HvAssetPtr asset = assetOf(L"Stone");
    HvAppearanceSchemaBaseHelper helper(asset);
    helper.setCommonTintEnabled(true);
    helper.setSchemaTintEnabled(true);
    helper.setSchemaTintColor({1, 2, 3});
    helper.setCommonTintColor({1, 2, 3});
    // UIDefinition and the common tint colour. The two switches and the schema's own tint colour
    // add nothing when their property is missing.
    EXPECT_EQ(asset->getProperties()->properties().size(), 2);
    bool enabled = false;
    EXPECT_EQ(helper.getSchemaTintEnabled(enabled), ePropertyNotFound);

    Color color;
    // Covers rounding and clamping: 0.5 * 255 = 127.5 gives 128, 1.2 is cut to 255, and 0.998 *
    // 255 = 254.49 gives 254.
    asset->getProperties()->setDouble4(L"common_tint_color", std::array{0.5, 1.2, 0.998, 1.0}.data());
    helper.getCommonTintColor(color);
    EXPECT_EQ(color, Color(128, 255, 254));
}

TEST_F(Helper, PredefinedColoursFollowTheirChoice) {
    struct Case {
        HvString schema;
        std::map<HvString, int> choices;
        Color color;
        HvResult result = eOk;
    };
    // The Glazing rows match a root of the single-level colour, with the levels capped at 6. For
    // red, 0xDA is 218: four levels give 255 * (218 / 255)^(1/4) = 245.2, kept as 245, and nine
    // give the sixth root, 248.4, kept as 248. Without a number of levels there is no colour. The
    // choices -1, 12 and 8 give black with eOk.
    const Case cases[] = {
        {L"SolidGlass", {{L"_transmittance", 3}}, {0x5D, 0x83, 0xA6}},
        {L"SolidGlass", {{L"_transmittance", -1}}, {0, 0, 0}},
        {L"SolidGlass", {{L"_transmittance", 6}}, {}, eNotApplicable},
        {L"Glazing", {{L"_transmittance_color", 0}, {L"_no_levels", 1}}, {0xDA, 0xE3, 0xE0}},
        {L"Glazing", {{L"_transmittance_color", 0}, {L"_no_levels", 4}}, {245, 247, 246}},
        {L"Glazing", {{L"_transmittance_color", 0}, {L"_no_levels", 9}}, {248, 250, 249}},
        {L"Glazing", {{L"_transmittance_color", 4}, {L"_no_levels", 2}}, {255, 255, 255}},
        {L"Glazing", {{L"_transmittance_color", 0}}, {}, eNotApplicable},
        {L"Metal", {{L"_type", 3}}, {0xBB, 0x50, 0x2E}},
        {L"Metal", {{L"_type", 12}}, {0, 0, 0}},
        {L"Water", {{L"_type", 1}}, {0xE5, 0xFF, 0xFF}, eNotApplicable},
        {L"Water", {{L"_type", 2}, {L"_tint_enable", 4}}, {0xE8, 0xE7, 0xD6}},
        {L"Water", {{L"_type", 2}, {L"_tint_enable", 8}}, {0, 0, 0}},
    };
    for (const Case& each : cases) {
        const HvAssetPtr asset = assetOf(each.schema);
        for (const auto& [suffix, choice] : each.choices)
            asset->getProperties()->addInteger(each.schema + suffix, choice);
        Color color;
        EXPECT_EQ(HvAppearanceSchemaHelper(asset).getColor(color), each.result) << &each - cases;
        // Compared after a failure too: SolidGlass with choice 6 must leave the colour untouched,
        // whereas Water of type 1 fills it and still returns eNotApplicable.
        EXPECT_EQ(color, each.color) << &each - cases;
    }
}

// The properties through which the dispatcher reaches a schema; empty where it has none.
struct Dispatch {
    // Except for the schema itself, these are suffixes that follow its name. The integers in given
    // are stored before the helper runs; those in chosen must be there at the end, as side effects
    // of the setters.
    HvString schema, color, texture, relief, amount;
    std::map<HvString, int> given = {};
    std::map<HvString, int> chosen = {};
};

void checkTexture(const HvAssetPtr& asset, const HvString& suffix, auto get, auto set) {
    HvAppearanceSchemaHelper helper(asset);
    const HvAssetPtr texture = assetOf(L"Noise");
    // Starts as the asset and not as null, so that the last check can tell an output left alone
    // from one that was cleared.
    HvAssetPtr read = asset;
    // The setter connects the texture to an existing property, so there has to be one; without a
    // texture, the getter still reports eNotApplicable.
    if (!suffix.empty()) asset->getProperties()->setColor(asset->getSchemaName() + suffix, 1, 2, 3);
    EXPECT_EQ((helper.*get)(read), eNotApplicable);
    EXPECT_EQ((helper.*set)(texture), suffix.empty() ? eNotApplicable : eOk);
    (helper.*get)(read);
    EXPECT_EQ(read, suffix.empty() ? asset : texture);
}

TEST_F(Helper, TheDispatcherReachesEverySchema) {
    const Dispatch schemas[] = {
        {L"Ceramic", L"_color", L"_color", L"_pattern_map", L"_pattern_amount"},
        {L"Concrete", L"_color", L"_color", L"_bump_map", L"_bump_amount", {}, {{L"_finish", 4}}},
        {L"Generic", L"_diffuse", L"_diffuse", L"_bump_map", L"_bump_amount"},
        {L"Glazing",
         L"_transmittance_map",
         L"_transmittance_map",
         L"",
         L"",
         {{L"_no_levels", 3}},
         {{L"_transmittance_color", 6}}},
        {L"Hardwood", L"", L"_color", L"_imperfections_shader", L"_imperfections_amount", {}, {{L"_imperfections", 2}}},
        {L"MasonryCMU", L"_color", L"_color", L"_pattern_map", L"_pattern_height"},
        {L"Metal", L"_color", L"", L"_pattern_shader", L"_pattern_height", {{L"_type", 1}}, {{L"_pattern", 4}}},
        {L"MetallicPaint", L"_base_color", L"_base_color", L"", L""},
        {L"Mirror", L"_tintcolor", L"", L"", L""},
        {L"PlasticVinyl", L"_color", L"_color", L"_pattern_map", L"_pattern_amount"},
        {L"SolidGlass",
         L"_transmittance_custom_color",
         L"_transmittance_map",
         L"_bump_map",
         L"_bump_amount",
         {},
         {{L"_transmittance", 6}, {L"_bump_enable", 3}}},
        {L"Stone", L"", L"_color", L"_pattern_map", L"_pattern_amount"},
        {L"WallPaint", L"_color", L"", L"", L""},
        {L"Water", L"_tint_color", L"", L"", L"", {{L"_type", 2}, {L"_tint_enable", 7}}},
        {L"Marble", L"", L"_color", L"_bump_map", L""},
    };
    using H = HvAppearanceSchemaHelper;
    for (const Dispatch& each : schemas) {
        SCOPED_TRACE(each.schema);
        const HvAssetPtr asset = assetOf(each.schema);
        // Throws through propertyOf when the property is missing, which fails the test.
        const auto stored = [&](const HvString& suffix) { return propertyOf(asset, each.schema + suffix)->getValue(); };
        for (const auto& [suffix, value] : each.given) asset->getProperties()->addInteger(each.schema + suffix, value);
        H helper(asset);
        Color color;
        double amount = 0;
        // The result is eNotApplicable in every row, even where the colour is stored, so only
        // reading it back shows what happened.
        EXPECT_EQ(helper.setColor({255, 5, 6}), eNotApplicable);
        helper.getColor(color);
        EXPECT_EQ(color, each.color.empty() ? Color() : Color(255, 5, 6));
        // Colours are stored as fractions, so a red of 255 is found as 1.
        EXPECT_TRUE(each.color.empty() || stored(each.color).getDoubleArray()[0] == 1);
        EXPECT_EQ(helper.setReliefBumpAmount(1.5), each.amount.empty() ? eNotApplicable : eOk);
        helper.getReliefBumpAmount(amount);
        EXPECT_TRUE(each.amount.empty() || (amount == 1.5 && stored(each.amount).getDouble() == 1.5));
        // Has to follow the colour checks, because it overwrites the colour in a property that
        // both may share.
        checkTexture(asset, each.texture, &H::getTextureAsset, &H::setTextureAsset);
        checkTexture(asset, each.relief, &H::getReliefTextureAsset, &H::setReliefTextureAsset);
        // Checked last, since the choice may come from any of the setters above.
        for (const auto& [suffix, value] : each.chosen) EXPECT_EQ(stored(suffix).getInt32(), value);
    }
}

TEST_F(Helper, BitmapPlacementFallsBackToItsSecondNames) {
    HvUnifiedBitmapSchemaHelper bitmap(nullptr);
    const HvAPropertiesPtr properties = bitmap.getAsset()->getProperties();
    properties->addDouble(L"unifiedbitmap_UScale", 2);
    properties->addDouble(L"unifiedbitmap_UVScale", 2);
    double u = 0, v = 0;
    EXPECT_EQ(bitmap.getUVScale(u), ePropertyNotFound);
    // The getter with two values has already filled u with 2 when it reports that the other one is
    // missing.
    EXPECT_TRUE(bitmap.getUVScale(u, v) == ePropertyNotFound && u == 2);
    bitmap.setUVScale(3, 4);
    EXPECT_TRUE(bitmap.getUVScale(u, v) == eOk && u == 3 && v == 4);

    bitmap.setRealWorldOffset({5, 6}, 1);
    // Changes Y alone after both were set with unit 1. The getter returns 7 without converting it,
    // together with 2, the unit of Y.
    properties->setDistance(L"texture_RealWorldOffsetY", 7, UnitEnum::eMilliMeter);
    HvGePoint2d offset;
    std::int32_t unit = 0;
    EXPECT_TRUE(bitmap.getRealWorldOffset(offset, unit) == eOk && offset == HvGePoint2d(5, 7) && unit == 2);
}

TEST_F(Helper, ABitmapLoadsTheFileAskedForOrElseItsOwn) {
    // A separate folder, because the fixture's destructor expects m_sandbox to hold nothing but
    // "temp".
    const test::TempDir files;
    const HvString image = wide(files / "image.bmp"), broken = wide(files / "broken.png");
    // Exists but holds no image, so the rows below treat a file that can't be decoded like a
    // missing one.
    test::writeFile(files / "broken.png", "\x89PNG and nothing more");
    const HvRxRasterServicesPtr services(hvrxDynamicLinker()->loadModule(HvRxRasterServices::kModuleName));
    ASSERT_TRUE(services->encodeRasterImage(*HvGiMemoryImage::create({.pixelWidth = 3, .pixelHeight = 2}),
                                            HvRxRasterServices::kBMP, *hvrxSystemServices()->createFile(image)));

    // An asked file goes before the bitmap's own, and the last row shows that there is no way back
    // to the own file if the asked one fails. An empty path is replaced by the own file's only
    // when that loads.
    const struct {
        HvString own, asked, path;
        HvResult result;
    } cases[] = {
        {image, L"", image, eOk},
        {broken, image, image, eOk},
        {broken, L"", L"", eFileNotFound},
        {image, broken, broken, eFileNotFound},
    };
    for (const auto& each : cases) {
        HvUnifiedBitmapSchemaHelper bitmap(nullptr);
        bitmap.setTextureFileName(each.own);
        HvString path = each.asked;
        HvSmartPtr<HvGiRasterImage> loaded;
        EXPECT_EQ(bitmap.getTextureRasterImage(path, loaded), each.result) << &each - cases;
        EXPECT_EQ(path, each.path);
        // The width of 3 identifies the image written above; 0 stands for a null pointer.
        EXPECT_EQ(loaded ? loaded->pixelWidth() : 0, each.result == eOk ? 3 : 0);
    }
}

TEST_F(Helper, ANoiseColourAndItsTextureAreIndependent) {
    HvNoiseSchemaHelper noise(nullptr);
    const HvAssetPtr texture = assetOf(L"Checker");
    HvAssetPtr read;
    noise.setAppearanceAsset2(texture);
    // The property does not exist yet, so the texture set above was not kept. Setting the colour
    // creates it, which turns the answer into eNotConnected until a texture is set again.
    EXPECT_EQ(noise.getAppearanceAsset2(read), eKeyNotFound);
    noise.setNoiseColor2(255, 0, 0);
    EXPECT_EQ(noise.getAppearanceAsset2(read), eNotConnected);
    noise.setAppearanceAsset2(texture);
    EXPECT_TRUE(noise.getAppearanceAsset2(read) == eOk && read == texture);
    // Connecting the texture must leave the colour in place: 255, 0, 0 as fractions, with 1 as the
    // fourth value.
    EXPECT_EQ(propertyOf(noise.getAsset(), L"noise_color2")->getValue().getDoubleArray(),
              (HvArray<double>{1, 0, 0, 1}));

    HvGePoint3d offset;
    noise.setTextureOffset({1, 2, 3});
    EXPECT_TRUE(noise.getTextureOffset(offset) == eOk && offset == HvGePoint3d(1, 2, 3));
}

}  // namespace
