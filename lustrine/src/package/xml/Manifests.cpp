/*
 * Builds the tree of a package's folders from their XML manifests. ManifestWalk enters a folder by
 * reading its links from cnx.xml, goes down into its folder links, and reads core.xml when it
 * leaves the folder, so the children come before their parent's own properties. The default
 * content types come last, and only for the folder with the empty path. The public functions share
 * this walk and differ in where it starts and whether it follows links.
 */
#include <lustrine/package/Manifests.h>

#include <common/NumberText.h>
#include <root/HvError.h>

#include <optional>
#include <set>
#include <vector>

#include "package/archive/PackageRead.h"
#include "package/xml/ElementSearch.h"
#include "package/xml/ReadManifests.h"
#include "package/xml/XmlFile.h"

using namespace lustrine;

namespace {

[[noreturn]] void refuse(const HvString& text) {
    LUSTRINE_REPORT("Invalid Execution.");
    throw HvError(text);
}

// The version of a manifest, once its root element has shown it to be one.
const char* checkedVersion(Element root) {
    // The root must not be null, which loadXml ensures by giving no document without one. A
    // missing version is returned as an empty text, so the callers need no check for null.
    if (!hasAttribute(*root, "name", "root")) refuse(HvString::format(L"attribute name is not %s", "root"));
    const char* version = root->Attribute("version");
    LUSTRINE_ASSERT(version && *version == '1');
    return version ? version : "";
}

LinkGroup folderLink(Element schema) {
    LUSTRINE_ASSERT(!schema->FirstChildElement());
    LinkGroup link(false);
    link.setFolder(fromXml(schema->Attribute("name")));
    return link;
}

void readCnx(Element root, FolderInfoNode& node) {
    node.cnxVersion = common::int32Prefix(checkedVersion(root)).value;
    std::vector<Element> elements;
    // Takes the first link and every sibling after it, whatever its tag, because findNamedFromEach
    // needs a run that ends with the last sibling. A missing group gives an empty run.
    const Element firstLink = find(findNamed(root, "group", "default"), "link");
    for (Element each = firstLink; each; each = each->NextSiblingElement()) elements.push_back(each);
    // These four lists run parallel to elements: index i belongs to elements[i].
    const std::vector<Element> files = findNamedFromEach(elements, "uri", "name");
    const std::vector<Element> types = findNamedFromEach(elements, "string", "type");
    const std::vector<Element> times = findNamedFromEach(elements, "time", "created");
    const std::vector<Element> interop = findNamedFromEach(elements, "bool", nullptr);

    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element element = elements[i];
        // Other tags are dropped here and not while collecting, which would break the run and
        // shift the indexes.
        if (element->ValueStr() != "link") continue;
        // This throws out of the whole walk, unlike a manifest that fails to load, which only
        // gives a result code.
        if (!element->Attribute("name")) refuse(L"cnx group link is empty");
        const char* className = element->Attribute("class");
        // A link is a file only if it has both a class and a child element. For a folder link the
        // setFile below returns false and changes nothing, so it needs no condition.
        LinkGroup link = className && element->FirstChildElement() ? LinkGroup(true) : folderLink(element);
        link.setFile(fromXml(className), textOf(files[i]), textOf(types[i]), textOf(times[i]), textOf(interop[i]));
        node.links.append(std::move(link));
    }
}

void readCore(Element root, FolderInfoNode& node) {
    node.version = fromXml(checkedVersion(root));
    const Element asset = findNamed(findNamed(root, "group", "content"), "node", "asset");
    // A manifest without an asset is no failure: the folder keeps its version and nothing else is
    // filled.
    if (!asset) return;
    const std::string_view assetClass = asset->Attribute("class") ? asset->Attribute("class") : "";
    LUSTRINE_ASSERT(assetClass.starts_with("schema.") && assetClass.ends_with(".package.1.asset"));

    node.identifier = textOf(findNamed(asset, "uuid", "identifier"));
    node.readOnly = textOf(findNamed(asset, "bool", "read only"));
    node.updates = textOf(findNamed(asset, "uint32", "updates"));
    if (const Element name = find(asset, "string"); name && hasAttribute(*name, "name", "name"))
        node.name = textOf(name);

    const Element firstTime = find(asset, "time");
    // The two times may stand in either order, so both of the first two elements are tried against
    // both names.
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

// The walk of linked folders keeps its own stack: a package may nest them as deeply as it likes.
class ManifestWalk {
public:
    ManifestWalk(PackageFiles& files, ContentTypeXML& types, bool followsLinks)
        : m_files(files), m_types(types), m_followsLinks(followsLinks) {}

    // The result is that of the top folder. It is the last to be left, so its leave overwrites
    // whatever the nested folders returned.
    HvResult walk(FolderInfoNode& top, const HvString& topFolder) {
        struct Visit {
            // Owned by the parent's children, or by the caller for the top, so it outlives the
            // visit.
            FolderInfoNode& node;
            HvString folder;
            std::size_t nextLink = 0;
        };
        std::vector<Visit> stack;
        HvResult result = enter(top, topFolder).value_or(eOk);
        if (result != eOk) return result;
        stack.push_back({top, topFolder});
        while (!stack.empty()) {
            // This reference holds until the push_back below, which may move the stack's elements;
            // the loop then starts over and takes a new one.
            Visit& visit = stack.back();
            const HvArray<LinkGroup>& links = visit.node.links;
            HvString name;
            while (visit.nextLink < links.size() && !links[visit.nextLink].getFolder(name)) ++visit.nextLink;
            if (m_followsLinks && visit.nextLink < links.size()) {
                // Moved on before the child is pushed, so that the walk resumes with the next link
                // when it returns here.
                ++visit.nextLink;
                const auto child = std::make_shared<FolderInfoNode>();
                child->parent = &visit.node;
                // The child joins the tree before it is read, so a folder that fails or was walked
                // before still shows up as a node.
                visit.node.children.append(child);
                // From the top, a link "a" gives "a/", and a link "b" in that folder gives "a/b/".
                HvString folder = visit.folder + name + L'/';
                // A linked folder whose manifests fail only ends its own walk.
                if (enter(*child, folder) == eOk) stack.push_back({*child, std::move(folder)});
                continue;
            }
            result = leave(visit.node, visit.folder);
            stack.pop_back();
        }
        return result;
    }

private:
    // Reads the folder's links; nothing for a folder that was walked before.
    std::optional<HvResult> enter(FolderInfoNode& node, const HvString& folder) {
        // Two links of the same name lead to the same path. The second gets nullopt, which does
        // not equal eOk, so walk does not push it.
        if (m_walked.contains(folder)) return std::nullopt;
        // Noted before the read, so a folder whose cnx.xml fails to load is not tried again.
        if (m_files.contains(folder + L"cnx.xml")) m_walked.insert(folder);
        return read(folder + L"cnx.xml", readCnx, node);
    }

    HvResult leave(FolderInfoNode& node, const HvString& folder) {
        if (const HvResult result = read(folder + L"core.xml", readCore, node); result != eOk) return result;
        return folder.empty() ? read(L"[Content_Types].xml", readContentTypes, m_types) : eOk;
    }

    template <class Content>
    HvResult read(const HvString& entry, void (*reader)(Element, Content&), Content& content) {
        const HvString path = m_files.pathOf(entry);
        // A missing entry and a document that cannot be loaded give different codes; the limits in
        // loadXml throw through here.
        if (path.empty()) return eFileNotFound;
        const auto document = loadXml(path);
        if (!document) return eBadFileHeader;
        reader(document->RootElement(), content);
        return eOk;
    }

    PackageFiles& m_files;
    ContentTypeXML& m_types;
    bool m_followsLinks;
    std::set<HvString> m_walked;
};

}  // namespace

// Takes the tree apart in a loop, as plain destruction would recurse once per level and could
// exhaust the stack on deep nesting.
FolderInfoNode::~FolderInfoNode() {
    std::vector<HvSharedPtr<FolderInfoNode>> waiting(children.begin(), children.end());
    // Drops this node's own references, so that a child held by nobody else counts one owner below
    // and not two.
    children = {};
    while (!waiting.empty()) {
        const HvSharedPtr<FolderInfoNode> node = std::move(waiting.back());
        waiting.pop_back();
        // Someone else still holds this node, so its children stay with it.
        if (node.use_count() > 1) continue;
        waiting.insert(waiting.end(), node->children.begin(), node->children.end());
        // Leaves nothing for the node's own destructor to descend into when it runs at the end of
        // this pass.
        node->children = {};
    }
}

HvResult lustrine::readManifests(FolderInfoNode& tree, ContentTypeXML& contentTypes, PackageFiles& files) {
    // Must live until the walk ends, since loadXml charges its documents to the package read.
    const PackageRead read;
    return ManifestWalk(files, contentTypes, true).walk(tree, {});
}

HvResult readMeterialTree(FolderInfoNode& tree, ContentTypeXML& contentTypes, const HvString& root,
                          const ExtractedFiles& files, const HvArray<HvString>&) {
    PackageFiles extracted(root, files);
    return readManifests(tree, contentTypes, extracted);
}

// Reads one folder and gives it links but no children. The folder is put straight before the
// manifest names, so unless empty it must end with a slash: "a/" gives "a/cnx.xml".
HvResult readMeterialInternel(FolderInfoNode& node, ContentTypeXML& contentTypes, const HvString& root,
                              const HvString& folder, const ExtractedFiles& files) {
    const PackageRead read;
    PackageFiles extracted(root, files);
    return ManifestWalk(extracted, contentTypes, false).walk(node, folder);
}
