// Lines and numbers of the grid files that are published as text.
#pragma once

#include <optional>
#include <string_view>

// The lines of a text, which must outlive this. A line ends in LF or CR LF, or with the text; so does the text at 0x1A.
class TextLines {
public:
    explicit TextLines(std::string_view text) : m_rest(text.substr(0, text.find('\x1A'))) {}

    // The next line without its end; nothing after the last.
    std::optional<std::string_view> next();

private:
    std::string_view m_rest;
};

// Takes what precedes the next separator, and the separator, off the text; all of the text when there is none.
std::string_view takeField(std::string_view& text, char separator);

// Takes the next run of characters that are not white space off the text; empty when there is none.
std::string_view takeWord(std::string_view& text);

bool startsWithNoCase(std::string_view text, std::string_view prefix);

// Throws GridFailure when the text is malformed or the number not finite.
double gridNumber(std::string_view text);
