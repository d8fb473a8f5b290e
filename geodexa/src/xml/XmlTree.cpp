#include "xml/XmlTree.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace Geodexa::xml {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// White space removed at both ends, and each run inside made one blank.
std::string condensed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (!isXmlSpace(text[i])) {
            out += text[i++];
            continue;
        }
        while (i < text.size() && isXmlSpace(text[i])) ++i;
        if (!out.empty() && i < text.size()) out += ' ';
    }
    return out;
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

const XmlElement* XmlElement::firstChild(std::string_view name) const {
    const XmlElement* child = m_firstChild;
    while (child && child->name() != name) child = child->m_nextSibling;
    return child;
}

const char* XmlElement::attribute(std::string_view name) const {
    for (const Attribute* attribute = m_firstAttribute; attribute; attribute = attribute->next) {
        if (attribute->name == name) return attribute->value;
    }
    return nullptr;
}

// Builds the tree from the calls of the parser.
class XmlTree::Builder {
public:
    explicit Builder(XmlTree& tree) : m_tree(tree) {}

    static void XMLCALL start(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<Builder*>(self)->startElement(name, attributes);
    }
    static void XMLCALL end(void* self, const XML_Char*) { static_cast<Builder*>(self)->endElement(); }
    static void XMLCALL characters(void* self, const XML_Char* text, int length) {
        Builder& builder = *static_cast<Builder*>(self);
        if (!builder.m_open.empty() && !builder.m_open.back().element->m_firstChild)
            builder.m_open.back().text.append(text, static_cast<std::size_t>(length));
    }
    static void XMLCALL refuseDocumentType(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        XML_StopParser(static_cast<Builder*>(self)->m_parser, XML_FALSE);
    }

    XML_Parser m_parser = nullptr;

private:
    struct Open {
        XmlElement* element;
        XmlElement* lastChild = nullptr;
        std::string text;
    };

    void startElement(const XML_Char* name, const XML_Char** attributes) {
        XmlElement& element = m_tree.m_elements.emplace_back();
        element.m_name = m_tree.store(name);
        XmlElement::Attribute* last = nullptr;
        for (const XML_Char** pair = attributes; *pair; pair += 2) {
            XmlElement::Attribute& attribute = m_tree.m_attributes.emplace_back(
                XmlElement::Attribute{m_tree.store(pair[0]), m_tree.store(pair[1]), nullptr});
            (last ? last->next : element.m_firstAttribute) = &attribute;
            last = &attribute;
        }
        if (!m_open.empty()) {
            Open& parent = m_open.back();
            if (!parent.element->m_firstChild) finishText(parent);
            (parent.lastChild ? parent.lastChild->m_nextSibling : parent.element->m_firstChild) = &element;
            parent.lastChild = &element;
        }
        m_open.push_back({&element, nullptr, {}});
    }

    void endElement() {
        Open& open = m_open.back();
        if (!open.element->m_firstChild) finishText(open);
        m_open.pop_back();
    }

    void finishText(Open& open) {
        const std::string text = condensed(open.text);
        if (!text.empty()) open.element->m_text = m_tree.store(text);
        open.text = {};
    }

    XmlTree& m_tree;
    std::vector<Open> m_open;
};

std::optional<XmlTree> XmlTree::parse(std::string_view text) {
    std::optional<XmlTree> tree(std::in_place);
    XmlTree::Builder builder(*tree);
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) return std::nullopt;
    builder.m_parser = parser.get();
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), Builder::start, Builder::end);
    XML_SetCharacterDataHandler(parser.get(), Builder::characters);
    XML_SetStartDoctypeDeclHandler(parser.get(), Builder::refuseDocumentType);
    do {
        const std::size_t size = std::min<std::size_t>(text.size(), INT_MAX);
        const bool isLast = size == text.size();
        if (XML_Parse(parser.get(), text.data(), static_cast<int>(size), isLast) != XML_STATUS_OK) return std::nullopt;
        text.remove_prefix(size);
    } while (!text.empty());
    if (tree->m_elements.empty()) return std::nullopt;
    return tree;
}

const char* XmlTree::store(std::string_view text) {
    const std::size_t size = text.size() + 1;
    if (m_blocks.empty() || m_blockSize - m_blockUsed < size) {
        m_blockSize = std::max(kBlockSize, size);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockSize));
        m_blockUsed = 0;
    }
    char* stored = m_blocks.back().get() + m_blockUsed;
    std::memcpy(stored, text.data(), text.size());
    stored[text.size()] = '\0';
    m_blockUsed += size;
    return stored;
}

}  // namespace Geodexa::xml
