#include <lustrine/package/RemoverTempFolder.h>

#include <unistd.h>

#include <functional>

#include "package/archive/PackagePaths.h"

struct RemoverTempFolder::Folder {
    HvArray<HvString> folders;
    ExtractedFiles files;
    HvString root;

    ~Folder() {
        if (root.empty()) return;
        for (const auto& [entry, stored] : files) removeFile(root + stored);
        std::ranges::sort(folders.edit(), std::greater(), &HvString::length);
        for (const HvString& path : folders) rmdir(path.utf8().c_str());
        rmdir(root.utf8().c_str());
    }
};

bool RemoverTempFolder::setupTempFolder(const HvString& base, const HvString& uniqueName) {
    removeAll();
    HvString path = base;
    path.replace(L"\\", L"/");
    if (!path.empty() && !path.view().ends_with(L'/')) path += L'/';
    path += getFileName(uniqueName) + L'/';
    if (!lustrine::createPrivateFolder(path)) return false;
    folder().root = path;
    return true;
}

HvString RemoverTempFolder::root() const { return m_folder ? m_folder->root : HvString(); }

ExtractedFiles& RemoverTempFolder::fileMap() { return folder().files; }

HvArray<HvString>& RemoverTempFolder::folders() { return folder().folders; }

HvString RemoverTempFolder::findSchemeFile(const HvString& name) const {
    return m_folder ? lustrine::findSchemeFile(m_folder->root, m_folder->files, name) : HvString();
}

HvString RemoverTempFolder::getFileName(const HvString& path) {
    const std::size_t lastSlash = path.view().find_last_of(L"/\\");
    const HvString name = lastSlash == HvString::npos ? path : path.mid(lastSlash + 1);
    const std::size_t dot = name.find(L'.');
    return dot == 0 ? name : name.left(dot);
}

void RemoverTempFolder::removeFile(const HvString& path) { unlink(path.utf8().c_str()); }

RemoverTempFolder::Folder& RemoverTempFolder::folder() {
    if (!m_folder) m_folder = std::make_shared<Folder>();
    return *m_folder;
}
