/*
 * Pins down the value semantics of arrays and strings, whose copies share storage until one is
 * edited, and the text rules built on them: order without case, decoding, formatting and number
 * parsing. Several cases append a container to itself, where growing moves the very elements being
 * read. The last test edits copies of one string on several threads at once.
 */
#include <gmock/gmock.h>
#include <root/HvError.h>
#include <root/HvNumberText.h>

#include <thread>
#include <vector>

namespace {

using testing::ElementsAre;

TEST(HvArray, CopiesShareTheirElementsUntilOneChanges) {
    HvArray<HvString> original{L"a", L"b"};
    HvArray<HvString> copy = original;
    // Equal addresses prove that the copy shares its storage and that reading by index does not
    // separate it.
    EXPECT_EQ(&copy[1], &original[1]);
    // From here copy goes from a, b to z, b and then z, y, b. The shorter one starts there, loses
    // z and is cut to y, and neither change may reach the array it was copied from.
    copy.edit(0) = L"z";
    copy.insertAt(1, L"y");
    HvArray<HvString> shorter = copy;
    shorter.removeAt(0);
    shorter.resize(1);
    EXPECT_THAT(original, ElementsAre(L"a", L"b"));
    EXPECT_THAT(copy, ElementsAre(L"z", L"y", L"b"));
    EXPECT_THAT(shorter, ElementsAre(L"y"));
    EXPECT_THROW(original[2], HvError_InvalidIndex);
    EXPECT_THROW(HvArray<int>().back(), HvError_InvalidIndex);
    // No address space holds this many elements, and their size in bytes may wrap round. It must
    // fail rather than reserve a small wrapped amount.
    EXPECT_THROW(original.reserve(SIZE_MAX / 4), std::bad_alloc);
}

TEST(HvArray, GrowsGeometricallyAlsoFromItsOwnElements) {
    HvArray<int> numbers{7};
    int growths = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::size_t before = numbers.capacity();
        // Both forms pass a reference into the array itself, which must still be read correctly
        // when the append moves the storage.
        i % 2 ? numbers.append(numbers[0]) : numbers.appendAll({numbers.data(), 1});
        growths += numbers.capacity() != before;
    }
    // Doubling from 1 passes 10001 after 14 steps, while growth by a fixed amount would need far
    // more than 16.
    EXPECT_LT(growths, 16);
    EXPECT_EQ(numbers, HvArray<int>(10001, 7));
}

TEST(HvString, EditsItsOwnCopyOnly) {
    const HvString original = L" a.obj.obj";
    HvString text = original;
    text += text;
    // The doubled text holds .obj four times and becomes " a__ a__", whose leading blank the trim
    // removes.
    EXPECT_EQ(text.replace(L".obj", L"_"), 4u);
    EXPECT_EQ(text.trimmed() + L'!', L"a__ a__!");
    // The argument is a set of characters: blank and a are stripped, leaving .obj.obj, of which
    // three characters from index 1 are obj.
    EXPECT_EQ(original.trimmedLeft(L" a").mid(1, 3).upper(), L"OBJ");
    EXPECT_STREQ(original.mid(99).c_str(), L"");
    EXPECT_STREQ(original.c_str(), L" a.obj.obj");

    HvString own(L"abc");  // not shared, so that growing moves the characters that are being appended
    own += own;
    own += own.view().substr(2, 3);
    EXPECT_EQ(own, L"abcabccab");
}

TEST(HvString, SortsWithoutCaseInTheOrderOfStoredPackages) {
    // The underscore sorts before digits, digits before letters, and Ä after the ASCII letters.
    // Plain character codes would put the underscore behind the digits.
    const std::vector<HvString> sorted{L"a", L"A_b", L"a1", L"aA", L"ab", L"B", L"Ä", L"äb"};
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Comparing each pair both ways, and each string with itself, also checks that the order
        // is strict.
        for (std::size_t k = 0; k < sorted.size(); ++k) EXPECT_EQ(HvString::lesscase()(sorted[i], sorted[k]), i < k);
    }
    EXPECT_TRUE(HvString(L"ZÜRICH").equalsNoCase(L"zürich"));
    EXPECT_LT(HvAnsiString("Mat_2").compareNoCase("mAT2"), 0);
    EXPECT_EQ(HvAnsiString("Mat_2").lower().upper(), "MAT_2");
}

TEST(HvString, ReadsUtf8AndTakesOtherBytesAsLatin1) {
    using namespace std::literals;
    const struct {
        std::string_view bytes;
        std::wstring_view text;
    } cases[] = {
        {""sv, L""sv},
        {"Texture12.png"sv, L"Texture12.png"sv},
        {"a\0b"sv, L"a\0b"sv},
        {"Z\xC3\xBCrich \xE2\x86\x92 \xF0\x9F\x98\x80"sv, L"Zürich → \U0001F600"sv},
        {"Z\xFCrich"sv, L"Zürich"sv},           // Latin-1
        {"\xC3\xBC\xC3"sv, L"\xC3\xBC\xC3"sv},  // UTF-8 cut short
    };
    // Bytes that are not valid UTF-8 throughout are read wholly as Latin-1: in the last case even
    // the intact pair at the start becomes two characters.
    for (const auto& [bytes, text] : cases) {
        const HvString read = HvString::fromUtf8(bytes);
        EXPECT_EQ(read.view(), text) << bytes;
        EXPECT_EQ(read.c_str()[read.length()], L'\0') << bytes;
    }
    EXPECT_EQ(HvString::fromUtf8("\xC3\xBC").utf8(), "\xC3\xBC");
}

TEST(HvString, FormatsWideTextAndNumbers) {
    EXPECT_EQ(HvString::format(L"%ls→%s %i", L"æ", "ø", -3), L"æ→ø -3");
    EXPECT_EQ(HvAnsiString::format("%ls", L"æ"), "\xC3\xA6");
    // Rounds to zero, which must not keep the minus sign.
    EXPECT_EQ(hvDToStr(-1e-9, 'f', 6), "0.000000");
    EXPECT_EQ(hvDToStr(-1234.56, 'e', 3), "-1.235e+03");
    EXPECT_EQ(hvDToStr(0.000123456, 'g', 3), "0.000123");
    // Digits may be missing after the point, and parsing stops at the x: 2 times 10 is 20.
    EXPECT_EQ(hvStrToD("+2.e1x"), 20.0);
}

TEST(HvString, CopiesMayChangeOnDifferentThreads) {
    const HvString shared = L"shared";
    std::vector<std::jthread> threads;
    // The threads are declared after the string, so they are joined before it is destroyed. Index
    // 6 is the character just after the six letters of the shared text.
    for (wchar_t digit = L'0'; digit < L'4'; ++digit) {
        threads.emplace_back([&shared, digit] {
            for (int i = 0; i < 1000; ++i) EXPECT_EQ((shared + digit)[6], digit);
        });
    }
}

}  // namespace
