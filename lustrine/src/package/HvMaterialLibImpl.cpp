#include <lustrine/package/HvMaterialLibImpl.h>

#include <lustrine/package/AssetTableOfContentsReader.h>
#include <lustrine/package/TypedProperties.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include "package/PackageSections.h"
#include "package/archive/AssertOnce.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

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

// How many records name each section, counted down as they are taken. A package names thousands of sections: they
// are counted in one sorted table rather than in a node each.
class UsesLeft {
public:
    UsesLeft(const HvArray<AssetTableOfContentsReader::Part>& records,
             std::int32_t AssetTableOfContentsReader::Part::*position) {
        std::vector<std::int32_t> positions;
        positions.reserve(records.size());
        for (const auto& record : records) positions.push_back(record.*position);
        std::ranges::sort(positions);
        for (const std::int32_t named : positions) {
            if (m_left.empty() || m_left.back().position != named) m_left.push_back({named, 0});
            ++m_left.back().count;
        }
    }

    // True when this was the last record to name `position`, which one of the records did.
    bool isLastUse(std::int32_t position) {
        const auto uses = std::ranges::lower_bound(m_left, position, {}, &Uses::position);
        return --uses->count == 0;
    }

private:
    struct Uses {
        std::int32_t position;
        std::size_t count;
    };
    std::vector<Uses> m_left;
};

// Each record of the table of contents gets a copy of the two sections that it names, and several records may name the
// same ones. Without a bound, a small package could make its copies fill the memory: those after the first may hold no
// more values, together, than the table of contents and the two section files have bytes.
class SharingAllowance {
public:
    SharingAllowance(const RemoverTempFolder& folder, const HvString& contents)
        : m_values(sizeOf(contents) + sizeOf(folder.findSchemeFile(L"DefinitionIteratorProperties.bin")) +
                   sizeOf(folder.findSchemeFile(L"InstanceProperties.bin"))) {}

    // Throws HvError with eEndOfData when the copies of sections named before would be too many.
    void take(std::int32_t definition, std::size_t definitionValues, std::int32_t instance,
              std::size_t instanceValues) {
        std::uint64_t shared = 0;
        if (!m_definitions.insert(definition).second) shared += definitionValues;
        if (!m_instances.insert(instance).second) shared += instanceValues;
        if (shared > m_values) throw HvError(eEndOfData);
        m_values -= shared;
    }

private:
    static std::uint64_t sizeOf(const HvString& path) {
        std::error_code failed;
        const std::uintmax_t size = std::filesystem::file_size(path.utf8(), failed);
        return failed ? 0 : size;
    }

    std::uint64_t m_values;
    std::set<std::int32_t> m_definitions, m_instances;
};

}  // namespace

HvResult HvMaterialLibImpl::read(const HvString& path, const HvString& tempFolder, bool extraHead) {
    // A file that cannot be opened is a package that cannot be extracted.
    return read(hvrxSystemServices()->openFile(path), tempFolder, extraHead);
}

HvResult HvMaterialLibImpl::read(const HvStreamBufPtr& package, const HvString& tempFolder, bool extraHead) {
    if (!m_materials.empty()) return eAlreadyOpen;
    auto [definitions, instances] = lustrine::readSections(package, tempFolder, m_folder, extraHead);
    if (definitions.empty() || instances.empty()) return eNoContent;
    readInternal(m_folder, instances, definitions);
    if (!m_materials.empty()) return eOk;
    m_folder.removeAll();
    return eInvalidInput;
}

void HvMaterialLibImpl::readInternal(const RemoverTempFolder& folder, InstanceSections& instances,
                                     DefinitionSections& definitions) {
    const HvString contents = folder.findSchemeFile(L"AssetTableOfContents.bin");
    const HvArray<AssetTableOfContentsReader::Part> records = AssetTableOfContentsReader::read(contents);
    // The last record that names a section takes its values; the others copy them.
    UsesLeft instanceUsesLeft(records, &AssetTableOfContentsReader::Part::instancePosition);
    UsesLeft definitionUsesLeft(records, &AssetTableOfContentsReader::Part::definitionPosition);

    SharingAllowance sharing(folder, contents);
    std::map<HvString, RawAssets> materials;
    for (const auto& record : records) {
        DefinitionProperties& definition = definitions.at(record.definitionPosition);
        InstanceProperties& instance = instances.at(record.instancePosition);
        sharing.take(record.definitionPosition, definition.size(), record.instancePosition, instance.values.size());
        InstanceValues values =
            instanceUsesLeft.isLastUse(record.instancePosition) ? std::move(instance.values) : instance.values;
        DefinitionProperties definitionValues =
            definitionUsesLeft.isLastUse(record.definitionPosition) ? std::move(definition) : definition;
        materials[materialCodeOf(record.identifier)].append(std::make_shared<HvRawAssetData>(
            HvRawAssetData{std::move(values), std::move(definitionValues), instance.schemaFile, instance.head,
                           record.className, record.thirdString, record.identifier, assetTypeOf(record.className)}));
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
