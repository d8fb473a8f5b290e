/*
 * Copies, trims, splits, compares and formats text for the rest of the library. The bounded
 * functions write into a caller's buffer, whose size includes the terminator, and cut what does
 * not fit; appending and substitution are built on the one bounded copy. The others return new
 * strings or views into their argument, and such views last only as long as the text they came
 * from.
 */
#include <common/NumberText.h>
#include <terravex/support/Text.h>

#include <charconv>
#include <cmath>

namespace {

// As C strings compare: the end of a text, or a zero in it, ends it. Equal characters need no folding, and most of
// what a sorted table compares is its names' common beginnings.
template <class Unit, class Char>
int compareFolded(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) {
            if (a[i] == 0) return 0;
            continue;
        }
        // The cast settles how characters above 127 enter the folding, since the signedness of
        // plain char depends on the platform.
        const int first = CS_toLower(static_cast<Unit>(a[i])), second = CS_toLower(static_cast<Unit>(b[i]));
        if (first != second) return first - second;
    }
    // The shorter text counts as zero here, so "abc" sorts before "abcd".
    const int first = common < a.size() ? CS_toLower(static_cast<Unit>(a[common])) : 0;
    const int second = common < b.size() ? CS_toLower(static_cast<Unit>(b[common])) : 0;
    return first - second;
}

}  // namespace

// Returns the position of the terminator it wrote, or null for a size of zero, when nothing is
// written. "abcdef" with size 4 leaves "abc".
char* CS_strCopyBounded(char* target, std::string_view source, std::size_t size) {
    if (size == 0) return nullptr;
    const std::size_t length = std::min(source.size(), size - 1);
    // A move rather than a copy lets source and target overlap.
    std::char_traits<char>::move(target, source.data(), length);
    target[length] = '\0';
    return target + length;
}

char* CS_strAppendBounded(char* buffer, std::string_view source, std::size_t size) {
    // With no terminator within `size`, the length equals `size`, the room left is zero and the
    // copy writes nothing.
    const std::size_t length = strnlen(buffer, size);
    return CS_strCopyBounded(buffer + length, source, size - length);
}

std::string_view CS_strCopyUnpadded(std::string_view field, char pad) {
    // For a field of nothing but padding, npos + 1 wraps to 0 and the result is empty.
    return field.substr(0, field.find_last_not_of(pad) + 1);
}

std::string CS_strCopyPadded(std::string_view text, std::size_t width, char pad) {
    std::string field(text);
    // A text longer than `width` is cut here, not only padded.
    field.resize(width, pad);
    return field;
}

void CS_strSubstitute(char* buffer, std::size_t size, std::string_view pattern, std::string_view argument) {
    const std::size_t mark = pattern.find("%s");
    // Without a mark, the substr up to npos is the whole pattern. Only the first "%s" is replaced;
    // a later one is copied as it stands.
    CS_strCopyBounded(buffer, pattern.substr(0, mark), size);
    if (mark == std::string_view::npos) return;
    CS_strAppendBounded(buffer, argument, size);
    CS_strAppendBounded(buffer, pattern.substr(mark + 2), size);
}

void CS_intToText(char* buffer, std::size_t size, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters; to_chars adds no terminator, so the end
    // pointer bounds the view.
    char text[12];
    CS_strCopyBounded(buffer, {text, std::to_chars(text, std::end(text), value).ptr}, size);
}

std::string CS_xmlEscape(std::string_view text) {
    constexpr std::string_view kSpecial = "&<>\"'";
    constexpr std::string_view kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    std::string escaped;
    for (const char& c : text) {
        const std::size_t special = kSpecial.find(c);
        // kEntities must keep the order of kSpecial, as the position found in one indexes the
        // other; npos fails the test and the character is copied.
        escaped += special < kSpecial.size() ? kEntities[special] : std::string_view(&c, 1);
    }
    return escaped;
}

std::string_view bareName(std::string_view name, std::size_t most) {
    // The second trim removes a space that the cut to `most` characters may have left at the end.
    name = withoutOuter(withoutOuter(name, " ").substr(0, most), " ");
    const bool enclosed =
        (name.starts_with('[') && name.ends_with(']')) || (name.starts_with('(') && name.ends_with(')'));
    return enclosed ? name.substr(1, name.size() - 2) : name;
}

std::string CS_trimSpaces(std::string_view text) {
    std::string result(common::trimmed(text));
    const auto bothSpaces = [](char a, char b) { return common::isSpace(a) && common::isSpace(b); };
    // Keeps the first character of each run of spaces, which lets CS_splitWords step over one
    // separator at a time.
    result.erase(std::unique(result.begin(), result.end(), bothSpaces), result.end());
    return result;
}

std::vector<std::string> CS_splitWords(std::string_view text, std::size_t most) {
    const std::string line = CS_trimSpaces(text);
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size() && words.size() < most; at += words.back().size() + 1) {
        // For the last word find gives npos, and the oversized count takes the rest of the line.
        words.push_back(line.substr(at, line.find(' ', at) - at));
    }
    return words;
}

int CS_strCmpNoCase(std::string_view a, std::string_view b) { return compareFolded<signed char>(a, b); }

int CS_wcsCmpNoCase(std::wstring_view a, std::wstring_view b) { return compareFolded<int>(a, b); }

const char* CS_strFindNoCase(std::string_view text, std::string_view pattern) {
    const auto same = [](char a, char b) { return CS_toLower(a) == CS_toLower(b); };
    const auto match = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(), same);
    // An empty pattern counts as not found. The pointer leads into `text`, so it is not the start
    // of a terminated copy.
    return pattern.empty() || match == text.end() ? nullptr : &*match;
}

// The value is read as 0.DIGITS times ten to the exponent: 123.45 with a count of 3 is written as
// 1.23e+02, loses its point and gives "123" with exponent 3.
DecimalDigits CS_digitsAndExponent(double value, int count) {
    constexpr double kLeast = 9.9e-38;
    // Written this way, NaN counts as negative and minus zero does not.
    const bool negative = !(value >= 0);
    if (!std::isfinite(value)) return {"NaN", -99, negative};
    if (std::fabs(value) < kLeast) return {std::string(count, '0'), 0, negative};
    std::string text;
    common::appendDouble(text, std::fabs(value), 'e', count - 1);
    std::erase(text, '.');
    const std::size_t mark = text.find('e');
    return {text.substr(0, mark), common::int32Prefix(text.substr(mark + 1)).value + 1, negative};
}
