/*
 * Converts an appearance asset into material traits, choosing the steps by the asset's schema.
 * Most of the work shared here is the tint: it finds the diffuse texture, picks a tint color, adds
 * the relief and writes the channels back. Values come from the schema helpers or from parsers
 * over the implementation file, and textures become maps through mapOf. The schema and both
 * parsers are found on first use and cached under one lock.
 */
#include "conversion/HvMaterialAssetImpl.h"

#include <lustrine/appearance/HvAppearanceSchemaHelper.h>
#include <lustrine/asset/HvAssetAccessorImpl.h>

#include "conversion/BitmapMap.h"
#include "conversion/FileSearch.h"

namespace lustrine {
namespace {

using enum HvMaterial::PredefinedAppearanceAsset;

// Each schema has its own scale for the amount of relief.
double reliefDivisor(SchemaType schema) {
    // Used as 0.5 - amount / divisor: an amount of 1 gives a blend of 0 for ceramic, 0.25 for
    // stone and 0.495 for a schema not listed.
    switch (schema) {
        case kCeramic: return 2;
        case kConcrete:
        case kMasonryCMU:
        case kMetal:
        case kPlasticVinyl:
        case kSolidGlass:
        case kStone: return 4;
        case kHardwood: return 20;
        default: return 200;
    }
}

}  // namespace

SchemaType HvMaterialAssetImpl::schemaType() {
    const std::lock_guard guard(m_lock);
    // A lookup result below kNone is raised to kNone, which also means "not looked up yet", so an
    // unknown schema is looked up again at each call.
    if (m_schemaType == kNone)
        m_schemaType = std::max(schemaTypeNamed(m_asset->getSchemaName(), LetterCase::kExact), kNone);
    return m_schemaType;
}

HvResult HvMaterialAssetImpl::applyToTraits(HvRxObject* material, Traits& traits) {
    switch (schemaType()) {
        case kCeramic: return applyCeramic(material, traits);
        case kGeneric: return applyGeneric(material, traits);
        case kGlazing: return applyGlazing(material, traits);
        case kMetal: return applyMetal(material, traits);
        case kMetallicPaint: return applyMetallicPaint(material, traits);
        case kMirror: return applyMirror(material, traits);
        case kPlasticVinyl: return applyPlastic(material, traits);
        case kSolidGlass: return applySolidGlass(material, traits);
        case kWallPaint: return applyWallPaint(material, traits);
        case kWater: return applyWater(material, traits);
        case kConcrete:
        case kHardwood:
        case kMasonryCMU:
        case kStone: return applyTint(material, traits);
        default:
            // The order matters: values by name are tried when the typed helpers found nothing,
            // and a bare tint is the last resort.
            if (applyGeneric(material, traits) == eOk || applyGenericByName(material, traits) == eOk) return eOk;
            return applyTint(material, traits);
    }
}

HvResult HvMaterialAssetImpl::applyTint(HvRxObject* material, Traits& traits) {
    const ParserPtr values = parser(material);
    // Without an implementation file nothing is changed, not even the flags.
    if (!values) return eNothingToApply;

    Diffuse diffuse(traits);
    HvAssetPtr texture;
    HvResult textured = HvAppearanceSchemaHelper(m_asset).getTextureAsset(texture);
    if (textured == eOk) textured = mapOf(texture, material, diffuse.map);
    // A texture that is named but not found turns the color black, except in a generic material.
    // Other failures, such as having no texture, keep the color already in the traits.
    if (textured == eFileNotFound && schemaType() != kGeneric) diffuse.color = kBlack;

    // The tint of hardwood is a stain on its texture.
    const std::optional<HvCmEntityColor> tint = tintColor(*values);
    if (tint && (textured == eOk || schemaType() != kHardwood)) traits.setTint(overriding(*tint));

    applyRelief(material, traits);
    setFlags(traits, Traits::kUseSpecular | Traits::kUseReflection | Traits::kUseTint);
    // The copy read at the top is written here, and the ambient color follows it, black included.
    diffuse.writeTo(traits);
    traits.setAmbient(diffuse.color);
    return eOk;
}

std::optional<HvCmEntityColor> HvMaterialAssetImpl::tintColor(const HvAssetXMLParser& values) const {
    const HvAppearanceSchemaBaseHelper helper(m_asset);
    HvCmEntityColor color = kBlack.color;
    bool hasCommonTint = false;
    // The file goes first. The asset's own toggle is asked only if the file lacks one, and the
    // file's color counts only if its toggle was found.
    const bool isParsed = values.getValueFor(L"common_Tint_toggle", hasCommonTint);
    if (!isParsed) helper.getCommonTintEnabled(hasCommonTint);
    if (hasCommonTint && !(isParsed && values.getValueFor(L"common_Tint_color", color)))
        helper.getCommonTintColor(color);

    bool hasSchemaTint = false;
    helper.getSchemaTintEnabled(hasSchemaTint);
    // Runs last so that the schema's own tint replaces the common one when both are on.
    if (hasSchemaTint) helper.getSchemaTintColor(color);
    return hasCommonTint || hasSchemaTint ? std::optional(color) : std::nullopt;
}

void HvMaterialAssetImpl::applyRelief(HvRxObject* material, Traits& traits) {
    const HvAppearanceSchemaHelper helper(m_asset);
    HvGiMaterialMap bump;
    // Starts from the current bump, so that it survives when there is no relief texture; the flag
    // is then switched off.
    traits.bump(bump);
    HvAssetPtr texture;
    helper.getReliefTextureAsset(texture);
    setFlags(traits, Traits::kUseBump, mapOf(texture, material, bump) == eOk);
    if (double amount = 0; helper.getReliefBumpAmount(amount) == eOk) {
        // After mapOf, which would have replaced the blend factor along with the map.
        bump.setBlendFactor(0.5 - amount / reliefDivisor(schemaType()));
    }
    traits.setBump(bump);
}

HvResult HvMaterialAssetImpl::mapOf(const HvAssetPtr& texture, HvRxObject* material, HvGiMaterialMap& map) const {
    // Built apart from `map` and copied over whole on success. The caller's map is thus either
    // untouched or entirely new, blend factor included.
    HvGiMaterialMap built;
    const HvResult result = fillMap(texture, m_host, material, built);
    if (result == eOk) map = built;
    return result;
}

HvResult HvMaterialAssetImpl::mapOfProperty(const HvString& name, HvRxObject* material, HvGiMaterialMap& map) {
    HvAPropertyPtr property;
    if (!m_asset->getProperties()->findProperty(name, property)) return eNoTexture;
    // Assets connected to the property come first; the texture parser is asked only when there are
    // none, not when they fail to give a map.
    HvArray<HvRxObjectPtr> candidates = property->getAConnected();
    if (candidates.empty()) {
        const ParserPtr textures = textureParser(material);
        if (HvRxObjectPtr object; textures && textures->getValueFor(name, object)) candidates.append(object);
    }
    for (const HvRxObjectPtr& candidate : candidates) {
        // The first candidate with a usable bitmap wins, and why the others failed is not
        // reported.
        if (mapOf(HvAsset::cast(candidate), material, map) == eOk) return eOk;
    }
    return eNoTexture;
}

HvMaterialAssetImpl::ParserPtr HvMaterialAssetImpl::parser(HvRxObject* material) {
    const std::lock_guard guard(m_lock);
    // A missing file leaves the pointer null, so the search is repeated at the next call. Once
    // found, the parser is kept whatever material is passed later. The helpers called here do not
    // take the lock themselves.
    if (!m_parser) m_parser = parserOver(findImplementationFile(implementationName(), m_host, material));
    return m_parser;
}

HvMaterialAssetImpl::ParserPtr HvMaterialAssetImpl::textureParser(HvRxObject* material) {
    const std::lock_guard guard(m_lock);
    // Kept apart from the other parser because the file is sought differently: by its bare name
    // through the host, not in the folder from the environment.
    if (!m_textureParser) m_textureParser = parserOver(m_host.findFile(implementationName(), material));
    return m_textureParser;
}

HvString HvMaterialAssetImpl::implementationName() const {
    HvString name;
    m_asset->getProperties()->getString(L"ImplementationGeneric", name);
    return name;
}

HvMaterialAssetImpl::ParserPtr HvMaterialAssetImpl::parserOver(const HvString& path) const {
    // Null stands for "no file", which the callers test before use.
    return path.empty() ? nullptr : std::make_shared<HvAssetXMLParser>(path, HvMaterial::getAssetAccessor(m_asset));
}

}  // namespace lustrine
