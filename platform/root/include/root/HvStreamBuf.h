#pragma once

#include <root/HvRxObject.h>

#include <cstdint>
#include <string_view>

// A sequence of bytes with a position. Failures throw HvError: eEndOfData for reading or seeking past the end,
// eReadFailed and eWriteFailed for the medium.
class HV_EXPORT HvStreamBuf : public HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(HvStreamBuf);

    // Empty unless the stream is a file's.
    virtual HvString fileName() const { return {}; }

    virtual std::uint64_t length() const = 0;
    virtual std::uint64_t tell() const = 0;
    virtual void seek(std::uint64_t position) = 0;
    bool isEof() const { return tell() >= length(); }

    // Reads `count` bytes, or fewer at the end; returns how many.
    virtual std::size_t readSome(void* bytes, std::size_t count) = 0;
    void getBytes(void* bytes, std::size_t count);
    std::uint8_t getByte();

    virtual void putBytes(const void* bytes, std::size_t count) = 0;
    void putBytes(std::string_view bytes) { putBytes(bytes.data(), bytes.size()); }
    void putByte(std::uint8_t byte) { putBytes(&byte, 1); }

    // Writing is buffered: only a flush that returns says that the bytes were written.
    virtual void flush() {}

    // Copies from the position to the end.
    void copyDataTo(HvStreamBuf& target);
};

using HvStreamBufPtr = HvSmartPtr<HvStreamBuf>;

// A stream in memory that grows as it is written.
class HV_EXPORT HvMemoryStream : public HvStreamBuf {
public:
    HVRX_DECLARE_MEMBERS(HvMemoryStream);

    // Empty; or holding a copy of `bytes`, positioned at their start.
    static HvSmartPtr<HvMemoryStream> createNew(std::string_view bytes = {});

    // The whole content, until the next write.
    std::string_view bytes() const { return {m_bytes.data(), m_bytes.size()}; }

    std::uint64_t length() const override { return m_bytes.size(); }
    std::uint64_t tell() const override { return m_position; }
    void seek(std::uint64_t position) override;
    std::size_t readSome(void* bytes, std::size_t count) override;
    using HvStreamBuf::putBytes;
    void putBytes(const void* bytes, std::size_t count) override;

private:
    HvArray<char> m_bytes;
    std::size_t m_position = 0;
};
