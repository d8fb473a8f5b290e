/*
 * Loads XML in steps that each guard the next: the length is checked before the file is read, and
 * the scan and the element count before TinyXML builds its tree. Content that fails the scan or
 * the parse gives null, while a limit that is exceeded throws.
 */
#include "package/xml/XmlFile.h"

#include <common/XmlScan.h>
#include <root/HvError.h>
#include <root/HvRxSystemServices.h>

#include "package/archive/PackageRead.h"

namespace lustrine {
namespace {

// XML knows one line end.
void normalizeLineEnds(std::string& text) {
    // Rewrites the text in place, as kept can't pass the character being read. "a\r\nb" becomes
    // "a\nb", and a lone return becomes a newline.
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
// By these figures 1000 bytes with 10 elements count as 2 * 1000 + 200 * 10 = 4000.
constexpr std::uint64_t kHeldPerElement = 200;

}  // namespace

std::unique_ptr<const TiXmlDocument> loadXml(const HvString& path) {
    const HvStreamBufPtr file = hvrxSystemServices()->openFile(path);
    if (!file) return nullptr;
    if (file->length() > kMaxXmlBytes) throw HvError(L"XML file too large", HvError(eOutOfRange));
    std::string text(file->length(), '\0');
    file->getBytes(text.data(), text.size());
    normalizeLineEnds(text);
    const common::XmlScanResult scan = common::scanXml(text);
    if (!scan.isSafe) return nullptr;
    if (scan.elements > kMaxXmlElements) throw HvError(L"XML file has too many elements", HvError(eOutOfRange));
    // Charged before the parse, so a read that may hold no more throws before the tree takes up
    // memory.
    PackageRead::hold(kHeldPerTextByte * text.size() + kHeldPerElement * scan.elements);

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
