/*
 * Reads bitmap texture properties that may be stored under either of two name prefixes, and loads
 * the raster image that the texture names.
 */
#include <lustrine/texture/HvUnifiedBitmapSchemaHelper.h>

#include <gi/HvRxRasterServices.h>
#include <root/HvRxDynamicLinker.h>

HvString HvUnifiedBitmapSchemaHelper::resolved(const HvString& name) const {
    constexpr std::wstring_view kPrefix = L"texture_";
    HvAPropertyPtr property;
    // When texture_X is absent, the answer is unifiedbitmap_X, without a check that it exists. The
    // first 8 characters are cut unseen, so name must begin with the prefix.
    return properties()->findProperty(name, property) ? name : HvString(L"unifiedbitmap_") + name.mid(kPrefix.size());
}

HvResult HvUnifiedBitmapSchemaHelper::read(Name name, double& value, std::int32_t& unit) const {
    UnitEnum stored{};
    const HvResult result = properties()->getDistance(resolved(name), value, stored);
    if (result == eOk) unit = static_cast<std::int32_t>(stored);
    return result;
}

HvResult HvUnifiedBitmapSchemaHelper::getTextureRasterImage(HvString& path, HvSmartPtr<HvGiRasterImage>& image) const {
    const HvRxRasterServicesPtr services =
        HvRxRasterServices::cast(hvrxDynamicLinker()->loadModule(HvRxRasterServices::kModuleName, /*silent=*/true));
    if (!services) return eModuleNotLoaded;
    HvString file = path;
    // An empty path asks for the asset's own texture file.
    if (file.empty()) getTextureFileName(file);
    image = services->loadRasterImage(file);
    if (!image) return eFileNotFound;
    // Handed back only after a successful load, so path is unchanged on failure.
    path = file;
    return eOk;
}
