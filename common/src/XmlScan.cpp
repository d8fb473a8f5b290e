/*
 * Walks once through an XML text as TinyXML would and decides whether its parser can take it,
 * counting start tags on the way. The main loop alternates between character data and one piece of
 * markup, each step consuming from the front of a shared view. Depth, encoding and the verdict are
 * kept as members; the verdict only ever turns from safe to unsafe, and that ends the loop. The
 * XML declaration has to be read before the text that follows it, since it can switch on the check
 * for cut UTF-8 characters.
 */
#include <common/XmlScan.h>

#include <common/Ascii.h>

namespace common {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Leaves out 0x7F, so that byte may start a name and is refused in a declaration.
bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x7F; }
bool isQuote(char c) { return c == '"' || c == '\''; }
bool startsName(char c) { return isAlpha(c) || c == '_' || !isAscii(c); }

bool startsWithNoCase(std::string_view text, std::string_view start) {
    return equalsNoCase(text.substr(0, start.size()), start);
}

// The parser takes everything from "&#" to the next ';' for one character.
bool hasBrokenReference(std::string_view text) {
    for (std::size_t at = text.find("&#"); at != npos; at = text.find("&#", at + 1)) {
        const std::size_t end = text.find_first_not_of("x0123456789abcdefABCDEF", at + 2);
        // "&#65;" passes, while "&#65 b;" stops at the space and is broken.
        if (end == npos || text[end] != ';') return true;
    }
    return false;
}

// The parser takes as many bytes as a lead byte announces, whatever they are.
bool endsInsideCharacter(std::string_view text) {
    // Indexed by the number of bytes that follow the lead. A text ending in E2 82 is caught at
    // index 1: E2 announces three bytes and only two are there.
    constexpr unsigned char kFirstLeadByteLongerThan[] = {0xC2, 0xE0, 0xF0};
    for (std::size_t i = 0; i < std::size(kFirstLeadByteLongerThan) && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[text.size() - 1 - i]);
        if (byte >= kFirstLeadByteLongerThan[i] && byte <= 0xF4) return true;
    }
    return false;
}

// Divides the text where the parser does. Once the parser would have met an error, the scan may go any way.
class Scan {
public:
    explicit Scan(std::string_view text)
        : m_rest(text.substr(0, text.find('\0'))), m_isUtf8(text.starts_with("\xEF\xBB\xBF")) {}

    XmlScanResult run() {
        while (m_isSafe && !m_rest.empty()) {
            charactersUpTo('<');
            markup();
        }
        return {m_isSafe, m_elements};
    }

private:
    std::string_view take(std::size_t count) {
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    bool skip(std::string_view start) { return m_rest.starts_with(start) && !take(start.size()).empty(); }
    void skipSpace() { take(m_rest.find_first_not_of(" \t\n\v\f\r")); }
    void skipPast(std::string_view end) {
        // Without the end mark both takes together consume the whole rest, so an unclosed comment
        // ends the scan.
        take(m_rest.find(end));
        take(end.size());
    }

    std::string_view charactersUpTo(char end) {
        const std::string_view text = take(m_rest.find(end));
        // A reference or character left open here would swallow the '<' or the quote that ends the
        // text.
        if (hasBrokenReference(text) || (m_isUtf8 && endsInsideCharacter(text))) m_isSafe = false;
        return text;
    }

    // Must be called with a quote at the front; the value runs to the next quote of the same kind.
    std::string_view quotedValue() {
        const std::string_view value = charactersUpTo(take(1).front());
        take(1);
        return value;
    }

    void markup() {
        if (startsWithNoCase(m_rest, "<?xml")) return declaration();
        if (skip("<!--")) return skipPast("-->");
        if (skip("<![CDATA[")) return skipPast("]]>");
        if (m_rest.size() > 1 && startsName(m_rest[1])) return startTag();
        // A stray end tag must not push the depth below 0, or later elements could nest deeper
        // than the limit.
        if (m_rest.starts_with("</") && m_depth > 0) --m_depth;
        skipPast(">");
    }

    void startTag() {
        int attributes = 0;
        char last = 0;
        while (!m_rest.empty() && !skip(">")) {
            // Ends up as the last character before '>' outside the values, so "<a b='/'>" is not
            // taken for an empty element.
            last = m_rest.front();
            // Counts each '=' outside quotes, whether or not a proper attribute surrounds it.
            attributes += last == '=';
            isQuote(last) ? quotedValue() : take(1);
        }
        // Tested before the depth grows: an element at level 64 arrives with depth 63 and passes,
        // one at level 65 arrives with 64 and fails, even if it is empty.
        if (m_depth >= kMaxXmlDepth || attributes > kMaxXmlAttributes) m_isSafe = false;
        if (last != '/') ++m_depth;
        ++m_elements;
    }

    // Quotes count only in the three attributes that the parser knows.
    void declaration() {
        take(std::string_view("<?xml").size());
        std::string_view encoding;
        for (skipSpace(); !m_rest.empty() && !skip(">"); skipSpace()) {
            if (startsWithNoCase(m_rest, "encoding")) {
                encoding = declaredValue();
            } else if (startsWithNoCase(m_rest, "version") || startsWithNoCase(m_rest, "standalone")) {
                declaredValue();
            } else {
                // Space and '>' are already ruled out at the front, so this consumes at least one
                // character and the loop moves on.
                asciiUpTo(" \t\n\v\f\r>");
            }
        }
        // A declaration that names no encoding counts as UTF-8. A name with '&' may spell
        // something else once its references are resolved, so it gets the stricter check too. A
        // byte order mark seen earlier stays in force.
        m_isUtf8 |= encoding.empty() || startsWithNoCase(encoding, "utf") || encoding.find('&') != npos;
    }

    std::string_view declaredValue() {
        asciiUpTo("=");
        take(1);
        skipSpace();
        // An unquoted value also ends at '/', which is left for the caller's loop.
        return !m_rest.empty() && isQuote(m_rest.front()) ? quotedValue() : asciiUpTo(" \t\n\v\f\r/>");
    }

    // To the parser some longer characters are white space.
    std::string_view asciiUpTo(std::string_view ends) {
        const std::string_view text = take(m_rest.find_first_of(ends));
        if (!std::ranges::all_of(text, isAscii)) m_isSafe = false;
        return text;
    }

    std::string_view m_rest;
    // Turns on the check for characters cut short; without a byte order mark or a declaration it
    // stays off.
    bool m_isUtf8;
    bool m_isSafe = true;
    // The number of elements open at this point.
    int m_depth = 0;
    std::size_t m_elements = 0;
};

}  // namespace

bool isSafeToParseXml(std::string_view text) { return Scan(text).run().isSafe; }

XmlScanResult scanXml(std::string_view text) { return Scan(text).run(); }

}  // namespace common
