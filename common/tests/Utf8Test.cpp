/*
 * Checks both directions for sequences of one to four bytes, and the fall back to Latin-1 for
 * overlong, surrogate and cut sequences.
 */
#include <common/Utf8.h>
#include <gtest/gtest.h>

namespace common {
namespace {

TEST(Utf8, ConvertsSequencesOfEveryLength) {
    EXPECT_EQ(widen("aæ€𝄞"), L"aæ€𝄞");
    EXPECT_EQ(narrow(L"aæ€𝄞"), "aæ€𝄞");
    EXPECT_EQ(narrow(L"\xD800"), "\uFFFD");
}

TEST(Utf8, ReadsInvalidTextAsLatin1) {
    EXPECT_EQ(widen("Terr\xE6n"), L"Terræn");
    EXPECT_EQ(widen("\xC0\xAF"), L"\xC0\xAF") << "an overlong '/'";
    EXPECT_EQ(widen("\xED\xA0\x80"), L"\xED\xA0\x80") << "a surrogate";
    EXPECT_EQ(widen("\xC3\xA6\xE2\x82"), L"\xC3\xA6\xE2\x82") << "cut short";
}

TEST(Utf8, RecodesWhatWidenReadsWithoutWideText) {
    for (const std::string_view bytes : {"a\xC3\xA6\xF0\x9D\x84\x9E", "Terr\xE6n", "\xC3\xA6\xE2\x82", ""}) {
        // Recoding Latin-1 turns each byte above 0x7F into two, so only valid UTF-8 comes back
        // unchanged.
        EXPECT_EQ(isUtf8(bytes), narrow(widen(bytes)) == bytes) << bytes;
        EXPECT_EQ(recodedAsUtf8(bytes), narrow(widen(bytes))) << bytes;
    }
}

}  // namespace
}  // namespace common
