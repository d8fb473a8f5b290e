#include <lustrine/package/HvMaterialLibImpl.h>

#include <lustrine/package/AssetTableOfContentsReader.h>
#include <lustrine/package/TypedProperties.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include "package/PackageSections.h"
#include "package/archive/AssertOnce.h"

namespace {

bool isVisibleAppearance(const HvSharedPtr<HvRawAssetData>& asset) {
    return asset->type == kAppearanceAsset && !asset->definitionValues.isHidden();
}

HvString nameOf(const RawAssets& material) {
    HvString name;
    for (const HvSharedPtr<HvRawAssetData>& asset : material) {
        if (isVisibleAppearance(asset)) name = asset->definitionValues.UIName();
    }
    return name;
}

HvString materialCodeOf(const HvString& identifier) {
    const std::size_t end = identifier.find(L'_');
    if (end == 0) throw HvError(L"Material GUID invalid");
    return identifier.left(end);
}

void connect(const ConnectedAssetStore& link, const HvAssetMap& assets) {
    HvArray<HvRxObjectPtr> connected;
    for (const HvString& name : link.assetNames) {
        if (const auto asset = assets.find(name); asset != assets.end()) {
            connected.append(asset->second);
        } else {
            LUSTRINE_ASSERT_ONCE("Invalid Execution.");
        }
    }
    link.property->setConnectedAssets(connected);
}

}  // namespace

HvResult HvMaterialLibImpl::read(const HvString& path, const HvString& tempFolder, bool extraHead) {
    const HvStreamBufPtr package = hvrxSystemServices()->openFile(path);
    return package ? read(package, tempFolder, extraHead) : eFileNotFound;
}

HvResult HvMaterialLibImpl::read(const HvStreamBufPtr& package, const HvString& tempFolder, bool extraHead) {
    if (!m_materials.empty()) return eAlreadyOpen;
    const auto [definitions, instances] = lustrine::readSections(package, tempFolder, m_folder, extraHead);
    if (definitions.empty() || instances.empty()) return eNoContent;
    readInternal(m_folder, instances, definitions);
    if (!m_materials.empty()) return eOk;
    m_folder.removeAll();
    return eInvalidInput;
}

void HvMaterialLibImpl::readInternal(const RemoverTempFolder& folder, const InstanceSections& instances,
                                     const DefinitionSections& definitions) {
    std::map<HvString, RawAssets> materials;
    for (const auto& record : AssetTableOfContentsReader::read(folder.findSchemeFile(L"AssetTableOfContents.bin"))) {
        const DefinitionProperties& definition = definitions.at(record.definitionPosition);
        const InstanceProperties& instance = instances.at(record.instancePosition);
        materials[materialCodeOf(record.identifier)].append(std::make_shared<HvRawAssetData>(
            HvRawAssetData{instance.values, definition, instance.schemaFile, instance.head, record.className,
                           record.thirdString, record.identifier, assetTypeOf(record.className)}));
    }
    m_materials = std::move(materials);
}

void HvMaterialLibImpl::clear() {
    m_materials.clear();
    m_folder.removeAll();
}

HvAssetMap HvMaterialLibImpl::getAssets() const {
    HvAssetMap assets;
    HvArray<ConnectedAssetStore> links;
    for (const auto& [code, material] : m_materials) {
        assets.emplace_hint(assets.end(), code, setProps2HvAsset(material.front().get(), links));
    }
    for (const ConnectedAssetStore& link : links) connect(link, assets);
    return assets;
}

HvSharedPtr<HvMaterialAssetsImpl> HvMaterialLibImpl::getAssetImpl(const HvString& name) const {
    auto found = m_materials.find(name);
    if (found == m_materials.end()) {
        found = std::ranges::find_if(m_materials, [&](const auto& entry) { return nameOf(entry.second) == name; });
    }
    return found == m_materials.end() ? nullptr : std::make_shared<HvMaterialAssetsImpl>(found->second);
}

HvArray<HvSharedPtr<HvMaterialAssetsImpl>> HvMaterialLibImpl::materialAppearances() const {
    HvArray<HvSharedPtr<HvMaterialAssetsImpl>> found;
    for (const auto& [code, material] : m_materials) {
        if (std::ranges::any_of(material, isVisibleAppearance))
            found.append(std::make_shared<HvMaterialAssetsImpl>(material));
    }
    return found;
}

HvResult HvMaterialLibImpl::getMaterialsCodeName(HvArray<MaterialName>& names) const {
    for (const auto& [code, material] : m_materials) names.append({code, nameOf(material)});
    return m_materials.empty() ? eNotOpen : eOk;
}

HvResult HvMaterialLibImpl::getMaterialsCodeName(std::set<MaterialName>& names) const {
    HvArray<MaterialName> list;
    const HvResult result = getMaterialsCodeName(list);
    names.insert(list.begin(), list.end());
    return result;
}
