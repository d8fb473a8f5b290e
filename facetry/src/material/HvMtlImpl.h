#pragma once

#include <facetry/HvMtl.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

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

    // In the order of their codes; a material has few.
    using TextureMaps = std::vector<std::pair<HvMtlTokens, HvSmartPtr<HvMtlOptionsImpl>>>;

    HvString name() const override { return m_name; }
    HvString folder() const override { return m_folder ? *m_folder : HvString(); }

    double specularExponent() const override { return property(kMtlSpecularExponent); }
    bool hasSpecularExponent() const override { return isGiven(kMtlSpecularExponent); }
    std::uint16_t sharpness() const override { return static_cast<std::uint16_t>(property(kMtlSharpness, 60)); }
    bool hasSharpness() const override { return isGiven(kMtlSharpness); }
    bool antiAliasing() const override { return property(kMtlAntiAliasing) != 0; }
    bool hasAntiAliasing() const override { return isGiven(kMtlAntiAliasing); }
    double opticalDensity() const override { return property(kMtlOpticalDensity); }
    bool hasOpticalDensity() const override { return isGiven(kMtlOpticalDensity); }
    double dissolve() const override { return property(kMtlDissolve, 1); }
    bool hasDissolve() const override { return isGiven(kMtlDissolve); }
    bool dissolveHalo() const override { return property(kMtlDissolveHalo) != 0; }
    bool hasDissolveHalo() const override { return isGiven(kMtlDissolveHalo); }
    double transparency() const override { return property(kMtlTransparency); }
    bool hasTransparency() const override { return isGiven(kMtlTransparency); }
    double opacity() const override { return hasTransparency() ? 1 - transparency() : dissolve(); }
    bool hasOpacity() const override { return hasDissolve() || hasTransparency(); }
    std::uint8_t illumination() const override { return static_cast<std::uint8_t>(property(kMtlIllumination)); }
    bool hasIllumination() const override { return isGiven(kMtlIllumination); }

    HvMtlColorKind ambientColor(double& r, double& g, double& b, HvString& file, double& factor) const override;
    HvMtlColorKind diffuseColor(double& r, double& g, double& b, HvString& file, double& factor) const override;
    HvMtlColorKind specularColor(double& r, double& g, double& b, HvString& file, double& factor) const override;
    HvMtlColorKind transmissionFilter(double& r, double& g, double& b, HvString& file, double& factor) const override;
    HvMtlOptionsPtr textureMap(HvMtlTokens code) const override;

    // The materials of one file share its folder; an empty pointer is no folder.
    void setFolderAndName(const HvString& name, std::shared_ptr<const HvString> folder);

    // The value fits the type that its getter returns. A code that is no scalar property is not stored.
    void setProperty(HvMtlTokens code, double value);

    // The code is one of kMtlAmbient to kMtlTransmissionFilter.
    MtlColor color(HvMtlTokens code) const;
    void setColor(HvMtlTokens code, const MtlColor& color);

    const TextureMaps& textureMaps() const { return m_textureMaps; }
    void setTextureMap(HvMtlTokens code, HvMtlOptionsImpl& options);

private:
    static constexpr std::size_t kColors = kMtlTransmissionFilter - kMtlAmbient + 1;

    // What few colours have: a spectral file and its factor.
    struct Spectra {
        std::array<HvString, kColors> files;
        std::array<double, kColors> factors{};
    };

    double property(HvMtlTokens code, double whenAbsent = 0) const;
    bool isGiven(HvMtlTokens code) const;
    HvMtlColorKind getColor(HvMtlTokens code, double& r, double& g, double& b, HvString& file, double& factor) const;

    std::shared_ptr<const HvString> m_folder;
    HvString m_name;
    std::array<double, 4> m_reals{};  // Ns, Ni, Tr and d
    std::uint16_t m_sharpness = 0;
    std::uint8_t m_illumination = 0;
    std::uint8_t m_switches = 0;          // a bit for the halo and one for anti-aliasing
    std::uint16_t m_givenProperties = 0;  // a bit for each property code
    std::array<HvMtlColorKind, kColors> m_colorKinds{};
    std::array<std::array<double, 3>, kColors> m_colorComponents = {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
    std::unique_ptr<Spectra> m_spectra;  // made for the first colour that has one
    TextureMaps m_textureMaps;
};

using HvMtlImplPtr = HvSmartPtr<HvMtlImpl>;

}  // namespace Facetry
