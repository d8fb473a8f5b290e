/*
 * Turns the materials and images met while drawing into materials of the job's library, and keeps
 * track of the current one. A material of the drawing arrives through fillMaterialCache(), which
 * files it under its id; useMaterial() provokes that call for an id not seen yet and then looks
 * the result up. An image takes another path: it is given a file name first, and that name decides
 * whether an existing material is reused or a new one made. Names are tested against what is
 * already there, so neither path takes over a material or a file of someone else.
 */
#include "drawing/HvMtlDbExporter.h"

#include <gi/HvRxRasterServices.h>
#include <root/HvRxDynamicLinker.h>
#include <root/HvRxSystemServices.h>

namespace Facetry {
namespace {

using Traits = HvGiMaterialTraitsData;

// The colour of a layer has no value here.
void materialColor(HvMtlImpl& material, HvMtlTokens code, const HvGiMaterialColor& source) {
    const HvCmEntityColor color = source.color;
    // Returning here leaves the channel unset, which is not the same as black.
    if (!color.isByColor() && !color.isIndexed()) return;
    // Bytes become fractions, so 255 gives 1 and 51 gives 0.2.
    material.setColor(code, {kColorRgb, {color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0}});
}

void setMapFile(HvMtlImpl& material, HvMtlTokens code, const HvString& file) {
    const HvSmartPtr<HvMtlOptionsImpl> map = HvMtlOptionsImpl::createObject();
    map->setOptionFromText(kOptFileName, file);
    material.setTextureMap(code, *map);
}

void materialMapFile(HvMtlImpl& material, HvMtlTokens code, const HvGiMaterialMap& map) {
    // A map from any other source, or without a texture, leaves the channel with no map.
    if (map.source() == HvGiMaterialMap::kFile && map.hasTexture()) setMapFile(material, code, map.sourceFileName());
}

void copyProperties(HvMtlImpl& material, const Traits& traits) {
    // The getters hand out a map along with the number; these maps are dropped.
    HvGiMaterialMap unused;
    double opacity = 1, refraction = 1;
    traits.opacity(opacity, unused);
    traits.refraction(refraction, unused);
    material.setProperty(kMtlDissolve, opacity);
    // A refraction of 1.5 is written, while one within gTol of 1 is left out. The opacity is
    // written even when it is 1.
    if (std::abs(refraction - 1) > gTol) material.setProperty(kMtlOpticalDensity, refraction);
}

// Ambient is copied without asking the flags; the other channels are read only when theirs is set.
// One colour and one map serve for all of them, as each getter fills them anew.
void copyChannels(HvMtlImpl& material, const Traits& traits) {
    HvGiMaterialColor color;
    HvGiMaterialMap map;
    traits.ambient(color);
    materialColor(material, kMtlAmbient, color);
    if (traits.channelFlags() & Traits::kUseDiffuse) {
        traits.diffuse(color, map);
        materialColor(material, kMtlDiffuse, color);
        materialMapFile(material, kMtlDiffuseMap, map);
    }
    if (traits.channelFlags() & Traits::kUseSpecular) {
        double gloss = 0;
        traits.specular(color, map, gloss);
        materialColor(material, kMtlSpecular, color);
        materialMapFile(material, kMtlSpecularMap, map);
    }
    if (traits.channelFlags() & Traits::kUseBump) {
        traits.bump(map);
        materialMapFile(material, kMtlBumpMap, map);
    }
    if (traits.channelFlags() & Traits::kUseReflection) {
        traits.reflection(map);
        materialMapFile(material, kMtlReflectionMap, map);
    }
}

// An earlier export may still name any file that is there.
HvString freeTextureName(int number) {
    // If texture3.jpg and texture4.jpg exist, a search from 3 returns texture5.jpg.
    for (;; ++number) {
        HvString name = HvString::format(L"texture%d.jpg", number);
        if (!hvrxSystemServices()->accessFile(name, HvRxSystemServices::Access::kExists)) return name;
    }
}

HvResult saveAsJpeg(const HvGiRasterImage& image, const HvString& name) {
    const auto raster =
        HvRxRasterServices::cast(hvrxDynamicLinker()->loadModule(HvRxRasterServices::kModuleName, true));
    if (!raster) return eFileNotAccessible;
    // Encoding goes to memory first, so an image that cannot be encoded leaves no file behind.
    const HvSmartPtr<HvMemoryStream> encoded = HvMemoryStream::createNew();
    if (!raster->encodeRasterImage(image, HvRxRasterServices::kJPEG, *encoded)) return eWriteFailed;
    // The name was free when it was chosen; kRefuse covers a file that has turned up since.
    const HvStreamBufPtr file = hvrxSystemServices()->createFile(name, HvRxSystemServices::Existing::kRefuse);
    if (!file) return eFileNotAccessible;
    file->putBytes(encoded->bytes());
    file->flush();
    return eOk;
}

}  // namespace

// The result is delivered through the library's cache, so the platform gets an empty item back and
// the previous one is ignored. An id that is cached already is not converted again.
HvGiMaterialItemPtr HvMtlDbExporter::fillMaterialCache(HvGiMaterialItemPtr, HvDbStub* id, const Traits& traits) {
    if (library().cachedMaterial(id)) return {};
    const HvMtlImplPtr material = library().addMaterial(freeMaterialName({}));
    library().cacheMaterial(id, material);
    copyProperties(*material, traits);
    copyChannels(*material, traits);
    return {};
}

void HvMtlDbExporter::useMaterial(HvDbStub* id) {
    if (id && !library().cachedMaterial(id)) {
        // The platform reports a material only when it enters the traits.
        subEntityTraits().setMaterial(id);
        // The lookup below counts on fillMaterialCache() having run by the end of this call.
        onTraitsModified();
    }
    const HvMtlImplPtr material = library().cachedMaterial(id);
    // Objects are compared, and two null pointers count as equal, so going from no material to no
    // material emits nothing.
    if (material.get() != library().currentMaterial().get()) emitMaterialUse(material);
}

void HvMtlDbExporter::saveEmbeddedTexture(const HvGiRasterImage& image) {
    const HvString file = textureFileOf(image);
    // Clearing the current material keeps the one of an earlier image from being applied to this
    // one.
    if (file.empty()) return library().setCurrentMaterial({});
    for (const HvMtlDbImpl::Entry entry : library().sortedEntries()) {
        if (!HvMtlDbImpl::isEmpty(entry) && library().store().folder(entry) == file) {
            return library().setCurrentMaterial(library().store().materialObject(entry));
        }
    }
    createTextureMaterial(file);
}

HvString HvMtlDbExporter::textureFileOf(const HvGiRasterImage& image) {
    if (!image.sourceFileName().empty()) return image.sourceFileName();
    // A failed save leaves the empty name in the map, so the same image is not tried again and its
    // failure is noted once.
    const auto [entry, isNew] = job().m_textureNames.try_emplace(&image);
    if (isNew) {
        const HvString name = freeTextureName(static_cast<int>(library().materialCount()));
        const HvResult result = saveAsJpeg(image, name);
        if (result == eOk) entry->second = name;
        job().note(result);
    }
    return entry->second;
}

// The path stands in the material's folder, by which it is found again.
void HvMtlDbExporter::createTextureMaterial(const HvString& path) {
    // With three materials in the library, "img\brick.jpg" gives "Material_004_brick_jpg",
    // provided that name is free.
    const std::size_t backslash = path.findLast(L'\\');
    HvString base = backslash == HvString::npos ? path : path.mid(backslash + 1);
    base.replace(L".", L"_");
    const HvMtlImplPtr material =
        library().store().materialObject(library().createMaterial(freeMaterialName(HvString(L"_") + base), path));
    material->setColor(kMtlDiffuse, {kColorRgb, {0, 0, 0}});
    setMapFile(*material, kMtlDiffuseMap, path);
}

// A database that is being filled may hold imported materials that are named the same way.
HvString HvMtlDbExporter::freeMaterialName(const HvString& suffix) const {
    // Counting starts after the present number of materials and goes up until the whole name,
    // suffix included, is unknown to the library.
    for (int number = static_cast<int>(library().materialCount()) + 1;; ++number) {
        HvString name = HvString::format(L"Material_%03i", number) + suffix;
        if (!library().material(name)) return name;
    }
}

}  // namespace Facetry
