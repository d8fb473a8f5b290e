#pragma once

#include <lustrine/Export.h>
#include <root/HvString.h>

#include <map>
#include <memory>

// From the name of a package's entry to the name of its file, relative to the folder that it was extracted into.
using ExtractedFiles = std::map<HvString, HvString>;

// Owns a temporary folder, and removes it with the files and folders recorded in it. Copies share the folder: it goes
// when the last of them is destroyed or lets go with removeAll.
struct LUSTRINE_EXPORT RemoverTempFolder {
    // Creates base/<stem of uniqueName>/ for the user alone, in place of any earlier folder. False, with the root left
    // empty, when that fails or the folder was there already.
    bool setupTempFolder(const HvString& base, const HvString& uniqueName);

    // Ends in '/'; empty while there is no folder.
    HvString root() const;

    // What is to be removed: files, and the full paths of folders, each ending in '/'.
    ExtractedFiles& fileMap();
    HvArray<HvString>& folders();

    // The full path of the first entry, in any folder, whose name begins with `name`; empty when there is none.
    HvString findSchemeFile(const HvString& name) const;

    void removeAll() { m_folder.reset(); }

private:
    struct Folder;

    static HvString getFileName(const HvString& path);
    static void removeFile(const HvString& path);
    Folder& folder();

    std::shared_ptr<Folder> m_folder;
};
