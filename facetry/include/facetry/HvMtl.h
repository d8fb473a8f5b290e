#pragma once

#include <facetry/HvMtlOptions.h>

namespace Facetry {

// The statements of an MTL file. The same codes name a material's properties, colours and maps.
enum HvMtlTokens : std::int32_t {
    kMtlNew = 0,
    kMtlSpecularExponent = 1,
    kMtlOpticalDensity = 2,
    kMtlTransparency = 3,
    kMtlIllumination = 4,
    kMtlSharpness = 5,
    kMtlDissolve = 6,
    kMtlAmbient = 7,
    kMtlDiffuse = 8,
    kMtlSpecular = 9,
    kMtlTransmissionFilter = 10,
    kMtlAmbientMap = 20,
    kMtlDiffuseMap = 21,
    kMtlSpecularMap = 22,
    kMtlDissolveMap = 23,
    kMtlSpecularExponentMap = 24,
    kMtlDecalMap = 25,
    kMtlDisplacementMap = 26,
    kMtlBumpMap = 27,
    kMtlReflectionMap = 28,
    kMtlDissolveHalo = 29,
    kMtlAntiAliasing = 30,
    kMtlUnknown = 31,
};

enum HvMtlColorKind : std::uint32_t { kColorNotGiven = 0, kColorRgb = 1, kColorSpectral = 2, kColorXyz = 3 };

// A material of an MTL library. A property that was not given reads as 0 or false, unless noted.
class FACETRY_EXPORT HvMtl : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvMtl);

    virtual HvString name() const = 0;

    // The folder of the file that defined the material, with its last '/'.
    virtual HvString folder() const = 0;

    virtual double specularExponent() const = 0;
    virtual bool hasSpecularExponent() const = 0;
    virtual std::uint16_t sharpness() const = 0;  // 60 when not given
    virtual bool hasSharpness() const = 0;
    virtual bool antiAliasing() const = 0;
    virtual bool hasAntiAliasing() const = 0;
    virtual double opticalDensity() const = 0;
    virtual bool hasOpticalDensity() const = 0;
    virtual double dissolve() const = 0;  // 1 when not given
    virtual bool hasDissolve() const = 0;
    virtual bool dissolveHalo() const = 0;  // the reader does not record it
    virtual bool hasDissolveHalo() const = 0;
    virtual double transparency() const = 0;
    virtual bool hasTransparency() const = 0;
    virtual double opacity() const = 0;  // 1 - transparency when that is given, else the dissolve
    virtual bool hasOpacity() const = 0;
    virtual std::uint8_t illumination() const = 0;
    virtual bool hasIllumination() const = 0;

    // Each writes all five values, whatever the kind: the components (1 when not given), the folder followed by the
    // spectral file, and the spectral factor.
    virtual HvMtlColorKind ambientColor(double& r, double& g, double& b, HvString& file, double& factor) const = 0;
    virtual HvMtlColorKind diffuseColor(double& r, double& g, double& b, HvString& file, double& factor) const = 0;
    virtual HvMtlColorKind specularColor(double& r, double& g, double& b, HvString& file, double& factor) const = 0;
    virtual HvMtlColorKind transmissionFilter(double& r, double& g, double& b, HvString& file,
                                              double& factor) const = 0;

    // Empty when the material has no such map.
    virtual HvMtlOptionsPtr textureMap(HvMtlTokens code) const = 0;
};

using HvMtlPtr = HvSmartPtr<HvMtl>;

}  // namespace Facetry
