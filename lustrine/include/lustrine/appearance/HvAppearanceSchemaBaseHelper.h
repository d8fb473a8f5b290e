#pragma once

#include <lustrine/asset/HvAsset.h>

namespace HvMaterial {

// From 0 the schemas of materials; the negative ones are those of textures and decals.
enum class PredefinedAppearanceAsset : std::int32_t {
    kDecalAppearance = -13,
    kUnifiedBitmap = -12,
    kChecker = -11,
    kGradient = -10,
    kMarble = -9,
    kNoise = -8,
    kSpeckle = -7,
    kTiles = -6,
    kWaves = -5,
    kWood = -4,
    kNone = -1,
    kCeramic = 0,
    kConcrete = 1,
    kGeneric = 2,
    kGlazing = 3,
    kHardwood = 4,
    kMasonryCMU = 5,
    kMetal = 6,
    kMetallicPaint = 7,
    kMirror = 8,
    kPlasticVinyl = 9,
    kSolidGlass = 10,
    kStone = 11,
    kWallPaint = 12,
    kWater = 13,
};

}  // namespace HvMaterial

// A view of an appearance asset, which it shares with its caller: the properties that every schema has.
//
// A schema's own property is named schema name + suffix, whichever schema a derived helper is made for. Colours are
// rounded when read: 0.5 gives 128. The getters here give the property set's results; those of derived helpers give
// eNotApplicable for every failure. Enumerations hold whatever number the package stored, named or not.
class LUSTRINE_EXPORT HvAppearanceSchemaBaseHelper {
public:
    // Decides the schema type, without regard to case. Throws HvError with eInvalidInput for null.
    explicit HvAppearanceSchemaBaseHelper(const HvAssetPtr& asset);

    HvMaterial::PredefinedAppearanceAsset getSchemaType() const { return m_schemaType; }
    HvString getSchemaName() const { return getAssetSchemaName(m_asset); }
    HvAssetPtr getAsset() const { return m_asset; }

    HvResult getSchemaDescription(HvString& text) const { return properties()->getString(L"description", text); }
    void setSchemaDescription(const HvString& text) { properties()->setString(L"description", text); }
    HvResult getSchemaUIName(HvString& text) const { return properties()->getString(L"UIName", text); }
    void setSchemaUIName(const HvString& text) { properties()->setString(L"UIName", text); }
    HvResult getSchemaKeywords(HvString& text) const { return properties()->getString(L"keyword", text); }
    void setSchemaKeywords(const HvString& text) { properties()->setString(L"keyword", text); }

    // Of the four tint setters, only the first adds a property that is missing.
    HvResult getCommonTintColor(HvCmEntityColor& color) const;
    void setCommonTintColor(const HvCmEntityColor& color);
    HvResult getCommonTintEnabled(bool& enabled) const;
    void setCommonTintEnabled(bool enabled);
    virtual HvResult getSchemaTintColor(HvCmEntityColor& color) const;
    virtual void setSchemaTintColor(const HvCmEntityColor& color);
    virtual HvResult getSchemaTintEnabled(bool& enabled) const;
    virtual void setSchemaTintEnabled(bool enabled);

protected:
    using Suffix = std::wstring_view;

    HvAPropertiesPtr properties() const { return m_asset->getProperties(); }
    HvString nameWith(Suffix suffix) const { return getSchemaName() + suffix; }

    HvResult read(Suffix suffix, std::int32_t& value) const;
    HvResult read(Suffix suffix, double& value) const;
    HvResult read(Suffix suffix, bool& value) const;
    HvResult read(Suffix suffix, HvCmEntityColor& color) const;
    HvResult read(Suffix suffix, HvAssetPtr& texture) const;
    HvResult readSwitch(Suffix suffix, bool& isOn) const;

    template <class Enum>
    requires std::is_enum_v<Enum> HvResult read(Suffix suffix, Enum& value)
    const {
        std::int32_t number = 0;
        const HvResult result = read(suffix, number);
        if (result == eOk) value = static_cast<Enum>(number);
        return result;
    }

    void write(Suffix suffix, std::int32_t value);
    void write(Suffix suffix, double value);
    void write(Suffix suffix, bool value);
    void write(Suffix suffix, const HvCmEntityColor& color);
    void write(Suffix suffix, const HvAssetPtr& texture);

    template <class Enum>
    requires std::is_enum_v<Enum>
    void write(Suffix suffix, Enum value) { write(suffix, static_cast<std::int32_t>(value)); }

private:
    HvAssetPtr m_asset;
    HvMaterial::PredefinedAppearanceAsset m_schemaType;
};

// The getter and the setter of the property schema name + suffix. The setter adds a missing property, except for the
// type HvAssetPtr: that is the texture connected to the property, and a missing property or a null texture changes
// nothing.
#define LUSTRINE_ACCESSORS(Type, getter, setter, suffix)               \
    HvResult getter(Type& value) const { return read(suffix, value); } \
    void setter(const Type& value) { write(suffix, value); }

// The same for a number that the setter holds within a range.
#define LUSTRINE_BOUNDED(Type, getter, setter, suffix, low, high)      \
    HvResult getter(Type& value) const { return read(suffix, value); } \
    void setter(Type value) { write(suffix, std::clamp<Type>(value, low, high)); }

// The same for an integer that is on from 1.
#define LUSTRINE_SWITCH(getter, setter, suffix)                            \
    HvResult getter(bool& isOn) const { return readSwitch(suffix, isOn); } \
    void setter(bool isOn) { write(suffix, std::int32_t{isOn}); }
