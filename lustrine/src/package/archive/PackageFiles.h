#pragma once

#include <lustrine/package/RemoverTempFolder.h>

#include "package/archive/NameIndex.h"

namespace lustrine {

class Archive;

// The files of a package, by the names of their entries. Those of an archive are unpacked when first asked for.
class PackageFiles {
public:
    // Files already unpacked below `root`, in `files`; both outlive this.
    PackageFiles(const HvString& root, const ExtractedFiles& files);
    PackageFiles(const HvString& root, Archive& archive);
    ~PackageFiles();

    const HvString& root() const { return m_root; }

    // The entry of exactly that name.
    bool contains(const HvString& entry) const { return exactly(entry); }

    // The full path of the file of exactly that entry; the second also takes, without one, the first that differs only
    // in letter case. Empty when there is none. The paths throw HvError for a file that cannot be unpacked.
    HvString pathOf(const HvString& entry);
    HvString pathIgnoringCase(const HvString& entry);

    struct Found {
        HvString entry, path;
    };

    // The first entry, in the plain order of names, that holds `name` at its start or right after a separator, and the
    // full path of its file; both empty when there is none.
    Found find(const HvString& name);
    HvString findPath(const HvString& name) { return find(name).path; }

    // What the files of all entries take, as their entries declare; at most what they may unpack to.
    std::uint64_t size() const { return m_size; }

private:
    const HvString* exactly(const HvString& entry) const;
    HvString fileOf(const HvString* entry);

    HvString m_root;
    const ExtractedFiles* m_files = nullptr;
    Archive* m_archive = nullptr;
    NameIndex m_index;
    std::uint64_t m_size = 0;
};

}  // namespace lustrine
