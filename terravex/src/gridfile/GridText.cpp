/*
 * Cuts lines, fields and words off the front of a view without copying, so the results point into
 * the caller's text.
 */
#include "gridfile/GridText.h"

#include <common/Ascii.h>
#include <terravex/support/AngleText.h>

#include <cmath>

#include "gridfile/GridFailure.h"

std::optional<std::string_view> TextLines::next() {
    // A final line end adds no empty line: "a\n" gives "a" and then nothing, whereas a blank line
    // between others is returned empty.
    if (m_rest.empty()) return std::nullopt;
    std::string_view line = takeField(m_rest, '\n');
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

std::string_view takeField(std::string_view& text, char separator) {
    const std::string_view field = text.substr(0, text.find(separator));
    // The last field has no separator after it, so its size plus 1 would pass the end of the text.
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return field;
}

std::string_view takeWord(std::string_view& text) {
    const auto first = std::ranges::find_if_not(text, common::isSpace<char>);
    const auto last = std::find_if(first, text.end(), common::isSpace<char>);
    text = {last, text.end()};
    return {first, last};
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return common::equalsNoCase(text.substr(0, prefix.size()), prefix);
}

double gridNumber(std::string_view text) {
    double value;
    requireValid(!(CS_angleTextParseDefault(&value, text) & kAngleFailed) && std::isfinite(value));
    return value;
}
