/*
 * Pairs the untagged values of a section with the elements of a schema, whose cursor tells what
 * comes next. rdValue decodes one property at the cursor and moves on, so cursor and section must
 * advance together. rdXmlSort reads no section bytes: it goes through the current schema and the
 * queued ones, to which setupSchema adds each base, and gathers their descriptions.
 */
#include "package/sections/DataReaderXML.h"

#include <root/HvError.h>

#include <filesystem>

#include "package/archive/PackagePaths.h"
#include "package/archive/PackageRead.h"
#include "package/xml/XmlFile.h"

namespace lustrine {

namespace fs = std::filesystem;

void DataReaderXML::setFiles(PackageFiles& files, const HvString& commonSchema) {
    m_files = &files;
    // Keeps the separator: "a/b.xml" gives "a/". Without one, npos + 1 is 0 and the folder is
    // empty.
    m_folder = commonSchema.left(commonSchema.view().find_last_of(L"/\\") + 1);
}

// Packages are made where file names have no case. Empty for a name that is refused or not found.
HvString DataReaderXML::basePath(const HvString& name) const {
    if (!m_files || climbsOut(name)) return {};
    const HvString entry = HvString::fromUtf8(fs::path((m_folder + name).utf8()).lexically_normal().generic_string());
    return m_files->pathIgnoringCase(entry);
}

bool DataReaderXML::setupSchema(const HvString& path) {
    if (!m_schema.setupSchema(path)) return false;
    // Inserts an empty path at first, so a schema without a usable base is remembered too and
    // searched only once.
    const auto [known, isNew] = m_bases.try_emplace(path);
    if (isNew) {
        const HvString base = m_schema.searchAttrValue("Base", {}, "val");
        if (!base.empty() && base != L"CommonSchema") known->second = basePath(base + L".xml");
    }
    if (!known->second.empty()) push2Queue(known->second);
    return true;
}

std::pair<HvString, DefinitionValue> DataReaderXML::rdValue(bool definition) {
    while (!isEndOfScheme() && m_schema.getValueType() == XmlVariableTypeEnum::eNone) step(definition);
    if (isEndOfScheme()) return {};
    const XmlVariableTypeEnum type = m_schema.getValueType();
    HvArray<HvString> connected;
    // The id and the values must be taken before step, which moves the cursor they depend on.
    std::pair property(idOfProperty(), DefinitionValue(type, rdValues(type, connected)));
    if (!connected.empty()) LUSTRINE_REPORT("connectedAssets.isEmpty()");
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
        // Skips a schema that was already visited, so bases that name each other in a circle come
        // to an end.
        if (!taken.insert(next).second) continue;
        // The extra one is for the schema that was queued first: it and 64 bases pass, and the
        // next distinct schema throws.
        if (taken.size() > kMaxBases + 1) throw HvError(L"Base schemas nest too deeply");
        if (!setupSchema(next) && !m_schema.isLoaded())
            throw HvError(L"Schema cannot be parsed: " + next.mid(next.findLast(L'/') + 1));
    }
}

void DataReaderXML::describeProperty(InstanceValues& properties) const {
    // Without a description, DataReaderArray reads nothing for this id.
    if (m_schema.attributeEqual("id", "texture_MapChannel")) return;
    CommonObject property;
    property.readOnly = m_schema.isReadOnly();
    if (property.readOnly) {
        // The value stands in the schema itself, so it is kept as text; an empty one gives no
        // property at all.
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
    // The first description of an id wins. A base is queued only when its schema is set up, so a
    // schema takes precedence over its bases.
    properties.try_emplace(fromXml(m_schema.getAttributeValue("id")), std::move(property));
}

}  // namespace lustrine
