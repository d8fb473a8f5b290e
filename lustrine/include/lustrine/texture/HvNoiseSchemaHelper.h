/*
 * Gives typed access to the property set of a noise texture asset, and keeps no values of its own.
 * Each getter and setter goes straight to the asset held by the base class, so a change is visible
 * to whoever shares that asset. A colour and the texture that replaces it live on one property,
 * which ties the order of their setters.
 */
#pragma once

#include <ge/HvGePoint3d.h>
#include <lustrine/texture/HvAssetHelper.h>

// The properties of a noise texture, which varies between two colours.
class LUSTRINE_EXPORT HvNoiseSchemaHelper : public HvAssetHelper {
public:
    using Byte = std::uint8_t;
    using HvAssetHelper::HvAssetHelper;

    // Values are passed on as given: the two thresholds are written separately and not compared
    // with each other here.
    LUSTRINE_PROPERTY(std::int32_t, Integer, getNoiseType, setNoiseType, L"noise_Type");
    LUSTRINE_PROPERTY(double, Double, getNoiseLevels, setNoiseLevels, L"noise_Levels");
    LUSTRINE_PROPERTY(double, Double, getNoisePhase, setNoisePhase, L"noise_Phase");
    LUSTRINE_PROPERTY(double, Double, getNoiseThresholdHigh, setNoiseThresholdHigh, L"noise_ThresholdHigh");
    LUSTRINE_PROPERTY(double, Double, getNoiseThresholdLow, setNoiseThresholdLow, L"noise_ThresholdLow");
    LUSTRINE_PROPERTY(bool, Boolean, getLinkTextureTransforms, setLinkTextureTransforms,
                      L"texture_LinkTextureTransforms");

    HvResult getTextureAngle(HvGeVector3d& angles) const { return readXyz(kAngle, angles); }
    void setTextureAngle(const HvGeVector3d& angles) { writeXyz(kAngle, angles); }
    HvResult getTextureOffset(HvGePoint3d& offset) const { return readXyz(kOffset, offset); }
    void setTextureOffset(const HvGePoint3d& offset) { writeXyz(kOffset, offset); }

    HvResult getNoiseColor1(Byte& r, Byte& g, Byte& b) const { return properties()->getColor(kColor1, r, g, b); }
    void setNoiseColor1(Byte r, Byte g, Byte b) { properties()->setColor(kColor1, r, g, b); }
    HvResult getNoiseColor2(Byte& r, Byte& g, Byte& b) const { return properties()->getColor(kColor2, r, g, b); }
    void setNoiseColor2(Byte r, Byte g, Byte b) { properties()->setColor(kColor2, r, g, b); }

    // The textures that stand in for the colours. Setting one needs its colour's property.
    HvResult getAppearanceAsset1(HvAssetPtr& texture) const { return getFirstConnected(kColor1, texture); }
    // Call setNoiseColor1 first on an asset without that colour, since only the colour setter adds
    // the property that the link hangs on.
    void setAppearanceAsset1(const HvAssetPtr& texture) { setFirstConnected(kColor1, texture); }
    HvResult getAppearanceAsset2(HvAssetPtr& texture) const { return getFirstConnected(kColor2, texture); }
    void setAppearanceAsset2(const HvAssetPtr& texture) { setFirstConnected(kColor2, texture); }

private:
    static constexpr const wchar_t* kAngle = L"texture_Angle";
    static constexpr const wchar_t* kOffset = L"texture_Offset";
    // Each name serves both the colour and its connected texture, so the two must change together.
    static constexpr const wchar_t* kColor1 = L"noise_Color1";
    static constexpr const wchar_t* kColor2 = L"noise_Color2";

    template <class Xyz>
    HvResult readXyz(const HvString& name, Xyz& value) const {
        // Filled only on eOk; on any other result `value` keeps what the caller had in it.
        double xyz[3];
        const HvResult result = properties()->getDouble3(name, xyz);
        if (result == eOk) value = Xyz(xyz[0], xyz[1], xyz[2]);
        return result;
    }

    template <class Xyz>
    void writeXyz(const HvString& name, const Xyz& value) {
        // The order must match readXyz: an offset of (1, 2, 3) is stored as {1, 2, 3} and read
        // back as Xyz(1, 2, 3).
        const double xyz[] = {value.x, value.y, value.z};
        properties()->setDouble3(name, xyz);
    }
};
