/*
 * Decodes the table of contents into one record per part, and supplies the primitive reads that
 * section data is decoded with too. Strings and arrays begin with a 32-bit count, which rdCount
 * checks against the bytes left before storage is sized from it. The fields of a record have no
 * tags, so read must take them in exactly the stored order.
 */
#include <lustrine/package/AssetTableOfContentsReader.h>

#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include <bit>

#include "package/sections/SharedTexts.h"

namespace {

using BinReaderBase = AssetTableOfContentsReader::BinReaderBase;

template <class Integer>
Integer readInteger(HvStreamBuf& stream) {
    static_assert(std::endian::native == std::endian::little);
    Integer value;
    stream.getBytes(&value, sizeof value);
    return value;
}

constexpr bool isHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool isLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::int64_t BinReaderBase::rdInt64() { return readInteger<std::int64_t>(*m_stream); }
std::int32_t BinReaderBase::rdInt32() { return readInteger<std::int32_t>(*m_stream); }
std::int16_t BinReaderBase::rdInt16() { return readInteger<std::int16_t>(*m_stream); }
std::int8_t BinReaderBase::rdInt8() { return readInteger<std::int8_t>(*m_stream); }

std::size_t BinReaderBase::rdCount(std::size_t itemSize) {
    const std::int32_t count = rdInt32();
    // With 9 bytes left, 5 items of 2 bytes throw. Checking before returning keeps a corrupt count
    // from making the caller allocate more than the stream could fill.
    if (count < 0 || count * itemSize > m_stream->length() - m_stream->tell()) throw HvError(eEndOfData);
    return count;
}

std::string_view BinReaderBase::rdBytes() {
    // The buffer is reused, so a view from one call is invalid after the next rdBytes on this
    // reader.
    m_bytes.resize(rdCount(1));
    m_stream->getBytes(m_bytes.data(), m_bytes.size());
    return m_bytes;
}

HvAnsiString BinReaderBase::rdStringA() { return rdBytes(); }

HvString BinReaderBase::rdString() {
    std::wstring text;
    for (std::size_t count = rdCount(sizeof(char16_t)); count > 0; --count) {
        const wchar_t unit = readInteger<char16_t>(*m_stream);
        if (isLowSurrogate(unit) && !text.empty() && isHighSurrogate(text.back())) {
            // Joins a surrogate pair: D83D gives 0x3D << 10 = 0xF400, DE00 gives 0x200, and with
            // 0x10000 the sum is 0x1F600. An unpaired half is kept as it is.
            text.back() = 0x10000 + ((text.back() & 0x3FF) << 10) + (unit & 0x3FF);
        } else {
            text += unit;
        }
    }
    return text;
}

void BinReaderBase::rdNoSeek(void* bytes, std::size_t count) {
    const std::uint64_t position = m_stream->tell();
    m_stream->getBytes(bytes, count);
    m_stream->seek(position);
}

HvArray<AssetTableOfContentsReader::Part> AssetTableOfContentsReader::read(const HvString& path) {
    const HvStreamBufPtr file = hvrxSystemServices()->openFile(path);
    if (!file) throw HvError(eFileNotFound);
    HvArray<Part> records;
    lustrine::SharedTexts shared;  // classes and third strings repeat
    for (BinReaderBase reader(file); !reader.isEof();) {
        Part record;
        // Each text is converted or looked up before the next rdBytes overwrites the reader's
        // buffer.
        record.identifier = HvString::fromUtf8(reader.rdBytes());
        record.className = shared.of(reader.rdBytes());
        record.definitionPosition = reader.rdInt32();
        record.instancePosition = reader.rdInt32();
        record.thirdString = shared.of(reader.rdBytes());
        records.append(std::move(record));
    }
    return records;
}
