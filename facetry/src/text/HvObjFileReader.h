#pragma once

#include <root/HvStreamBuf.h>

#include <string_view>

namespace Facetry {

// Cuts OBJ and MTL text into statements, reading the stream block by block.
//
// '#' starts a comment anywhere. Tabs and carriage returns count as blanks. A backslash that is the last thing on its
// line, outside a comment, joins the next line. A byte-order mark at the start is skipped.
class HvObjFileReader {
public:
    explicit HvObjFileReader(HvStreamBuf& stream);

    // False at the end of the stream. Both texts come without blanks around them and hold until the next call; a line
    // without a statement gives an empty keyword.
    bool nextLineTokens(std::string_view& keyword, std::string_view& arguments);

    // Where the last statement starts, from 1.
    std::uint32_t lineNumber() const { return m_lineNumber; }

private:
    std::size_t findLineEnd(std::size_t from);
    bool readBlock();
    void growBuffer(std::size_t size);

    HvStreamBuf& m_stream;
    HvArray<char> m_buffer;
    std::span<char> m_unread;
    std::uint32_t m_lineNumber = 0;
    std::uint32_t m_nextLineNumber = 1;
};

}  // namespace Facetry
