// The elements of an XML dictionary as its reader walks them, parsed by a conforming XML reader.
//
// A dictionary is a few containers holding many definitions. The reader is handed each definition's element, with its
// children, as soon as its end tag is read, and the element is forgotten when the reader is done with it: at no time
// is more than one definition held as a tree, nor the whole text in 8-bit form.
#pragma once

#include <deque>
#include <memory>
#include <string>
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

// What a document is read into: containers, which hold items, which are handed over whole.
class XmlVisitor {
public:
    virtual ~XmlVisitor() = default;

    // Whether the root, or an element of a container, is a container itself. A container's attributes and text are
    // not kept.
    virtual bool isContainer(std::string_view name) = 0;

    // An item of a container, whole; it lives until the call returns. False builds no more items: the rest of the
    // text is only checked.
    // `line` is where the item's start tag is.
    virtual bool item(const XmlElement& element, unsigned long line) = 0;
};

class XmlTree {
public:
    enum class Read {
        kDone,              // every item was handed over, or the visitor asked for no more
        kRootNotContainer,  // nothing was handed over
        kRefused,           // the text is not a well-formed XML 1.0 document, or is beyond the limits
    };

    // Reads the text, which is encoded as UTF-8 for the parser whatever its declaration says. A document type
    // declaration is refused: a dictionary has no use for one, and its entities are no part of the format. So are
    // elements nested deeper than common::kMaxXmlDepth (the root is level 1), and one with more than
    // common::kMaxXmlAttributes attributes.
    // A refused text leaves in `reason` the line and what is wrong there.
    static Read read(std::wstring_view text, XmlVisitor& visitor, std::string& reason);

    const XmlElement& root() const { return m_elements.front(); }

private:
    class Builder;

    // Forgets every element, keeping a block for the next ones.
    void clear();

    // Copies the text, with its terminator, into the blocks.
    const char* store(std::string_view text);

    std::deque<XmlElement> m_elements;
    std::deque<XmlElement::Attribute> m_attributes;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
};

}  // namespace Geodexa::xml
