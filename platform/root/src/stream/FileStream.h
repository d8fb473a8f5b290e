#pragma once

#include <root/HvStreamBuf.h>

#include <cstdio>
#include <memory>

// A buffered stream over a file that is open either for reading or for writing.
class FileStream : public HvStreamBuf {
public:
    // `flags` are those of open(2). Empty on failure, and for reading anything but a regular file.
    static HvStreamBufPtr open(const HvString& path, int flags);

    HvString fileName() const override { return m_path; }
    std::uint64_t length() const override { return m_length; }
    std::uint64_t tell() const override { return m_position; }
    void seek(std::uint64_t position) override;
    std::size_t readSome(void* bytes, std::size_t count) override;
    void putBytes(const void* bytes, std::size_t count) override;
    void flush() override;

protected:
    using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

    FileStream(File file, HvString path, std::uint64_t length);

private:
    char m_buffer[32 * 1024];  // before m_file, which uses it while it closes
    File m_file;
    HvString m_path;
    std::uint64_t m_length;
    std::uint64_t m_position = 0;
};
