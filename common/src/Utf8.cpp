/*
 * Converts between UTF-8 and wide text that holds one code in each unit. One strict decoder serves
 * both the conversion and the bare validity check, and one encoder serves both ways of producing
 * UTF-8. Bytes that the decoder refuses are read again from the start, each as one Latin-1
 * character.
 */
#include <common/Utf8.h>

#include <bit>

namespace common {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Indexed by the length of a sequence in bytes; a smaller code in it is overlong.
constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

bool isScalarValue(char32_t code) { return code < 0xD800 || (code > 0xDFFF && code <= 0x10FFFF); }

// Hands each code to `take`; false, part way through, when the bytes are not valid UTF-8.
template <class Take>
bool decode(std::string_view bytes, Take take) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at++]);
        // The ones at the top of the lead byte: none for ASCII, two to four for a longer sequence,
        // a single one for a continuation byte.
        const int length = std::countl_one(lead);
        if (length == 1 || length > 4) return false;
        // Keeps the payload of the lead: 0xC3 has length 2 and leaves 3, and a following 0xA6
        // makes it 3 << 6 | 0x26 = 0xE6.
        char32_t code = lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if (at == bytes.size() || (bytes[at] & 0xC0) != 0x80) return false;
            code = code << 6 | (bytes[at++] & 0x3F);
        }
        if (code < kLeastOfLength[length] || !isScalarValue(code)) return false;
        take(code);
    }
    return true;
}

void appendUtf8(char32_t code, std::string& bytes) {
    if (code < kLeastOfLength[2]) {
        bytes += static_cast<char>(code);
        return;
    }
    const int length = code < kLeastOfLength[3] ? 2 : code < kLeastOfLength[4] ? 3 : 4;
    // The shift leaves as many ones at the top of the low byte as the sequence has bytes, and the
    // cast drops the rest: for length 2, 0x3FC0 becomes 0xC0.
    bytes += static_cast<char>(0xFF00 >> length | code >> 6 * (length - 1));
    for (int shift = 6 * (length - 2); shift >= 0; shift -= 6)
        bytes += static_cast<char>(0x80 | (code >> shift & 0x3F));
}

}  // namespace

std::wstring widen(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    if (decode(bytes, [&text](char32_t code) { text += static_cast<wchar_t>(code); })) return text;
    // The decoder may have delivered codes before it met the bad byte.
    text.clear();
    for (const unsigned char byte : bytes) text += byte;
    return text;
}

std::string narrow(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    // Each unit is judged alone, so a pair of surrogates becomes two replacement characters.
    for (const char32_t unit : text) appendUtf8(isScalarValue(unit) ? unit : kReplacement, bytes);
    return bytes;
}

bool isUtf8(std::string_view bytes) {
    return decode(bytes, [](char32_t) {});
}

std::string recodedAsUtf8(std::string_view bytes) {
    if (isUtf8(bytes)) return std::string(bytes);
    std::string recoded;
    recoded.reserve(bytes.size());
    for (const unsigned char byte : bytes) appendUtf8(byte, recoded);
    return recoded;
}

}  // namespace common
