#pragma once

#include <facetry/HvMtl.h>

#include <array>
#include <map>

#include "material/HvMtlOptionsImpl.h"

namespace Facetry {

struct MtlColor {
    HvMtlColorKind kind = kColorNotGiven;
    std::array<double, 3> components = {1, 1, 1};
    HvString spectralFile{};
    double spectralFactor = 0;
};

class HvMtlImpl : public HvMtl {
public:
    HVRX_DECLARE_MEMBERS(HvMtlImpl);

    using TextureMaps = std::map<HvMtlTokens, HvSmartPtr<HvMtlOptionsImpl>>;

    HvString name() const override { return m_name; }
    HvString folder() const override { return m_folder; }

    double specularExponent() const override { return property(kMtlSpecularExponent); }
    bool hasSpecularExponent() const override { return m_properties.contains(kMtlSpecularExponent); }
    std::uint16_t sharpness() const override { return static_cast<std::uint16_t>(property(kMtlSharpness, 60)); }
    bool hasSharpness() const override { return m_properties.contains(kMtlSharpness); }
    bool antiAliasing() const override { return property(kMtlAntiAliasing) != 0; }
    bool hasAntiAliasing() const override { return m_properties.contains(kMtlAntiAliasing); }
    double opticalDensity() const override { return property(kMtlOpticalDensity); }
    bool hasOpticalDensity() const override { return m_properties.contains(kMtlOpticalDensity); }
    double dissolve() const override { return property(kMtlDissolve, 1); }
    bool hasDissolve() const override { return m_properties.contains(kMtlDissolve); }
    bool dissolveHalo() const override { return property(kMtlDissolveHalo) != 0; }
    bool hasDissolveHalo() const override { return m_properties.contains(kMtlDissolveHalo); }
    double transparency() const override { return property(kMtlTransparency); }
    bool hasTransparency() const override { return m_properties.contains(kMtlTransparency); }
    double opacity() const override { return hasTransparency() ? 1 - transparency() : dissolve(); }
    bool hasOpacity() const override { return hasDissolve() || hasTransparency(); }
    std::uint8_t illumination() const override { return static_cast<std::uint8_t>(property(kMtlIllumination)); }
    bool hasIllumination() const override { return m_properties.contains(kMtlIllumination); }

    HvMtlColorKind ambientColor(double& r, double& g, double& b, HvString& file, double& factor) const override;
    HvMtlColorKind diffuseColor(double& r, double& g, double& b, HvString& file, double& factor) const override;
    HvMtlColorKind specularColor(double& r, double& g, double& b, HvString& file, double& factor) const override;
    HvMtlColorKind transmissionFilter(double& r, double& g, double& b, HvString& file, double& factor) const override;
    HvMtlOptionsPtr textureMap(HvMtlTokens code) const override;

    void setFolderAndName(const HvString& name, const HvString& folder);

    // The value fits the type that its getter returns.
    void setProperty(HvMtlTokens code, double value) { m_properties[code] = value; }

    // The code is one of kMtlAmbient to kMtlTransmissionFilter.
    const MtlColor& color(HvMtlTokens code) const { return m_colors.at(code - kMtlAmbient); }
    void setColor(HvMtlTokens code, const MtlColor& color) { m_colors.at(code - kMtlAmbient) = color; }

    const TextureMaps& textureMaps() const { return m_textureMaps; }
    void setTextureMap(HvMtlTokens code, HvMtlOptionsImpl& options) { m_textureMaps[code] = HvSmartPtr(&options); }

private:
    double property(HvMtlTokens code, double whenAbsent = 0) const;
    HvMtlColorKind getColor(HvMtlTokens code, double& r, double& g, double& b, HvString& file, double& factor) const;

    HvString m_folder;
    HvString m_name;
    std::map<HvMtlTokens, double> m_properties;
    TextureMaps m_textureMaps;
    std::array<MtlColor, kMtlTransmissionFilter - kMtlAmbient + 1> m_colors;
};

using HvMtlImplPtr = HvSmartPtr<HvMtlImpl>;

}  // namespace Facetry
