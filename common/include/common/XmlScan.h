// The guard in front of TinyXML, which recurses once for each level of nesting and checks no bounds.
#pragma once

#include <cstddef>
#include <string_view>

namespace common {

constexpr int kMaxXmlDepth = 64;

// The parser compares each attribute of an element with all before it.
constexpr int kMaxXmlAttributes = 1000;

// Whether the text may be given to TiXmlDocument::Parse, with the encoding left to detection. It may not when its
// elements nest deeper than kMaxXmlDepth (the root is level 1) or one has more than kMaxXmlAttributes; nor when a
// broken character reference or UTF-8 sequence would carry the parser over markup or past the end. Comments, CDATA and
// quoted values are honoured. A text that passes need not be well-formed. Takes linear time.
bool isSafeToParseXml(std::string_view text);

// The scan's answer, and the elements that the parser will find: each start tag outside comments and CDATA. The count
// is complete only for a text that is safe.
struct XmlScanResult {
    bool isSafe;
    std::size_t elements;
};
XmlScanResult scanXml(std::string_view text);

}  // namespace common
