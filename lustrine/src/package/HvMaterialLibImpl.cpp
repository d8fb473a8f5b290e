#include <lustrine/package/HvMaterialLibImpl.h>

#include <lustrine/package/AssetTableOfContentsReader.h>
#include <lustrine/package/TypedProperties.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include "package/PackageSections.h"
#include "package/archive/PackageRead.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <utility>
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

// The links of a library's assets, made strong but for one link in each cycle, so that releasing the assets frees them.
class LinkGraph {
public:
    LinkGraph(const HvArray<ConnectedAssetStore>& links, const std::vector<std::size_t>& owners,
              const HvAssetMap& assets)
        : m_links(links), m_targets(links.size()), m_weakly(links.size()), m_edges(assets.size()) {
        std::map<const HvRxObject*, std::size_t> nodes;
        for (const auto& [code, asset] : assets) nodes.emplace(asset.get(), nodes.size());
        for (std::size_t link = 0; link < links.size(); ++link) {
            for (const HvString& name : links[link].assetNames) {
                const auto found = assets.find(name);
                if (found == assets.end()) {
                    LUSTRINE_REPORT("Invalid Execution.");
                    continue;
                }
                m_edges[owners[link]].push_back({link, m_targets[link].size(), nodes.at(found->second.get())});
                m_targets[link].append(found->second);
            }
            m_weakly[link].resize(m_targets[link].size());
        }
        weakenCycles();
    }

    void connect() const {
        for (std::size_t link = 0; link < m_links.size(); ++link) {
            if (auto* property = dynamic_cast<HvAPropertyImpl*>(m_links[link].property.get())) {
                property->setConnectedAssets(m_targets[link], m_weakly[link]);
            } else {
                m_links[link].property->setConnectedAssets(m_targets[link]);
            }
        }
    }

private:
    struct Edge {
        std::size_t link;
        std::size_t place;
        std::size_t target;
    };

    // A walk in depth, on a stack of its own: a link back to an asset still on the stack closes a cycle.
    void weakenCycles() {
        enum State : char { kUnseen, kOnStack, kDone };
        std::vector<State> states(m_edges.size(), kUnseen);
        std::vector<std::pair<std::size_t, std::size_t>> stack;  // an asset and its next edge
        for (std::size_t start = 0; start < m_edges.size(); ++start) {
            if (states[start] != kUnseen) continue;
            states[start] = kOnStack;
            stack.emplace_back(start, 0);
            while (!stack.empty()) {
                auto& [node, next] = stack.back();
                if (next == m_edges[node].size()) {
                    states[node] = kDone;
                    stack.pop_back();
                    continue;
                }
                const Edge& edge = m_edges[node][next++];
                if (states[edge.target] == kOnStack) {
                    m_weakly[edge.link][edge.place] = true;
                } else if (states[edge.target] == kUnseen) {
                    states[edge.target] = kOnStack;
                    stack.emplace_back(edge.target, 0);
                }
            }
        }
    }

    const HvArray<ConnectedAssetStore>& m_links;
    std::vector<HvArray<HvRxObjectPtr>> m_targets;  // by link
    std::vector<std::vector<bool>> m_weakly;        // by link
    std::vector<std::vector<Edge>> m_edges;         // by asset, in the map's order
};

// The sections that the records name, each with the count of records yet to take it. A package names thousands: they
// are kept in one sorted table, found in their map by a single walk, rather than looked up in a tree for each record.
template <class Sections>
class SectionUses {
public:
    using Section = typename Sections::mapped_type;
    using Part = AssetTableOfContentsReader::Part;

    SectionUses(const HvArray<Part>& records, std::int32_t Part::*position, Sections& sections) {
        std::vector<std::int32_t> positions;
        positions.reserve(records.size());
        for (const Part& record : records) positions.push_back(record.*position);
        std::ranges::sort(positions);
        auto section = sections.begin();
        for (const std::int32_t named : positions) {
            if (!m_uses.empty() && m_uses.back().position == named) {
                ++m_uses.back().left;
                continue;
            }
            while (section != sections.end() && section->first < named) ++section;
            const bool found = section != sections.end() && section->first == named;
            m_uses.push_back({named, found ? &section->second : nullptr, 1, false});
        }
    }

    struct Use {
        Section& section;
        bool isFirst;
        bool isLast;
    };

    // The section at `position`, which one of the records named. Throws std::out_of_range when there is none.
    Use take(std::int32_t position) {
        Entry& entry = *std::ranges::lower_bound(m_uses, position, {}, &Entry::position);
        if (!entry.section) throw std::out_of_range("no section at the position that a record names");
        const bool isFirst = !std::exchange(entry.taken, true);
        return {*entry.section, isFirst, --entry.left == 0};
    }

private:
    struct Entry {
        std::int32_t position;
        Section* section;
        std::size_t left;
        bool taken;
    };
    std::vector<Entry> m_uses;
};

// Each record of the table of contents gets a copy of the two sections that it names, and several records may name the
// same ones. Without a bound, a small package could make its copies fill the memory: those after the first may hold no
// more values, together, than the table of contents and the two section files have bytes.
class SharingAllowance {
public:
    SharingAllowance(const RemoverTempFolder& folder, const HvString& contents)
        : m_values(sizeOf(contents) + sizeOf(folder.findSchemeFile(L"DefinitionIteratorProperties.bin")) +
                   sizeOf(folder.findSchemeFile(L"InstanceProperties.bin"))) {}

    // The values of a section that an earlier record took are copied. Throws HvError with eEndOfData when the copies
    // would be too many.
    void take(bool definitionShared, std::size_t definitionValues, bool instanceShared, std::size_t instanceValues) {
        const std::uint64_t shared = (definitionShared ? definitionValues : 0) + (instanceShared ? instanceValues : 0);
        if (shared > m_values) throw HvError(L"Too many values shared between records", HvError(eOutOfRange));
        m_values -= shared;
        lustrine::PackageRead::hold(sizeof(HvVariant) * shared);
    }

private:
    static std::uint64_t sizeOf(const HvString& path) {
        std::error_code failed;
        const std::uintmax_t size = std::filesystem::file_size(path.utf8(), failed);
        return failed ? 0 : size;
    }

    std::uint64_t m_values;
};

}  // namespace

HvResult HvMaterialLibImpl::read(const HvString& path, const HvString& tempFolder, bool extraHead) {
    // A file that cannot be opened is a package that cannot be extracted.
    return read(hvrxSystemServices()->openFile(path), tempFolder, extraHead);
}

HvResult HvMaterialLibImpl::read(const HvStreamBufPtr& package, const HvString& tempFolder, bool extraHead) {
    if (!m_materials.empty()) return eAlreadyOpen;
    const lustrine::PackageRead reading(lustrine::sizeOf(package));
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
    SectionUses definitionUses(records, &AssetTableOfContentsReader::Part::definitionPosition, definitions);
    SectionUses instanceUses(records, &AssetTableOfContentsReader::Part::instancePosition, instances);

    SharingAllowance sharing(folder, contents);
    std::map<HvString, RawAssets> materials;
    for (const auto& record : records) {
        const auto [definition, isFirstDefinition, isLastDefinition] = definitionUses.take(record.definitionPosition);
        const auto [instance, isFirstInstance, isLastInstance] = instanceUses.take(record.instancePosition);
        sharing.take(!isFirstDefinition, definition.size(), !isFirstInstance, instance.values.size());
        // The last record that names a section takes its values; the others copy them.
        InstanceValues values = isLastInstance ? std::move(instance.values) : instance.values;
        DefinitionProperties definitionValues = isLastDefinition ? std::move(definition) : definition;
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
    const lustrine::PackageRead reading;
    HvAssetMap assets;
    HvArray<ConnectedAssetStore> links;
    std::vector<std::size_t> owners;  // of each link
    for (const auto& [code, material] : m_materials) {
        assets.emplace_hint(assets.end(), code, setProps2HvAsset(material.front().get(), links));
        owners.resize(links.size(), assets.size() - 1);
    }
    LinkGraph(links, owners, assets).connect();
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
