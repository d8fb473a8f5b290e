#include "package/xml/XmlFile.h"

#include <common/XmlScan.h>
#include <root/HvRxSystemServices.h>

namespace lustrine {
namespace {

// XML knows one line end.
void normalizeLineEnds(std::string& text) {
    std::size_t kept = 0;
    bool afterReturn = false;
    for (const char c : text) {
        if (c != '\n' || !afterReturn) text[kept++] = c == '\r' ? '\n' : c;
        afterReturn = c == '\r';
    }
    text.resize(kept);
}

}  // namespace

std::unique_ptr<const TiXmlDocument> loadXml(const HvString& path) {
    const HvStreamBufPtr file = hvrxSystemServices()->openFile(path);
    if (!file) return nullptr;
    std::string text(file->length(), '\0');
    file->getBytes(text.data(), text.size());
    normalizeLineEnds(text);
    if (!common::isSafeToParseXml(text)) return nullptr;

    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(text.c_str());
    if (document->Error() || !document->RootElement()) return nullptr;
    return document;
}

HvString fromXml(const char* text) { return text ? HvString::fromUtf8(text) : HvString(); }

bool hasAttribute(const TiXmlElement& element, const char* name, std::string_view value) {
    const char* found = element.Attribute(name);
    return found && found == value;
}

}  // namespace lustrine
