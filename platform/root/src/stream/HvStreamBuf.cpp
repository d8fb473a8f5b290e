#include <root/HvError.h>
#include <root/HvStreamBuf.h>

namespace {

const HvRxPermanentClasses<HvStreamBuf, HvMemoryStream> kClasses;

}  // namespace

HVRX_DEFINE_MEMBERS(HvStreamBuf, HvRxObject, void);
HVRX_DEFINE_MEMBERS(HvMemoryStream, HvStreamBuf, HvMemoryStream);

void HvStreamBuf::getBytes(void* bytes, std::size_t count) {
    if (readSome(bytes, count) != count) throw HvError(eEndOfData);
}

std::uint8_t HvStreamBuf::getByte() {
    std::uint8_t byte = 0;
    getBytes(&byte, 1);
    return byte;
}

void HvStreamBuf::copyDataTo(HvStreamBuf& target) {
    char block[16 * 1024];
    while (const std::size_t count = readSome(block, sizeof block)) target.putBytes(block, count);
}

HvSmartPtr<HvMemoryStream> HvMemoryStream::createNew(std::string_view bytes) {
    HvSmartPtr<HvMemoryStream> stream = HvRxObjectImpl<HvMemoryStream>::createObject();
    stream->m_bytes.appendAll(bytes);
    return stream;
}

void HvMemoryStream::seek(std::uint64_t position) {
    if (position > length()) throw HvError(eEndOfData);
    m_position = position;
}

std::size_t HvMemoryStream::readSome(void* bytes, std::size_t count) {
    count = std::min(count, m_bytes.size() - m_position);
    std::copy_n(m_bytes.data() + m_position, count, static_cast<char*>(bytes));
    m_position += count;
    return count;
}

void HvMemoryStream::putBytes(const void* bytes, std::size_t count) {
    const std::span source(static_cast<const char*>(bytes), count);
    const std::size_t overwritten = std::min(count, m_bytes.size() - m_position);
    std::ranges::copy(source.first(overwritten), m_bytes.edit().data() + m_position);
    m_bytes.appendAll(source.subspan(overwritten));
    m_position += count;
}
