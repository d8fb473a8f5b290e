// The channels of material traits as values, to be read, changed and written back.
#pragma once

#include <gi/HvGiMaterialTraits.h>

namespace lustrine {

using Traits = HvGiMaterialTraitsData;

// The factor 1 leaves the given color at full strength.
constexpr HvGiMaterialColor overriding(const HvCmEntityColor& color) {
    return {HvGiMaterialColor::kOverride, 1, color};
}

constexpr HvGiMaterialColor kBlack = overriding({0, 0, 0});
constexpr HvGiMaterialColor kWhite = overriding({255, 255, 255});

// The gloss of a generic material stays below that of a perfect mirror.
constexpr double kMostGlossiness = 0.999;

// The traits set color and map together, so changing one means reading both first. Changes reach
// the traits at writeTo, which also overwrites whatever was set in this channel since the read.
struct Diffuse {
    HvGiMaterialColor color;
    HvGiMaterialMap map;

    explicit Diffuse(const Traits& traits) { traits.diffuse(color, map); }
    void writeTo(Traits& traits) const { traits.setDiffuse(color, map); }
};

struct Specular {
    HvGiMaterialColor color;
    HvGiMaterialMap map;
    // Written back with color and map, so a caller that changes the gloss keeps both.
    double gloss = 0;

    explicit Specular(const Traits& traits) { traits.specular(color, map, gloss); }
    void writeTo(Traits& traits) const { traits.setSpecular(color, map, gloss); }
};

struct Opacity {
    double fraction = 1;
    HvGiMaterialMap map;

    explicit Opacity(const Traits& traits) { traits.opacity(fraction, map); }
    void writeTo(Traits& traits) const { traits.setOpacity(fraction, map); }
};

// Reads the channel first because the setter also takes the map, which would otherwise be lost.
inline void setRefractionIndex(Traits& traits, double index) {
    double previous = 0;
    HvGiMaterialMap map;
    traits.refraction(previous, map);
    traits.setRefraction(index, map);
}

inline void setFlags(Traits& traits, std::uint32_t flags, bool on = true) {
    // Other flags keep their state: switching 0001 off in 0101 leaves 0100.
    traits.setChannelFlags(on ? traits.channelFlags() | flags : traits.channelFlags() & ~flags);
}

}  // namespace lustrine
