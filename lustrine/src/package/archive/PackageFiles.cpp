/*
 * Maps entry names to full paths of files, whether these are already on disk or still packed. A
 * lookup goes through m_index to a pointer to the entry's name, and fileOf turns that into a path,
 * unpacking from the archive first where there is one.
 */
#include "package/archive/PackageFiles.h"

#include <filesystem>

#include "package/archive/Archive.h"

namespace lustrine {
namespace {

std::vector<const HvString*> namesOf(const ExtractedFiles& files) {
    std::vector<const HvString*> names;
    names.reserve(files.size());
    for (const auto& [entry, stored] : files) names.push_back(&entry);
    return names;
}

std::uint64_t sizeOf(const HvString& root, const ExtractedFiles& files) {
    std::uint64_t size = 0;
    for (const auto& [entry, stored] : files) {
        std::error_code failed;
        // A file whose size cannot be read counts as nothing rather than failing the whole
        // package.
        const std::uintmax_t each = std::filesystem::file_size((root + stored).utf8(), failed);
        if (!failed) size += each;
    }
    return size;
}

}  // namespace

PackageFiles::PackageFiles(const HvString& root, const ExtractedFiles& files)
    : m_root(root), m_files(&files), m_index(namesOf(files)), m_size(sizeOf(root, files)) {}

// The index points to names that the archive owns, so the archive must outlive this.
PackageFiles::PackageFiles(const HvString& root, Archive& archive)
    : m_root(root), m_archive(&archive), m_index(archive.names()), m_size(archive.declaredSize()) {}

PackageFiles::~PackageFiles() = default;

const HvString* PackageFiles::exactly(const HvString& entry) const {
    const HvString* found = m_index.findIgnoringCase(entry);
    // findIgnoringCase prefers the exact name, so a different result means that there is none.
    return found && *found == entry ? found : nullptr;
}

HvString PackageFiles::fileOf(const HvString* entry) {
    if (!entry) return {};
    if (m_archive) return m_root + m_archive->unpack(*entry);
    return m_root + m_files->at(*entry);
}

HvString PackageFiles::pathOf(const HvString& entry) { return fileOf(exactly(entry)); }

HvString PackageFiles::pathIgnoringCase(const HvString& entry) { return fileOf(m_index.findIgnoringCase(entry)); }

PackageFiles::Found PackageFiles::find(const HvString& name) {
    const HvString* entry = m_index.find(name);
    HvString path = fileOf(entry);
    return {entry ? *entry : HvString(), std::move(path)};
}

}  // namespace lustrine
