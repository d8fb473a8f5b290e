// The schema "Generic", and the schemas without a converter of their own.
#include <lustrine/appearance/HvGenericAppearanceSchema.h>

#include "conversion/HvMaterialAssetImpl.h"

namespace lustrine {
namespace {

// Hands the value to `use` when the getter finds it, and tells whether it did.
template <class Helper, class Value, class Use>
bool ifFound(const HvAssetPtr& asset, HvResult (Helper::*getter)(Value&) const, Use use) {
    Value value{};
    // The helper lives just for this read. Without eOk `use` does not run, so a missing value
    // leaves the traits as they were.
    if ((Helper(asset).*getter)(value) != eOk) return false;
    use(value);
    return true;
}

void setImageFade(Traits& traits, double fade) {
    // Reads the channel afresh, so the fade lands on the map that is in the traits now, and the
    // color is kept.
    Diffuse diffuse(traits);
    diffuse.map.setBlendFactor(fade);
    diffuse.writeTo(traits);
}

void setGloss(Traits& traits, double gloss) {
    Specular specular(traits);
    specular.gloss = gloss;
    specular.writeTo(traits);
    // The second specular takes the color of the first.
    traits.setSecondSpecular(specular.color);
}

bool applyReflection(const HvAssetPtr& asset, Traits& traits) {
    double direct = 0, glossiness = 0;
    const bool hasDirect = HvGenericAppearanceSchemaReflectivity(asset).getDirect(direct) == eOk;
    const bool hasGlossiness = HvGenericAppearanceSchemaDiffuse(asset).getGlossiness(glossiness) == eOk;
    // The cube darkens weak reflections: 0.5 becomes 0.125, while 1 stays 1.
    if (hasDirect) traits.setReflectivity(direct * direct * direct);
    if (hasGlossiness && direct > 0) {
        setGloss(traits, std::sqrt(direct) * (1 - std::pow(std::min(glossiness, kMostGlossiness), 4)));
    } else {
        // Also reached when nothing was found, since both numbers start at 0. The second specular
        // thus turns black even when the result is false.
        traits.setSecondSpecular(kBlack);
    }
    return hasDirect || hasGlossiness;
}

}  // namespace

// Applies what the schema's typed helpers find on top of the tint. The tint does not count as
// found, so an asset with nothing but a tint gives eNotApplicable, and applyToTraits can then try
// the values by name.
HvResult HvMaterialAssetImpl::applyGeneric(HvRxObject* material, Traits& traits) {
    applyTint(material, traits);
    bool found = applyReflection(m_asset, traits);
    // Joined by |= and not by ||, which would skip the remaining steps after the first success.
    found |= applyGenericTransparency(material, traits);
    found |= ifFound(m_asset, &HvGenericAppearanceSchemaDiffuse::getImageFade,
                     [&](double fade) { setImageFade(traits, fade); });
    found |= ifFound(m_asset, &HvGenericAppearanceSchemaSelfIllumination::getLuminance,
                     [&](double luminance) { traits.setSelfIllumination(luminance); });
    found |= ifFound(m_asset, &HvGenericAppearanceSchemaCutouts::getCutoutMap, [&](const HvAssetPtr& texture) {
        // A cutout whose file is missing leaves the old one in place, though the property still
        // counts as found.
        if (HvGiMaterialMap cutout; mapOf(texture, material, cutout) == eOk) traits.setCutout(cutout);
    });
    return found ? eOk : eNotApplicable;
}

bool HvMaterialAssetImpl::applyGenericTransparency(HvRxObject* material, Traits& traits) {
    using Transparency = HvGenericAppearanceSchemaTransparency;
    // One copy gathers both the fraction and the map and is written once at the end. Translucence
    // and refraction go to the traits directly in between, as they are not part of this copy.
    Opacity opacity(traits);
    bool found = ifFound(m_asset, &Transparency::getAmount,
                         [&](double amount) { opacity.fraction = amount > 0 ? 0.95 - 0.85 * amount : 1; });
    found |= ifFound(m_asset, &Transparency::getTranslucency, [&](double weight) { traits.setTranslucence(weight); });
    found |= ifFound(m_asset, &Transparency::getRefraction, [&](double index) { setRefractionIndex(traits, index); });
    found |= ifFound(m_asset, &Transparency::getTransparencyMap, [&](const HvAssetPtr& texture) {
        double fade = 0;
        Transparency(m_asset).getImageFade(fade);
        // Maps a fade from 0 to 1 into 0.01 to 0.99, so 0.5 stays 0.5. It must follow mapOf, which
        // replaces the whole map with its blend factor.
        if (mapOf(texture, material, opacity.map) == eOk && fade > 0) opacity.map.setBlendFactor(0.98 * fade + 0.01);
    });
    opacity.writeTo(traits);
    return found;
}

// Fallback for assets whose generic values are reached by property name: textures come from the
// property's connected assets or the texture parser, numbers from the implementation file.
HvResult HvMaterialAssetImpl::applyGenericByName(HvRxObject* material, Traits& traits) {
    applyTint(material, traits);
    bool found = false;
    if (HvGiMaterialMap cutout; mapOfProperty(L"generic_cutout_opacity", material, cutout) == eOk) {
        cutout.mapper().secondMapping = true;
        traits.setCutout(cutout);
        found = true;
    }
    // The copy is written back on success alone, so a missing texture leaves the channel
    // untouched.
    if (Diffuse diffuse(traits); mapOfProperty(L"generic_diffuse", material, diffuse.map) == eOk) {
        diffuse.writeTo(traits);
        found = true;
    }
    // After the textures, so that the new diffuse map gets the image fade.
    if (const ParserPtr values = parser(material)) found |= applyValuesByName(*values, material, traits);
    return found ? eOk : eNotApplicable;
}

bool HvMaterialAssetImpl::applyValuesByName(const HvAssetXMLParser& values, HvRxObject* material, Traits& traits) {
    bool found = false;
    double value = 0;
    // Reads into the shared `value` and notes the success. Each use must therefore come right
    // after its own call, before the next one overwrites the number.
    const auto has = [&](const wchar_t* name) {
        const bool isThere = values.getValueFor(name, value);
        found |= isThere;
        return isThere;
    };
    if (has(L"generic_diffuse_image_fade")) setImageFade(traits, value);
    if (has(L"generic_glossiness")) setGloss(traits, std::min(value, kMostGlossiness));
    if (has(L"generic_refraction_translucency_weight")) traits.setTranslucence(value);
    if (has(L"generic_refraction_index")) setRefractionIndex(traits, value);
    // Taken as it is, while applyReflection cubes its direct reflectivity.
    if (has(L"generic_reflectivity_at_0deg")) traits.setReflectivity(value);
    if (has(L"generic_self_illum_luminance")) traits.setSelfIllumination(value);
    if (HvGiMaterialMap map;
        has(L"generic_transparency") && mapOfProperty(L"generic_transparency", material, map) == eOk) {
        // Transparency is turned round into opacity with a floor: 0.3 gives 0.7, and 0.95 gives
        // 0.1.
        traits.setOpacity(std::max(1 - value, 0.1), map);
    }
    return found;
}

}  // namespace lustrine
