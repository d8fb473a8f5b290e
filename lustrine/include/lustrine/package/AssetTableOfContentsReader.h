#pragma once

#include <lustrine/Export.h>
#include <root/HvStreamBuf.h>

// Reads "AssetTableOfContents.bin", the list of a package's assets.
class LUSTRINE_EXPORT AssetTableOfContentsReader {
public:
    struct Part {
        std::int32_t definitionPosition = 0;  // the first block of a section
        std::int32_t instancePosition = 0;
        HvString className;
        HvString thirdString;  // carried along, never interpreted
        HvString identifier;   // the material code, then '_' and a suffix
    };

    // Little-endian values from the position of a stream. Reading past its end throws HvError with eEndOfData, and so
    // does a count that the rest of the stream cannot hold.
    class BinReaderBase {
    public:
        explicit BinReaderBase(HvStreamBufPtr stream) : m_stream(std::move(stream)) {}

        // A copy reads on from the same stream, and keeps no bytes of the original.
        BinReaderBase(const BinReaderBase& other) : m_stream(other.m_stream) {}
        BinReaderBase(BinReaderBase&&) = default;
        BinReaderBase& operator=(const BinReaderBase& other) {
            m_stream = other.m_stream;
            return *this;
        }
        BinReaderBase& operator=(BinReaderBase&&) = default;
        ~BinReaderBase() = default;

        // A 32-bit count, then as many bytes, or as many UTF-16 units.
        HvAnsiString rdStringA();
        HvString rdString();

        // The bytes of an 8-bit string, for a conversion that needs no copy of its own. They stay until the next call,
        // which reuses their room.
        std::string_view rdBytes();

        std::int64_t rdInt64();
        std::int32_t rdInt32();
        std::int16_t rdInt16();
        std::int8_t rdInt8();

        // The 32-bit count of items that follow, of at least `itemSize` bytes each.
        std::size_t rdCount(std::size_t itemSize);

        // Reads without moving the position.
        void rdNoSeek(void* bytes, std::size_t count);
        bool isEof() const { return m_stream->isEof(); }

    private:
        HvStreamBufPtr m_stream;
        std::string m_bytes;
    };

    // Throws HvError when the file is missing or ends inside a record.
    static HvArray<Part> read(const HvString& path);
};
