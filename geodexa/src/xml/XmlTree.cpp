/*
 * Runs Expat over a dictionary and hands its definitions to a visitor one at a time, each as a
 * small tree. read() feeds the text in pieces to the parser, which calls the static handlers of
 * Builder; these keep m_open, a stack of the elements still open. When an end tag closes an item
 * directly under a container, the visitor gets the item and the tree is emptied. Elements and
 * attributes live in deques and their strings in blocks, none of which move as they grow, so the
 * links between them hold until then. Refusals and exceptions both stop the parser and are told
 * apart in read().
 */
#include "xml/XmlTree.h"

#include <common/Format.h>
#include <common/Utf8.h>
#include <common/XmlScan.h>
#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace Geodexa::xml {
namespace {

// The usual size of a string block, and also the mark by which clear() knows a block worth
// keeping.
constexpr std::size_t kBlockSize = 64 * 1024;

// Exactly the four white space characters of XML. None of them occurs inside a multi-byte UTF-8
// character, so condensed() can work byte by byte.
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
        // The blank is written only between two words: with nothing in `out` the run is leading,
        // and with no text left it is trailing. "  a \n b " becomes "a b", and white space alone
        // becomes empty.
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

// Builds the tree of each item from the calls of the parser, and hands it over at its end.
class XmlTree::Builder {
public:
    Builder(XmlTree& tree, XmlVisitor& visitor) : m_tree(tree), m_visitor(visitor) {}

    // No exception may cross the parser, which is C: one is kept, the parser stopped, and read() throws it again.
    static void XMLCALL start(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<Builder*>(self)->guarded([&](Builder& builder) { builder.startElement(name, attributes); });
    }
    static void XMLCALL end(void* self, const XML_Char*) {
        static_cast<Builder*>(self)->guarded([](Builder& builder) { builder.endElement(); });
    }
    static void XMLCALL characters(void* self, const XML_Char* text, int length) {
        static_cast<Builder*>(self)->guarded([&](Builder& builder) {
            if (builder.m_open.empty()) return;
            Open& open = builder.m_open.back();
            // Expat may deliver one stretch of text in several calls, so it is appended here and
            // condensed only when complete. Text after the first child is dropped.
            if (open.element && !open.element->m_firstChild) open.text.append(text, static_cast<std::size_t>(length));
        });
    }
    static void XMLCALL refuseDocumentType(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<Builder*>(self)->refuse("a document type declaration is not allowed");
    }

    // Must be set before parsing starts, since the handlers stop the parser and ask for line
    // numbers through it.
    XML_Parser m_parser = nullptr;
    bool m_refused = false;
    const char* m_refusal = nullptr;  // why, when the parser itself found no fault
    bool m_rootNotContainer = false;
    std::exception_ptr m_thrown;

private:
    template <class Call>
    void guarded(Call&& call) {
        try {
            call(*this);
        } catch (...) {
            m_thrown = std::current_exception();
            // XML_FALSE makes the stop final, so XML_Parse reports an error and read() leaves its
            // loop.
            XML_StopParser(m_parser, XML_FALSE);
        }
    }

    // An element of an item has an element; a container, or what is only checked, has none.
    struct Open {
        XmlElement* element = nullptr;
        XmlElement* lastChild = nullptr;
        bool isContainer = false;
        std::string text;
        unsigned long line = 0;
    };

    void refuse(const char* reason) {
        m_refused = true;
        m_refusal = reason;
        XML_StopParser(m_parser, XML_FALSE);
    }

    void startElement(const XML_Char* name, const XML_Char** attributes) {
        std::size_t attributeCount = 0;
        // Expat passes names and values in turn, ended by a null: two attributes are four pointers
        // and the null, counted as 2.
        for (const XML_Char** pair = attributes; *pair; pair += 2) ++attributeCount;
        // Tested before the push, so the size is the number of ancestors: the root sees 0. Both
        // limits come before the test for skipping and so hold for elements that are only checked
        // too.
        if (m_open.size() >= static_cast<std::size_t>(common::kMaxXmlDepth))
            return refuse("elements are nested too deep");
        if (attributeCount > static_cast<std::size_t>(common::kMaxXmlAttributes))
            return refuse("an element has too many attributes");
        const bool inContainer = m_open.empty() || m_open.back().isContainer;
        if (m_skipping || (!inContainer && !m_open.back().element)) {
            // An empty entry keeps the stack in step with the end tags and makes the children of
            // this element skipped as well.
            m_open.push_back({});
            return;
        }
        if (inContainer) {
            if (m_visitor.isContainer(name)) {
                m_open.push_back({nullptr, nullptr, true, {}});
                return;
            }
            if (m_open.empty()) {
                m_rootNotContainer = true;
                // Parsing goes on, so a malformed text is still reported as refused and not as one
                // with the wrong root.
                m_skipping = true;
                m_open.push_back({});
                return;
            }
            m_tree.clear();
        }
        XmlElement& element = m_tree.m_elements.emplace_back();
        element.m_name = m_tree.store(name);
        XmlElement::Attribute* last = nullptr;
        for (const XML_Char** pair = attributes; *pair; pair += 2) {
            XmlElement::Attribute& attribute = m_tree.m_attributes.emplace_back(
                XmlElement::Attribute{m_tree.store(pair[0]), m_tree.store(pair[1]), nullptr});
            (last ? last->next : element.m_firstAttribute) = &attribute;
            last = &attribute;
        }
        if (!inContainer) {
            // This reference into m_open is good only until the push below, which may move the
            // entries, so the parent is linked first.
            Open& parent = m_open.back();
            // The first child ends the parent's text, which must be stored before the link is set,
            // as a set m_firstChild means that the text is finished.
            if (!parent.element->m_firstChild) finishText(parent);
            (parent.lastChild ? parent.lastChild->m_nextSibling : parent.element->m_firstChild) = &element;
            parent.lastChild = &element;
        }
        m_open.push_back(
            {&element, nullptr, false, {}, static_cast<unsigned long>(XML_GetCurrentLineNumber(m_parser))});
    }

    void endElement() {
        Open& open = m_open.back();
        XmlElement* element = open.element;
        if (element && !element->m_firstChild) finishText(open);
        // Copied because pop_back destroys the entry.
        const unsigned long line = open.line;
        m_open.pop_back();
        // Containers and skipped elements have nothing to hand over, and a child inside an item
        // stays in the tree until the whole item ends.
        if (!element || m_open.empty() || !m_open.back().isContainer) return;
        if (!m_visitor.item(*element, line)) m_skipping = true;
        m_tree.clear();
    }

    void finishText(Open& open) {
        const std::string text = condensed(open.text);
        // Text of white space alone is not stored, so text() stays null for it.
        if (!text.empty()) open.element->m_text = m_tree.store(text);
        open.text = {};
    }

    XmlTree& m_tree;
    XmlVisitor& m_visitor;
    std::vector<Open> m_open;
    bool m_skipping = false;  // once the visitor wants no more, or the root is no container
};

XmlTree::Read XmlTree::read(std::wstring_view text, XmlVisitor& visitor, std::string& reason) {
    // The text goes to the parser in pieces of whole characters, so that it is never held whole in UTF-8.
    constexpr std::size_t kPiece = 64 * 1024;
    XmlTree tree;
    XmlTree::Builder builder(tree, visitor);
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) throw std::bad_alloc();
    builder.m_parser = parser.get();
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), Builder::start, Builder::end);
    XML_SetCharacterDataHandler(parser.get(), Builder::characters);
    XML_SetStartDoctypeDeclHandler(parser.get(), Builder::refuseDocumentType);
    bool isLast = false;
    // Runs at least once, so an empty text also reaches the parser as a last piece and is refused
    // for having no element.
    while (!isLast) {
        const std::wstring_view piece = text.substr(0, kPiece);
        text.remove_prefix(piece.size());
        isLast = text.empty();
        const std::string bytes = common::narrow(piece);
        const XML_Status status = XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), isLast);
        // Comes before the status, because the stop after an exception also makes the parse fail
        // and would otherwise be reported as a refusal.
        if (builder.m_thrown) std::rethrow_exception(builder.m_thrown);
        if (status != XML_STATUS_OK) {
            // After a refusal of our own, Expat knows only that it was aborted, so the stored
            // reason goes first.
            const char* what = builder.m_refusal ? builder.m_refusal : XML_ErrorString(XML_GetErrorCode(parser.get()));
            reason = common::format("line %lu: %s", static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())),
                                    what ? what : "not XML");
            return Read::kRefused;
        }
    }
    if (builder.m_refused) {
        reason = builder.m_refusal;
        return Read::kRefused;
    }
    return builder.m_rootNotContainer ? Read::kRootNotContainer : Read::kDone;
}

void XmlTree::clear() {
    m_elements.clear();
    m_attributes.clear();
    // One block of the usual size is kept for the next item; larger ones go.
    if (m_blocks.size() > 1 || m_blockSize != kBlockSize) {
        m_blocks.clear();
        m_blockSize = 0;
    }
    m_blockUsed = 0;
}

const char* XmlTree::store(std::string_view text) {
    const std::size_t size = text.size() + 1;
    if (m_blocks.empty() || m_blockSize - m_blockUsed < size) {
        // Text longer than a usual block gets one of its own size: 100000 characters take 100001
        // bytes. Earlier blocks stay where they are, as pointers into them are in use.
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
