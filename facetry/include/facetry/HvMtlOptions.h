#pragma once

#include <facetry/Export.h>
#include <root/HvVariant.h>

namespace Facetry {

// The options of a texture map. Their values are doubles unless noted.
enum HvMtlOptVal : std::int32_t {
    kOptBumpMultiplier = 1,   // -bm
    kOptClamp = 2,            // -clamp, a bool
    kOptBlendU = 3,           // -blendu, a bool
    kOptBlendV = 4,           // -blendv, a bool
    kOptColorCorrection = 5,  // -cc, a bool
    kOptChannel = 6,          // -imfchan, a text of one character
    kOptBase = 7,             // -mm
    kOptGain = 8,
    kOptOffsetU = 9,  // -o
    kOptOffsetV = 10,
    kOptOffsetW = 11,
    kOptScaleU = 12,  // -s
    kOptScaleV = 13,
    kOptScaleW = 14,
    kOptTurbulenceU = 15,  // -t
    kOptTurbulenceV = 16,
    kOptTurbulenceW = 17,
    kOptResolution = 18,  // -texres, a 32-bit integer
    kOptType = 19,        // -type, a 32-bit integer; a word reads as 0
    kOptBoost = 20,       // -boost
    kOptFileName = 21,    // a text with '/' separators, without the material's folder
};

// One texture map of a material.
class FACETRY_EXPORT HvMtlOptions : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvMtlOptions);

    // Void when the option was not given: no defaults are filled in.
    virtual HvVariant option(HvMtlOptVal number) const = 0;
};

using HvMtlOptionsPtr = HvSmartPtr<HvMtlOptions>;

}  // namespace Facetry
