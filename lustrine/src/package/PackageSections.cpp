#include "package/PackageSections.h"

#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include "package/archive/Archive.h"
#include "package/archive/PackageRead.h"
#include "package/sections/ReadDefinitionIteratorProperties.h"
#include "package/sections/ReadInstanceProperties.h"
#include "package/xml/ReadManifests.h"

namespace lustrine {
namespace {

constexpr wchar_t kUnzipError[] = L"Unzip error";

void require(HvResult result, const wchar_t* failure) {
    if (result != eOk) throw HvError(failure, HvError(result));
}

void checkManifests(PackageFiles& files) {
    FolderInfoNode tree;
    ContentTypeXML types;
    require(readManifests(tree, types, files), L"Read material tree error");
}

DefinitionSections readDefinitions(PackageFiles& files) {
    DefinitionSections sections;
    ReadDefinitionIteratorProperties reader;
    reader.init(files);
    for (bool more = reader.hasSection(); more; more = reader.nextSection()) {
        sections[static_cast<int>(reader.posRation())] = reader.readSection();
    }
    return sections;
}

InstanceSections readInstances(PackageFiles& files, bool extraHead) {
    InstanceSections sections;
    ReadInstanceProperties reader;
    const HvResult eRes = reader.init(files);
    LUSTRINE_ASSERT(eRes == eOk);
    for (bool more = reader.hasSection(); more; more = reader.nextSection()) {
        InstanceProperties& instance = sections[static_cast<int>(reader.posRation())];
        reader.read(instance.values, instance.schemaFile, instance.head, extraHead);
    }
    return sections;
}

}  // namespace

std::optional<std::uint64_t> sizeOf(const HvStreamBufPtr& package) {
    return package ? std::optional(package->length()) : std::nullopt;
}

void setUpFolder(RemoverTempFolder& folder, const HvString& base) {
    require(folder.setupTempFolder(base, hvrxSystemServices()->uniqueName()) ? eOk : eReadFailed, kUnzipError);
}

PackageSections readSections(const HvStreamBufPtr& package, const HvString& baseFolder, RemoverTempFolder& extracted,
                             bool extraHead) {
    setUpFolder(extracted, baseFolder);
    if (!package) require(eInvalidInput, kUnzipError);
    const HvString root = extracted.root();
    const std::unique_ptr<Archive> archive = Archive::open(*package, root, extracted.fileMap(), extracted.folders());
    if (!archive) require(eReadFailed, kUnzipError);
    PackageFiles files(root, *archive);
    checkManifests(files);
    PackageSections sections{readDefinitions(files), readInstances(files, extraHead)};
    files.findPath(L"AssetTableOfContents.bin");  // which the library reads next
    if (!archive->close()) require(eCloseFailed, kUnzipError);
    if (sections.instances.size() < sections.definitions.size()) {
        LUSTRINE_REPORT("i + 1 == (int)sectionArr.size()");
    }
    return sections;
}

}  // namespace lustrine

HvArray<HvRawAssetData> readLibraryPackage(const HvStreamBufPtr& package, const HvString& baseFolder,
                                           DefinitionSections& definitions, InstanceSections& instances,
                                           RemoverTempFolder* extracted, bool extraHead) {
    const lustrine::PackageRead reading(lustrine::sizeOf(package));
    RemoverTempFolder own;
    lustrine::PackageSections sections =
        lustrine::readSections(package, baseFolder, extracted ? *extracted : own, extraHead);

    HvArray<HvRawAssetData> assets(std::max(sections.definitions.size(), sections.instances.size()), {});
    auto next = assets.edit().begin();
    for (const auto& [position, definition] : sections.definitions) (next++)->definitionValues = definition;
    next = assets.edit().begin();
    for (const auto& [position, instance] : sections.instances) {
        next->instanceValues = instance.values;
        next->schemaFile = instance.schemaFile;
        (next++)->head = instance.head;
    }
    definitions.merge(sections.definitions);
    instances.merge(sections.instances);
    return assets;
}
