#include "package/sections/DataReaderXML.h"

#include <root/HvRxSystemServices.h>

#include <filesystem>

#include "package/archive/AssertOnce.h"
#include "package/archive/PackagePaths.h"
#include "package/xml/XmlFile.h"

namespace lustrine {

namespace fs = std::filesystem;

void DataReaderXML::setPath(const HvString& folder) {
    m_folder = folder;
    m_folderListing.clear();
    const HvString directory = folder.left(folder.findLast(L'/') + 1);
    std::error_code failed;
    for (fs::directory_iterator each(directory.utf8(), failed); each != fs::directory_iterator();
         each.increment(failed)) {
        m_folderListing.insert(directory + HvString::fromUtf8(each->path().filename().native()));
    }
}

// Packages are made where file names have no case. Empty for a name that is refused or not found.
HvString DataReaderXML::pathInFolder(const HvString& name) const {
    if (m_folder.empty() || climbsOut(name)) return {};
    const HvString path = m_folder + HvString::fromUtf8(fs::path(name.utf8()).lexically_normal().native());
    if (hvrxSystemServices()->isRegularFile(path)) return path;
    const auto inOtherCase = m_folderListing.find(path);
    return inOtherCase == m_folderListing.end() ? HvString() : *inOtherCase;
}

bool DataReaderXML::setupSchema(const HvString& file) {
    if (!m_schema.setupSchema(file) && !m_schema.setupSchema(pathInFolder(file))) return false;
    const HvString base = m_schema.searchAttrValue("Base", {}, "val");
    if (!base.empty() && base != L"CommonSchema") {
        if (const HvString path = pathInFolder(base + L".xml"); !path.empty()) push2Queue(path);
    }
    return true;
}

std::pair<HvString, DefinitionValue> DataReaderXML::rdValue(bool definition) {
    while (!isEndOfScheme() && m_schema.getValueType() == XmlVariableTypeEnum::eNone) step(definition);
    if (isEndOfScheme()) return {};
    const XmlVariableTypeEnum type = m_schema.getValueType();
    HvArray<HvString> connected;
    std::pair property(idOfProperty(), DefinitionValue(type, rdValues(type, connected)));
    if (!connected.empty()) LUSTRINE_ASSERT_ONCE("connectedAssets.isEmpty()");
    step(definition);
    return property;
}

// A missing id is an empty name.
const HvString& DataReaderXML::idOfProperty() {
    const char* id = m_schema.getAttributeValue("id");
    return m_ids.of(id ? id : "");
}

InstanceValues DataReaderXML::rdXmlSort() {
    InstanceValues properties;
    std::set<HvString> taken;
    while (true) {
        for (; !isEndOfScheme(); step(false)) describeProperty(properties);
        if (schemeQueueSize() == 0) return properties;
        const HvString next = m_schema.schemeQueueStep();
        if (taken.insert(next).second) setupSchema(next);
    }
}

void DataReaderXML::describeProperty(InstanceValues& properties) const {
    if (m_schema.attributeEqual("id", "texture_MapChannel")) return;
    CommonObject property;
    property.readOnly = m_schema.isReadOnly();
    if (property.readOnly) {
        const HvString value = fromXml(m_schema.getAttributeValue("val"));
        if (value.empty()) return;
        property.type = XmlVariableTypeEnum::eString;
        property.values.append(value);
    } else {
        property.type = m_schema.getValueType();
        if (property.type == XmlVariableTypeEnum::eNone) return;
        property.allowMultipleValues = isAllowMultipleValues();
        property.allowConnectedAssets = allowConnectedAssets();
        property.unit = unit();
    }
    properties.try_emplace(fromXml(m_schema.getAttributeValue("id")), std::move(property));
}

}  // namespace lustrine
