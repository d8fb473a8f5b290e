/*
 * Sends packages built in memory through the service's applyAssetTo and compares the resulting
 * material traits with values worked out by hand. The fixture gives the traits known start values
 * and passes the same object as input and output, so whatever a schema leaves alone still shows
 * its start value. Image and implementation files are looked up in a temporary folder that an
 * environment variable names. The cache returned by one call stays in the fixture and goes into
 * the next, while the traits are made anew for each package.
 */
#include <root/HvRxDictionary.h>
#include <testing/ScopedVariable.h>

#include <functional>

#include "LustrineTest.h"

namespace {

using namespace builder;
using Traits = HvGiMaterialTraitsData;
using Color = HvGiMaterialColor;
using Map = HvGiMaterialMap;

constexpr Color rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {Color::kOverride, 1, {red, green, blue}};
}
// The start colours differ from black, from white and from each other, so a channel that was
// written can be told from one that was left. The unequal bytes of kDiffuse also reveal swapped
// components.
constexpr Color kBlack = rgb(0, 0, 0), kWhite = rgb(255, 255, 255), kDiffuse = rgb(255, 101, 50),
                kSpecular = rgb(9, 9, 9);

// What the tests look at. The initial values are those that the traits start with, after the tint step.
struct Look {
    Color diffuse = kDiffuse;
    Color specular = kSpecular;
    // A default colour here means that the conversion is expected to leave this channel unset,
    // which is not the same as setting it to kBlack.
    Color secondSpecular = {};
    Color tint = {};
    double gloss = 0.4;
    double opacity = 0.9;
    double reflectivity = 0.33;
    double glassReflectance = 0;
    double bumpBlend = 1;
    double refraction = 1;
    double translucence = 0;
    // Rows of the table below differ from this in single bits: 0x117 for a Concrete row with a
    // bump map, 0x507 for Metal with a perforation map, and 0x103 for a Metal row whose
    // reflectivity is 0.
    std::uint32_t flags = 0x107;
};

class Conversion : public LustrineTest {
protected:
    Conversion() {
        // The materials depend on this file: where a folder takes its place, as in one test below,
        // Generic gets no map and several other schemas give eNothingToApply.
        test::writeFile(m_files / "Implementation.xml", "<Implementation/>");
        // An empty file will do, because the tests compare the path of the image and not its
        // pixels.
        test::writeFile(m_files / "image.png", "");
    }

    HvResult apply(const std::vector<Asset>& assets) {
        // Fresh traits keep one call from showing through in the next, which the loop over the
        // table relies on. The cache in m_cache is carried over instead.
        m_traits = HvGiMaterialTraits::createObject();
        m_traits->setDiffuse(kDiffuse, {});
        // The start values are taken from Look, so that the values set here and the defaults
        // expected by expectLook cannot drift apart.
        m_traits->setSpecular(kSpecular, {}, Look().gloss);
        m_traits->setOpacity(Look().opacity, {});
        m_traits->setReflectivity(Look().reflectivity);
        m_traits->setChannelFlags(Traits::kUseDiffuse | Traits::kUseBump);
        const HvMaterialFBXAssetXData xdata{streamOf(package(assets))};
        // The traits serve as the source of the start values and as the target. The target has to
        // exist already, since a null one is refused with eInvalidInput.
        return service()->applyAssetTo(&m_host, m_traits, &xdata, m_traits, m_cache);
    }

    // The material "Tex" is a bitmap that is found, and "Lost" one that is not.
    HvResult apply(const std::string& schema, const std::vector<Property>& properties) {
        // Both bitmaps are part of the package whether or not a property links to them, so a test
        // chooses between a found and a missing image just by the code it links to.
        return apply({appearance("Mat", schema, properties), bitmap("Tex", "image.png"), bitmap("Lost", "lost.png")});
    }

    static HvSmartPtr<HvGiAsset> service() {
        return HvGiAsset::cast(hvrxServiceDictionary()->getAt(HvGiAsset::m_serviceDictionary));
    }

    Map diffuseMap() const {
        Color color;
        Map map;
        m_traits->diffuse(color, map);
        return map;
    }

    // Reads the channels back through the getters and compares them one by one, so a failure names
    // the field that differs.
    void expectLook(const Look& expected) const {
        Look look;
        Map map;
        m_traits->diffuse(look.diffuse, map);
        m_traits->specular(look.specular, map, look.gloss);
        m_traits->secondSpecular(look.secondSpecular);
        m_traits->tint(look.tint);
        m_traits->opacity(look.opacity, map);
        // The same map variable served the earlier getters as a throwaway. The bump map has to be
        // read last, since its blend factor is compared below.
        m_traits->bump(map);
        double refraction = 0;
        // Refraction gets a map of its own, because reusing the other one would overwrite the bump
        // map before its blend factor is checked.
        Map refractionMap;
        m_traits->refraction(refraction, refractionMap);
        EXPECT_EQ(look.diffuse, expected.diffuse);
        EXPECT_EQ(look.specular, expected.specular);
        EXPECT_EQ(look.secondSpecular, expected.secondSpecular);
        EXPECT_EQ(look.tint, expected.tint);
        // Values such as 0.95 have no exact binary form, so the comparison allows the few last
        // digits that a different order of arithmetic may change.
        EXPECT_DOUBLE_EQ(look.gloss, expected.gloss);
        EXPECT_DOUBLE_EQ(look.opacity, expected.opacity);
        EXPECT_DOUBLE_EQ(m_traits->reflectivity(), expected.reflectivity);
        EXPECT_DOUBLE_EQ(m_traits->glassReflectance(), expected.glassReflectance);
        EXPECT_DOUBLE_EQ(map.blendFactor(), expected.bumpBlend);
        EXPECT_DOUBLE_EQ(refraction, expected.refraction);
        EXPECT_DOUBLE_EQ(m_traits->translucence(), expected.translucence);
        EXPECT_EQ(m_traits->channelFlags(), expected.flags);
    }

    // The folder must be declared before the variable and the image path, which are both
    // initialised from it. Members are destroyed in reverse order, so the variable goes before the
    // folder does.
    test::TempDir m_files;
    test::ScopedVariable m_fbmFolder{"HV_FBM_FOLDER_PATH", m_files.path().c_str()};
    HvString m_image = wide(m_files / "image.png");
    HvGiMaterialTraitsPtr m_traits;
    // Empty until a conversion succeeds, and then an AssetsCache whose map is keyed by asset code.
    HvRxObjectPtr m_cache;
};

// The value 0.5 matters even beside a link: with generic_transparency it shows up as an opacity of
// 0.5 when the schema is Foreign.
Property textured(const std::string& id, const std::string& code = "Tex") { return real(id, 0.5).linkedTo({code}); }

TEST_F(Conversion, ABitmapBecomesAPlacedDiffuseMap) {
    ASSERT_EQ(
        apply({appearance("Mat", "Generic", {textured("generic_diffuse"), real("generic_diffuse_image_fade", 0.75)}),
               bitmap("Tex", "image.png",
                      {inches("texture_RealWorldScaleX", 2), inches("texture_RealWorldScaleY", 0),
                       inches("texture_RealWorldOffsetX", 10), inches("texture_RealWorldOffsetY", 20),
                       real("unifiedbitmap_WAngle", 90), boolean("texture_URepeat", true)})}),
        eOk);
    const Map map = diffuseMap();
    EXPECT_EQ(map.sourceFileName(), m_image);
    EXPECT_EQ(map.blendFactor(), 0.75);
    // Only the U direction was set to repeat, and a direction without a repeat property is
    // cropped.
    EXPECT_EQ(std::pair(map.mapper().uTiling, map.mapper().vTiling), std::pair(HvGiMapper::kTile, HvGiMapper::kCrop));
    // The point works out as a turn, a scaling and a shift, in that order. Turned by 90 degrees,
    // (1, 4) becomes (-4, 1). The X scale of 2 halves -4 to -2, and the Y scale of 0 counts as 1.
    // Adding the offset (10, 20) gives (8, 21). The tolerance absorbs the rounding of sine and
    // cosine.
    EXPECT_LT((map.mapper().transform * HvGePoint3d(1, 4, 0)).distanceTo({8, 21, 0}), 1e-12);
    expectLook({.secondSpecular = kBlack});
    // The cache keeps the bitmap under its code, next to the material that links to it.
    EXPECT_EQ(AssetsCache::cast(m_cache)->m_assets.at(L"Tex")->getAssetType(), 12);
}

TEST_F(Conversion, FilesAreSoughtInBothFoldersAndMissedQuietly) {
    const test::TempDir textures;
    const test::ScopedVariable textureFolder("HV_TEXTURE_FOLDER_PATH", textures.path().c_str());
    test::writeFile(textures / "lost.png", "");
    test::writeFile(textures / "image.png", "");
    // The file lost.png exists in the texture folder alone, so finding it proves that this folder
    // is searched too.
    apply("Stone", {textured("stone_color", "Lost")});
    EXPECT_EQ(diffuseMap().sourceFileName(), wide(textures / "lost.png"));
    apply("Stone", {textured("stone_color")});
    // The image now lies in both folders, and the one named by HV_FBM_FOLDER_PATH wins.
    EXPECT_EQ(diffuseMap().sourceFileName(), m_image);

    std::filesystem::remove(m_files / "Implementation.xml");
    // A folder of the same name must not pass for the file. Generic still succeeds through its
    // glossiness but gets no map, while the four schemas below are left with nothing to apply.
    std::filesystem::create_directory(m_files / "Implementation.xml");
    EXPECT_EQ(apply("Generic", {textured("generic_diffuse"), real("generic_glossiness", 1)}), eOk);
    EXPECT_FALSE(diffuseMap().hasTexture());
    for (const char* schema : {"Stone", "Mirror", "Water", "Foreign"}) EXPECT_EQ(apply(schema, {}), eNothingToApply);
}

TEST_F(Conversion, EverySchemaGivesItsHandWorkedLook) {
    // The toggle and the colour only work together: Stone with both turns red, and with the toggle
    // alone it gets a black tint. MasonryCMU has a tint of its own, which wins over this one, and
    // Hardwood takes the tint only in the row with a colour texture.
    const Property red = color("common_Tint_color", 1, 0, 0), tinted = boolean("common_Tint_toggle", true);
    // Each row names just the fields that differ from the start values. For Glazing, the gloss is
    // 0.99 less the reflectance, and the glass reflectance is a hundred times it: 0.5 gives 0.49
    // and 50, and -1 gives 1.99 and -100, so nothing is clamped. SolidGlass at 0.5 halves the
    // diffuse (255, 101, 50) to (127, 50, 25), cut off. Schema names keep their case: Water gets
    // its own opacity of 0.22, whereas water is treated like an unknown schema.
    const std::tuple<std::string, std::vector<Property>, Look> cases[] = {
        {"Ceramic",
         {integer("ceramic_type", 0), integer("ceramic_application", 1), real("ceramic_pattern_amount", 2)},
         {.specular = kDiffuse, .gloss = 0.95, .reflectivity = 0.1, .bumpBlend = -0.5}},
        {"Ceramic",
         {integer("ceramic_type", 9), integer("ceramic_application", 2)},
         {.specular = kBlack, .secondSpecular = kBlack}},
        {"Ceramic", {integer("ceramic_application", 0)}, {.specular = kWhite, .gloss = 0.7}},
        {"Concrete",
         {integer("concrete_finish", 4), textured("concrete_bump_map"), real("concrete_bump_amount", 1)},
         {.bumpBlend = 0.25, .flags = 0x117}},
        {"Concrete",
         {integer("concrete_finish", 3), textured("concrete_bump_map"), textured("concrete_color", "Lost")},
         {.diffuse = kBlack}},
        {"Generic",
         {real("generic_refraction_index", 1.5), real("generic_refraction_translucency_weight", 0.25),
          real("generic_transparency", 0.5), real("generic_reflectivity_at_0deg", 0.25),
          real("generic_glossiness", 0.5)},
         {.secondSpecular = kSpecular,
          .gloss = 0.46875,
          .opacity = 0.525,
          .reflectivity = 0.015625,
          .refraction = 1.5,
          .translucence = 0.25}},
        {"Generic",
         {real("generic_refraction_index", 1.5), real("generic_transparency", 0), real("generic_bump_amount", 1),
          textured("generic_diffuse", "Lost")},
         {.secondSpecular = kBlack, .opacity = 1, .bumpBlend = 0.495}},
        {"Glazing",
         {integer("glazing_transmittance_color", 6), integer("glazing_no_levels", 2)},
         {.diffuse = rgb(191, 30, 7), .gloss = 0.99, .opacity = 0.35}},
        {"Glazing",
         {integer("glazing_transmittance_color", 2), real("glazing_reflectance", 0.5)},
         {.diffuse = rgb(40, 39, 43), .gloss = 0.49, .opacity = 0.5, .glassReflectance = 50}},
        {"Glazing",
         {integer("glazing_transmittance_color", 6), real("glazing_reflectance", -1)},
         {.diffuse = rgb(255, 58, 14), .gloss = 1.99, .opacity = 0.35, .glassReflectance = -100}},
        {"Hardwood", {tinted, red, real("hardwood_imperfections_amount", 1)}, {.bumpBlend = 0.45}},
        {"Hardwood", {tinted, red, textured("hardwood_color")}, {.tint = rgb(255, 0, 0)}},
        {"MasonryCMU",
         {tinted, red, integer("masonrycmu_tint_enabled", 2), color("masonrycmu_tint_color", 0, 0.5, 0)},
         {.tint = rgb(0, 128, 0)}},
        {"Metal",
         {integer("metal_finish", 0), textured("metal_perforations_shader")},
         {.specular = kWhite, .secondSpecular = kWhite, .gloss = 0.3, .flags = 0x507}},
        {"Metal",
         {integer("metal_finish", 2)},
         {.specular = kBlack, .secondSpecular = kBlack, .gloss = 0, .reflectivity = 0, .flags = 0x103}},
        {"Metal", {integer("metal_finish", 1)}, {.specular = kWhite, .secondSpecular = kWhite, .gloss = 0.99}},
        {"Metal", {integer("metal_finish", 3)}, {.specular = kBlack, .secondSpecular = kBlack, .gloss = 0}},
        {"MetallicPaint", {}, {.specular = kDiffuse}},
        {"Mirror", {}, {.reflectivity = 1}},
        {"PlasticVinyl",
         {integer("plasticvinyl_type", 1), integer("plasticvinyl_application", 1), textured("plasticvinyl_bump_map")},
         {.specular = kWhite, .gloss = 0.25, .opacity = 0.65, .reflectivity = 0.05, .flags = 0x147}},
        {"PlasticVinyl", {integer("plasticvinyl_application", 2)}, {.specular = kBlack, .gloss = 0, .reflectivity = 0}},
        {"SolidGlass",
         {real("solidglass_reflectance", 0.5)},
         {.diffuse = rgb(127, 50, 25), .gloss = 0.49, .opacity = 0.55, .reflectivity = 50, .glassReflectance = 50}},
        {"Stone", {tinted, red}, {.tint = rgb(255, 0, 0)}},
        {"Stone", {tinted}, {.tint = kBlack}},
        {"WallPaint",
         {integer("wallpaint_finish", 0), integer("wallpaint_application", 1)},
         {.specular = {Color::kOverride, 0.1, {0, 0, 0}},
          .secondSpecular = kBlack,
          .gloss = 0.1,
          .reflectivity = 0.125}},
        {"WallPaint", {integer("wallpaint_finish", 3)}, {.specular = {Color::kScaled, 0.3, {9, 9, 9}}, .gloss = 0.3}},
        {"Water", {}, {.opacity = 0.22}},
        {"water", {}, {.secondSpecular = kBlack}},
        {"Foreign",
         {real("generic_refraction_index", 1.25), real("generic_refraction_translucency_weight", 0.75),
          real("generic_glossiness", 2), textured("generic_transparency"), real("generic_reflectivity_at_0deg", 0.5)},
         {.secondSpecular = kSpecular,
          .gloss = 0.999,
          .opacity = 0.5,
          .reflectivity = 0.5,
          .refraction = 1.25,
          .translucence = 0.75}},
    };
    for (const auto& [schema, properties, look] : cases) {
        // Several rows share a schema, so the trace adds the id of the last property to tell them
        // apart. A row without properties has no last one to ask.
        SCOPED_TRACE(schema + (properties.empty() ? "" : " with " + properties.back().id));
        EXPECT_EQ(apply(schema, properties), eOk);
        expectLook(look);
    }
}

TEST_F(Conversion, TexturesReachTheOpacityAndCutoutMaps) {
    Map opacity, cutout;
    double fraction = 0;
    apply("Generic", {textured("generic_transparency"), real("generic_transparency_image_fade", 0.5),
                      textured("generic_cutout_opacity")});
    m_traits->opacity(fraction, opacity);
    m_traits->cutout(cutout);
    EXPECT_EQ(opacity.sourceFileName(), m_image);
    EXPECT_DOUBLE_EQ(opacity.blendFactor(), 0.5);
    // With a single link the cutout map leaves secondMapping off. The package below, whose cutout
    // value has two links, turns it on.
    EXPECT_TRUE(cutout.hasTexture() && !cutout.mapper().secondMapping);

    // The first link leads to a missing image, so the cutout has to go on to the second to find
    // one.
    apply("Foreign", {real("generic_cutout_opacity", 0).linkedTo({"Lost", "Tex"}), textured("generic_diffuse"),
                      real("generic_diffuse_image_fade", 0.25)});
    m_traits->cutout(cutout);
    EXPECT_TRUE(cutout.sourceFileName() == m_image && cutout.mapper().secondMapping);
    EXPECT_TRUE(diffuseMap().hasTexture() && diffuseMap().blendFactor() == 0.25);

    // A value without a texture of its own is no map.
    apply("Foreign", {real("generic_cutout_opacity", 0)});
    // The variable still holds the map of the previous package, so this check also needs the
    // getter to overwrite it with an empty one.
    m_traits->cutout(cutout);
    EXPECT_FALSE(cutout.hasTexture());

    // With transmittance colour 6 the colour is taken from the material's own properties, and a
    // texture linked there becomes the diffuse map.
    apply("Glazing", {integer("glazing_transmittance_color", 6), textured("glazing_transmittance_map")});
    EXPECT_EQ(diffuseMap().sourceFileName(), m_image);
}

TEST_F(Conversion, AFailureHandsOutNothingAndLeaksNoCycle) {
    // The property links to Tex by default, which is the very bitmap that holds it. There is no
    // material in the package, so nothing can be applied, and reference counts alone would not
    // free this cycle.
    EXPECT_EQ(apply({bitmap("Tex", "image.png", {textured("self")})}), eNothingToApply);
    // One value that links to one asset, Tex. The property below holds it twice behind a count of
    // 2, so the cycle also runs through a list of values.
    const Bytes toSelf = byte(1) + byte(1) + i32(1) + text("Tex");
    const Property references = {"Reference", "selves", i32(2) + toSelf + toSelf, R"(allowmultiplevalues="true")"};
    EXPECT_EQ(apply({bitmap("Tex", "image.png", {references})}), eNothingToApply);
    // A Generic material without a single property is not applicable, unlike Stone or Mirror,
    // which succeed with none.
    EXPECT_EQ(apply("Generic", {}), eNotApplicable);
    const HvMaterialFBXAssetXData xdata;
    HvGiMaterialTraitsPtr none;
    // The calls below pass a null for one argument at a time, so each refusal can only come from
    // that argument.
    EXPECT_EQ(service()->applyAssetTo(nullptr, m_traits, &xdata, m_traits, m_cache), eInvalidInput);
    EXPECT_EQ(service()->applyAssetTo(&m_host, nullptr, &xdata, m_traits, m_cache), eInvalidInput);
    EXPECT_EQ(service()->applyAssetTo(&m_host, m_traits, nullptr, m_traits, m_cache), eInvalidInput);
    EXPECT_EQ(service()->applyAssetTo(&m_host, m_traits, &xdata, none, m_cache), eInvalidInput);
    // Every call above failed, so none of them may have stored a cache.
    EXPECT_FALSE(m_cache);
}

// The smallest package that carries a connected bitmap into the traits, written out byte by byte.
TEST_F(Conversion, TheSmallestPackageCarriesItsBitmapIntoTheTraits) {
    test::writeFile(m_files / "GenericImpl.xml", "<Implementation/>");
    test::writeFile(m_files / "brick.png", "");
    // Numbers are stored with the low byte first.
    const auto i16 = [](int value) { return Bytes{static_cast<char>(value), static_cast<char>(value >> 8)}; };
    // Builds a section that fits in one block: -1 for no next block, the used size, a 1, then the
    // payload padded with zeros to 128 bytes. A payload longer than 128 bytes would make the
    // subtraction wrap around.
    const auto lastBlock = [&](const Bytes& payload) {
        return i32(-1) + i16(static_cast<int>(payload.size())) + i16(1) + payload + Bytes(128 - payload.size(), '\0');
    };
    const Bytes definitions = Bytes(16, '\0') + lastBlock(text("Brick")) + lastBlock(text("BrickImage"));
    // The values follow the names in alphabetical order without regard to case, whichever schema
    // declares them. UIDefinition from the base is therefore last here, but comes before
    // unifiedbitmap_Bitmap in the image. UIName is missing, because the schema marks it as
    // definition data and it is read from the other file.
    const Bytes material = text("GenericSchema") + text("") + text("") + f64(0.8) + f64(0.4) + f64(0.2) + f64(1.0) +
                           byte(1) + byte(1) + i32(1) + text("Tex") + f64(0.75) + text("GenericImpl.xml") +
                           text("GenericUI.xml");
    const Bytes image =
        text("UnifiedBitmapSchema") + text("") + text("") + text("UnifiedBitmapUI.xml") + byte(1) + text("brick.png");
    // The two numbers of each record pick its sections by position: 0 for the material and 1 for
    // the image.
    const Bytes contents = text("Mat_1") + text("materialappearance") + i32(0) + i32(0) + text("") + text("Tex_1") +
                           text("texture") + i32(1) + i32(1) + text("");
    // Checks the layout before anything is read. A block takes 4 + 2 + 2 + 128 = 136 bytes, so the
    // header of 16 and two blocks make 288. A text is four bytes of length and its characters,
    // which makes 17 for GenericSchema.
    ASSERT_EQ(std::tuple(definitions.size(), material.size(), image.size(), contents.size()),
              std::tuple(288, 114, 68, 75));
    const Entries entries = {
        {"cnx.xml", R"(<node name="root" version="1"><group name="default"/></node>)"},
        {"core.xml", R"(<node name="root" version="1"><group name="content">)"
                     R"(<node name="asset" class="schema.test.package.1.asset"/></group></node>)"},
        {"[Content_Types].xml", "<Types/>"},
        {"CommonSchema.xml", R"(<Schema><UID val="CommonSchema"/><String id="UIName" definitionIteratorData="true"/>)"
                             R"(<String id="UIDefinition"/></Schema>)"},
        {"GenericSchema.xml",
         R"(<Schema><Base val="CommonSchema"/><Color id="generic_diffuse" allowconnectedassets="single"/>)"
         R"(<Float id="generic_diffuse_image_fade"/><String id="ImplementationGeneric"/></Schema>)"},
        {"UnifiedBitmapSchema.xml",
         R"(<Schema><Base val="CommonSchema"/><TextureURI id="unifiedbitmap_Bitmap"/></Schema>)"},
        {"DefinitionIteratorProperties.bin", definitions},
        {"InstanceProperties.bin", Bytes(16, '\0') + lastBlock(material) + lastBlock(image)},
        {"AssetTableOfContents.bin", contents},
    };

    m_traits = HvGiMaterialTraits::createObject();
    m_traits->setDiffuse(kDiffuse, {});
    m_traits->setChannelFlags(Traits::kUseDiffuse | Traits::kUseBump);
    const HvMaterialFBXAssetXData xdata{streamOf(entries)};
    ASSERT_EQ(service()->applyAssetTo(&m_host, m_traits, &xdata, m_traits, m_cache), eOk);

    Map expected;
    expected.setSource(Map::kFile);
    expected.setSourceFileName(wide(m_files / "brick.png"));
    // The 0.75 stored after the link to Tex is generic_diffuse_image_fade, and it becomes the
    // blend factor.
    expected.setBlendFactor(0.75);
    expected.mapper().uTiling = expected.mapper().vTiling = HvGiMapper::kCrop;
    Color diffuse;
    Map map;
    m_traits->diffuse(diffuse, map);
    EXPECT_EQ(map, expected);
    // The material's own colour of 0.8, 0.4, 0.2 does not reach the traits once the map is found.
    EXPECT_EQ(diffuse, kDiffuse);
    EXPECT_EQ(m_traits->channelFlags(), 0x107);
    const HvAssetMap& assets = AssetsCache::cast(m_cache)->m_assets;
    ASSERT_EQ(assets.size(), 2);
    // The suffix _1 of the table of contents is gone from the keys. The types are 2 for
    // materialappearance and 12 for texture.
    EXPECT_EQ(std::pair(assets.at(L"Mat")->getAssetType(), assets.at(L"Tex")->getAssetType()), std::pair(2, 12));
}

}  // namespace
