#include "package/xml/XmlFile.h"

#include <cctype>

#include <common/XmlScan.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include "package/archive/PackageRead.h"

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

// What the parser keeps of a text and of each element, about.
constexpr std::uint64_t kHeldPerTextByte = 2;
constexpr std::uint64_t kHeldPerElement = 200;

// An overestimate: '<' may also begin a name in a comment or CDATA.
std::size_t elementsIn(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find('<'); at != text.npos && at + 1 < text.size(); at = text.find('<', at + 1)) {
        const unsigned char next = text[at + 1];
        count += std::isalpha(next) || next == '_' || next == ':' || next >= 0x80;
    }
    return count;
}

}  // namespace

std::unique_ptr<const TiXmlDocument> loadXml(const HvString& path) {
    const HvStreamBufPtr file = hvrxSystemServices()->openFile(path);
    if (!file) return nullptr;
    if (file->length() > kMaxXmlBytes) throw HvError(L"XML file too large", HvError(eOutOfRange));
    std::string text(file->length(), '\0');
    file->getBytes(text.data(), text.size());
    normalizeLineEnds(text);
    if (!common::isSafeToParseXml(text)) return nullptr;
    const std::size_t elements = elementsIn(text);
    if (elements > kMaxXmlElements) throw HvError(L"XML file has too many elements", HvError(eOutOfRange));
    PackageRead::hold(kHeldPerTextByte * text.size() + kHeldPerElement * elements);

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
