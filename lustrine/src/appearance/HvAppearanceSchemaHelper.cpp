/*
 * Gives one set of accessors for colour, texture, relief texture and relief amount, whatever
 * schema the asset follows. The schema type picks a row of kRoutes, whose function pointers build
 * the matching schema helper on the asset and forward the call. An asset whose type has no row is
 * served from properties named by suffix instead. Where a relief depends on a choice, reading it
 * requires the choice to be texture, and writing it first switches the choice to texture and then
 * stores the map.
 */
#include <lustrine/HvAppearanceSchemas.h>
#include <lustrine/asset/HvAPropertyTypes.h>

#include "appearance/SchemaNames.h"

using namespace HvMaterial;

namespace {

// These suffixes serve just the assets without a row in kRoutes. The colour and its texture share
// a suffix: the colour is the property's value, the texture is what is connected to that property.
constexpr wchar_t kColorSuffix[] = L"_color";
constexpr wchar_t kBumpMapSuffix[] = L"_bump_map";
constexpr wchar_t kBumpAmountSuffix[] = L"_bump_amount";

// How one schema reaches one value; empty when it has none.
template <class Value>
struct Route {
    HvResult (*getter)(const HvAssetPtr&, Value&) = nullptr;
    void (*setter)(const HvAssetPtr&, const Value&) = nullptr;

    // Without a getter, value is left as it was.
    HvResult get(const HvAssetPtr& asset, Value& value) const { return getter ? getter(asset, value) : eNotApplicable; }
    // Here eOk means that the schema has such a value, not that the write succeeded, because the
    // setter returns nothing. A mirror, for example, has a colour route alone, so setting its
    // texture gives eNotApplicable.
    HvResult set(const HvAssetPtr& asset, const Value& value) const {
        if (setter) setter(asset, value);
        return setter ? eOk : eNotApplicable;
    }
};

// A member that a row leaves out stays an empty route and answers eNotApplicable. It does not fall
// back to the suffix properties.
struct Routes {
    Route<HvCmEntityColor> color{};
    Route<HvAssetPtr> texture{};
    Route<HvAssetPtr> relief{};
    Route<double> reliefAmount{};
};

// The lambda captures nothing, which lets it convert to the plain function pointer in Route. The
// type of value comes from the route and selects among overloads: for a glazing colour it picks
// getColor(HvCmEntityColor&) rather than getColor(GlassColor&).
#define GETTER(Helper, Name) [](const HvAssetPtr& asset, auto& value) { return Helper(asset).get##Name(value); }
// Whatever the helper's setter returns is dropped, to fit the void pointer in Route.
#define SETTER(Helper, Name) [](const HvAssetPtr& asset, const auto& value) { Helper(asset).set##Name(value); }
// Both directions through the same helper and accessor name: VIA(HvMirrorAppearanceSchema, Color)
// pairs getColor with setColor.
#define VIA(Helper, Name) \
    { GETTER(Helper, Name), SETTER(Helper, Name) }

// A relief texture that counts only while the accessor Choice, of the type Kind, says so.
#define WHEN_CHOSEN(Helper, Choice, Kind, Name)                                                          \
    {                                                                                                    \
        [](const HvAssetPtr& asset, HvAssetPtr& texture) {                                               \
            const Helper helper(asset);                                                                  \
            Kind kind{};                                                                                 \
            return helper.get##Choice(kind) == eOk && kind == Kind::kTexture ? helper.get##Name(texture) \
                                                                             : eNotApplicable;           \
        },                                                                                               \
            [](const HvAssetPtr& asset, const HvAssetPtr& texture) {                                     \
                Helper helper(asset);                                                                    \
                helper.set##Choice(Kind::kTexture);                                                      \
                helper.set##Name(texture);                                                               \
            }                                                                                            \
    }

// Both glass schemas take their colour from a fixed list unless the choice is kCustom. Storing the
// custom colour alone would therefore leave getColor returning the listed one, so the choice is
// changed as well.
template <class Glass>
void setCustomGlass(const HvAssetPtr& asset, const HvCmEntityColor& color) {
    Glass glass(asset);
    glass.setColor(GlassColor::kCustom);
    glass.setCustomColor(color);
}

// In the order of the schema types.
const Routes kRoutes[] = {
    {.color = VIA(HvCeramicAppearanceSchema, Color),
     .texture = VIA(HvCeramicAppearanceSchema, AppearancePattern),
     .relief = VIA(HvCeramicAppearanceSchemaRelief, BumpPattern),
     .reliefAmount = VIA(HvCeramicAppearanceSchemaRelief, Amount)},
    {.color = VIA(HvConcreteAppearanceSchema, Color),
     .texture = VIA(HvConcreteAppearanceSchema, AppearancePattern),
     .relief = WHEN_CHOSEN(HvConcreteAppearanceSchemaFinishBumps, PatternType, ConcreteFinishType, PatternMap),
     .reliefAmount = VIA(HvConcreteAppearanceSchemaFinishBumps, Height)},
    {.color = VIA(HvGenericAppearanceSchemaDiffuse, DiffuseColor),
     .texture = VIA(HvGenericAppearanceSchemaDiffuse, DiffuseMap),
     .relief = VIA(HvGenericAppearanceSchemaBump, BumpPattern),
     .reliefAmount = VIA(HvGenericAppearanceSchemaBump, Amount)},
    {.color = {GETTER(HvGlazingAppearanceSchema, Color), setCustomGlass<HvGlazingAppearanceSchema>},
     .texture = VIA(HvGlazingAppearanceSchema, CustomColorMap)},
    {.texture = VIA(HvHardwoodAppearanceSchema, AppearancePattern),
     .relief = WHEN_CHOSEN(HvHardwoodAppearanceSchemaRelief, Type, HardwoodReliefType, BumpPattern),
     .reliefAmount = VIA(HvHardwoodAppearanceSchemaRelief, Amount)},
    {.color = VIA(HvMasonryAppearanceSchema, Color),
     .texture = VIA(HvMasonryAppearanceSchema, AppearancePattern),
     .relief = VIA(HvMasonryAppearanceSchemaRelief, BumpPattern),
     .reliefAmount = VIA(HvMasonryAppearanceSchemaRelief, Amount)},
    {.color = VIA(HvMetalAppearanceSchema, Color),
     .relief = WHEN_CHOSEN(HvMetalAppearanceSchemaRelief, PatternType, MetalReliefType, PatternMap),
     .reliefAmount = VIA(HvMetalAppearanceSchemaRelief, Height)},
    {.color = VIA(HvMetallicPaintAppearanceSchema, Color),
     .texture = VIA(HvMetallicPaintAppearanceSchema, AppearancePattern)},
    {.color = VIA(HvMirrorAppearanceSchema, Color)},
    {.color = VIA(HvPlasticAppearanceSchema, Color),
     .texture = VIA(HvPlasticAppearanceSchema, AppearancePattern),
     .relief = VIA(HvPlasticAppearanceSchemaRelief, BumpPattern),
     .reliefAmount = VIA(HvPlasticAppearanceSchemaRelief, Height)},
    {.color = {GETTER(HvSolidGlassAppearanceSchema, Color), setCustomGlass<HvSolidGlassAppearanceSchema>},
     .texture = VIA(HvSolidGlassAppearanceSchema, CustomColorMap),
     .relief = WHEN_CHOSEN(HvSolidGlassAppearanceSchemaRelief, PatternType, SolidGlassPatternType, PatternMap),
     .reliefAmount = VIA(HvSolidGlassAppearanceSchemaRelief, Height)},
    {.texture = VIA(HvStoneAppearanceSchema, AppearancePattern),
     .relief = VIA(HvStoneAppearanceSchemaRelief, BumpPattern),
     .reliefAmount = VIA(HvStoneAppearanceSchemaRelief, Amount)},
    {.color = VIA(HvWallPaintAppearanceSchema, Color)},
    {.color = {GETTER(HvWaterAppearanceSchema, Color), SETTER(HvWaterAppearanceSchema, CustomColor)}},
};
// The schema type is the index into the table, so the rows must run from the type with value 0 to
// kWater without a gap. The assertion catches a missing or surplus row, but two rows in the wrong
// order still compile and would send calls to the wrong helper. A new material schema needs its
// row at the position of its enumerator.
static_assert(std::size(kRoutes) == static_cast<std::size_t>(lustrine::SchemaType::kWater) + 1);

// Null for an asset of no material schema.
const Routes* routesOf(const HvAppearanceSchemaHelper& helper) {
    // The cast turns any negative value into a very large index, so the single comparison below
    // refuses values on either side of the table.
    const auto index = static_cast<std::size_t>(helper.getSchemaType());
    return index < std::size(kRoutes) ? &kRoutes[index] : nullptr;
}

}  // namespace

HvResult HvAppearanceSchemaHelper::getColor(HvCmEntityColor& color) const {
    const Routes* routes = routesOf(*this);
    // A schema with a row but no colour, such as hardwood or stone, gives eNotApplicable. The
    // suffix path instead passes on the property list's own codes, such as ePropertyNotFound.
    return routes ? routes->color.get(getAsset(), color) : properties()->getColor(nameWith(kColorSuffix), color);
}

HvResult HvAppearanceSchemaHelper::setColor(const HvCmEntityColor& color) {
    if (const Routes* routes = routesOf(*this)) routes->color.set(getAsset(), color);
    return eNotApplicable;
}

HvResult HvAppearanceSchemaHelper::getTextureAsset(HvAssetPtr& texture) const {
    const Routes* routes = routesOf(*this);
    // For an asset without a row this is the first asset connected to its colour property.
    return routes ? routes->texture.get(getAsset(), texture) : read(kColorSuffix, texture);
}

HvResult HvAppearanceSchemaHelper::setTextureAsset(HvAssetPtr texture) {
    const Routes* routes = routesOf(*this);
    // On the suffix path a missing property is reported, not created.
    return routes ? routes->texture.set(getAsset(), texture) : connect(kColorSuffix, texture);
}

HvResult HvAppearanceSchemaHelper::getReliefTextureAsset(HvAssetPtr& texture) const {
    const Routes* routes = routesOf(*this);
    // A metal whose PatternType is not kTexture gives eNotApplicable here, even when a pattern map
    // is connected.
    return routes ? routes->relief.get(getAsset(), texture) : read(kBumpMapSuffix, texture);
}

HvResult HvAppearanceSchemaHelper::setReliefTextureAsset(HvAssetPtr texture) {
    const Routes* routes = routesOf(*this);
    // For concrete, hardwood, metal and solid glass this also changes the kind of relief to
    // kTexture, replacing the kind chosen before.
    return routes ? routes->relief.set(getAsset(), texture) : connect(kBumpMapSuffix, texture);
}

HvResult HvAppearanceSchemaHelper::getReliefBumpAmount(double& amount) const {
    const Routes* routes = routesOf(*this);
    // The amount does not depend on the kind of relief: a concrete finish that is not a texture
    // still hands out its Height.
    return routes ? routes->reliefAmount.get(getAsset(), amount) : read(kBumpAmountSuffix, amount);
}

HvResult HvAppearanceSchemaHelper::setReliefBumpAmount(double amount) {
    if (const Routes* routes = routesOf(*this)) return routes->reliefAmount.set(getAsset(), amount);
    HvAPropertyPtr property;
    // The result can be ignored because findProperty assigns property only on success; otherwise
    // it is still null.
    properties()->findProperty(nameWith(kBumpAmountSuffix), property);
    // The cast limits the change to an existing HvAPropertyDouble1 and tells the caller whether
    // one was there. The base helper's write would add a missing property and report nothing.
    const HvSmartPtr<HvAPropertyDouble1> number = HvAPropertyDouble1::cast(property);
    if (number) number->setTypedValue(amount);
    return number ? eOk : eNotApplicable;
}

// Unlike the base helper's write for textures, this reports a missing property and passes a null
// texture on to setConnectedAssets.
HvResult HvAppearanceSchemaHelper::connect(Suffix suffix, const HvAssetPtr& texture) {
    HvAPropertyPtr property;
    if (!properties()->findProperty(nameWith(suffix), property)) return eNotApplicable;
    property->setConnectedAssets(texture);
    return eOk;
}
