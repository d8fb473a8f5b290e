#include "gridfile/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <utility>

#include "gridfile/GridPath.h"

namespace {

// The file that peekFile keeps open, under the path that foundOnDisk gave.
struct PeekedFile {
    std::string path;
    int descriptor = -1;
    FileIdentity identity;

    void close() {
        if (descriptor >= 0) ::close(descriptor);
        descriptor = -1;
    }
};

// Held by the outermost keeper of the thread: a plain pointer, as a thread-local object with a destructor would keep
// the module from being unloaded while the thread lives.
thread_local constinit PeekedFile* t_peeked = nullptr;

}  // namespace

// Without the memory for it, nothing is kept: each reader opens its file again.
PeekedFileKeeper::PeekedFileKeeper()
    : m_isOutermost(t_peeked == nullptr && (t_peeked = new (std::nothrow) PeekedFile) != nullptr) {}

PeekedFileKeeper::~PeekedFileKeeper() {
    if (!m_isOutermost) return;
    t_peeked->close();
    delete std::exchange(t_peeked, nullptr);
}

InputFile::InputFile(const std::string& path)
    : InputFile(path, path.size() < kMaxPath ? foundOnDisk(path) : std::nullopt) {}

InputFile::InputFile(const std::string& path, const std::optional<std::string>& found) {
    if (found && t_peeked && t_peeked->descriptor >= 0 && t_peeked->path == *found) {
        m_descriptor = std::exchange(t_peeked->descriptor, -1);
        m_identity = t_peeked->identity;
        return;
    }
    // Without O_NONBLOCK, a path that names a pipe would wait for a writer.
    constexpr int kMode = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    m_descriptor = found ? open(found->c_str(), kMode) : -1;
    if (m_descriptor < 0) throw GridFailure{Error::GridFileOpen, path};
    struct stat status;
    if (fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(m_descriptor);
        throw GridFailure{Error::GridFileOpen, path};
    }
    m_identity = FileIdentity::of(status);
}

FileIdentity InputFile::currentIdentity() const {
    struct stat status;
    if (fstat(m_descriptor, &status) != 0) throw GridFailure{Error::InputOutput};
    return FileIdentity::of(status);
}

InputFile::~InputFile() {
    if (m_descriptor >= 0) close(m_descriptor);
}

bool InputFile::tryRead(std::uint64_t offset, void* out, std::size_t byteCount) const {
    for (std::size_t done = 0; done < byteCount;) {
        const ssize_t count =
            pread(m_descriptor, static_cast<char*>(out) + done, byteCount - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

void InputFile::readInto(std::uint64_t offset, void* out, std::size_t byteCount) const {
    requireValid(offset <= size() && byteCount <= size() - offset);
    if (!tryRead(offset, out, byteCount)) throw GridFailure{Error::InputOutput};
}

std::string InputFile::readBytes(std::uint64_t offset, std::uint64_t count) const {
    requireValid(count <= size());
    std::string bytes(count, '\0');
    readInto(offset, bytes.data(), count);
    return bytes;
}

std::optional<std::string> peekFile(const std::string& path, std::uint64_t count) {
    // A missing file is the usual answer, and is given without the cost of a throw.
    const std::optional<std::string> found = path.size() < kMaxPath ? foundOnDisk(path) : std::nullopt;
    if (!found) return std::nullopt;
    try {
        InputFile file = InputFile::asFound(*found);
        std::string bytes = file.readBytes(0, std::min(count, file.size()));
        if (t_peeked) {
            t_peeked->close();
            *t_peeked = {*found, std::exchange(file.m_descriptor, -1), file.m_identity};
        }
        return bytes;
    } catch (const GridFailure&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
