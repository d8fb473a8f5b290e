/*
 * Parses a whole text with Expat just for the verdict. The one handler set stops the parser for
 * good at a document type declaration, which makes XML_Parse fail.
 */
#include "xml/WellFormedXml.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace Geodexa::xml {
namespace {

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

void XMLCALL refuseDocumentType(void* parser, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
}

}  // namespace

bool isWellFormedXml(std::string_view text) {
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) return false;
    // The parser is its own user data, so that the handler can stop it.
    XML_SetUserData(parser.get(), parser.get());
    XML_SetStartDoctypeDeclHandler(parser.get(), refuseDocumentType);
    // XML_Parse takes an int length, so a longer text goes in pieces. An empty text still gets one
    // final call, which fails for want of a root element.
    do {
        const std::size_t size = std::min<std::size_t>(text.size(), INT_MAX);
        const bool isLast = size == text.size();
        if (XML_Parse(parser.get(), text.data(), static_cast<int>(size), isLast) != XML_STATUS_OK) return false;
        text.remove_prefix(size);
    } while (!text.empty());
    return true;
}

}  // namespace Geodexa::xml
