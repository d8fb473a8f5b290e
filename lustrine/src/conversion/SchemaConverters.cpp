// The converters of the material schemas that need more than the tint. A choice of unknown number changes nothing.
#include <lustrine/HvAppearanceSchemas.h>

#include "appearance/PredefinedColors.h"
#include "asset/ColorValue.h"
#include "conversion/BitmapMap.h"
#include "conversion/HvMaterialAssetImpl.h"

namespace lustrine {
namespace {

using namespace HvMaterial;

constexpr double kPercent = 100;

template <class Scale>
HvGiMaterialColor withEachComponent(const HvCmEntityColor& color, Scale scale) {
    return overriding({truncatedToByte(scale(color.red())), truncatedToByte(scale(color.green())),
                       truncatedToByte(scale(color.blue()))});
}

void setGlassGloss(Traits& traits, double reflectance, double mostReflectance) {
    Specular specular(traits);
    specular.gloss = 1 - (std::min(reflectance, mostReflectance) + 0.01);
    specular.writeTo(traits);
}

void setOpacityFraction(Traits& traits, double fraction) { traits.setOpacity(fraction, Opacity(traits).map); }

void applyMetalFinish(MetalFinishType finish, Traits& traits) {
    Specular specular(traits);
    switch (finish) {
        case MetalFinishType::kLowGloss: specular.gloss = 0.3; break;
        case MetalFinishType::kHighGloss: specular.gloss = 0.99; break;
        case MetalFinishType::kNoGloss: specular.gloss = 0; break;
        case MetalFinishType::kUnreflective:
            specular.gloss = 0;
            setFlags(traits, Traits::kUseReflection, false);
            traits.setReflectivity(0);
            traits.setReflectionGloss(0);
            break;
    }
    specular.color = std::abs(specular.gloss) > gTol ? kWhite : kBlack;
    specular.writeTo(traits);
    traits.setSecondSpecular(specular.color);
    setFlags(traits, Traits::kUseSpecular);
}

void applyPlasticFinish(const HvPlasticAppearanceSchema& plastic, Traits& traits) {
    Specular specular(traits);
    specular.color = kWhite;
    const auto set = [&](double gloss, double reflectivity) {
        specular.gloss = gloss;
        traits.setReflectivity(reflectivity);
    };
    if (PlasticFinishType finish{}; plastic.getFinishType(finish) == eOk) {
        if (finish == PlasticFinishType::kHighGloss) set(0.5, 0.1);
        if (finish == PlasticFinishType::kLowGloss) set(0.25, 0.05);
        if (finish == PlasticFinishType::kNoGloss) {
            set(0, 0);
            specular.color = kBlack;
        }
    }
    specular.writeTo(traits);
    setFlags(traits, Traits::kUseSpecular);
}

}  // namespace

HvResult HvMaterialAssetImpl::applyCeramic(HvRxObject* material, Traits& traits) {
    applyTint(material, traits);
    const HvCeramicAppearanceSchema ceramic(m_asset);
    if (CeramicType type{}; ceramic.getCeramicType(type) == eOk) {
        if (type == CeramicType::kReflective) traits.setReflectivity(0.1);
        if (type == CeramicType::kUnreflective) traits.setReflectivity(0);
    }
    Specular specular(traits);
    specular.color = Diffuse(traits).color;
    if (CeramicFinishType finish{}; ceramic.getFinish(finish) == eOk) {
        switch (finish) {
            case CeramicFinishType::kWhiteHighlight:
                specular.color = kWhite;
                specular.gloss = 0.7;
                break;
            case CeramicFinishType::kSharpHighlight: specular.gloss = 0.95; break;
            case CeramicFinishType::kNoHighlight:
                specular.color = kBlack;
                traits.setSecondSpecular(kBlack);
                break;
        }
    }
    specular.writeTo(traits);
    return eOk;
}

HvResult HvMaterialAssetImpl::applyGlazing(HvRxObject* material, Traits& traits) {
    applyTint(material, traits);
    const HvGlazingAppearanceSchema glazing(m_asset);
    Diffuse diffuse(traits);
    if (GlassColor glass{}; glazing.getColor(glass) == eOk) {
        if (glass != GlassColor::kCustom) {
            diffuse.color.color = glassColorTable(glass);
        } else if (HvAssetPtr texture; glazing.getCustomColorMap(texture) == eOk) {
            mapOf(texture, material, diffuse.map);
        }
    }
    double reflectance = 0;
    std::int32_t sheets = 1;
    glazing.getReflectance(reflectance);
    glazing.getSheetsOfGlass(sheets);

    const double factor = (1 - 0.45 * reflectance) * (sheets > 1 && reflectance < 1 ? 1.5 / sheets : 1);
    diffuse.color = withEachComponent(diffuse.color.color, [&](double v) { return v * (v / kFullIntensity) * factor; });
    diffuse.writeTo(traits);
    traits.setGlassReflectance(reflectance * kPercent);
    setOpacityFraction(traits, std::clamp(reflectance - 0.05 + 0.05 * sheets, 0.35, 1.0));
    setGlassGloss(traits, reflectance, 0.95);
    return eOk;
}

HvResult HvMaterialAssetImpl::applyMetal(HvRxObject* material, Traits& traits) {
    applyTint(material, traits);
    if (MetalFinishType finish{}; HvMetalAppearanceSchema(m_asset).getFinishType(finish) == eOk) {
        applyMetalFinish(finish, traits);
    }
    traits.setIlluminationModel(Traits::kMetal);

    HvAssetPtr perforation;
    HvMetalAppearanceSchemaCutouts(m_asset).getCutoutMap(perforation);
    HvGiMaterialMap cutout;
    traits.cutout(cutout);
    if (fillMap(perforation, m_host, material, cutout) == eOk) {
        cutout.mapper().secondMapping = true;
        traits.setCutout(cutout);
        setFlags(traits, Traits::kUseCutout);
    }
    return eOk;
}

HvResult HvMaterialAssetImpl::applyMetallicPaint(HvRxObject* material, Traits& traits) {
    applyTint(material, traits);
    Specular specular(traits);
    specular.color = Diffuse(traits).color;
    specular.writeTo(traits);
    return eOk;
}

HvResult HvMaterialAssetImpl::applyMirror(HvRxObject* material, Traits& traits) {
    traits.setReflectivity(1);
    return applyTint(material, traits);
}

HvResult HvMaterialAssetImpl::applyPlastic(HvRxObject* material, Traits& traits) {
    constexpr std::int32_t kPatternMethod = 1;
    applyTint(material, traits);
    const HvPlasticAppearanceSchema plastic(m_asset);
    if (PlasticType type{}; plastic.getPlasticType(type) == eOk && type == PlasticType::kTransparent) {
        traits.setOpacity(0.65, HvGiMaterialMap());
    }
    applyPlasticFinish(plastic, traits);

    const HvPlasticAppearanceSchemaFinishBumps bumps(m_asset);
    HvAssetPtr texture;
    double height = 0;
    bumps.getPatternMap(texture);
    bumps.getHeight(height);
    HvGiMaterialMap pattern;
    const bool hasPattern = mapOf(texture, material, pattern) == eOk;
    if (hasPattern) traits.setPatternBump(pattern, kPatternMethod, height);
    setFlags(traits, Traits::kUsePatternBump, hasPattern);
    return eOk;
}

HvResult HvMaterialAssetImpl::applySolidGlass(HvRxObject* material, Traits& traits) {
    applyTint(material, traits);
    Diffuse diffuse(traits);
    if (double reflectance = 0; HvSolidGlassAppearanceSchema(m_asset).getReflectance(reflectance) == eOk) {
        traits.setGlassReflectance(reflectance * kPercent);
        traits.setReflectivity(reflectance * kPercent);
        setOpacityFraction(traits, std::min(0.9 * reflectance + 0.1, 0.99));
        setGlassGloss(traits, reflectance, 0.99);
        diffuse.color = withEachComponent(diffuse.color.color, [&](double v) { return v * (1 - reflectance); });
    }
    diffuse.writeTo(traits);
    traits.setAmbient(diffuse.color);
    return eOk;
}

HvResult HvMaterialAssetImpl::applyWallPaint(HvRxObject* material, Traits& traits) {
    applyTint(material, traits);
    const HvWallPaintAppearanceSchema paint(m_asset);
    if (WallPaintApplicationType application{}; paint.getApplicationType(application) == eOk) {
        if (application == WallPaintApplicationType::kSmooth) traits.setReflectivity(0.15);
        if (application == WallPaintApplicationType::kMedium) traits.setReflectivity(0.125);
        if (application == WallPaintApplicationType::kRough) traits.setReflectivity(0.1);
    }
    Specular specular(traits);
    specular.color.method = HvGiMaterialColor::kScaled;
    if (WallPaintFinishType finish{}; paint.getFinishType(finish) == eOk) {
        using enum WallPaintFinishType;
        if (finish == kNoGloss) {
            specular.color = kBlack;
            traits.setSecondSpecular(kBlack);
            finish = kLowestGloss;
        }
        if (finish >= kLowestGloss && finish <= kHighestGloss) {
            specular.color.factor = specular.gloss = static_cast<int>(finish) / 10.0;
        }
    }
    specular.writeTo(traits);
    return eOk;
}

HvResult HvMaterialAssetImpl::applyWater(HvRxObject* material, Traits& traits) {
    const HvResult result = applyTint(material, traits);
    if (result == eOk) setOpacityFraction(traits, 0.22);
    return result;
}

}  // namespace lustrine
