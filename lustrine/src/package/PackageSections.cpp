#include "package/PackageSections.h"

#include <lustrine/package/HvMaterialUnzip.h>
#include <lustrine/package/Manifests.h>
#include <root/HvAssert.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include "package/sections/ReadDefinitionIteratorProperties.h"
#include "package/sections/ReadInstanceProperties.h"

namespace lustrine {
namespace {

constexpr wchar_t kUnzipError[] = L"Unzip error";

void require(HvResult result, const wchar_t* failure) {
    if (result != eOk) throw HvError(failure, HvError(result));
}

void extract(HvStreamBuf* package, RemoverTempFolder& folder) {
    HvMaterialUnzip::CompressionLevels level{};
    require(unzipMATERIAL(package, folder.root(), folder.fileMap(), folder.folders(), level), kUnzipError);
}

void checkManifests(RemoverTempFolder& folder) {
    FolderInfoNode tree;
    ContentTypeXML types;
    require(readMeterialTree(tree, types, folder.root(), folder.fileMap(), folder.folders()),
            L"Read material tree error");
}

DefinitionSections readDefinitions(RemoverTempFolder& folder) {
    DefinitionSections sections;
    ReadDefinitionIteratorProperties reader;
    reader.init(folder.root(), folder.fileMap());
    for (bool more = reader.hasSection(); more; more = reader.nextSection()) {
        sections[static_cast<int>(reader.posRation())] = reader.readSection();
    }
    return sections;
}

InstanceSections readInstances(RemoverTempFolder& folder, bool extraHead) {
    InstanceSections sections;
    ReadInstanceProperties reader;
    const HvResult eRes = reader.init(folder.root(), folder.fileMap());
    HV_ASSERT(eRes == eOk);
    for (bool more = reader.hasSection(); more; more = reader.nextSection()) {
        InstanceProperties& instance = sections[static_cast<int>(reader.posRation())];
        reader.read(instance.values, instance.schemaFile, instance.head, extraHead);
    }
    return sections;
}

}  // namespace

void setUpFolder(RemoverTempFolder& folder, const HvString& base) {
    require(folder.setupTempFolder(base, hvrxSystemServices()->uniqueName()) ? eOk : eReadFailed, kUnzipError);
}

PackageSections readSections(const HvStreamBufPtr& package, const HvString& baseFolder, RemoverTempFolder& extracted,
                             bool extraHead) {
    setUpFolder(extracted, baseFolder);
    extract(package, extracted);
    checkManifests(extracted);
    PackageSections sections{readDefinitions(extracted), readInstances(extracted, extraHead)};
    if (sections.instances.size() < sections.definitions.size()) {
        HvAssert("i + 1 == (int)sectionArr.size()", __FILE_NAME__, __LINE__);
    }
    return sections;
}

}  // namespace lustrine

HvArray<HvRawAssetData> readLibraryPackage(const HvStreamBufPtr& package, const HvString& baseFolder,
                                           DefinitionSections& definitions, InstanceSections& instances,
                                           RemoverTempFolder* extracted, bool extraHead) {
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
