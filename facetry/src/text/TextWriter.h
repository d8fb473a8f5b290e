#pragma once

#include <root/HvStreamBuf.h>

#include <charconv>
#include <concepts>

namespace Facetry {

constexpr std::string_view kLineEnd = "\r\n";

// Gathers OBJ or MTL text and hands it to a stream in blocks. Wide text is written as UTF-8, and reals as
// hvDToStr(value, 'f', 6) writes them. Any call may throw the stream's error.
class TextWriter {
public:
    explicit TextWriter(HvStreamBufPtr stream);
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    TextWriter& operator<<(char c) {
        makeRoom(1);
        *m_at++ = c;
        return *this;
    }

    template <std::integral Integer>
    TextWriter& operator<<(Integer value) {
        makeRoom(kLongestNumber);
        m_at = std::to_chars(m_at, m_at + kLongestNumber, value).ptr;
        return *this;
    }

    TextWriter& operator<<(std::string_view text) {
        for (const char c : text) *this << c;
        return *this;
    }

    TextWriter& operator<<(const char* text) { return *this << std::string_view(text); }
    TextWriter& operator<<(const HvString& text) { return *this << text.utf8(); }
    TextWriter& operator<<(double value);

    // A line of the keyword and its values, with blanks between them.
    template <class... Values>
    void writeLine(std::string_view keyword, const Values&... values) {
        *this << keyword;
        ((*this << ' ' << values), ...);
        *this << kLineEnd;
    }

    // A line of the keyword and a name, and an empty line.
    void writeHeading(std::string_view keyword, std::string_view utf8Name);
    void writeHeading(std::string_view keyword, const HvString& name) { writeHeading(keyword, name.utf8()); }

    // Only a flush that returns says that the text was written.
    void flush();

private:
    static constexpr std::ptrdiff_t kLongestNumber = 24;

    void makeRoom(std::ptrdiff_t count) {
        if (m_end - m_at < count) writeBlock();
    }
    void writeBlock();

    HvStreamBufPtr m_stream;
    HvArray<char> m_buffer;
    char* m_at;
    char* m_end;
};

}  // namespace Facetry
