#pragma once

#include <facetry/HvMtl.h>

#include <memory>

#include "material/HvMtlOptionsImpl.h"
#include "material/MaterialStore.h"

namespace Facetry {

// A view of one material of a store. One made by createObject has a store of its own.
class HvMtlImpl : public HvMtl {
public:
    HVRX_DECLARE_MEMBERS(HvMtlImpl);

    ~HvMtlImpl() override;

    HvString name() const override { return store().name(m_id); }
    HvString folder() const override { return store().folder(m_id); }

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

    // The value fits the type that its getter returns. False, storing nothing, for a code that is no scalar property
    // and for the halo of d, which nothing records.
    bool setProperty(HvMtlTokens code, double value) { return store().setProperty(m_id, code, value); }

    // The code is one of kMtlAmbient to kMtlTransmissionFilter.
    MtlColor color(HvMtlTokens code) const { return store().color(m_id, code); }
    void setColor(HvMtlTokens code, const MtlColor& color) { store().setColor(m_id, code, color); }

    // The material takes the options as they are. One of another store is copied; one that has a store of its own
    // views the material's copy from then on, so that what is changed through it is the material's.
    void setTextureMap(HvMtlTokens code, HvMtlOptionsImpl& options);

    MaterialStore& store() const;
    MaterialId id() const { return m_id; }

    void bind(std::shared_ptr<MaterialStore> store, MaterialId material);

private:
    double property(HvMtlTokens code, double whenAbsent = 0) const { return store().property(m_id, code, whenAbsent); }
    bool isGiven(HvMtlTokens code) const { return store().isGiven(m_id, code); }
    HvMtlColorKind getColor(HvMtlTokens code, double& r, double& g, double& b, HvString& file, double& factor) const;

    mutable std::shared_ptr<MaterialStore> m_store;
    mutable MaterialId m_id = 0;
};

using HvMtlImplPtr = HvSmartPtr<HvMtlImpl>;

}  // namespace Facetry
