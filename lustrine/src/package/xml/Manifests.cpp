#include <lustrine/package/Manifests.h>

#include <common/NumberText.h>
#include <root/HvAssert.h>
#include <root/HvError.h>

#include <set>

#include "package/xml/ElementSearch.h"
#include "package/xml/XmlFile.h"

using namespace lustrine;

namespace {

[[noreturn]] void refuse(const HvString& text) {
    HvAssert("Invalid Execution.", __FILE_NAME__, __LINE__);
    throw HvError(text);
}

// The version of a manifest, once its root element has shown it to be one.
const char* checkedVersion(Element root) {
    if (!hasAttribute(*root, "name", "root")) refuse(HvString::format(L"attribute name is not %s", "root"));
    const char* version = root->Attribute("version");
    HV_ASSERT(version && *version == '1');
    return version ? version : "";
}

LinkGroup folderLink(Element schema) {
    HV_ASSERT(!schema->FirstChildElement());
    LinkGroup link(false);
    link.setFolder(fromXml(schema->Attribute("name")));
    return link;
}

void readCnx(Element root, FolderInfoNode& node) {
    node.cnxVersion = common::int32Prefix(checkedVersion(root)).value;
    std::vector<Element> elements;
    const Element firstLink = find(findNamed(root, "group", "default"), "link");
    for (Element each = firstLink; each; each = each->NextSiblingElement()) elements.push_back(each);
    const std::vector<Element> files = findNamedFromEach(elements, "uri", "name");
    const std::vector<Element> types = findNamedFromEach(elements, "string", "type");
    const std::vector<Element> times = findNamedFromEach(elements, "time", "created");
    const std::vector<Element> interop = findNamedFromEach(elements, "bool", nullptr);

    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element element = elements[i];
        if (element->ValueStr() != "link") continue;
        if (!element->Attribute("name")) refuse(L"cnx group link is empty");
        const char* className = element->Attribute("class");
        LinkGroup link = className && element->FirstChildElement() ? LinkGroup(true) : folderLink(element);
        link.setFile(fromXml(className), textOf(files[i]), textOf(types[i]), textOf(times[i]), textOf(interop[i]));
        node.links.append(std::move(link));
    }
}

void readCore(Element root, FolderInfoNode& node) {
    node.version = fromXml(checkedVersion(root));
    const Element asset = findNamed(findNamed(root, "group", "content"), "node", "asset");
    if (!asset) return;
    const std::string_view assetClass = asset->Attribute("class") ? asset->Attribute("class") : "";
    HV_ASSERT(assetClass.starts_with("schema.") && assetClass.ends_with(".package.1.asset"));

    node.identifier = textOf(findNamed(asset, "uuid", "identifier"));
    node.readOnly = textOf(findNamed(asset, "bool", "read only"));
    node.updates = textOf(findNamed(asset, "uint32", "updates"));
    if (const Element name = find(asset, "string"); name && hasAttribute(*name, "name", "name"))
        node.name = textOf(name);

    const Element firstTime = find(asset, "time");
    for (const Element time : {firstTime, firstTime ? firstTime->NextSiblingElement("time") : nullptr}) {
        if (time && hasAttribute(*time, "name", "updated")) node.updated = textOf(time);
        if (time && hasAttribute(*time, "name", "created")) node.created = textOf(time);
    }
}

void readContentTypes(Element root, ContentTypeXML& types) {
    for (Element each = find(root, "Default"); each; each = each->NextSiblingElement("Default")) {
        types.defaults.append({fromXml(each->Attribute("Extension")), fromXml(each->Attribute("ContentType"))});
    }
}

class ManifestWalk {
public:
    ManifestWalk(const HvString& root, const ExtractedFiles& files, ContentTypeXML& types, bool followsLinks)
        : m_root(root), m_files(files), m_types(types), m_followsLinks(followsLinks) {}

    HvResult walk(FolderInfoNode& node, const HvString& folder) {
        if (m_walked.contains(folder)) return eOk;
        if (m_files.contains(folder + L"cnx.xml")) m_walked.insert(folder);
        if (const HvResult result = read(folder + L"cnx.xml", readCnx, node); result != eOk) return result;
        if (m_followsLinks) walkLinks(node, folder);
        if (const HvResult result = read(folder + L"core.xml", readCore, node); result != eOk) return result;
        return folder.empty() ? read(L"[Content_Types].xml", readContentTypes, m_types) : eOk;
    }

private:
    void walkLinks(FolderInfoNode& node, const HvString& folder) {
        for (const LinkGroup& link : node.links) {
            HvString name;
            if (!link.getFolder(name)) continue;
            const auto child = std::make_shared<FolderInfoNode>();
            child->parent = &node;
            node.children.append(child);
            walk(*child, folder + name + L'/');
        }
    }

    template <class Content>
    HvResult read(const HvString& entry, void (*reader)(Element, Content&), Content& content) const {
        const auto file = m_files.find(entry);
        if (file == m_files.end()) return eFileNotFound;
        const auto document = loadXml(m_root + file->second);
        if (!document) return eBadFileHeader;
        reader(document->RootElement(), content);
        return eOk;
    }

    const HvString& m_root;
    const ExtractedFiles& m_files;
    ContentTypeXML& m_types;
    bool m_followsLinks;
    std::set<HvString> m_walked;
};

}  // namespace

HvResult readMeterialTree(FolderInfoNode& tree, ContentTypeXML& contentTypes, const HvString& root,
                          const ExtractedFiles& files, const HvArray<HvString>&) {
    return ManifestWalk(root, files, contentTypes, true).walk(tree, {});
}

HvResult readMeterialInternel(FolderInfoNode& node, ContentTypeXML& contentTypes, const HvString& root,
                              const HvString& folder, const ExtractedFiles& files) {
    return ManifestWalk(root, files, contentTypes, false).walk(node, folder);
}
