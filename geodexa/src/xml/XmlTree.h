// The elements of an XML dictionary as its reader walks them, parsed by a conforming XML reader into a few large
// blocks: a document takes about twice its size, where a general XML tree takes many times that.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Geodexa::xml {

// An element, with its attributes and its text. Names and texts are UTF-8, with references and entities resolved, and
// live as long as the tree.
class XmlElement {
public:
    std::string_view name() const { return m_name; }

    // The first child element, or the first one of exactly that name; null when there is none.
    const XmlElement* firstChild() const { return m_firstChild; }
    const XmlElement* firstChild(std::string_view name) const;
    const XmlElement* nextSibling() const { return m_nextSibling; }

    // The value of the attribute of exactly that name; null when the element has none.
    const char* attribute(std::string_view name) const;

    // The character data before the first child element, with white space condensed: none at either end, and one
    // blank for each run inside. Null when there is none.
    const char* text() const { return m_text; }

private:
    friend class XmlTree;

    struct Attribute {
        const char* name;
        const char* value;
        const Attribute* next;
    };

    const char* m_name = nullptr;
    const char* m_text = nullptr;
    const XmlElement* m_firstChild = nullptr;
    const XmlElement* m_nextSibling = nullptr;
    const Attribute* m_firstAttribute = nullptr;
};

class XmlTree {
public:
    // The tree of a well-formed XML 1.0 document in UTF-8, whatever its declaration says; nothing for any other text.
    // A document type declaration is refused: a dictionary has no use for one, and its entities are no part of the
    // format.
    static std::optional<XmlTree> parse(std::string_view text);

    const XmlElement& root() const { return m_elements.front(); }

private:
    class Builder;

    // Copies the text, with its terminator, into the blocks.
    const char* store(std::string_view text);

    std::deque<XmlElement> m_elements;
    std::deque<XmlElement::Attribute> m_attributes;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
};

}  // namespace Geodexa::xml
