/*
 * Keeps the look of a material as plain values that can be copied and compared. Values that belong
 * together, such as a colour, its map and a gloss, sit in one tuple: a setter replaces the whole
 * tuple, and the matching getter copies it out into the caller's variables. The channel flags are
 * separate state, so a caller that sets a map must also set its flag if readers are to see the
 * channel as in use. The data class stands apart from the reference-counted object, so a drawing
 * can hand out a pointer to the data while the asset service fills an object.
 */
#pragma once

#include <gi/HvCmEntityColor.h>
#include <gi/HvGiMaterialMap.h>
#include <root/HvRxObject.h>

#include <tuple>

struct HvGiMaterialColor {
    // The colour of the object drawn, this colour in its place, or the object's colour times the factor.
    enum Method : std::int32_t { kInherit = 0, kOverride = 1, kScaled = 2 };

    Method method = kInherit;
    double factor = 1;
    HvCmEntityColor color;

    // Compares every member, whatever the method: two kInherit colours with factors 1 and 0.5 are
    // unequal.
    bool operator==(const HvGiMaterialColor&) const = default;
};

// How a material looks. Every value reads back as it was set: nothing is checked, and no setter touches the flags.
class HvGiMaterialTraitsData {
public:
    using Color = HvGiMaterialColor;
    using Map = HvGiMaterialMap;

    // Each value is a bit of its own, so they combine with |. Emission, opacity and refraction
    // have maps but no flag here.
    enum ChannelFlags : std::uint32_t {
        kUseDiffuse = 0x1,
        kUseSpecular = 0x2,
        kUseReflection = 0x4,
        kUseBump = 0x10,
        kUsePatternBump = 0x40,
        kUseTint = 0x100,
        kUseCutout = 0x400,
    };
    enum IlluminationModel : std::int32_t { kPlastic = 0, kMetal = 1 };

    std::uint32_t channelFlags() const { return m_channelFlags; }
    // Replaces the whole set. To add a channel, pass the old flags too: from the initial 0x1,
    // channelFlags() | kUseBump gives 0x11.
    void setChannelFlags(std::uint32_t flags) { m_channelFlags = flags; }

    void ambient(Color& color) const { color = m_ambient; }
    void setAmbient(const Color& color) { m_ambient = color; }

    // The tie is a tuple of references, so the assignment overwrites both arguments, whatever they
    // held before.
    void diffuse(Color& color, Map& map) const { std::tie(color, map) = m_diffuse; }
    void setDiffuse(const Color& color, const Map& map) { m_diffuse = {color, map}; }

    void specular(Color& color, Map& map, double& gloss) const { std::tie(color, map, gloss) = m_specular; }
    void setSpecular(const Color& color, const Map& map, double gloss) { m_specular = {color, map, gloss}; }

    void secondSpecular(Color& color) const { color = m_secondSpecular; }
    void setSecondSpecular(const Color& color) { m_secondSpecular = color; }

    void emission(Color& color, Map& map) const { std::tie(color, map) = m_emission; }
    void setEmission(const Color& color, const Map& map) { m_emission = {color, map}; }

    void tint(Color& color) const { color = m_tint; }
    void setTint(const Color& color) { m_tint = color; }

    // From 0 to 1, which is opaque.
    void opacity(double& fraction, Map& map) const { std::tie(fraction, map) = m_opacity; }
    void setOpacity(double fraction, const Map& map) { m_opacity = {fraction, map}; }

    void refraction(double& index, Map& map) const { std::tie(index, map) = m_refraction; }
    void setRefraction(double index, const Map& map) { m_refraction = {index, map}; }

    void reflection(Map& map) const { map = m_reflection; }
    void setReflection(const Map& map) { m_reflection = map; }

    void bump(Map& map) const { map = m_bump; }
    void setBump(const Map& map) { m_bump = map; }

    // The relief of the finish, over that of the bump map.
    void patternBump(Map& map, std::int32_t& method, double& height) const {
        // The order must match the tuple's declaration and the setter's braces.
        std::tie(map, method, height) = m_patternBump;
    }
    void setPatternBump(const Map& map, std::int32_t method, double height) { m_patternBump = {map, method, height}; }

    void cutout(Map& map) const { map = m_cutout; }
    void setCutout(const Map& map) { m_cutout = map; }

    double translucence() const { return m_translucence; }
    void setTranslucence(double value) { m_translucence = value; }
    double selfIllumination() const { return m_selfIllumination; }
    void setSelfIllumination(double luminance) { m_selfIllumination = luminance; }
    double reflectivity() const { return m_reflectivity; }
    void setReflectivity(double value) { m_reflectivity = value; }
    double reflectionGloss() const { return m_reflectionGloss; }
    void setReflectionGloss(double value) { m_reflectionGloss = value; }
    double glassReflectance() const { return m_glassReflectance; }
    void setGlassReflectance(double percent) { m_glassReflectance = percent; }
    IlluminationModel illuminationModel() const { return m_illuminationModel; }
    void setIlluminationModel(IlluminationModel model) { m_illuminationModel = model; }

    // Covers the flags and all channels, even those whose flag is off. Doubles are compared
    // exactly, so a NaN makes a material unequal even to its own copy.
    bool operator==(const HvGiMaterialTraitsData&) const = default;

private:
    // Only diffuse is on at first.
    std::uint32_t m_channelFlags = kUseDiffuse;
    Color m_ambient, m_secondSpecular, m_tint;
    std::tuple<Color, Map> m_diffuse, m_emission;
    // Spelled out because a tuple's default constructor would make the gloss 0.
    std::tuple<Color, Map, double> m_specular{Color(), Map(), 0.5};
    // Both numbers start at 1, where a default tuple would give 0, which for opacity means fully
    // transparent.
    std::tuple<double, Map> m_opacity{1, Map()}, m_refraction{1, Map()};
    Map m_reflection, m_bump, m_cutout;
    // Starts as a map without a texture, method 0 and height 0.
    std::tuple<Map, std::int32_t, double> m_patternBump;
    double m_translucence = 0;
    double m_selfIllumination = 0;
    double m_reflectivity = 0;
    double m_reflectionGloss = 1;
    double m_glassReflectance = 0;
    IlluminationModel m_illuminationModel = kPlastic;
};

// The same as an object, for the asset service to fill.
class HV_EXPORT HvGiMaterialTraits : public HvRxObject, public HvGiMaterialTraitsData {
public:
    HVRX_DECLARE_MEMBERS(HvGiMaterialTraits);
};

using HvGiMaterialTraitsPtr = HvSmartPtr<HvGiMaterialTraits>;
