#include "stream/FileStream.h"

#include <fcntl.h>
#include <root/HvError.h>
#include <sys/stat.h>
#include <unistd.h>

HvStreamBufPtr FileStream::open(const HvString& path, int flags) {
    const bool reading = (flags & O_ACCMODE) == O_RDONLY;
    // Without O_NONBLOCK, opening a pipe would wait for its writer.
    const int descriptor = ::open(path.utf8().c_str(), flags | O_CLOEXEC | (reading ? O_NONBLOCK : 0), DEFFILEMODE);
    if (descriptor < 0) return {};
    File file(fdopen(descriptor, reading ? "rb" : "wb"), std::fclose);
    if (!file) close(descriptor);
    struct stat status;
    if (!file || fstat(descriptor, &status) != 0 || (reading && !S_ISREG(status.st_mode))) return {};
    return HvRxObjectImpl<FileStream>::createObject(std::move(file), path, status.st_size);
}

FileStream::FileStream(File file, HvString path, std::uint64_t length)
    : m_file(std::move(file)), m_path(std::move(path)), m_length(length) {
    std::setvbuf(m_file.get(), m_buffer, _IOFBF, sizeof m_buffer);
}

void FileStream::seek(std::uint64_t position) {
    if (position == m_position) return;
    if (position > m_length) throw HvError(eEndOfData);
    if (fseeko(m_file.get(), static_cast<off_t>(position), SEEK_SET) != 0) throw HvError(eReadFailed);
    m_position = position;
}

std::size_t FileStream::readSome(void* bytes, std::size_t count) {
    count = std::min(count, m_length - m_position);
    if (count && fread_unlocked(bytes, 1, count, m_file.get()) != count) throw HvError(eReadFailed);
    m_position += count;
    return count;
}

void FileStream::putBytes(const void* bytes, std::size_t count) {
    if (count && fwrite_unlocked(bytes, 1, count, m_file.get()) != count) throw HvError(eWriteFailed);
    m_position += count;
    m_length = std::max(m_length, m_position);
}

void FileStream::flush() {
    if (std::fflush(m_file.get()) != 0 || std::ferror(m_file.get())) throw HvError(eWriteFailed);
}
