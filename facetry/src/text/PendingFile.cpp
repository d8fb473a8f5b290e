/*
 * Writes to a temporary file and renames it over the target on commit. An empty m_temporary means
 * that there is nothing to rename or remove: the target is written directly, no file was made, or
 * the commit is done. An empty stream makes commit fail, so a second commit fails too.
 */
#include "text/PendingFile.h"

#include <fcntl.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace Facetry {
namespace {

// Where the bytes of `path` live: the file that a symbolic link names, or the path itself.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::is_symlink(path, ignored)) return path;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ignored);
    return real.empty() ? path : real;
}

}  // namespace

PendingFile::PendingFile(const HvString& target) {
    const std::filesystem::path path = resolved(target.utf8());
    m_target = path.string();
    struct stat old {};
    const bool exists = stat(m_target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        m_stream = hvrxSystemServices()->createFile(target);
        return;
    }
    // A rename asks for rights on the folder, not on the file, so without this check a read-only
    // target would be replaced.
    if (exists && access(m_target.c_str(), W_OK) != 0) return;

    // In the target's own folder, because a rename cannot cross file systems.
    const std::filesystem::path temporary =
        path.parent_path() / ("." + path.filename().string() + "." + hvrxSystemServices()->uniqueName().utf8());
    m_stream =
        hvrxSystemServices()->createFile(HvString::fromUtf8(temporary.string()), HvRxSystemServices::Existing::kRefuse);
    if (!m_stream) return;
    // Set only once the file is made, so the destructor never removes a file that was already
    // there under that name.
    m_temporary = temporary.string();
    if (exists) chmod(m_temporary.c_str(), old.st_mode & ALLPERMS);
}

PendingFile::~PendingFile() {
    m_stream = {};
    if (!m_temporary.empty()) unlink(m_temporary.c_str());
}

bool PendingFile::commit() try {
    if (!m_stream) return false;
    m_stream->flush();
    m_stream = {};
    if (m_temporary.empty()) return true;
    // On the disk before it takes the target's place, or a crash could leave the target empty.
    const int file = open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC);
    const bool isSynced = file >= 0 && fsync(file) == 0;
    if (file >= 0) close(file);
    // On failure m_temporary keeps its name, and the destructor removes the file.
    if (!isSynced || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) return false;
    m_temporary.clear();
    return true;
} catch (const HvError&) {
    return false;
}

}  // namespace Facetry
