/*
 * Writes a file either as a whole, through a temporary file and a rename, or in part and in place.
 * Both ways end in writeAndClose, which takes over the descriptor and closes it whatever happens.
 * The cause of a failed write travels in errno, so it has to be read before another call can
 * change it.
 */
#include <common/ReplaceFile.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace common {
namespace {

WriteResult lastFailure() {
    return errno == ENOSPC || errno == EDQUOT ? WriteResult::kDiskFull : WriteResult::kWriteFailed;
}

WriteResult writeAndClose(int file, std::size_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        // Bytes left over after the loop mark the failure.
        if (written <= 0) break;
        bytes.remove_prefix(written);
        offset += written;
    }
    // The sync comes before the rename, so the target's name cannot move to content that has not
    // reached the disk.
    const WriteResult result = bytes.empty() && fsync(file) == 0 ? WriteResult::kDone : lastFailure();
    // A failed close counts only when nothing failed before it.
    return close(file) == 0 || result != WriteResult::kDone ? result : lastFailure();
}

}  // namespace

WriteResult replaceFile(const std::string& target, const std::string& temporary, std::string_view bytes) {
    // O_EXCL refuses an existing file, which belongs to someone else and is therefore not
    // unlinked.
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE);
    if (file < 0) return WriteResult::kCannotCreate;
    // Set on the open file because the umask cuts down the mode given to open.
    if (struct stat old; stat(target.c_str(), &old) == 0) fchmod(file, old.st_mode & ALLPERMS);
    WriteResult result = writeAndClose(file, 0, bytes);
    if (result == WriteResult::kDone && std::rename(temporary.c_str(), target.c_str()) != 0)
        result = WriteResult::kRenameFailed;
    if (result != WriteResult::kDone) unlink(temporary.c_str());
    return result;
}

WriteResult patchFile(const std::string& path, std::size_t offset, std::string_view bytes) {
    const int file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    return file < 0 ? WriteResult::kWriteFailed : writeAndClose(file, offset, bytes);
}

}  // namespace common
