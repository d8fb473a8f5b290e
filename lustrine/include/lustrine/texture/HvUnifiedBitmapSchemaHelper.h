#pragma once

#include <ge/HvGePoint2d.h>
#include <gi/HvGiRasterImage.h>
#include <lustrine/texture/HvAssetHelper.h>

// The properties of a bitmap texture: its file, its placement on a surface and the adjustments to its image.
//
// Placement is written under "texture_" names, and read from those or else from "unifiedbitmap_" names. A getter of two
// values stops at the first that fails.
class LUSTRINE_EXPORT HvUnifiedBitmapSchemaHelper : public HvAssetHelper {
public:
    using HvAssetHelper::HvAssetHelper;

    LUSTRINE_PROPERTY(HvString, String, getTextureFileName, setTextureFileName, L"unifiedbitmap_Bitmap");
    LUSTRINE_PROPERTY(double, Double, getBlur, setBlur, L"unifiedbitmap_Blur");
    LUSTRINE_PROPERTY(double, Double, getBlur_Offset, setBlur_Offset, L"unifiedbitmap_Blur_Offset");
    LUSTRINE_PROPERTY(std::int32_t, Integer, getFiltering, setFiltering, L"unifiedbitmap_Filtering");
    LUSTRINE_PROPERTY(bool, Boolean, getInvert, setInvert, L"unifiedbitmap_Invert");
    LUSTRINE_PROPERTY(double, Double, getRGBAmount, setRGBAmount, L"unifiedbitmap_RGBAmount");

    HvResult getLinkTextureTransforms(bool& linked) const { return read(kLinkTransforms, linked); }
    void setLinkTextureTransforms(bool linked) { write(kLinkTransforms, linked); }
    HvResult getOffsetLock(bool& locked) const { return read(kOffsetLock, locked); }
    void setOffsetLock(bool locked) { write(kOffsetLock, locked); }
    HvResult getScaleLock(bool& locked) const { return read(kScaleLock, locked); }
    void setScaleLock(bool locked) { write(kScaleLock, locked); }
    HvResult getWAngle(double& degrees) const { return read(kWAngle, degrees); }
    void setWAngle(double degrees) { write(kWAngle, degrees); }
    HvResult getUVScale(double& scale) const { return properties()->getDouble(kUVScale, scale); }
    void setUVScale(double scale) { write(kUVScale, scale); }

    HvResult getUVScale(double& u, double& v) const { return readPair(kScales, u, v); }
    void setUVScale(double u, double v) { writePair(kScales, u, v); }
    HvResult getUVOffset(double& u, double& v) const { return readPair(kOffsets, u, v); }
    void setUVOffset(double u, double v) { writePair(kOffsets, u, v); }
    HvResult getUVRepeat(bool& u, bool& v) const { return readPair(kRepeats, u, v); }
    void setUVRepeat(bool u, bool v) { writePair(kRepeats, u, v); }

    // The unit is a number of UnitEnum; the one that is read is that of y.
    HvResult getRealWorldOffset(HvGePoint2d& offset, std::int32_t& unit) const {
        return readPair(kWorldOffsets, offset.x, offset.y, unit);
    }
    void setRealWorldOffset(const HvGePoint2d& offset, std::int32_t unit) {
        writePair(kWorldOffsets, offset.x, offset.y, unit);
    }
    HvResult getRealWorldScale(HvGePoint2d& size, std::int32_t& unit) const {
        return readPair(kWorldScales, size.x, size.y, unit);
    }
    void setRealWorldScale(const HvGePoint2d& size, std::int32_t unit) {
        writePair(kWorldScales, size.x, size.y, unit);
    }

    // Loads the image at `path`; for an empty one the texture's own file, whose name it then receives. Gives
    // eFileNotFound and a null image, or eModuleNotLoaded, with both arguments untouched, without raster services.
    HvResult getTextureRasterImage(HvString& path, HvSmartPtr<HvGiRasterImage>& image) const;

private:
    using Name = const wchar_t*;
    using Names = std::pair<Name, Name>;

    static constexpr Name kLinkTransforms = L"texture_LinkTextureTransforms";
    static constexpr Name kOffsetLock = L"texture_OffsetLock";
    static constexpr Name kScaleLock = L"texture_ScaleLock";
    static constexpr Name kWAngle = L"texture_WAngle";
    static constexpr Name kUVScale = L"texture_UVScale";  // the one without a second name
    static constexpr Names kScales{L"texture_UScale", L"texture_VScale"};
    static constexpr Names kOffsets{L"texture_UOffset", L"texture_VOffset"};
    static constexpr Names kRepeats{L"texture_URepeat", L"texture_VRepeat"};
    static constexpr Names kWorldOffsets{L"texture_RealWorldOffsetX", L"texture_RealWorldOffsetY"};
    static constexpr Names kWorldScales{L"texture_RealWorldScaleX", L"texture_RealWorldScaleY"};

    HvString resolved(const HvString& name) const;

    HvResult read(Name name, bool& value) const { return properties()->getBoolean(resolved(name), value); }
    HvResult read(Name name, double& value) const { return properties()->getDouble(resolved(name), value); }
    HvResult read(Name name, double& value, std::int32_t& unit) const;
    void write(Name name, bool value) { properties()->setBoolean(name, value); }
    void write(Name name, double value) { properties()->setDouble(name, value); }
    void write(Name name, double value, std::int32_t unit) { properties()->setDistance(name, value, UnitEnum{unit}); }

    template <class Value, class... Unit>
    HvResult readPair(const Names& names, Value& first, Value& second, Unit&... unit) const {
        const HvResult result = read(names.first, first, unit...);
        return result == eOk ? read(names.second, second, unit...) : result;
    }

    template <class Value, class... Unit>
    void writePair(const Names& names, Value first, Value second, Unit... unit) {
        write(names.first, first, unit...);
        write(names.second, second, unit...);
    }
};
