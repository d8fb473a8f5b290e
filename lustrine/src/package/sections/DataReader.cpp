/*
 * Joins the blocks of a section file into one run of bytes at a time and decodes typed values from
 * it. After init has succeeded, nextSection lets readChain collect the payloads and puts a memory
 * stream over them, which the rd methods consume in stored order. rdValues reads a property
 * through readBinData, which picks the decoder by type. The derived class tells whether a count or
 * connected names are stored, so a wrong answer there shifts the reads that follow.
 */
#include "package/sections/DataReader.h"

#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include <bit>
#include <cmath>
#include <cstddef>

#include "package/archive/PackageRead.h"

namespace {

constexpr std::uint64_t kFileHeaderSize = 16;
constexpr std::int32_t kLastBlock = -1;
constexpr std::int16_t kFirstBlockMark = 1;

struct Block {
    std::int32_t next;  // never followed: the blocks of a section lie one after another
    std::int16_t used;
    std::int16_t mark;
    char payload[128];

    bool hasValidLength() const { return used >= 0 && used <= std::ssize(payload); }
};

constexpr std::size_t kBlockHeaderSize = offsetof(Block, payload);
static_assert(sizeof(Block) == 136 && offsetof(Block, used) == 4 && offsetof(Block, mark) == 6 &&
              kBlockHeaderSize == 8);

// The flag bytes of a value.
enum TextureForm { kTextureArray = 0, kTextureString = 1 };
constexpr std::int8_t kNamesFollow = 1;

}  // namespace

HvResult DataReader::init(const HvString& path) {
    if (isInit()) return eAlreadyOpen;
    const HvStreamBufPtr file = hvrxSystemServices()->openFile(path);
    if (!file) return eFileNotFound;
    // The file header and one block header, 24 bytes, are enough here; the payload is looked at
    // only when a section is loaded.
    if (file->length() < kFileHeaderSize + kBlockHeaderSize) return eFileTooShort;
    Block first{};
    file->seek(kFileHeaderSize);
    file->getBytes(&first, kBlockHeaderSize);
    if (!first.hasValidLength() || first.mark != kFirstBlockMark) return eBadFileHeader;
    // Set last, because isInit tests m_file: after a failure, init can be called again.
    m_file = file;
    return eOk;
}

bool DataReader::nextSection() {
    const std::int64_t firstBlock = m_nextBlock;
    // Cleared first, so that hasSection is false if readChain throws, instead of still naming the
    // previous section.
    m_position = kNoPosition;
    const std::string_view bytes = isInit() ? readChain() : std::string_view();
    m_section = Section(HvMemoryStream::createNew(bytes));
    if (!bytes.empty()) m_position = firstBlock;
    return hasSection();
}

// Every block but the last counts as full, whatever length it declares. Empty when the file ends before the chain.
std::string_view DataReader::readChain() {
    std::string& bytes = m_chain;
    bytes.clear();
    std::size_t length = 0;
    Block block{};
    do {
        // Block 2, for example, starts at 16 + 136 * 2 = 288.
        const std::uint64_t offset = kFileHeaderSize + sizeof(Block) * m_nextBlock;
        if (offset >= m_file->length()) return {};
        m_file->seek(offset);
        // The file may end inside a block, so only the payload bytes that were really read are
        // appended below.
        const std::size_t size = m_file->readSome(&block, sizeof block);
        if (size < kBlockHeaderSize) throw HvError(eEndOfData);
        if (!block.hasValidLength()) throw HvError(eBadFileHeader);
        ++m_nextBlock;
        // The index has already moved on, so it is what a sequential link holds: block 0 links to
        // 1.
        if (block.next != m_nextBlock && block.next != kLastBlock) {
            LUSTRINE_REPORT("part128 == sectionNumRead || sectionNumRead == -1");
        }
        bytes.append(block.payload, size - kBlockHeaderSize);
        length += block.used;
    } while (block.next != kLastBlock);

    // The file ended inside the used bytes: a lone block that declares 20 but has 10 payload bytes
    // left in the file throws here. Without this check, resize would pad the section with zeros.
    if (length > bytes.size()) throw HvError(eEndOfData);
    bytes.resize(length);
    return bytes;
}

double DataReader::rdDouble() {
    const double value = std::bit_cast<double>(rdInteger64());
    return std::isnormal(value) ? value : 0;
}

HvString DataReader::rdString() {
    const std::string_view bytes = m_section.rdBytes();
    // Valid UTF-8 never decodes to more wchar_t units than it has bytes, so this is an upper
    // bound, taken before the conversion.
    lustrine::PackageRead::hold(sizeof(wchar_t) * bytes.size());
    return HvString::fromUtf8(bytes);
}

HvArray<HvString> DataReader::rdStringArray() {
    HvArray<HvString> strings;
    // Even an empty string takes the 4 bytes of its length, so 3 strings need at least 12 bytes
    // left.
    for (std::size_t count = m_section.rdCount(sizeof(std::int32_t)); count > 0; --count) strings.append(rdString());
    return strings;
}

HvArray<HvString> DataReader::rdTextureURI() {
    const std::int8_t form = m_section.rdInt8();
    if (form == kTextureString) return HvArray<HvString>(1, rdString());
    if (form != kTextureArray) throw HvError(L"Unknown");
    HvArray<HvString> arr = rdStringArray();
    LUSTRINE_ASSERT(arr.size() <= 1);
    return arr;
}

HvArray<HvString> DataReader::rdReference() {
    const bool isSet = rdBoolean();
    // The second flag is stored only when the first is 1: a 0 ends the value after one byte, 1 and
    // 0 after two, and 1 and 1 are followed by the names.
    return isSet && rdBoolean() ? rdStringArray() : HvArray<HvString>();
}

bool DataReader::rdBoolean() {
    const std::int8_t byte = m_section.rdInt8();
    if (byte != 0 && byte != 1) throw HvError(L"Readed not boolean");
    return byte == 1;
}

HvArray<HvString> DataReader::rdConnectedAssets(bool read) {
    const ConnectedAssetsEnum kind = read ? allowConnectedAssets() : ConnectedAssetsEnum::eNone;
    if (kind == ConnectedAssetsEnum::eMultiple) {
        LUSTRINE_REPORT("allowConnectedAssets() !=ConnectedAssetsEnum::eMultiple");
    }
    // The order matters: for a property without connected assets no flag is stored, so reading one
    // would eat the first byte of the next value.
    if (kind == ConnectedAssetsEnum::eNone || m_section.rdInt8() != kNamesFollow) return {};
    if (m_section.rdInt8() != kNamesFollow) throw HvError(L"Unknown flag for connected assets");
    return rdStringArray();
}

bool DataReader::readBinData(XmlVariableTypeEnum type, HvVariant& value, HvArray<HvString>& connected) {
    using enum XmlVariableTypeEnum;
    switch (type) {
        case eString:
        case eURL:
        case eUuid: value = rdString(); break;
        // Returns early because no flag for connected assets follows a reference; connected keeps
        // what it had.
        case eReference: value = rdReference(); return true;
        case eBoolean: value = rdBoolean(); break;
        case eInteger:
        case eChoice: value = rdInteger32(); break;
        case eTextureURI: value = rdTextureURI(); break;
        case eFloat: value = rdDouble(); break;
        case eDistance: value = rdDistance(); break;
        // The components are read in a braced list, which is evaluated from left to right, so they
        // keep their stored order.
        case eColor: value = rdColor(); break;
        case eVector3: value = rdDoubleArray(); break;
        default: return false;
    }
    connected = rdConnectedAssets(true);
    return true;
}

HvArray<HvVariant> DataReader::rdValues(XmlVariableTypeEnum type, HvArray<HvString>& connected) {
    // A texture value carries its own form flag and count, so no count of values precedes it.
    const bool isCounted = isAllowMultipleValues() && type != XmlVariableTypeEnum::eTextureURI;
    // Each value takes at least one byte, so the bytes left bound the count.
    const std::size_t count = isCounted ? m_section.rdCount(1) : 1;
    lustrine::PackageRead::hold(sizeof(HvVariant) * count);
    HvArray<HvVariant> values;
    // A type without values ends the loop at once and gives an empty array.
    for (HvVariant value; values.size() < count && readBinData(type, value, connected);) {
        // The count has been checked against the section's bytes, so the room it asks for is bounded.
        if (values.empty()) values.reserve(count);
        values.append(std::move(value));
    }
    return values;
}
