// How a package describes itself: in each folder "cnx.xml" lists its links and "core.xml" its asset, and at the root
// "[Content_Types].xml" names the types of its files.
#pragma once

#include <lustrine/package/RemoverTempFolder.h>
#include <root/HvResult.h>
#include <root/HvSmartPtr.h>

// A link to a folder or to a file. What belongs to the other kind gives false.
struct LUSTRINE_EXPORT LinkGroup {
    explicit LinkGroup(bool isFile) : m_isFile(isFile) {}

    bool setFolder(const HvString& folder);
    bool setFile(const HvString& className, const HvString& file, const HvString& fileType, const HvString& createTime,
                 const HvString& interopContent);
    void clear() { *this = LinkGroup(m_isFile); }

    // For a file link this one empties `out`; the others leave it unchanged when they give false.
    bool getFolder(HvString& out) const;
    bool getClass(HvString& out) const { return getOfFile(m_class, out); }
    bool getFile(HvString& out) const { return getOfFile(m_file, out); }
    bool getFileType(HvString& out) const { return getOfFile(m_fileType, out); }
    bool getCreateTime(HvString& out) const { return getOfFile(m_createTime, out); }
    bool getInteropContent(HvString& out) const { return getOfFile(m_interopContent, out); }

private:
    bool getOfFile(const HvString& field, HvString& out) const;

    bool m_isFile;
    HvString m_folder;
    HvString m_class;
    HvString m_file;
    HvString m_fileType;
    HvString m_createTime;
    HvString m_interopContent;
};

// What the two manifests of one folder say.
struct LUSTRINE_EXPORT FolderInfoNode {
    FolderInfoNode() = default;
    FolderInfoNode(const FolderInfoNode&) = default;
    FolderInfoNode& operator=(const FolderInfoNode&) = default;

    // Folders nest as deeply as a package likes: the nodes below are released one after another, not recursively.
    ~FolderInfoNode();

    HvString version;
    HvString updates;
    HvString created;
    HvString updated;
    HvString identifier;
    HvString name;
    HvString readOnly;
    std::int32_t cnxVersion = 0;
    HvArray<LinkGroup> links;
    FolderInfoNode* parent = nullptr;
    HvArray<HvSharedPtr<FolderInfoNode>> children;  // one for each folder link
};

struct LUSTRINE_EXPORT ContentTypeXML {
    HvArray<std::pair<HvString, HvString>> defaults;  // extension and content type
};

// Reads the manifests of an extracted package, following folder links. A folder that is linked again, or whose own
// manifests fail, leaves its node unfilled. For a manifest of the root gives eFileNotFound when it is missing and
// eBadFileHeader when it cannot be parsed; throws HvError for one, anywhere, that is no manifest.
LUSTRINE_EXPORT HvResult readMeterialTree(FolderInfoNode& tree, ContentTypeXML& contentTypes, const HvString& root,
                                          const ExtractedFiles& files, const HvArray<HvString>& folders);

// The same for one folder, without following its links. The folder is empty or ends in '/'.
LUSTRINE_EXPORT HvResult readMeterialInternel(FolderInfoNode& node, ContentTypeXML& contentTypes, const HvString& root,
                                              const HvString& folder, const ExtractedFiles& files);
