/*
 * Joins continued lines in place and cuts each statement into keyword and arguments, which are
 * views into the reader's own buffer. The unread text is a window on that buffer: a finished
 * statement is dropped from its front, and a search that finds no line end extends it by a block.
 * Extending may move the bytes, so positions are kept as offsets from the window's start until the
 * statement is complete.
 */
#include "text/HvObjFileReader.h"

#include <cstring>

namespace Facetry {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view textOf(std::span<const char> bytes) { return {bytes.data(), bytes.size()}; }

std::string_view withoutLeadingBlanks(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    return text;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

// Searching is much faster than testing every byte.
void blankOut(std::span<char> bytes, char c) {
    for (std::size_t at = 0; (at = textOf(bytes).find(c, at)) != std::string_view::npos;) bytes[at] = ' ';
}

}  // namespace

// One read may bring fewer bytes than the mark has, so reading goes on until there are enough or
// the stream ends.
HvObjFileReader::HvObjFileReader(HvStreamBuf& stream) : m_stream(stream) {
    while (m_unread.size() < kByteOrderMark.size() && readBlock()) continue;
    if (textOf(m_unread).starts_with(kByteOrderMark)) m_unread = m_unread.subspan(kByteOrderMark.size());
}

bool HvObjFileReader::nextLineTokens(std::string_view& keyword, std::string_view& arguments) {
    if (m_unread.empty() && !readBlock()) return false;

    std::size_t length = 0;  // of the statement
    std::size_t next = 0;    // where the next physical line starts
    m_lineNumber = m_nextLineNumber;
    for (bool isContinued = true; isContinued; ++m_nextLineNumber) {
        const std::size_t start = next;
        const std::size_t end = findLineEnd(start);
        const std::string_view line = textOf(m_unread).substr(start, end - start);
        const std::size_t comment = line.find('#');
        const std::string_view content = withoutTrailingBlanks(line.substr(0, comment));
        length = start + content.size();
        next = std::min(end + 1, m_unread.size());
        isContinued = comment == std::string_view::npos && content.ends_with('\\');
        // Blanks out the backslash and all up to the next line, so both lines read as one. For "f
        // 1 2\" and then "3", length is 6 and next is 7: offsets 5 and 6 become blanks, giving "f
        // 1 2  3".
        if (isContinued) std::ranges::fill(m_unread.first(next).subspan(length - 1), ' ');
    }

    const std::string_view statement = withoutLeadingBlanks(withoutTrailingBlanks(textOf(m_unread.first(length))));
    keyword = {statement.begin(), std::ranges::find(statement, ' ')};
    arguments = withoutLeadingBlanks(statement.substr(keyword.size()));
    m_unread = m_unread.subspan(next);
    return true;
}

// The offset of the next line feed in the unread text, or of the stream's end.
std::size_t HvObjFileReader::findLineEnd(std::size_t from) {
    do {
        const std::size_t end = textOf(m_unread).find('\n', from);
        if (end != std::string_view::npos) return end;
        // What was searched holds no line feed, so the search resumes at the first new byte.
        from = m_unread.size();
    } while (readBlock());
    return from;
}

// Extends the unread text, which may move. False at the end of the stream.
bool HvObjFileReader::readBlock() {
    const std::size_t kept = m_unread.size();
    // Moves the unread text to the front before the buffer may grow, since growing can leave
    // m_unread pointing at old memory until it is set again below. The two ranges can overlap.
    if (kept != 0 && m_unread.data() != m_buffer.data()) std::memmove(m_buffer.edit().data(), m_unread.data(), kept);
    growBuffer(kept + kBlockSize);
    const std::span<char> buffer = m_buffer.edit();
    const std::size_t count = m_stream.readSome(&buffer[kept], kBlockSize);
    // Only the new bytes: the kept ones were blanked when they were read.
    for (const char c : {'\t', '\r'}) blankOut(buffer.subspan(kept, count), c);
    m_unread = buffer.first(kept + count);
    return count != 0;
}

void HvObjFileReader::growBuffer(std::size_t size) {
    if (size > m_buffer.size()) m_buffer.resize(size);
}

}  // namespace Facetry
