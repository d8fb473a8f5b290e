/*
 * Keeps a temporary folder with its files and subfolders, and deletes them when the last owner of
 * the shared Folder lets go. setupTempFolder creates the root, whoever unpacks fills the file map
 * and the folder list, and the destructor of Folder removes what these record and then the root.
 * Searches run over an index of the file names that is built on demand.
 */
#include <lustrine/package/RemoverTempFolder.h>

#include <unistd.h>

#include <functional>
#include <mutex>
#include <optional>

#include "package/archive/NameIndex.h"
#include "package/archive/PackagePaths.h"

struct RemoverTempFolder::Folder {
    HvArray<HvString> folders;
    ExtractedFiles files;
    HvString root;

    // The names of the files, indexed when a search first needs them. An archive adds to the files as it unpacks
    // entries, and never takes one away, so an index of as many names is an index of these.
    std::mutex indexLock;
    std::optional<lustrine::NameIndex> index;
    std::size_t indexed = 0;

    HvString find(const HvString& name) {
        const std::scoped_lock lock(indexLock);
        if (!index || indexed != files.size()) {
            std::vector<const HvString*> names;
            names.reserve(files.size());
            for (const auto& [entry, stored] : files) names.push_back(&entry);
            index.emplace(std::move(names));
            indexed = files.size();
        }
        const HvString* entry = index->find(name.view());
        return entry ? root + files.at(*entry) : HvString();
    }

    ~Folder() {
        // Without a root, the recorded names would be taken as paths below the working directory.
        if (root.empty()) return;
        for (const auto& [entry, stored] : files) removeFile(root + stored);
        // rmdir removes only empty folders, so longer paths go first: "/t/x/a/b/" before
        // "/t/x/a/".
        std::ranges::sort(folders.edit(), std::greater(), &HvString::length);
        for (const HvString& path : folders) rmdir(path.utf8().c_str());
        rmdir(root.utf8().c_str());
    }
};

bool RemoverTempFolder::setupTempFolder(const HvString& base, const HvString& uniqueName) {
    removeAll();
    HvString path = base;
    path.replace(L"\\", L"/");
    // An empty base stays empty, which makes the folder relative to the working directory; a slash
    // would put it below "/".
    if (!path.empty() && !path.view().ends_with(L'/')) path += L'/';
    path += getFileName(uniqueName) + L'/';
    if (!lustrine::createPrivateFolder(path)) return false;
    // Recorded only once the folder is created, so that one that already existed is not deleted
    // later.
    folder().root = path;
    return true;
}

HvString RemoverTempFolder::root() const { return m_folder ? m_folder->root : HvString(); }

ExtractedFiles& RemoverTempFolder::fileMap() { return folder().files; }

HvArray<HvString>& RemoverTempFolder::folders() { return folder().folders; }

HvString RemoverTempFolder::findSchemeFile(const HvString& name) const {
    return m_folder ? m_folder->find(name) : HvString();
}

HvString RemoverTempFolder::getFileName(const HvString& path) {
    const std::size_t lastSlash = path.view().find_last_of(L"/\\");
    const HvString name = lastSlash == HvString::npos ? path : path.mid(lastSlash + 1);
    const std::size_t dot = name.find(L'.');
    // "/a/b.tar.gz" gives "b"; a name that begins with a dot is kept whole, as nothing would be
    // left of it.
    return dot == 0 ? name : name.left(dot);
}

void RemoverTempFolder::removeFile(const HvString& path) { unlink(path.utf8().c_str()); }

RemoverTempFolder::Folder& RemoverTempFolder::folder() {
    if (!m_folder) m_folder = std::make_shared<Folder>();
    return *m_folder;
}
